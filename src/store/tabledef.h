#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace tv::store {

// Column kinds of the business tables. On write the store applies one rule per kind:
// C(n) trimmed of trailing blanks and cut to n; N(w,d) rounded to d decimals;
// B full precision; L 0/1; D ISO date text or NULL; M any text; I whole number.
enum class ColType { C, N, B, L, D, M, I };

struct Column {
    QString name;
    ColType type = ColType::C;
    int width = 0;
    int decimals = 0;
};

struct Index {
    QString name;       // index tag
    QString expression; // column list, e.g. "nglid" or "nyear, entid"
    bool unique = false;
    QString where; // when set, the index holds only the rows meeting this condition
};

struct TableDef {
    QString name;
    QList<Column> columns;
    QList<Index> indexes;

    const Column* column(const QString& name) const;
    bool has(const QString& column) const { return this->column(column) != nullptr; }
    QString createSql(const QString& schemaPrefix = QString()) const;
};

// Short builders so table definitions read like the column lists they are.
Column C(const QString& name, int width);
Column N(const QString& name, int width, int decimals = 0);
Column B(const QString& name, int decimals = 2);
Column L(const QString& name);
Column D(const QString& name);
Column M(const QString& name);
Column I(const QString& name);

// An index tag on one column, plain or unique.
inline Index tag(const QString& name) { return {name, name, false, {}}; }
inline Index key(const QString& name) { return {name, name, true, {}}; }

// prefix+from .. prefix+to, each made by make (e.g. m1..m12 as doubles).
template <class Make>
QList<Column> series(const QString& prefix, int from, int to, Make make)
{
    QList<Column> out;
    for (int i = from; i <= to; ++i)
        out << make(prefix + QString::number(i));
    return out;
}

QString sqlType(ColType t);

// The column's definition as CREATE TABLE and ALTER TABLE ADD COLUMN write it.
QString columnSql(const Column& c);

// Text cut to at most width UTF-16 units, on a character boundary: never
// between the two halves of a character outside the basic plane, nor between
// a letter and the accents or joiners that belong to it, so what is kept is
// whole characters. Every stored text cut to its field's width is cut here.
QString cutText(const QString& text, int width);

// The value a column stores for v under its kind's rule.
QVariant normalise(const Column& c, const QVariant& v);

// The value a column holds when nothing was written to it.
QVariant blankValue(const Column& c);

// Exact comparison on trimmed text, the program's rule for names and codes.
bool sameText(const QString& a, const QString& b);

} // namespace tv::store

/*
 * Turns column descriptions into SQL text and brings values to the form their column stores.
 * createSql joins the pieces made by columnSql, which takes the type from sqlType; normalise
 * relies on cutText for widths and on roundTo for numbers. The defaults written by columnSql and
 * the values from blankValue agree kind by kind, so a change to one needs the same change in the
 * other.
 */
#include "store/tabledef.h"

#include "store/numbers.h"

#include <QDate>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tv::store {

const Column* TableDef::column(const QString& n) const
{
    // The pointer returned refers to an element of columns, so it goes stale once that list is
    // changed or destroyed.
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString sqlType(ColType t)
{
    switch (t) {
    case ColType::C:
    case ColType::D:
    case ColType::M:
        return QStringLiteral("TEXT");
    case ColType::N:
    case ColType::B:
        return QStringLiteral("REAL");
    case ColType::L:
    case ColType::I:
        return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

QString columnSql(const Column& c)
{
    QString def = c.name + ' ' + sqlType(c.type);
    switch (c.type) {
    case ColType::C:
    case ColType::M:
        def += QStringLiteral(" NOT NULL DEFAULT ''");
        break;
    case ColType::N:
    case ColType::B:
    case ColType::L:
    case ColType::I:
        def += QStringLiteral(" NOT NULL DEFAULT 0");
        break;
    // A date column stays nullable, because normalise gives NULL for a blank or unreadable date.
    case ColType::D:
        break;
    }
    return def;
}

QString TableDef::createSql(const QString& prefix) const
{
    // rid is added here rather than listed in columns, so column() does not find it.
    QStringList cols{QStringLiteral("rid INTEGER PRIMARY KEY")};
    for (const Column& c : columns)
        cols << columnSql(c);
    return QStringLiteral("CREATE TABLE %1%2 (%3)").arg(prefix, name, cols.join(QStringLiteral(", ")));
}

Column C(const QString& n, int w) { return {n, ColType::C, w, 0}; }
Column N(const QString& n, int w, int d) { return {n, ColType::N, w, d}; }
Column B(const QString& n, int d) { return {n, ColType::B, 0, d}; }
Column L(const QString& n) { return {n, ColType::L, 1, 0}; }
Column D(const QString& n) { return {n, ColType::D, 8, 0}; }
Column M(const QString& n) { return {n, ColType::M, 0, 0}; }
Column I(const QString& n) { return {n, ColType::I, 4, 0}; }

QString cutText(const QString& text, int width)
{
    if (text.size() <= width)
        return text;
    if (width <= 0)
        return QString();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(width);
    // A width that falls inside a character steps back to its start: "abe" plus a combining
    // accent, cut to 3, gives "ab".
    const qsizetype end = characters.isAtBoundary() ? width : characters.toPreviousBoundary();
    return text.left(std::max<qsizetype>(end, 0));
}

QVariant normalise(const Column& c, const QVariant& v)
{
    switch (c.type) {
    case ColType::C: {
        QString s = v.isNull() ? QString() : v.toString();
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        if (c.width > 0)
            s = cutText(s, c.width);
        // The cut can expose a blank: "ab cd" at width 3 becomes "ab ", then "ab".
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s.isNull() ? QStringLiteral("") : s; // empty text, never NULL
    }
    case ColType::M:
        return v.isNull() ? QStringLiteral("") : v.toString();
    case ColType::N:
        return roundTo(v.toDouble(), c.decimals);
    case ColType::B:
        return v.toDouble();
    case ColType::L:
        return v.toBool() ? 1 : 0;
    case ColType::I:
        // Rounding comes first because the cast alone drops the fraction, turning 2.7 into 2.
        return static_cast<qlonglong>(roundTo(v.toDouble(), 0));
    case ColType::D: {
        if (v.isNull())
            return QVariant();
        QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!d.isValid())
            return QVariant();
        return d.toString(Qt::ISODate);
    }
    }
    return v;
}

QVariant blankValue(const Column& c)
{
    switch (c.type) {
    case ColType::C:
    case ColType::M:
        return QStringLiteral("");
    case ColType::D:
        return QVariant();
    default:
        return 0;
    }
}

bool sameText(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

} // namespace tv::store

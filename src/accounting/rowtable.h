#pragma once
// A table of the accounting data set held in memory for one run: its rows read
// in stored order straight through SQLite, and written back through the column
// rules, only the rows and columns that changed (used by the recalculation's
// own files only).
#include "accounting/schema.h"
#include "store/database.h"
#include "store/error.h"
#include "store/rawsqlite.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <type_traits>
#include <vector>

namespace tv::accounting {

// How a column is held in a row: its kind and where it lies in the row.
enum class Kind { Int, Double, Bool, Text, Date };
struct Field {
    const store::Column* column = nullptr;
    Kind kind = Kind::Int;
    std::ptrdiff_t offset = 0;
};

template <class T> constexpr Kind kindOf();
template <> constexpr Kind kindOf<int>() { return Kind::Int; }
template <> constexpr Kind kindOf<double>() { return Kind::Double; }
template <> constexpr Kind kindOf<bool>() { return Kind::Bool; }
template <> constexpr Kind kindOf<QString>() { return Kind::Text; }
template <> constexpr Kind kindOf<QDate>() { return Kind::Date; }

template <class T> T& at(void* row, const Field& f) { return *reinterpret_cast<T*>(static_cast<char*>(row) + f.offset); }
template <class T> const T& at(const void* row, const Field& f)
{
    return *reinterpret_cast<const T*>(static_cast<const char*>(row) + f.offset);
}

QString sqliteMessage(sqlite3* h);
// A stored date: ISO text read without a parse where it is plain, an empty date
// for anything that is not a date.
QDate isoDate(const unsigned char* t, int n);
// One column of a statement's current row into its field of a row.
void read(void* row, const Field& f, sqlite3_stmt* st, int col);
// A field's value as the column rules take it.
QVariant valueOf(const void* row, const Field& f);
bool same(const void* a, const void* b, const Field& f);

template <class Row>
class Table {
public:
    explicit Table(const char* name) : name_(QString::fromLatin1(name)) {}
    ~Table()
    {
        for (auto& [mask, st] : statements_)
            sqlite3_finalize(st);
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    std::vector<Row> rows;

    void load(store::Database& db)
    {
        def_ = &demoTable(name_);
        fields_.clear();
        Row probe;
        probe.visit([&](const char* n, auto& m) {
            using T = std::decay_t<decltype(m)>;
            const store::Column* c = def_->column(QString::fromLatin1(n));
            if (!c)
                throw Error(QStringLiteral("Internal error: %1.%2 is not defined.").arg(name_, QString::fromLatin1(n)));
            fields_.push_back({c, kindOf<T>(), reinterpret_cast<const char*>(&m) - reinterpret_cast<const char*>(&probe)});
        });
        QStringList names;
        for (const Field& f : fields_)
            names << f.column->name;
        sqlite3* h = store::rawHandle(db);
        const QByteArray sql = QStringLiteral("SELECT rid, %1 FROM %2 ORDER BY rid").arg(names.join(QStringLiteral(", ")), name_).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw Error(QStringLiteral("The table %1 could not be read: %2").arg(name_, sqliteMessage(h)));
        }
        rows.clear();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            r.rid = sqlite3_column_int64(st, 0);
            for (int i = 0; i < int(fields_.size()); ++i)
                read(&r, fields_[i], st, i + 1);
            rows.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw Error(QStringLiteral("The table %1 could not be read: %2").arg(name_, sqliteMessage(h)));
        stored_ = rows;
        loaded_ = true;
    }
    bool loaded() const { return loaded_; }

    // Writes every added row, and of every changed row the columns that
    // changed, through the column rules.
    void flush(store::Database& db)
    {
        if (!loaded_)
            return;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Row& r = rows[i];
            if (r.rid == 0) {
                QVariantMap values;
                for (const Field& f : fields_)
                    values.insert(f.column->name, valueOf(&r, f));
                r.rid = db.insert(*def_, values);
                if (i < stored_.size())
                    stored_[i] = r;
                continue;
            }
            if (i < stored_.size() && r == stored_[i])
                continue;
            quint64 mask = 0;
            for (std::size_t k = 0; k < fields_.size(); ++k)
                if (i >= stored_.size() || !same(&r, &stored_[i], fields_[k]))
                    mask |= quint64(1) << k;
            if (i < stored_.size())
                stored_[i] = r;
            if (mask == 0)
                continue;
            sqlite3_stmt* upd = statement(db, mask);
            int pos = 1;
            for (std::size_t k = 0; k < fields_.size(); ++k)
                if (mask & (quint64(1) << k))
                    store::bindValue(upd, pos++, store::normalise(*fields_[k].column, valueOf(&r, fields_[k])));
            sqlite3_bind_int64(upd, pos, r.rid);
            const int rc = sqlite3_step(upd);
            sqlite3_reset(upd);
            sqlite3_clear_bindings(upd);
            if (rc != SQLITE_DONE)
                throw Error(QStringLiteral("The table %1 could not be written: %2").arg(name_, sqliteMessage(store::rawHandle(db))));
        }
        for (std::size_t i = stored_.size(); i < rows.size(); ++i)
            stored_.push_back(rows[i]);
    }

private:
    // One prepared statement per set of changed columns, kept for the run.
    sqlite3_stmt* statement(store::Database& db, quint64 mask)
    {
        auto it = statements_.find(mask);
        if (it != statements_.end())
            return it->second;
        QStringList sets;
        for (std::size_t k = 0; k < fields_.size(); ++k)
            if (mask & (quint64(1) << k))
                sets << fields_[k].column->name + QStringLiteral(" = ?");
        sqlite3* h = store::rawHandle(db);
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE rid = ?").arg(name_, sets.join(QStringLiteral(", "))).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw Error(QStringLiteral("The table %1 could not be written: %2").arg(name_, sqliteMessage(h)));
        }
        statements_.emplace(mask, st);
        return st;
    }

    QString name_;
    const store::TableDef* def_ = nullptr;
    std::vector<Field> fields_;
    std::vector<Row> stored_;
    std::map<quint64, sqlite3_stmt*> statements_;
    bool loaded_ = false;
};

template <class Row, class Key>
QHash<int, int> indexBy(const std::vector<Row>& rows, Key key)
{
    QHash<int, int> ix;
    ix.reserve(int(rows.size()));
    // The first row of a key is the one a keyed lookup finds.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        ix[key(rows[i])] = i;
    return ix;
}

} // namespace tv::accounting

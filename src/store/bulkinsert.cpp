/*
 * Writes many rows to one table through a single SQLite statement. The constructors of both bulk
 * classes look up the column definitions and prepare the SQL; after that each add or set
 * normalises its values, binds them, steps the statement and resets it for the next row. The table
 * replacement compares the stored rows first, and only on a difference empties the table and
 * refills it through the bulk insert. The statements run on the raw handle borrowed from the Qt
 * connection, so a bulk object must not outlive its database.
 */
#include "store/bulkinsert.h"

#include "store/database.h"
#include "store/error.h"
#include "store/rawsqlite.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace tv::store {

namespace {

// Runs in the constructors' initialiser lists, so an unknown name throws before it can be joined
// into SQL and before there is a statement to release.
QList<const Column*> columnsOf(const TableDef& def, const QStringList& columns)
{
    QList<const Column*> out;
    for (const QString& c : columns) {
        const Column* col = def.column(c);
        if (!col)
            throw Error(QStringLiteral("Internal error: %1.%2 is not a column.").arg(def.name, c));
        out << col;
    }
    return out;
}

// The caller owns the statement returned; the bulk classes finalise it in their destructors. On
// failure it is released here, since a constructor that throws never reaches its destructor.
sqlite3_stmt* prepared(Database& db, const QString& table, const QString& sql)
{
    sqlite3* h = rawHandle(db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        throw Error(QStringLiteral("The table %1 cannot be written: %2").arg(table, msg));
    }
    return st;
}

// Binds the values from the first place on under the column rules.
void bindAll(sqlite3_stmt* st, const QString& table, const QList<const Column*>& columns, const QVariantList& values)
{
    // A short list would leave places bound to NULL, and a long one on an update would run into
    // the place of the rid.
    if (values.size() != columns.size())
        throw Error(QStringLiteral("Internal error: %1 values for %2 columns of %3.").arg(values.size()).arg(columns.size()).arg(table));
    // SQLite counts places from 1, so columns[0] goes to place 1.
    for (int i = 0; i < columns.size(); ++i)
        bindValue(st, i + 1, normalise(*columns[i], values[i]));
}

void stepOnce(Database& db, sqlite3_stmt* st)
{
    // The message and code are taken before the reset, as later calls on the connection can
    // replace them. The reset happens on failure too, because a stepped statement refuses new
    // bindings until then.
    const int rc = sqlite3_step(st);
    const QString why = rc == SQLITE_DONE ? QString() : rawMessage(db);
    const int code = sqlite3_extended_errcode(rawHandle(db));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Read as every other write is: a full disk or a read-only file said in
    // plain words, the driver's text under the details.
    if (rc != SQLITE_DONE)
        throw databaseError(db.path(), QSqlError(QString(), why, QSqlError::StatementError, QString::number(code)),
                            QString::fromUtf8(sqlite3_sql(st)));
}

} // namespace

BulkInsert::BulkInsert(Database& db, const TableDef& def, const QStringList& columns, const QString& schema)
    : db_(db), table_(def.name), columns_(columnsOf(def, columns))
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    stmt_ = prepared(db_, table_,
                     QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                         .arg(schema, def.name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

BulkInsert::~BulkInsert() { sqlite3_finalize(stmt_); }

void BulkInsert::add(const QVariantList& values)
{
    bindAll(stmt_, table_, columns_, values);
    stepOnce(db_, stmt_);
    ++added_;
}

BulkUpdate::BulkUpdate(Database& db, const TableDef& def, const QStringList& columns)
    : db_(db), table_(def.name), columns_(columnsOf(def, columns))
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral("=?");
    stmt_ = prepared(db_, table_, QStringLiteral("UPDATE %1 SET %2 WHERE rid=?").arg(def.name, sets.join(',')));
}

BulkUpdate::~BulkUpdate() { sqlite3_finalize(stmt_); }

void BulkUpdate::set(qint64 rid, const QVariantList& values)
{
    bindAll(stmt_, table_, columns_, values);
    // The rid follows the columns: with three columns it is place 4. A rid that no row has updates
    // nothing and raises no error.
    sqlite3_bind_int64(stmt_, int(columns_.size()) + 1, rid);
    stepOnce(db_, stmt_);
}

namespace {

bool sameValue(const Column& c, const QVariant& stored, const QVariant& wanted)
{
    // NULL equals only NULL, so a stored NULL differs from 0 or empty text.
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() == wanted.isNull();
    if (c.type == ColType::C || c.type == ColType::M || c.type == ColType::D)
        return stored.toString() == wanted.toString();
    return stored.toDouble() == wanted.toDouble();
}

// Whether the table holds these rows already, in this order, in the columns given.
bool holdsRows(Database& db, const TableDef& def, const QStringList& columns, const QList<QVariantList>& rows)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(def.name)).toLongLong() != rows.size())
        return false;
    QList<const Column*> cols;
    for (const QString& c : columns)
        cols << def.column(c);
    // An unknown column counts as a difference, which leaves it to the bulk insert to throw the
    // error that names it.
    if (cols.contains(nullptr))
        return false;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid").arg(columns.join(QStringLiteral(", ")), def.name));
    for (const QVariantList& r : rows) {
        if (!q.next() || r.size() != cols.size())
            return false;
        for (int i = 0; i < cols.size(); ++i)
            if (!sameValue(*cols[i], q.value(i), normalise(*cols[i], r[i])))
                return false;
    }
    return true;
}

} // namespace

void replaceRows(Database& db, const TableDef& def, const QStringList& columns, const QList<QVariantList>& rows)
{
    // The same content again is no change, and is not written.
    if (holdsRows(db, def, columns, rows))
        return;
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(def.name));
    {
        BulkInsert ins(db, def, columns);
        for (const QVariantList& r : rows)
            ins.add(r);
    }
    t.commit();
}

sqlite3* rawHandle(Database& db)
{
    const QVariant v = db.handle().driver()->handle();
    // The type name is checked before the cast, which would misread the handle of another driver.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Error(QStringLiteral("Internal error: the database is not an SQLite database."));
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    if (!h)
        throw Error(QStringLiteral("The database is not open."));
    return h;
}

QString rawMessage(Database& db) { return QString::fromUtf8(sqlite3_errmsg(rawHandle(db))); }

int bindValue(sqlite3_stmt* st, int pos, const QVariant& v)
{
    if (v.isNull())
        return sqlite3_bind_null(st, pos);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, pos, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, pos, v.toDouble());
    default: {
        const QByteArray t = v.toString().toUtf8();
        // The length is in UTF-8 bytes, and SQLite makes its own copy because t is gone before the
        // statement is stepped.
        return sqlite3_bind_text(st, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace tv::store

/*
 * Runs one prepared SELECT on the SQLite connection that a Database holds through Qt. The
 * constructor prepares the statement, notes each column's declared kind and binds the values; next
 * then steps from row to row, and the readers take values from the current row. Readers are
 * meaningful only after next has returned true.
 */
#include "store/rowcursor.h"

#include "store/database.h"
#include "store/error.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace tv::store {

namespace {
sqlite3* connectionOf(Database& db)
{
    if (!db.isOpen())
        throw Error(QStringLiteral("The database is not open."));
    const QVariant h = db.handle().driver()->handle();
    // The driver hands its connection over as a variant, and the type name is checked before the
    // cast because the cast itself checks nothing.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw Error(QStringLiteral("Internal error: the database connection is not SQLite."));
    // The variant's data is the stored pointer, so it is read through one more level.
    return *static_cast<sqlite3* const*>(h.constData());
}
} // namespace

RowCursor::RowCursor(Database& db, const QString& sql, const QVariantList& binds) : sql_(sql)
{
    sqlite3* c = connectionOf(db);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(c, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("Database error: %1\n(%2)").arg(QString::fromUtf8(sqlite3_errmsg(c)), sql));
    readKinds();
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& b = binds[i];
        int rc;
        switch (b.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, i + 1, b.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt_, i + 1, b.toDouble());
            break;
        default:
            if (b.isNull()) {
                rc = sqlite3_bind_null(stmt_, i + 1);
            } else {
                const QByteArray s = b.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because s is
                // gone before the first step.
                rc = sqlite3_bind_text(stmt_, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK) {
            // A constructor that throws gets no destructor call, so the statement has to be
            // released here.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw Error(QStringLiteral("Database error: %1\n(%2)").arg(QString::fromUtf8(sqlite3_errmsg(c)), sql));
        }
    }
}

RowCursor::~RowCursor() { sqlite3_finalize(stmt_); }

void RowCursor::readKinds()
{
    const int n = sqlite3_column_count(stmt_);
    kinds_.reserve(n);
    for (int i = 0; i < n; ++i) {
        const char* t = sqlite3_column_decltype(stmt_, i);
        // An expression has no declared type and gives a null pointer, which becomes empty text
        // and ends as Other.
        const QByteArray type = QByteArray(t ? t : "").toUpper();
        // SQLite's own affinity rules, in their order.
        if (type.contains("INT"))
            kinds_ << Kind::Whole;
        else if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
            kinds_ << Kind::Real;
        else
            kinds_ << Kind::Other;
    }
}

bool RowCursor::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw Error(QStringLiteral("Database error: %1\n(%2)").arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_))), sql_));
}

QString RowCursor::text(int column) const
{
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the converted bytes. A null value gives a null string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

QByteArrayView RowCursor::bytes(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

QVariant RowCursor::value(int column) const
{
    // The stored type of this row's value decides, not the column's declared kind, so one column
    // can give different types in different rows.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return QVariant();
    }
}

} // namespace tv::store

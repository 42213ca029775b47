#pragma once
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sqlite3.h>

namespace tv::store {

class Database;

// Reads the rows of one SELECT straight through SQLite, without a QVariant per
// value: for the calculators that read large tables whole in one pass. The
// statement binds its values as Database::exec does; errors throw tv::Error.
class RowCursor {
public:
    RowCursor(Database& db, const QString& sql, const QVariantList& binds = {});
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // How a column is read, from the type the table declares for it, looked
    // at once per statement: a whole number stored as REAL (N columns) reads
    // as it rounds; a column of no declared type (an expression) is looked at
    // value by value.
    enum class Kind { Whole, Real, Other };
    Kind kind(int column) const { return column < kinds_.size() ? kinds_[column] : Kind::Other; }

    bool next();
    // Read inline: a large table is read through millions of these calls.
    qint64 integer(int column) const
    {
        // Whole numbers kept as REAL by the column rules read as they round.
        switch (kind(column)) {
        case Kind::Whole:
            return sqlite3_column_int64(stmt_, column);
        case Kind::Real:
            return qRound64(sqlite3_column_double(stmt_, column));
        case Kind::Other:
            break;
        }
        if (sqlite3_column_type(stmt_, column) == SQLITE_FLOAT)
            return qRound64(sqlite3_column_double(stmt_, column));
        return sqlite3_column_int64(stmt_, column);
    }
    double number(int column) const { return sqlite3_column_double(stmt_, column); }
    QString text(int column) const;
    // The text's UTF-8 bytes as SQLite holds them, valid until the next row.
    QByteArrayView bytes(int column) const;
    // The value as the Qt driver gives it: whole number, double, text, bytes
    // or null; for readers that convert as they did through a query.
    QVariant value(int column) const;

private:
    void readKinds();
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    QList<Kind> kinds_;
};

} // namespace tv::store

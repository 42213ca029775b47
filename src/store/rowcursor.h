#pragma once
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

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

    bool next();
    qint64 integer(int column) const;
    double number(int column) const;
    QString text(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

} // namespace tv::store

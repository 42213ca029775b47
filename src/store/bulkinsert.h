#pragma once
#include "store/tabledef.h"

#include <QStringList>
#include <QVariantList>

struct sqlite3_stmt;

namespace tv::store {

class Database;

// Appends many rows to one table (of the schema given: main, or an attached
// one such as work) through a single prepared statement, applying the column
// rules of def to every value. Use inside a Transaction; each add() throws
// tv::Error naming the table when the row cannot be written.
class BulkInsert {
public:
    BulkInsert(Database& db, const TableDef& def, const QStringList& columns, const QString& schema = QStringLiteral("main"));
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // values in the order of the columns given.
    void add(const QVariantList& values);
    int added() const { return added_; }

private:
    Database& db_;
    QString table_;
    QList<const Column*> columns_;
    sqlite3_stmt* stmt_ = nullptr;
    int added_ = 0;
};

// Rewrites columns of many rows, each found by its rid, through a single
// prepared statement, applying the column rules of def to every value. Use
// inside a Transaction; set() throws tv::Error naming the table when the row
// cannot be written.
class BulkUpdate {
public:
    BulkUpdate(Database& db, const TableDef& def, const QStringList& columns);
    ~BulkUpdate();
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

    // values in the order of the columns given.
    void set(qint64 rid, const QVariantList& values);

private:
    Database& db_;
    QString table_;
    QList<const Column*> columns_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Replaces the whole content of a table in one transaction: the rows are made
// in full by the caller first, then the table is emptied and filled; a failure
// keeps the old content. A table that holds these rows already, in this order,
// is not written (its other columns stay as they are).
void replaceRows(Database& db, const TableDef& def, const QStringList& columns, const QList<QVariantList>& rows);

} // namespace tv::store

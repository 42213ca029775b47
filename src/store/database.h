#pragma once
#include "store/tabledef.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class QSqlError;
struct sqlite3;

namespace tv {
class Error;
}

namespace tv::store {

// A driver failure as a message the user can act on: a full disk, a read-only
// or missing file, a damaged database, a missing table name the file and the
// remedy; the driver's text and the statement go to the details.
Error databaseError(const QString& path, const QSqlError& error, const QString& sql);

// One SQLite database (the business database data/data.db, the shipped
// sysdata.db, or a copy being checked) with the scratch work.db attached as
// schema "work" when asked. Every statement binds its values; no user text is
// ever pasted into SQL. Errors throw tv::Error.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when absent unless mustExist) the file at path.
    void open(const QString& path, bool mustExist = false);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    QSqlDatabase handle() const;

    // Attaches a scratch database as schema "work" (created when absent).
    void attachWork(const QString& path);
    bool hasWork() const { return workAttached_; }

    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    QList<QVariantMap> rows(const QString& sql, const QVariantList& binds = {});

    bool tableExists(const QString& name, const QString& schema = QStringLiteral("main"));
    QStringList columnNames(const QString& table, const QString& schema = QStringLiteral("main"));
    void createTable(const TableDef& def, const QString& schema = QStringLiteral("main"));
    void dropTable(const QString& name, const QString& schema = QStringLiteral("main"));

    // Writes through the column rules of def. Columns not in def are refused.
    qint64 insert(const TableDef& def, const QVariantMap& values, const QString& schema = QStringLiteral("main"));
    void update(const TableDef& def, qint64 rid, const QVariantMap& values, const QString& schema = QStringLiteral("main"));
    // Insert into or update a table of the current business schema by name.
    qint64 insert(const QString& table, const QVariantMap& values);
    void update(const QString& table, qint64 rid, const QVariantMap& values);

    // Sets a column of every row to an SQL expression of the row (no user
    // text, no binds), writing only the rows where it differs: rows already
    // right are no change.
    void assign(const QString& table, const QString& column, const QString& expression);

    // Soft delete and pack: rows flagged ldelete are removed for good.
    void softDelete(const QString& table, qint64 rid);
    void pack(const QString& table, const QString& schema = QStringLiteral("main"));

    // A number that moves on whenever the data this connection reads may
    // have changed since it was last asked: a row written (also inside a
    // transaction not yet committed), the file opened again, another
    // connection's commit. A rollback moves it only when it was asked after
    // the transaction's first change. Numbers are drawn from one sequence
    // for every database of the program, so a number names one state of one
    // data set: what was read under it can be kept until it moves.
    quint64 changeCount();

    // Called inside the outermost commit of a transaction that changed a row
    // of the database itself (the shell uses it to raise the backup-needed
    // flag). Rows of the attached work schema, writes inside a transaction
    // marked LeavesChangeFlag, and updates that store the values already
    // there do not count.
    void setChangeHook(std::function<void(Database&)> hook) { changeHook_ = std::move(hook); }

private:
    friend class Transaction;
    friend struct ChangeCount;
    // The file another program holds when a statement is refused as busy
    // (this connection's files, attached ones first), else fallback.
    QString lockedFileOr(const QSqlError& error, const QString& fallback);
    QString connection_;
    QString path_;
    bool workAttached_ = false;
    int depth_ = 0;
    // Rows of the main schema inserted, updated or deleted since the
    // outermost transaction began, outside writes that are not user changes.
    qint64 rowChanges_ = 0;
    int uncounted_ = 0;
    QByteArray dropping_; // the table a DROP TABLE being prepared names
    std::function<void(Database&)> changeHook_;
    void watchChanges();
    void noteChange();
    quint64 changeCount_ = 0;
    bool stale_ = false;          // the data changed since changeCount_ was handed out
    bool inWrite_ = false;        // a transaction that changed data is open
    bool staleBefore_ = false;    // stale_ as that transaction began to change data
    bool askedInWrite_ = false;   // changeCount_ handed out since then
    qint64 rowsChanged_ = 0;      // the connection's count of changed rows as last looked at
    qint64 otherWrites_ = -1;     // PRAGMA data_version as last looked at
    sqlite3* raw_ = nullptr;
};

// Another database file attached to db under schema for as long as this
// lives, so that one Transaction on db writes both files: SQLite commits the
// files of one connection together, all or none. Not within a transaction.
class Attachment {
public:
    Attachment(Database& db, const QString& path, const QString& schema);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    Database& db_;
    QString schema_;
};

// One user action. Nested transactions become savepoints. A Transaction that
// is destroyed without commit() rolls back everything it did.
class Transaction {
public:
    enum Mark { MarksChange, LeavesChangeFlag };
    explicit Transaction(Database& db, Mark mark = MarksChange);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    void end();
    Database& db_;
    Mark mark_;
    int level_;
    qint64 changesBefore_;
    bool done_ = false;
};

} // namespace tv::store

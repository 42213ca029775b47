/*
 * Runs SQL on one SQLite file through a named QtSql connection and turns driver failures into
 * Error texts that name the file and a remedy. Statements go through exec, which prepares, binds
 * and throws. Hooks on the raw SQLite handle feed two separate tallies: changeCount, a number that
 * moves when the data may differ, and rowChanges_, which decides whether the outermost commit
 * calls the change hook. Transaction keeps its nesting depth and its pause of the counting in the
 * Database itself, so nested transactions must end in the reverse order of their start.
 */
#include "store/database.h"

#include "store/error.h"
#include "store/rawsqlite.h"
#include "store/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace tv::store {

namespace {
std::atomic<int> connectionCounter{0};
std::atomic<quint64> changeSequence{0};

// Names cannot be bound like values, so they are pasted into the SQL, and this test keeps quotes,
// blanks, dots and semicolons out of them: "crop_2" passes, "2crop" and "main.crop" do not. The
// empty check comes first because front() needs a character.
bool validIdentifier(const QString& s)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == '_'))
            return false;
    return !s.front().isDigit();
}

QString shownFile(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

QString checkedName(const QString& s)
{
    if (!validIdentifier(s))
        throw Error(QStringLiteral("Internal error: \"%1\" is not a table or column name.").arg(s));
    return s;
}
} // namespace

Error databaseError(const QString& path, const QSqlError& error, const QString& sql)
{
    const QString driver = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString details = sql.isEmpty() ? driver : driver + QStringLiteral("\n") + sql;
    const QString file = shownFile(path);
    bool ok = false;
    // The low byte of an extended SQLite code is its primary code: 266, a failed read, becomes 10
    // and lands on the disk error below.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    // An error without a numeric code becomes -1, matches no case and is left to the text pattern
    // below the switch.
    switch (ok ? code : -1) {
    case 13: // SQLITE_FULL
        return Error(QStringLiteral("The disk holding %1 is full, so the change was not saved and the data are as they "
                                    "were. Free some space on the disk, then try again.")
                         .arg(file),
                     details);
    case 8: // SQLITE_READONLY
        return Error(QStringLiteral("%1 cannot be written: the file or its folder is read-only. Give your user permission "
                                    "to write both, then try again.")
                         .arg(file),
                     details);
    case 3:  // SQLITE_PERM
    case 23: // SQLITE_AUTH
        return Error(QStringLiteral("Tillvane has no permission to use %1. Give your user permission to read and write the "
                                    "file and its folder, then try again.")
                         .arg(file),
                     details);
    case 14: // SQLITE_CANTOPEN
        return Error(QStringLiteral("%1 cannot be opened. Check that it is there and that your user may read and write it "
                                    "and its folder, then try again.")
                         .arg(file),
                     details);
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Error(QStringLiteral("%1 is damaged or is not a Tillvane database, so it cannot be used. Retrieve a backup "
                                    "of your data.")
                         .arg(file),
                     details);
    case 10: // SQLITE_IOERR
        return Error(QStringLiteral("%1 could not be read or written: the disk reported an error. Check the disk and that it "
                                    "has room, then try again.")
                         .arg(file),
                     details);
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Error(QStringLiteral("%1 is in use by another program. Close it, then try again.").arg(file), details);
    default:
        break;
    }
    // SQLite reports a missing table or column under its general error code, so only the text
    // tells. "no such table: main.crop" gives "table" and "main.crop" for the message.
    static const QRegularExpression missing(QStringLiteral("no such (table|column): ([A-Za-z0-9_.]+)"));
    if (const auto m = missing.match(driver); m.hasMatch())
        return Error(QStringLiteral("The data set %1 lacks its %2 %3: it is damaged or was written by another program. "
                                    "Retrieve a backup of your data.")
                         .arg(file, m.captured(1), m.captured(2)),
                     details);
    return Error(QStringLiteral("Database error: %1").arg(driver), details);
}

// QtSql keeps connections in one registry by name, so each Database takes a name of its own
// ("tv1", "tv2"); a shared name would make one object replace the connection of another.
Database::Database() : connection_(QStringLiteral("tv%1").arg(++connectionCounter)), changeCount_(++changeSequence) {}

Database::~Database() { close(); }

// Ends either with a usable connection or with none: each failure after the connection is added
// removes it again before the Error leaves.
void Database::open(const QString& path, bool mustExist)
{
    close();
    if (mustExist && !QFileInfo::exists(path))
        throw Error(QStringLiteral("The database %1 is missing.").arg(QFileInfo(path).absoluteFilePath()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        if (!db.open()) {
            // The error is built while the connection still exists, and the handle is then
            // emptied, because removeDatabase expects no QSqlDatabase object to refer to the
            // connection any more.
            const Error e = databaseError(path, db.lastError(), QString());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection_);
            throw e;
        }
    }
    // Set before the first statement, since exec names this path in its errors.
    path_ = path;
    watchChanges();
    try {
        // A file that is not a database fails here rather than at the first real query.
        exec(QStringLiteral("PRAGMA schema_version"));
        // SQLite keeps this setting per connection, not in the file, so it is given at each open.
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    } catch (const Error& e) {
        close();
        throw Error(QStringLiteral("The database %1 cannot be read: it is damaged or it is not a database. Retrieve a "
                                   "backup of your data.")
                        .arg(shownFile(path)),
                    e.details().isEmpty() ? e.text() : e.details());
    } catch (...) {
        close();
        throw;
    }
}

// Whether a transaction changed the data set. SQLite names the schema of
// every row it inserts, updates or deletes: rows of the main schema count,
// unless a transaction marked LeavesChangeFlag is open (results the
// calculators store again, work tables, settings of the program). A DELETE
// without WHERE would empty its table without naming the rows; the authorizer
// makes SQLite delete them one by one instead, which changes nothing else.
struct ChangeCount {
    // SQLite takes plain functions, so the Database travels as the untyped pointer. Rows of "work"
    // or "temp" fail the schema test and leave the count alone.
    static void row(void* p, int, const char* schema, const char*, sqlite3_int64)
    {
        auto* db = static_cast<Database*>(p);
        if (db->uncounted_ == 0 && schema && std::strcmp(schema, "main") == 0)
            ++db->rowChanges_;
    }
    static int authorize(void* p, int action, const char* table, const char*, const char* schema, const char*)
    {
        auto* db = static_cast<Database*>(p);
        // A DROP TABLE asks for the table's drop and then for deleting its
        // rows: IGNORE there, or on the schema table, would skip the drop.
        if (action == SQLITE_DROP_TABLE || action == SQLITE_DROP_TEMP_TABLE) {
            db->dropping_ = QByteArray(table);
            return SQLITE_OK;
        }
        if (action != SQLITE_DELETE || !table || std::strncmp(table, "sqlite_", 7) == 0)
            return SQLITE_OK;
        // This is the row deletion that belongs to the drop noted above. The name is cleared once
        // used, so a later DELETE on a table of that name is treated like any other.
        if (!db->dropping_.isEmpty() && db->dropping_ == table) {
            db->dropping_.clear();
            return SQLITE_OK;
        }
        // For a DELETE, SQLITE_IGNORE does not refuse the statement; it only turns off the
        // emptying in one go. Tables outside main keep that faster way.
        return schema && std::strcmp(schema, "main") == 0 ? SQLITE_IGNORE : SQLITE_OK;
    }
    // Writes that are not counted, for as long as it lives.
    struct Pause {
        // A counter rather than a flag, so that a pause inside a LeavesChangeFlag transaction does
        // not switch counting on again when it ends.
        explicit Pause(Database& db) : db_(db) { ++db_.uncounted_; }
        ~Pause() { --db_.uncounted_; }
        Database& db_;
    };
};

// SQLite reports every row written through this connection (all but a
// table emptied whole, which shows in its count of changed rows), every
// commit and every rollback of a transaction.
void Database::watchChanges()
{
    // A newly opened file may hold other data, so numbers handed out before must not match it.
    changeCount_ = ++changeSequence;
    stale_ = inWrite_ = staleBefore_ = askedInWrite_ = false;
    // -1 means that data_version has not been read on this connection yet; the first changeCount
    // call then only records it.
    otherWrites_ = -1;
    raw_ = rawHandle(*this);
    rowsChanged_ = sqlite3_total_changes64(raw_);
    sqlite3_update_hook(
        raw_,
        [](void* self, int op, const char* schema, const char* table, sqlite3_int64 rowid) {
            static_cast<Database*>(self)->noteChange();
            ChangeCount::row(self, op, schema, table, rowid);
        },
        this);
    // Asked while a statement is being prepared, before it touches a row.
    sqlite3_set_authorizer(raw_, &ChangeCount::authorize, this);
    sqlite3_commit_hook(
        raw_,
        [](void* self) {
            // Returning 0 lets the commit go on; any other value would make SQLite roll back.
            // stale_ stays as it is, because the committed rows are still news to whoever asks
            // next.
            static_cast<Database*>(self)->inWrite_ = false;
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        raw_,
        [](void* self) {
            auto* d = static_cast<Database*>(self);
            if (!d->inWrite_)
                return;
            // Back to the data as the transaction found them: still the
            // state last handed out unless it was asked for meanwhile.
            d->stale_ = d->askedInWrite_ || d->staleBefore_;
            d->inWrite_ = false;
            // SQLite's total does not go down on a rollback. With 10 before and 3 rows written and
            // undone it stays at 13, and without this line the next changeCount would take those 3
            // for a change.
            d->rowsChanged_ = sqlite3_total_changes64(d->raw_);
        },
        this);
}

// Runs for each reported row, but only the first one inside an open transaction records the state
// to return to on rollback. A statement outside a transaction commits by itself, so it just sets
// stale_.
void Database::noteChange()
{
    if (!inWrite_ && !sqlite3_get_autocommit(raw_)) {
        inWrite_ = true;
        askedInWrite_ = false;
        // Rows changed before this transaction and not looked at yet.
        const qint64 total = sqlite3_total_changes64(raw_);
        staleBefore_ = stale_ || total != rowsChanged_;
        rowsChanged_ = total;
    }
    stale_ = true;
}

// Gathers what may have changed from three sources: stale_ as set by the hooks, the total of
// changed rows, and commits by other connections. Repeated calls without a change return the same
// number. If 5 was handed out and a transaction writes and rolls back unasked, 5 still holds; if
// it was asked in between and got 6, the next call after the rollback draws a new number.
quint64 Database::changeCount()
{
    if (!isOpen())
        return changeCount_;
    if (const qint64 total = sqlite3_total_changes64(raw_); total != rowsChanged_) {
        // Stored before noteChange runs, or noteChange would take this difference for a change
        // older than the transaction.
        rowsChanged_ = total;
        noteChange();
    }
    // data_version moves when another connection commits to the file, not for this connection's
    // own commits, which the hooks report.
    const qint64 v = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (v != otherWrites_) {
        if (otherWrites_ >= 0)
            stale_ = true;
        otherWrites_ = v;
    }
    if (stale_) {
        changeCount_ = ++changeSequence;
        stale_ = false;
    }
    // The number now describes uncommitted rows, so a rollback has to move it again.
    if (inWrite_)
        askedInWrite_ = true;
    return changeCount_;
}

// Does nothing when no connection is registered, so open, the destructor and a failed open can
// call it freely.
void Database::close()
{
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        // False keeps QtSql from opening a closed connection during the lookup. The inner block
        // destroys the handle before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    changeCount_ = ++changeSequence;
    raw_ = nullptr;
    inWrite_ = false;
    // Attachments and open transactions end with the connection, so their marks are reset here. A
    // Transaction that is still alive finds the database closed and leaves these counters alone.
    workAttached_ = false;
    depth_ = 0;
    rowChanges_ = 0;
    uncounted_ = 0;
}

bool Database::isOpen() const { return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen(); }

QSqlDatabase Database::handle() const { return QSqlDatabase::database(connection_, false); }

// Once "work" is attached, further calls return at once, even with a different path; only close
// makes a new attachment possible.
void Database::attachWork(const QString& path)
{
    if (workAttached_)
        return;
    exec(QStringLiteral("ATTACH DATABASE ? AS work"), {path});
    workAttached_ = true;
}

// Binds fill the question marks in order. The query reads forward only, so callers step through it
// with next() and cannot go back.
QSqlQuery Database::exec(const QString& sql, const QVariantList& binds)
{
    if (!isOpen())
        throw Error(QStringLiteral("The database is not open."));
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw databaseError(path_, q.lastError(), sql);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    // Only a failure while running asks which file is held, since a busy statement may concern an
    // attached file rather than path_.
    if (!q.exec())
        throw databaseError(lockedFileOr(q.lastError(), path_), q.lastError(), sql);
    return q;
}

QString Database::lockedFileOr(const QSqlError& error, const QString& fallback)
{
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    // Only outside a transaction: inside one, this connection's own locks
    // would make every file it wrote look held.
    if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || !raw_ || !sqlite3_get_autocommit(raw_))
        return fallback;
    // A statement over attached files is refused when any of them is held;
    // each is tried for the lock a write takes, the attached ones first.
    QStringList files;
    // sqlite3_db_name gives null past the last schema, which ends the loop. The temp schema has no
    // file name and is skipped.
    for (int i = 0; const char* name = sqlite3_db_name(raw_, i); ++i) {
        const char* file = sqlite3_db_filename(raw_, name);
        // Main goes to the end and others to the front: with work attached the list is work, then
        // main.
        if (file && *file)
            files.insert(std::strcmp(name, "main") == 0 ? files.size() : 0, QString::fromUtf8(file));
    }
    for (const QString& f : files) {
        sqlite3* probe = nullptr;
        bool held = false;
        // Opened without the create flag, so a vanished file is not made anew by the test.
        if (sqlite3_open_v2(f.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // BEGIN IMMEDIATE asks for the write lock at once without changing data, and the
            // ROLLBACK gives it back. The probe sets no waiting time, so a held file answers
            // immediately.
            const int rc = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            held = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
            if (rc == SQLITE_OK)
                sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // Closed even when opening failed, because SQLite usually hands out a handle in that case
        // too; closing null does nothing.
        sqlite3_close(probe);
        if (held)
            return f;
    }
    return fallback;
}

// A result without rows gives an invalid QVariant, which toInt and toLongLong turn into 0.
QVariant Database::scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

// Rows are keyed by column name, so of two result columns with the same name the later one wins;
// give them aliases in the SQL.
QList<QVariantMap> Database::rows(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = exec(sql, binds);
    QList<QVariantMap> out;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        QVariantMap m;
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), q.value(i));
        out << m;
    }
    return out;
}

bool Database::tableExists(const QString& name, const QString& schema)
{
    // Without this test the query on work.sqlite_master would throw instead of answering no.
    if (schema == QLatin1String("work") && !workAttached_)
        return false;
    return scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type='table' AND lower(name)=lower(?)").arg(checkedName(schema)),
                  {name})
               .toInt()
        > 0;
}

// table_info returns no rows for an unknown table, so the list is then empty and nothing is
// thrown.
QStringList Database::columnNames(const QString& table, const QString& schema)
{
    QStringList out;
    for (const QVariantMap& r : rows(QStringLiteral("PRAGMA %1.table_info(%2)").arg(checkedName(schema), checkedName(table))))
        out << r.value(QStringLiteral("name")).toString();
    return out;
}

void Database::createTable(const TableDef& def, const QString& schema)
{
    exec(def.createSql(checkedName(schema) + '.'));
    for (const Index& ix : def.indexes) {
        // SQLite wants the schema before the index name and none after ON. Index "code" of table
        // "crop" in main becomes "CREATE INDEX main.crop_code ON crop (...)".
        exec(QStringLiteral("CREATE %1INDEX %2.%3_%4 ON %5 (%6)%7")
                 .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), schema, def.name, checkedName(ix.name), def.name,
                      ix.expression, ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where));
    }
}

void Database::dropTable(const QString& name, const QString& schema)
{
    exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(checkedName(schema), checkedName(name)));
}

// Names, marks and binds are filled in the same pass and so stay in step: values for a and b give
// "(a,b) VALUES (?,?)". An unknown key throws before anything is written.
qint64 Database::insert(const TableDef& def, const QVariantMap& values, const QString& schema)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const Column* c = def.column(it.key());
        if (!c)
            throw Error(QStringLiteral("Internal error: table %1 has no field %2.").arg(def.name, it.key()));
        cols << c->name;
        marks << QStringLiteral("?");
        binds << normalise(*c, it.value());
    }
    const QString target = checkedName(schema) + '.' + checkedName(def.name);
    // SQLite does not accept an empty column list, so a row without values needs DEFAULT VALUES.
    // The result is the rowid of the new row.
    QSqlQuery q = cols.isEmpty() ? exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target))
                                 : exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(target, cols.join(','), marks.join(',')), binds);
    return q.lastInsertId().toLongLong();
}

void Database::update(const TableDef& def, qint64 rid, const QVariantMap& values, const QString& schema)
{
    if (values.isEmpty())
        return;
    QStringList sets, same;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const Column* c = def.column(it.key());
        if (!c)
            throw Error(QStringLiteral("Internal error: table %1 has no field %2.").arg(def.name, it.key()));
        sets << c->name + QStringLiteral("=?");
        // IS treats two nulls as equal. With "=" a null would make the whole condition null, and
        // the row would never be written.
        same << c->name + QStringLiteral(" IS ?");
        binds << normalise(*c, it.value());
    }
    // A row that already holds these values is left alone: storing them again
    // would be no change, yet count as one.
    const QVariantList written = binds;
    // The values are bound twice, around the rid. Setting a=1 and b=2 on row 7 binds 1, 2, 7, 1,
    // 2.
    binds << rid << written;
    exec(QStringLiteral("UPDATE %1.%2 SET %3 WHERE rid=? AND NOT (%4)")
             .arg(checkedName(schema), checkedName(def.name), sets.join(','), same.join(QStringLiteral(" AND "))),
         binds);
}

qint64 Database::insert(const QString& table, const QVariantMap& values) { return insert(businessTable(table), values); }

void Database::update(const QString& table, qint64 rid, const QVariantMap& values) { update(businessTable(table), rid, values); }

void Database::assign(const QString& table, const QString& column, const QString& expression)
{
    // IS NOT also compares nulls, so a null that should become a value is written and a null that
    // stays null is skipped. The brackets keep an expression such as "a OR b" in one piece.
    exec(QStringLiteral("UPDATE %1 SET %2 = (%3) WHERE %2 IS NOT (%3)").arg(checkedName(table), checkedName(column), expression));
}

void Database::softDelete(const QString& table, qint64 rid)
{
    exec(QStringLiteral("UPDATE %1 SET ldelete=1 WHERE rid=?").arg(checkedName(table)), {rid});
}

// A row whose ldelete is null stays, because null<>0 is not true in SQL.
void Database::pack(const QString& table, const QString& schema)
{
    exec(QStringLiteral("DELETE FROM %1.%2 WHERE ldelete<>0").arg(checkedName(schema), checkedName(table)));
}

Attachment::Attachment(Database& db, const QString& path, const QString& schema) : db_(db), schema_(checkedName(schema))
{
    // ATTACH would create an absent file, so a wrong path has to be caught first.
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("The database %1 is missing.").arg(QFileInfo(path).absoluteFilePath()));
    db_.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema_), {path});
}

Attachment::~Attachment()
{
    // An exception leaving a destructor would end the program, so a failed DETACH is dropped.
    try {
        db_.exec(QStringLiteral("DETACH DATABASE %1").arg(schema_));
    } catch (...) {
    }
}

// Level 0 is a real transaction; deeper ones are savepoints named by level, so the second is sp1
// and the third sp2. Depth and counters move only after the statement succeeds, because a
// constructor that throws gets no destructor to put them back.
Transaction::Transaction(Database& db, Mark mark) : db_(db), mark_(mark), level_(db.depth_), changesBefore_(db.rowChanges_)
{
    if (level_ == 0) {
        // IMMEDIATE takes the write lock now, so a file in use is reported before any work is done
        // rather than halfway.
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
        // Statements run outside a transaction are counted too; starting from zero keeps them from
        // setting off the hook.
        db_.rowChanges_ = changesBefore_ = 0;
    } else {
        db_.exec(QStringLiteral("SAVEPOINT sp%1").arg(level_));
    }
    ++db_.depth_;
    if (mark_ == LeavesChangeFlag)
        ++db_.uncounted_;
}

void Transaction::end()
{
    done_ = true;
    db_.depth_ = level_;
    if (mark_ == LeavesChangeFlag)
        --db_.uncounted_;
}

Transaction::~Transaction()
{
    if (done_)
        return;
    if (!db_.isOpen()) {
        done_ = true; // closed under it: the connection's counts went with it
        return;
    }
    try {
        if (level_ == 0)
            db_.exec(QStringLiteral("ROLLBACK"));
        else {
            // Part of the transaction goes back: whatever was read since its
            // first change is read again.
            if (db_.inWrite_ && db_.askedInWrite_)
                db_.stale_ = true;
            // ROLLBACK TO undoes the changes but leaves the savepoint standing; RELEASE then
            // removes it.
            db_.exec(QStringLiteral("ROLLBACK TO sp%1").arg(level_));
            db_.exec(QStringLiteral("RELEASE sp%1").arg(level_));
        }
    } catch (...) {
    }
    // Undone rows must not set off the hook: with 2 rows from the outer level and 3 from this one,
    // the count returns from 5 to 2.
    db_.rowChanges_ = changesBefore_;
    end();
}

// If the hook or the COMMIT throws, done_ is still false and the destructor rolls the whole
// transaction back.
void Transaction::commit()
{
    if (done_)
        return;
    if (level_ == 0) {
        if (mark_ == MarksChange && db_.rowChanges_ > 0 && db_.changeHook_) {
            // The hook runs before COMMIT, so what it writes is saved or lost with the user's
            // change. The pause keeps its own rows out of the count, and a Transaction it opens
            // becomes a savepoint.
            ChangeCount::Pause pause(db_);
            db_.changeHook_(db_);
        }
        db_.exec(QStringLiteral("COMMIT"));
        db_.rowChanges_ = 0;
    } else {
        // The savepoint's rows join the enclosing transaction and stay in rowChanges_ for the
        // outermost commit to judge.
        db_.exec(QStringLiteral("RELEASE sp%1").arg(level_));
    }
    end();
}

} // namespace tv::store

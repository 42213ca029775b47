/*
 * Replaces the live data set with one from a backup folder, in two calls. checkRetrieveFolder
 * makes a private copy in a hidden work folder, settles and checks it, and returns a
 * RetrieveSource that owns it; retrieveDataSet then uses that copy, so later changes in the backup
 * folder have no effect. It saves the current data, upgrades and rechecks the copy beside data.db,
 * and only then closes the live connection, swaps the files and reopens. Errors are reworded on
 * the way up so that messages name the backup, not the work files.
 */
#include "backups/retrieve.h"

#include "backups/backup.h"
#include "backups/folders.h"
#include "platform/files.h"
#include "session/country.h"
#include "session/session.h"
#include "session/workfiles.h"
#include "store/database.h"
#include "store/schema_chain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

namespace tv::backups {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

// Where the retrieved copy is upgraded and checked, beside data.db, until it
// takes data.db's place.
constexpr const char* kStagingFile = shell::kRetrieveStagingFile;

// The technical text of a failure, for the message's details.
QString technical(const Error& e)
{
    return e.details().isEmpty() ? e.text() : e.text() + u'\n' + e.details();
}

// The folder a user knows a work file by: its own folder, less the hidden
// work folders the program made around it.
QString visibleFolderOf(const QString& file)
{
    // For a file /prog/.work/data.db the folder is /prog/.work; its name starts with a dot, so the
    // result is /prog. At the root the name is empty and the loop ends.
    QString dir = QFileInfo(file).absolutePath();
    while (QFileInfo(dir).fileName().startsWith(u'.'))
        dir = QFileInfo(dir).absolutePath();
    return dir;
}

// A retrieve of the backup folder `name` that found the disk holding folder
// full; nothing has been changed by then.
QString fullDiskMessage(const QString& folder, const QString& name)
{
    return QStringLiteral("The disk holding %1 is full, so %2 has not been retrieved and the current data are unchanged. "
                          "Free some space on that disk, then try again.")
        .arg(native(folder), name);
}

void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Copies the source's database and the journals SQLite may need to read it
// into dir, and settles them into the one file (rollback journal mode).
QString takePrivateCopy(const QString& sourceDb, const QString& dir)
{
    // The -wal may hold committed changes not yet in the database, and a -journal may be needed to
    // roll back an interrupted write, so leaving either out could lose or damage data. The -shm is
    // not copied, since SQLite rebuilds it. Companions are found in any letter case but written as
    // data.db-journal and data.db-wal, the names SQLite looks for beside the copy.
    const QString folder = QFileInfo(sourceDb).absolutePath();
    const QString copy = QDir(dir).filePath(QString::fromLatin1(kDatabaseFile));
    platform::copyFile(sourceDb, copy);
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString companion = platform::findCaseless(folder, QString::fromLatin1(kDatabaseFile) + QLatin1String(suffix));
        if (!companion.isEmpty())
            platform::copyFile(companion, copy + QLatin1String(suffix));
    }
    settleDatabase(copy);
    return copy;
}

} // namespace

// Opening and using the file lets SQLite recover from its journals; the change of mode then folds
// a write-ahead log into the database and removes it. This writes to the file, so it is run on a
// copy, never on the backup itself.
void settleDatabase(const QString& dbFile)
{
    store::Database c;
    c.open(dbFile, true);
    c.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    c.close();
}

// Opens dbFile but names shownAs in messages, so a work copy can be checked in the backup's name.
// A full disk is told apart from damage and thrown on with ENOSPC, because both callers ask
// isDiskFull again and choose their own message for it.
DataSetInfo checkSourceDatabase(const QString& dbFile, const QString& shownAs)
{
    const QString shown = native(shownAs.isEmpty() ? dbFile : shownAs);
    try {
        store::Database c;
        c.open(dbFile, true);
        const QList<QVariantMap> report = c.rows(QStringLiteral("PRAGMA integrity_check"));
        const QString first = report.isEmpty() ? QString() : report.first().value(report.first().firstKey()).toString();
        if (first != QLatin1String("ok")) {
            // The message stays short; the full list of problems goes into the details.
            QStringList lines;
            for (const QVariantMap& r : report)
                lines << r.value(r.firstKey()).toString();
            throw DamagedDataSet(QStringLiteral("The data in %1 are damaged.").arg(shown), lines.join(u'\n'));
        }
        if (!c.tableExists(QStringLiteral("general")) || c.scalar(QStringLiteral("SELECT count(*) FROM general")).toInt() < 1)
            throw Error(QStringLiteral("The data in %1 hold no business record, so they are not a Tillvane data set.").arg(shown));
        DataSetInfo info;
        info.version = shell::checkUpgradable(c, shownAs.isEmpty() ? dbFile : shownAs);
        // A data set may lack this column; busname then stays empty and question() speaks of an
        // unnamed business.
        if (c.columnNames(QStringLiteral("general")).contains(QStringLiteral("busname")))
            info.busname = c.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed();
        c.close();
        return info;
    } catch (const Error& e) {
        // A disk without room says nothing about the data: a sound backup
        // called damaged might be thrown away.
        if (platform::isDiskFull(e))
            throw platform::WriteError(QStringLiteral("The data in %1 cannot be checked: the disk holding %2 is full. The data "
                                                      "themselves are not affected. Free some space on that disk, then try again.")
                                           .arg(shown, native(visibleFolderOf(dbFile))),
                                       ENOSPC, technical(e));
        // An error that already names the shown path is ready for the user and is rethrown with
        // its own type. Other errors, such as a driver's message on a file that is no database,
        // are wrapped below as damage, with their text in the details.
        if (e.text().contains(shown))
            throw;
        throw DamagedDataSet(QStringLiteral("The data in %1 cannot be read: they are damaged or not a Tillvane data set.").arg(shown),
                             technical(e));
    }
}

// Defined here, where QTemporaryDir is a complete type, as its unique_ptr needs. Destroying a
// source that was never retrieved also deletes its work folder.
RetrieveSource::~RetrieveSource() = default;
RetrieveSource::RetrieveSource(RetrieveSource&&) noexcept = default;

QString RetrieveSource::question() const
{
    // One arg call fills all three places, so a business name containing something like %2 is
    // shown as it is.
    return QStringLiteral("Retrieve the data of %1 (version %2) from the folder %3?\n\n"
                          "They replace the current data; a copy of the current data is kept in a new backup folder first.")
        .arg(info_.busname.isEmpty() ? QStringLiteral("an unnamed business") : info_.busname, store::versionText(info_.version), name_);
}

// Nothing is written to the backup folder: SQLite works only on the private copy, since even
// opening a database can roll back a journal and change files.
RetrieveSource checkRetrieveFolder(shell::Session& s, const QString& name)
{
    const QString folder = backupFolderPath(s.folder.root(), name, FolderUse::RetrieveSource);
    const QString sourceDb = platform::findCaseless(folder, QString::fromLatin1(kDatabaseFile));
    if (sourceDb.isEmpty() || !QFileInfo(sourceDb).isFile())
        throw NoDataInFolder();

    RetrieveSource out;
    out.name_ = normaliseFolderName(name);
    out.folder_ = folder;
    const QString refused = QStringLiteral("The folder %1 cannot be retrieved. %2\nNothing has been changed.");
    // A hidden folder of the program folder: never listed as a backup folder,
    // on the same disk as data/ so the copy can later be moved there.
    out.staged_ = std::make_unique<QTemporaryDir>(shell::workFolderTemplate(s.folder.root(), shell::kRetrieveWorkPrefix));
    const QString noRoom = fullDiskMessage(s.folder.root(), out.name_);
    if (!out.staged_->isValid())
        throw Error(refused.arg(out.name_, QStringLiteral("No working copy of its data can be made in the program folder %1. Check "
                                                          "that the disk has room and that Tillvane may write there, then try again.")
                                               .arg(native(s.folder.root()))));
    // A WriteError is reported as trouble with the program folder, other errors as unreadable
    // backup data; a full disk has its own message in both cases.
    try {
        out.stagedFile_ = takePrivateCopy(sourceDb, out.staged_->path());
    } catch (const platform::WriteError& e) {
        if (platform::isDiskFull(e))
            throw Error(noRoom, technical(e));
        throw Error(refused.arg(out.name_, QStringLiteral("No working copy of its data can be made in the program folder %1: %2.")
                                               .arg(native(s.folder.root()), platform::writeFailureReason(e.err()))),
                    technical(e));
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(noRoom, technical(e));
        throw Error(refused.arg(out.name_, QStringLiteral("Its data cannot be read: they are damaged or not a Tillvane data set.")),
                    technical(e));
    }
    try {
        // The work copy is checked, but messages name the backup's own file.
        out.info_ = checkSourceDatabase(out.stagedFile_, sourceDb);
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(noRoom, technical(e));
        throw Error(refused.arg(out.name_, e.text()), e.details());
    }
    return out;
}

QString retrieveDataSet(shell::Session& s, RetrieveSource& source, const shell::UpgradeOptions& upgrade)
{
    // A source serves one retrieve: its file name is cleared once the copy is staged, and the work
    // folder is released on success. After a failure in step 1 or 2 both remain, so the same
    // source can be tried again.
    if (!source.staged_ || source.stagedFile_.isEmpty())
        throw Error(QStringLiteral("The folder %1 has not been checked, so nothing has been retrieved.").arg(source.name_));
    const QString dataDir = s.folder.data();
    const QString staging = QDir(dataDir).filePath(QString::fromLatin1(kStagingFile));
    const QString from = QDir(source.folder_).filePath(QString::fromLatin1(kDatabaseFile));
    // Its closing sentence holds only while the old data.db is still in use, so it serves steps 1
    // to 4; step 5 words its own error.
    auto unchanged = [&](const QString& step, const QString& why, const QString& details = QString()) {
        return Error(QStringLiteral("The retrieve from %1 failed while %2:\n%3\nThe current data are unchanged.").arg(source.name_, step, why),
                     details);
    };
    // The work copy is the backup's data to the user: a message names them so.
    auto asTheBackup = [&](const Error& e) { return QString(e.text()).replace(native(staging), native(from)); };
    const QString dataDiskFull = fullDiskMessage(dataDir, source.name_);

    // 1. The data folder must take the new file before anything is done.
    try {
        // Creating and deleting a temporary file shows that the folder can be written to before a
        // safety folder is made.
        const QString probe = platform::makeTempBeside(s.folder.dataDb());
        QFile::remove(probe);
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(dataDiskFull, technical(e));
        throw unchanged(QStringLiteral("checking the data folder"), e.text(), technical(e));
    }

    // 2. The current data set into a new backup folder.
    QString safety;
    try {
        // Needs the live connection still open. The returned path is kept because step 5 restores
        // from that folder if the new data cannot be opened.
        safety = saveSafetyCopy(s);
    } catch (const Error& e) {
        if (platform::isDiskFull(e))
            throw Error(fullDiskMessage(s.folder.root(), source.name_), technical(e));
        throw unchanged(QStringLiteral("saving a copy of the current data"), e.text(), e.details());
    }

    // 3. The checked copy staged beside data.db, upgraded and checked again,
    // with the fields the retrieve writes.
    try {
        // QFile::rename does not overwrite an existing file, so a leftover staging file has to go
        // first.
        removeWithJournal(staging);
        if (QFileInfo::exists(staging))
            throw Error(QStringLiteral("The file %1 cannot be replaced.").arg(native(staging)));
        // A rename needs no second copy's worth of disk space; the copy is made only when it
        // fails.
        if (!QFile::rename(source.stagedFile_, staging))
            platform::copyFile(source.stagedFile_, staging);
        // Cleared even if a later step fails, because the file may have left the work folder and
        // the upgrade changes it.
        source.stagedFile_.clear();
        store::Database st;
        st.open(staging, true);
        // The caller's other options are kept. No further copy is wanted here: the current data
        // are in the safety folder and the backup still stands in its own.
        shell::UpgradeOptions o = upgrade;
        o.copyFirst = false;
        shell::upgradeDatabase(st, s.sys, from, o);
        {
            store::Transaction t(st, store::Transaction::LeavesChangeFlag);
            // rememberedFolder later reads this name back from the data set.
            st.exec(QStringLiteral("UPDATE general SET mfile=?"), {source.name_});
            // While hubModeInForce is set, the session's gblsimple replaces the value from the
            // backup; otherwise the backup's own num38 stays.
            if (s.g.hubModeInForce)
                st.exec(QStringLiteral("UPDATE general SET num38=?"), {s.g.gblsimple});
            t.commit();
        }
        st.close();
        // Checked again because the upgrade has rewritten the file; a fault found now still leaves
        // the live data untouched. The connection above is closed first so that the file is
        // complete.
        checkSourceDatabase(staging, from);
    } catch (const Error& e) {
        removeWithJournal(staging);
        if (platform::isDiskFull(e))
            throw Error(dataDiskFull, technical(e));
        throw unchanged(QStringLiteral("preparing its data"), asTheBackup(e), technical(e));
    }

    // 4. Only now the live database makes way.
    s.db.close();
    try {
        // Also moves the old database's companions away, so they are not read together with the
        // new file.
        placeDataSetFile(staging, dataDir);
    } catch (const Error& e) {
        removeWithJournal(staging);
        // placeDataSetFile has left the folder as it was, so this opens the previous data. Closing
        // dropped the attached work database, so it is attached again.
        s.db.open(s.folder.dataDb(), true);
        s.db.attachWork(s.folder.workDb());
        throw unchanged(QStringLiteral("putting its data in place"), asTheBackup(e), technical(e));
    }

    // 5. Reopened as start-up leaves it; a failure from here on puts the
    // previous data set back.
    auto reopen = [&s] {
        // The order is fixed: the work database can be attached only to an open connection, and
        // the country and tax row steps come after both.
        s.db.open(s.folder.dataDb(), true);
        s.db.attachWork(s.folder.workDb());
        shell::loadCountry(s);
        shell::renameTaxRow(s);
    };
    try {
        reopen();
    } catch (const Error& e) {
        QString back;
        const QString kept = QFileInfo(safety).fileName();
        try {
            // The failure may have come after the open succeeded, so the connection is closed
            // before its file is replaced.
            s.db.close();
            // Copied, not moved, so the safety folder keeps its data whatever happens next. Going
            // through the staging file means data.db is again replaced by a rename, never written
            // over in place.
            platform::copyFile(platform::pathCaseless(safety, QString::fromLatin1(kDatabaseFile)), staging);
            placeDataSetFile(staging, dataDir);
            back = QStringLiteral("The previous data have been put back from the folder %1.").arg(kept);
        } catch (const Error& again) {
            removeWithJournal(staging);
            back = QStringLiteral("The previous data could not be put back (%1); they are kept in the folder %2: retrieve them from there.")
                       .arg(again.text(), kept);
        }
        // Tried whether or not the old data went back, so that the session has an open database if
        // at all possible. A second failure only adds to the message.
        try {
            reopen();
        } catch (const Error& again) {
            back += QStringLiteral("\nThe data cannot be opened (%1): end Tillvane and start it again.").arg(again.text());
        }
        // Thrown even when the previous data are back and open, because the requested retrieve did
        // not happen; the last line tells the user which data set stands.
        throw Error(QStringLiteral("The retrieve from %1 failed while opening its data:\n%2\n%3").arg(source.name_, e.text(), back));
    }
    // Deletes the work folder now, without waiting for the caller to drop the source. The safety
    // folder's path is returned.
    source.staged_.reset();
    return safety;
}

} // namespace tv::backups

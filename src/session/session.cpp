/*
 * Opens and closes one run of the program on its folder. startSession fills a Session in a fixed
 * order: lock, checks, folders and first data set, upgrade, kept settings, clean-up of work
 * tables. A refusal at any point leaves as an Error with a text for the user. On a first start a
 * DemonstrationCopy prepares the data set aside and hands it over once the checks have passed. At
 * close writeKeptSettings has to run before endSession, because it does nothing once the database
 * is closed.
 */
#include "session/session.h"
#include "session/workfiles.h"

#include "platform/files.h"
#include "session/country.h"
#include "session/printerchoice.h"
#include "session/upgrade.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/schema_chain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tv::shell {

// The root is made absolute here, once, so a later change of the process's current folder does not
// move the paths built from it.
ProgramFolder::ProgramFolder(const QString& root) : root_(QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {}

// Joins only; the name is used as spelled and need not exist. QDir::filePath returns an absolute
// argument unchanged, so callers pass relative names.
QString ProgramFolder::path(const QString& relative) const { return QDir(root_).filePath(relative); }
QString ProgramFolder::data() const { return platform::pathCaseless(root_, QStringLiteral("data")); }
QString ProgramFolder::exportDir() const { return platform::pathCaseless(root_, QStringLiteral("EXPORT")); }
QString ProgramFolder::sysdata() const { return platform::pathCaseless(root_, QStringLiteral("sysdata")); }
QString ProgramFolder::demobkup() const { return platform::pathCaseless(root_, QStringLiteral("demobkup")); }
QString ProgramFolder::bmps() const { return platform::pathCaseless(root_, QStringLiteral("bmps")); }
QString ProgramFolder::reports() const { return platform::pathCaseless(root_, QStringLiteral("reports")); }
// Letter case is settled twice, first for the folder and then for the file in it, so either may be
// spelled differently on disk.
QString ProgramFolder::dataDb() const { return platform::pathCaseless(data(), QStringLiteral("data.db")); }
QString ProgramFolder::sysdataDb() const { return platform::pathCaseless(sysdata(), QStringLiteral("sysdata.db")); }
// Spelled exactly, unlike data.db: clearWorkTables deletes this file and attaches it anew under
// the same name.
QString ProgramFolder::workDb() const { return path(QStringLiteral("work.db")); }

// Covers a start that throws after taking the lock: the lock goes with the Session that holds it.
InstanceLock::~InstanceLock() { release(); }

void InstanceLock::acquire(const QString& file)
{
    // An earlier lock is dropped first. flock ties a lock to the opened file, so opening the same
    // marker again would collide with our own lock, and overwriting fd_ would lose the old
    // descriptor.
    release();
    const QByteArray name = QFile::encodeName(file);
    // O_CREAT makes the marker on the first start. O_CLOEXEC keeps the descriptor out of programs
    // started from here, which could otherwise hold the lock after this one has ended.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error(QStringLiteral("The program folder %1 cannot be written. Tillvane needs a folder it may write to.")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to close. The
    // lock, not the file's existence, is what counts: the system drops it when the process ends,
    // even by a crash, so a marker left behind does not block the next start.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw Error(QStringLiteral("Tillvane is already running on the data in %1. Close the other copy first.")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    }
    // The marker is held empty.
    if (::ftruncate(fd, 0) != 0) {
    }
    // Set only when the lock is ours, so held() is true just while it is; the refusals above leave
    // fd_ at -1.
    fd_ = fd;
}

void InstanceLock::release()
{
    // The -1 makes a second call harmless, as when endSession releases the lock and the destructor
    // runs later.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

QString Session::caption()
{
    // Without a general row the caption shows version 0.000 and no name rather than failing. The
    // version has three decimals, so 5.1 reads 5.100.
    const auto r = db.rows(QStringLiteral("SELECT version, busname FROM general LIMIT 1"));
    const double version = r.isEmpty() ? 0.0 : r.first().value("version").toDouble();
    const QString name = r.isEmpty() ? QString() : r.first().value("busname").toString().trimmed();
    return QStringLiteral(" Tillvane Vs %1 | Current data = %2").arg(QString::number(version, 'f', 3), name);
}

void detectPrinters(Globals& g, const platform::PrinterList& printers)
{
    g.gbldefaultprinter = printers.defaultPrinter;
    g.gblprinter = 0;
    g.gblprintername.clear();
    // PDF995 wins in either order of the list. With PDFCreator first, its name is set and then
    // overwritten; with PDF995 first, gblprinter is already 1 and the second test fails. The bare
    // name is stored, not the installed one: "PDF995 Printer" gives "PDF995".
    for (const QString& p : printers.installed) {
        if (p.startsWith(QLatin1String("PDF995"), Qt::CaseSensitive)) {
            g.gblprintername = QStringLiteral("PDF995");
            g.gblprinter = 1;
        }
        if (p.startsWith(QLatin1String("PDFCreator"), Qt::CaseSensitive) && g.gblprinter == 0) {
            g.gblprintername = QStringLiteral("PDFCreator");
            g.gblprinter = 1;
        }
    }
    // The program writes PDF itself, so a PDF printer is always at hand.
    if (g.gblprinter == 0) {
        g.gblprintername = platform::builtInPdfPrinterName();
        g.gblprinter = 1;
    }
}

// Replaces the old list with four full paths in UTF-8, each ended by CR LF. The companions are
// listed whether or not they exist at the moment.
void writeListFile(const ProgramFolder& folder)
{
    const QString dataDir = QDir::toNativeSeparators(folder.data());
    QFile f(folder.path(QStringLiteral("lst.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("The file %1 cannot be written.").arg(QDir::toNativeSeparators(f.fileName())));
    // The database first, then the companions SQLite may keep beside it.
    for (const char* name : {"data.db", "data.db-journal", "data.db-wal", "data.db-shm"})
        f.write((dataDir + QDir::separator() + QLatin1String(name) + QStringLiteral("\r\n")).toUtf8());
}

namespace {

void makeFolder(const ProgramFolder& folder, const QString& name)
{
    // A folder spelled in another letter case counts as present, so "export" does not get an
    // "EXPORT" beside it on a file system that tells them apart. A plain file does not count: one
    // of exactly this name makes mkdir fail and stops the start.
    const QString found = platform::findCaseless(folder.root(), name);
    if (!found.isEmpty() && QFileInfo(found).isDir())
        return;
    if (!QDir(folder.root()).mkdir(name))
        throw Error(QStringLiteral("The folder %1 cannot be created in %2.").arg(name, QDir::toNativeSeparators(folder.root())));
}

QString shownPath(const QString& p) { return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath()); }

// Asks the system without touching the file, so a check can refuse a start with nothing written. A
// path that does not exist counts as not writable.
bool canWrite(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Passes with one row or more. The table test comes first so that a missing table gives this
// message and not an SQL error. A table name cannot be bound as a parameter, so it goes into the
// statement as text; callers pass fixed names.
void requireOneRow(store::Database& db, const QString& dataDbPath, const QString& table)
{
    if (!db.tableExists(table) || db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt() < 1)
        throw Error(QStringLiteral("The data set in %1 is damaged: its %2 record is missing. Retrieve a backup of your data.")
                        .arg(QDir::toNativeSeparators(QFileInfo(dataDbPath).absolutePath()), table));
}

// SQLite's own check of the file's pages, read only.
void requireSound(store::Database& db, const QString& path, const QString& remedy)
{
    // A sound file answers with the single row "ok"; otherwise the rows describe the problems, and
    // the first one already differs from "ok".
    const QString verdict = db.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    if (verdict != QLatin1String("ok"))
        throw Error(QStringLiteral("The database %1 is damaged, so Tillvane has not started and has changed nothing. %2")
                        .arg(shownPath(path), remedy));
}

// Everything a data set must pass before the start writes a byte: it opens,
// its pages are sound, it has its records and a version on the chain, and it
// and its folder may be written (SQLite keeps its journal beside it).
void checkDataSet(store::Database& db, const QString& path)
{
    db.open(path, true);
    requireSound(db, path, QStringLiteral("Retrieve a backup of your data."));
    requireOneRow(db, path, QStringLiteral("gentemp"));
    requireOneRow(db, path, QStringLiteral("general"));
    // Throws for a version this program cannot upgrade; the code it returns picks the layout to
    // compare with below.
    const int code = checkUpgradable(db, path);
    // SQLite ignores letter case in table names, so both sides are compared in lower case.
    QSet<QString> present;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT lower(name) AS n FROM sqlite_master WHERE type='table'")))
        present.insert(r.value(QStringLiteral("n")).toString());
    // The layout is that of the stored version, not the current one. Tables that later steps add
    // are rightly absent from an old data set.
    for (const store::TableDef& t : store::layoutAt(code))
        if (!present.contains(t.name.toLower()))
            throw Error(QStringLiteral("The data set %1 is damaged: its table %2 is missing, so Tillvane has not started and "
                                       "has changed nothing. Retrieve a backup of your data.")
                            .arg(shownPath(path), t.name));
}

void requireWritable(const QString& dataDbPath)
{
    const QString dir = QFileInfo(dataDbPath).absolutePath();
    if (!canWrite(dataDbPath))
        throw Error(QStringLiteral("The data set %1 is read-only, so Tillvane cannot start on it. Give your user permission "
                                   "to write the file, then start again.")
                        .arg(shownPath(dataDbPath)));
    // Write permission on the file alone is not enough: SQLite has to create its journal in the
    // folder before it can change the file.
    if (!canWrite(dir))
        throw Error(QStringLiteral("The folder %1 is read-only, so Tillvane cannot save changes to the data set in it. Give "
                                   "your user permission to write the folder, then start again.")
                        .arg(QDir::toNativeSeparators(dir)));
}

// The first start's copy of the demonstration data set, made under a
// temporary name in the program folder and checked like any data set before
// it becomes `data`; a copy that fails leaves nothing behind.
class DemonstrationCopy {
public:
    explicit DemonstrationCopy(const ProgramFolder& folder) : folder_(folder)
    {
        const QString demo = folder.demobkup();
        if (!QFileInfo(QDir(demo).filePath(QStringLiteral("data.db"))).isFile())
            throw Error(QStringLiteral("This is the first start in %1, but the demonstration data set (demobkup) that "
                                       "Tillvane starts from is missing. Reinstall the program folder with ./run.")
                            .arg(QDir::toNativeSeparators(folder.root())));
        staged_ = folder.path(QLatin1String(kSeedingWorkFolder));
        // A start broken off earlier may have left this folder; clearing it keeps old files from
        // mixing with the new copy.
        QDir(staged_).removeRecursively();
        // A destructor does not run for an object whose constructor throws, so the handlers below
        // must remove the staged folder themselves.
        try {
            platform::copyFolderFiles(demo, staged_);
            // A database object of its own, gone at the end of this block, so the session's
            // database stays unopened and the copy is no longer in use when place() moves it.
            store::Database db;
            const QString copy = QDir(staged_).filePath(QStringLiteral("data.db"));
            db.open(copy, true);
            requireSound(db, copy, QString());
            requireOneRow(db, copy, QStringLiteral("gentemp"));
            requireOneRow(db, copy, QStringLiteral("general"));
            // Called for its refusal only; the version code is not needed here. The comparison of
            // tables follows in checkDataSet, once the set is in place.
            checkUpgradable(db, copy);
        } catch (const Error& e) {
            QDir(staged_).removeRecursively();
            // The copy is made in a hidden work folder: the message names the
            // demonstration set the user can see.
            const QString details = e.details().isEmpty() ? e.text() : e.text() + u'\n' + e.details();
            // The causes are told apart from the particular to the general: a full disk, then
            // another failed write, and whatever is left is taken as a damaged demonstration set.
            // Testing WriteError first could hide a full disk behind advice about permissions.
            if (platform::isDiskFull(e))
                throw Error(QStringLiteral("This is the first start in %1, but the disk holding it is full, so the demonstration "
                                           "data set cannot be copied. Free some space on that disk, then start again.")
                                .arg(QDir::toNativeSeparators(folder.root())),
                            details);
            if (const auto* w = dynamic_cast<const platform::WriteError*>(&e))
                throw Error(QStringLiteral("This is the first start in %1, but the demonstration data set cannot be copied there: "
                                           "%2. Give your user permission to write the program folder, then start again.")
                                .arg(QDir::toNativeSeparators(folder.root()), platform::writeFailureReason(w->err())),
                            details);
            throw Error(QStringLiteral("This is the first start in %1, but the demonstration data set %2 that Tillvane starts "
                                       "from is damaged. Reinstall the program folder with ./run.")
                            .arg(QDir::toNativeSeparators(folder.root()), shownPath(QDir(demo).filePath(QStringLiteral("data.db")))),
                        details);
        } catch (...) {
            // Exceptions other than Error, such as running out of memory, pass on unchanged after
            // the same clean-up.
            QDir(staged_).removeRecursively();
            throw;
        }
    }
    ~DemonstrationCopy()
    {
        // staged_ is empty once place() has finished. The test matters because QDir takes an empty
        // path as the current folder, which would then be deleted with all it holds.
        if (!staged_.isEmpty())
            QDir(staged_).removeRecursively();
    }
    // Moves the checked copy into the data folder.
    void place()
    {
        // The data folder must exist by now; startSession calls makeFolder for it first.
        const QString data = folder_.data();
        const QDir from(staged_);
        for (const QFileInfo& fi : from.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            const QString target = QDir(data).filePath(fi.fileName());
            // QFile::rename does not overwrite, so a file of the same name has to go first.
            QFile::remove(target);
            if (!QFile::rename(fi.absoluteFilePath(), target))
                throw Error(QStringLiteral("The demonstration data set cannot be put in place in %1. Check that Tillvane "
                                           "may write there and that the disk has room, then start again.")
                                .arg(QDir::toNativeSeparators(data)));
        }
        QDir(staged_).removeRecursively();
        // Gives up ownership, so the destructor has nothing left to remove.
        staged_.clear();
    }

private:
    ProgramFolder folder_;
    // The work folder this object must delete; empty after place().
    QString staged_;
};

// The work tables of the previous run, and old data sets' work tables kept in
// the business database, are cleared at every start.
void clearWorkTables(Session& s)
{
    static const char* const oldInDatabase[] = {"proplist", "expledger", "livem", "livet", "livet2", "tradch", "tradclos", "tclos",
                                                "tplclos", "gmdata", "deprec", "land", "adjusttemp", "prodlist", "prop2"};
    for (const char* t : oldInDatabase) {
        const QString name = QString::fromLatin1(t);
        // A name on the list that findBusinessTable recognises is kept, since it then belongs to
        // the business tables and not to old work data.
        if (!store::findBusinessTable(name) && s.db.tableExists(name))
            s.db.dropTable(name);
    }
    // The journal goes with the work file: SQLite could take one left behind for an unfinished
    // change and try to roll it back into the new file. Both are gone before attachWork, so the
    // run begins with an empty work database.
    const QString work = s.folder.workDb();
    for (const QString& f : {work, work + QStringLiteral("-journal")})
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw Error(QStringLiteral("The work file %1 cannot be cleared.").arg(QDir::toNativeSeparators(f)));
    s.db.attachWork(work);
}

// The work file is deleted at every start; one that cannot be (a folder of
// that name, a folder Tillvane may not write) refuses the start up front.
void checkWorkFile(const ProgramFolder& folder)
{
    const QString work = folder.workDb();
    for (const QString& f : {work, work + QStringLiteral("-journal")}) {
        const QFileInfo fi(f);
        if (fi.exists() && !fi.isFile())
            throw Error(QStringLiteral("The work file %1 cannot be cleared: it is a folder. Move it out of the program "
                                       "folder, then start again.")
                            .arg(QDir::toNativeSeparators(f)));
    }
    // Deleting a file takes write permission on its folder, not on the file, so the program folder
    // is what gets tested.
    if (!canWrite(folder.root()))
        throw Error(QStringLiteral("The work file %1 cannot be cleared: the program folder is read-only. Give your user "
                                   "permission to write it, then start again.")
                        .arg(QDir::toNativeSeparators(work)));
}

} // namespace

// Expects s.folder to be set and fills the rest. A throw leaves what was opened in s, to be closed
// by endSession or with the Session.
void startSession(Session& s, const platform::PrinterList& printers)
{
    Globals& g = s.g;
    // Starts from default values, so nothing from an earlier session in the same process carries
    // over.
    g = Globals{};
    // Detection comes first because it overwrites gbldefaultprinter; the stored choice is then
    // laid over the system's default.
    detectPrinters(g, printers);
    if (const QString notice = applyStoredPrinterChoice(s.folder, g, printers); !notice.isEmpty())
        s.notices << notice;
    // Taken before a database is opened or a folder made, so two copies cannot both get as far as
    // seeding or upgrading.
    s.lock.acquire(s.folder.path(QStringLiteral("qorcheck.dll")));
    // Holds the whole program folder path, not just a drive.
    g.gbldrive = QDir::toNativeSeparators(s.folder.root());

    // Every check comes before the first write, so a start that is refused
    // has changed no byte of the program folder.
    if (!QFileInfo::exists(s.folder.sysdataDb()))
        throw Error(QStringLiteral("The shipped tables (sysdata) are missing from %1. Reinstall the program folder with ./run.")
                        .arg(QDir::toNativeSeparators(s.folder.root())));
    try {
        s.sys.open(s.folder.sysdataDb(), true);
    } catch (const Error& e) {
        // The shipped tables come with the program: reinstalling is the
        // remedy, not a backup of the user's data.
        throw Error(QStringLiteral("The shipped tables %1 cannot be read: they are damaged, so Tillvane has not started. "
                                   "Reinstall the program folder with ./run.")
                        .arg(shownPath(s.folder.sysdataDb())),
                    e.details().isEmpty() ? e.text() : e.text() + u'\n' + e.details());
    }
    // Stands outside the try, so its own message reaches the user without being wrapped a second
    // time.
    requireSound(s.sys, s.folder.sysdataDb(), QStringLiteral("Reinstall the program folder with ./run."));
    // Lives to the end of the function. If a step before place() throws, its destructor removes
    // the staged copy. Whether it holds a value also tells a first start from a later one.
    std::optional<DemonstrationCopy> seed;
    // The presence of data.db decides. An existing set is checked where it lies and stays open in
    // s.db; otherwise s.db is opened only after the seed is placed.
    if (QFileInfo::exists(s.folder.dataDb())) {
        checkDataSet(s.db, s.folder.dataDb());
        requireWritable(s.folder.dataDb());
    } else {
        seed.emplace(s.folder);
    }
    checkWorkFile(s.folder);

    writeListFile(s.folder);
    makeFolder(s.folder, QStringLiteral("data"));
    makeFolder(s.folder, QStringLiteral("EXPORT"));
    // place() needs the data folder just made. The set is then checked again at its final path,
    // which opens s.db and adds the comparison of tables that the staged check leaves out.
    if (seed) {
        seed->place();
        checkDataSet(s.db, s.folder.dataDb());
    }
    g.gblcountry = storedCountry(s.db);

    // Must be read before the upgrade, which writes the new version into the same record.
    s.captionBeforeUpgrade = s.caption();
    upgradeDataSet(s);
    loadCountry(s);
    renameTaxRow(s);

    // first() relies on general having a row, which checkDataSet has made sure of. Reading after
    // the upgrade means the record has the current layout.
    const auto kept = s.db.rows(QStringLiteral("SELECT num34, num35, num36, defaultpdf, sfile FROM general LIMIT 1")).first();
    g.gbl34 = kept.value("num34").toDouble();
    g.gbl35 = kept.value("num35").toDouble();
    g.gbl36 = kept.value("num36").toDouble();
    // Runs before the change hook is set at the end, so dropping old work tables does not mark a
    // backup as due through it.
    clearWorkTables(s);
    removeWorkLeftovers(s.folder);
    // The folder of the last zip backup, when it is reachable now.
    removeZipTargetLeftovers(QDir::fromNativeSeparators(kept.value("sfile").toString().trimmed()));
    // A kept PDF printer replaces the detected one without a check that it is installed. A blank
    // entry leaves the choice of detectPrinters as it is.
    const QString pdf = kept.value("defaultpdf").toString().trimmed();
    if (!pdf.isEmpty())
        g.gblprintername = pdf;

    // Every committed change makes a backup due again. A flag already raised
    // is not written again, so what was read before the commit stays current.
    s.db.setChangeHook(
        [](store::Database& db) { db.exec(QStringLiteral("UPDATE general SET num46=1 WHERE num46 IS NOT 1")); });
}

void writeKeptSettings(Session& s)
{
    // With no open database, as after a start refused early, there is nowhere to write and nothing
    // to do.
    if (!s.db.isOpen())
        return;
    // These settings are saved at close and are no change to the business data, so the transaction
    // must not make a backup due.
    store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
    // num34 to num36 are what startSession reads back into gbl34 to gbl36 at the next start.
    s.db.exec(QStringLiteral("UPDATE general SET num34=?, num35=?, num36=?, num26=?, num27=?, num28=?"),
              {s.g.gbl34, s.g.gbl35, s.g.gbl36, s.g.globalwhpf, s.g.globalwhpf7, s.g.globalcab});
    t.commit();
}

// The lock goes last, so another copy cannot start while these databases are still open. Settings
// not yet written by writeKeptSettings are lost here.
void endSession(Session& s)
{
    s.db.close();
    s.sys.close();
    s.lock.release();
}

} // namespace tv::shell

/*
 * Locates the parts of the program folder and starts and ends a session on them. startSession
 * takes the folder lock before it writes the list file, makes folders or opens databases, then
 * upgrades the data and reads the kept settings into the globals. A failing step throws and leaves
 * the cleaning up to the caller, through endSession. writeKeptSettings has to run before
 * endSession, while the business database is still open.
 */
#include "shell/session.h"

#include "platform/files.h"
#include "shell/country.h"
#include "shell/printerchoice.h"
#include "shell/upgrade.h"
#include "store/error.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tv::shell {

// Made absolute and cleaned once, so a later change of working directory does not move the folder:
// "a/../b" given in /opt becomes /opt/b.
ProgramFolder::ProgramFolder(const QString& root) : root_(QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {}

QString ProgramFolder::path(const QString& relative) const { return QDir(root_).filePath(relative); }
QString ProgramFolder::data() const { return platform::pathCaseless(root_, QStringLiteral("data")); }
QString ProgramFolder::exportDir() const { return platform::pathCaseless(root_, QStringLiteral("EXPORT")); }
QString ProgramFolder::sysdata() const { return platform::pathCaseless(root_, QStringLiteral("sysdata")); }
QString ProgramFolder::demobkup() const { return platform::pathCaseless(root_, QStringLiteral("demobkup")); }
QString ProgramFolder::bmps() const { return platform::pathCaseless(root_, QStringLiteral("bmps")); }
QString ProgramFolder::reports() const { return platform::pathCaseless(root_, QStringLiteral("reports")); }
QString ProgramFolder::dataDb() const { return platform::pathCaseless(data(), QStringLiteral("data.db")); }
QString ProgramFolder::sysdataDb() const { return platform::pathCaseless(sysdata(), QStringLiteral("sysdata.db")); }
QString ProgramFolder::workDb() const { return path(QStringLiteral("work.db")); }

InstanceLock::~InstanceLock() { release(); }

// Holds an flock on a marker file. The system drops the lock when the process ends, even in a
// crash, so a marker left on disk does not block the next start.
void InstanceLock::acquire(const QString& file)
{
    // A lock already held would refuse a second one on the same file, even from this process, and
    // its descriptor would be lost.
    release();
    const QByteArray name = QFile::encodeName(file);
    // O_CLOEXEC keeps child processes from inheriting the descriptor, which would hold the lock
    // after the program has ended.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error(QStringLiteral("The program folder %1 cannot be written. Tillvane needs a folder it may write to.")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    // LOCK_NB makes the call fail at once instead of waiting for the other copy to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw Error(QStringLiteral("Tillvane is already running on the data in %1. Close the other copy first.")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    }
    // The marker is held empty.
    if (::ftruncate(fd, 0) != 0) {
    }
    // Stored only once the lock is held, so release() does not act on a failed attempt.
    fd_ = fd;
}

void InstanceLock::release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        // Makes a second release harmless; endSession and the destructor may both call it.
        fd_ = -1;
    }
}

QString Session::caption()
{
    const auto r = db.rows(QStringLiteral("SELECT version, busname FROM general LIMIT 1"));
    // Without a row the version is shown as 0.000 and the business name stays empty. A version of
    // 4.5 is shown as 4.500.
    const double version = r.isEmpty() ? 0.0 : r.first().value("version").toDouble();
    const QString name = r.isEmpty() ? QString() : r.first().value("busname").toString().trimmed();
    return QStringLiteral(" Tillvane Vs %1 | Current data = %2").arg(QString::number(version, 'f', 3), name);
}

void detectPrinters(Globals& g, const platform::PrinterList& printers)
{
    g.gbldefaultprinter = printers.defaultPrinter;
    g.gblprinter = 0;
    g.gblprintername.clear();
    for (const QString& p : printers.installed) {
        // PDF995 wins in whatever order the printers are listed, because this branch has no
        // condition on gblprinter while the PDFCreator branch needs it to be 0.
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

// Rewritten at every start with four full paths, one to a line, whether or not those files exist
// at the moment.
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
    // Looks for the name in any case first, so an existing "Data" is not joined by a second
    // "data". A plain file of that name does not count as the folder.
    const QString found = platform::findCaseless(folder.root(), name);
    if (!found.isEmpty() && QFileInfo(found).isDir())
        return;
    if (!QDir(folder.root()).mkdir(name))
        throw Error(QStringLiteral("The folder %1 cannot be created in %2.").arg(name, QDir::toNativeSeparators(folder.root())));
}

void seedFirstRun(Session& s)
{
    // An existing database ends the matter here, so the demonstration set is never copied over a
    // user's data.
    if (QFileInfo::exists(s.folder.dataDb()))
        return;
    const QString demo = s.folder.demobkup();
    if (!QFileInfo(QDir(demo).filePath(QStringLiteral("data.db"))).isFile())
        throw Error(QStringLiteral("This is the first start in %1, but the demonstration data set (demobkup) that "
                                   "Tillvane starts from is missing. Reinstall the program folder with ./run.")
                        .arg(QDir::toNativeSeparators(s.folder.root())));
    platform::copyFolderFiles(demo, s.folder.data());
}

void requireOneRow(Session& s, const QString& table)
{
    // The table is looked for before it is counted, so a missing one gives this message and not an
    // SQL error. The name goes into the SQL text because a table name cannot be bound; callers
    // pass fixed names.
    if (!s.db.tableExists(table) || s.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt() < 1)
        throw Error(QStringLiteral("The data set in %1 is damaged: its %2 record is missing. Retrieve a backup of your data.")
                        .arg(QDir::toNativeSeparators(s.folder.data()), table));
}

// The work tables of the previous run, and old data sets' work tables kept in
// the business database, are cleared at every start.
void clearWorkTables(Session& s)
{
    static const char* const oldInDatabase[] = {"proplist", "expledger", "livem", "livet", "livet2", "tradch", "tradclos", "tclos",
                                                "tplclos", "gmdata", "deprec", "land", "adjusttemp", "prodlist", "prop2"};
    for (const char* t : oldInDatabase) {
        const QString name = QString::fromLatin1(t);
        // A name that the schema lists as a business table is kept, even though it stands in the
        // list above.
        if (!store::findBusinessTable(name) && s.db.tableExists(name))
            s.db.dropTable(name);
    }
    // The journal must go with its database: SQLite could otherwise take a leftover one for an
    // unfinished transaction and roll it back into the new work file. Only then is the work
    // database attached.
    const QString work = s.folder.workDb();
    for (const QString& f : {work, work + QStringLiteral("-journal")})
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw Error(QStringLiteral("The work file %1 cannot be cleared.").arg(QDir::toNativeSeparators(f)));
    s.db.attachWork(work);
}

} // namespace

void startSession(Session& s, const platform::PrinterList& printers)
{
    Globals& g = s.g;
    // Starts from default values, so nothing carries over from an earlier session. The detected
    // printers come next, and the stored choice is applied on top of them.
    g = Globals{};
    detectPrinters(g, printers);
    if (const QString notice = applyStoredPrinterChoice(s.folder, g, printers); !notice.isEmpty())
        s.notices << notice;
    // Taken before the first file below is written, so a second copy stops without touching the
    // data of the running one.
    s.lock.acquire(s.folder.path(QStringLiteral("qorcheck.dll")));
    g.gbldrive = QDir::toNativeSeparators(s.folder.root());
    writeListFile(s.folder);

    makeFolder(s.folder, QStringLiteral("data"));
    makeFolder(s.folder, QStringLiteral("EXPORT"));
    seedFirstRun(s);

    s.db.open(s.folder.dataDb(), true);
    requireOneRow(s, QStringLiteral("gentemp"));
    requireOneRow(s, QStringLiteral("general"));
    g.gblcountry = s.db.scalar(QStringLiteral("SELECT country FROM gentemp LIMIT 1")).toString().trimmed();

    if (!QFileInfo::exists(s.folder.sysdataDb()))
        throw Error(QStringLiteral("The shipped tables (sysdata) are missing from %1. Reinstall the program folder with ./run.")
                        .arg(QDir::toNativeSeparators(s.folder.root())));
    s.sys.open(s.folder.sysdataDb(), true);

    // Needs both databases open, and comes before the settings are read from general below.
    upgradeDataSet(s);
    loadCountry(s);
    renameTaxRow(s);

    // Taking the first row relies on requireOneRow having found one in general.
    const auto kept = s.db.rows(QStringLiteral("SELECT num34, num35, num36, defaultpdf FROM general LIMIT 1")).first();
    g.gbl34 = kept.value("num34").toDouble();
    g.gbl35 = kept.value("num35").toDouble();
    g.gbl36 = kept.value("num36").toDouble();
    clearWorkTables(s);
    // A stored name replaces the detected PDF printer; a blank one leaves the detected name in
    // place.
    const QString pdf = kept.value("defaultpdf").toString().trimmed();
    if (!pdf.isEmpty())
        g.gblprintername = pdf;

    // Every committed change makes a backup due again.
    s.db.setChangeHook([](store::Database& db) { db.exec(QStringLiteral("UPDATE general SET num46=1")); });
}

void writeKeptSettings(Session& s)
{
    // With no open database there is nothing to write to, and the call ends quietly.
    if (!s.db.isOpen())
        return;
    // Marked so that saving these settings does not count as a change that makes a backup due. If
    // the update throws, commit is not reached.
    store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
    s.db.exec(QStringLiteral("UPDATE general SET num34=?, num35=?, num36=?, num26=?, num27=?, num28=?"),
              {s.g.gbl34, s.g.gbl35, s.g.gbl36, s.g.globalwhpf, s.g.globalwhpf7, s.g.globalcab});
    t.commit();
}

// The lock goes last, so another copy cannot get in while the databases are still open.
void endSession(Session& s)
{
    s.db.close();
    s.sys.close();
    s.lock.release();
}

} // namespace tv::shell

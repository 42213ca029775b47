/*
 * Starts sessions and whole program windows on temporary program folders and checks what start-up
 * creates, loads, cleans up or refuses. Most tests lay a folder, often run one session on it and
 * end it, change something on disk or in the database, and then start again to see the effect. The
 * order is fixed: the folder is set before startSession(), and endSession() comes before another
 * start on the same folder. Refusals arrive as an Error from startSession(), while startProgram()
 * turns them into an error text and a null window.
 */
#include "platform/printers.h"
#include "shell/screens/mainwindow.h"
#include "shell/screens/program.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "sessionfixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace tv;
using namespace tv::shell;
using tv::test::ProgramFolderFixture;

namespace {
// An empty list keeps the tests independent of the printers on the machine they run on.
platform::PrinterList noPrinters() { return {}; }

// The session must know its folder before startSession() looks for files. An Error passes through
// to the caller, who still owns the session.
void start(Session& s, const QString& root)
{
    s.folder = ProgramFolder(root);
    startSession(s, noPrinters());
}
} // namespace

TEST(Startup, FirstRunMakesFoldersAndSeedsFromTheDemonstrationSet)
{
    ProgramFolderFixture pf;
    Session s;
    start(s, pf.root());
    EXPECT_TRUE(QFileInfo(pf.path("data")).isDir());
    EXPECT_TRUE(QFileInfo(pf.path("EXPORT")).isDir());
    EXPECT_TRUE(QFileInfo::exists(pf.path("data/data.db")));
    EXPECT_TRUE(QFileInfo::exists(pf.path("qorcheck.dll")));
    // The file serves as the lock marker of a running copy; its presence counts and it holds no
    // bytes.
    EXPECT_EQ(QFileInfo(pf.path("qorcheck.dll")).size(), 0);
    EXPECT_EQ(s.g.gblcountry, "AUS");
    EXPECT_EQ(s.g.gblgst, "GST");
    EXPECT_EQ(s.db.scalar("SELECT cname FROM nominal WHERE nglid=2").toString(), "GST account");
    EXPECT_EQ(s.g.gbldrive, QDir::toNativeSeparators(QFileInfo(pf.root()).absoluteFilePath()));
}

TEST(Startup, DataFolderIsFoundWhateverItsCaseButOnlyByItsExactName)
{
    ProgramFolderFixture pf;
    QDir(pf.root()).mkdir("Data");
    // Begins with the same letters as the data folder, so a search by prefix would find it too.
    // The database must land in "Data" and not here.
    QDir(pf.root()).mkdir("DATABASE");
    QDir(pf.path("EXPORT")).removeRecursively(); // laid with the shipped template
    QDir(pf.root()).mkdir("export");
    Session s;
    start(s, pf.root());
    EXPECT_TRUE(QFileInfo::exists(pf.path("Data/data.db")));
    EXPECT_FALSE(QFileInfo::exists(pf.path("DATABASE/data.db")));
    // Asks the listing rather than the file system: on a system that ignores case,
    // exists("EXPORT") would be true for "export", while the comparison of listed names is exact.
    EXPECT_FALSE(QDir(pf.root()).entryList().contains("EXPORT")); // "export" serves
    EXPECT_FALSE(QDir(pf.root()).entryList().contains("data"));
}

TEST(Startup, AnExistingDatabaseIsNeverOverwrittenAndOtherFilesStay)
{
    ProgramFolderFixture pf;
    {
        // The block ends the first session before the second start, which would otherwise be
        // refused as a second copy.
        Session s;
        start(s, pf.root());
        store::Transaction t(s.db);
        s.db.exec("UPDATE general SET busname='My own farm'");
        t.commit();
        endSession(s);
    }
    tv::test::writeText(pf.path("data/notes.txt"), "keep me");
    Session s;
    start(s, pf.root());
    EXPECT_EQ(s.db.scalar("SELECT busname FROM general").toString(), "My own farm");
    EXPECT_EQ(tv::test::readText(pf.path("data/notes.txt")), "keep me");
}

TEST(Startup, ListFileNamesTheDataSetFilesWithCrLf)
{
    ProgramFolderFixture pf;
    tv::test::writeText(pf.path("lst.txt"), "old content");
    Session s;
    start(s, pf.root());
    const QString text = tv::test::readText(pf.path("lst.txt"));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));
    const QString data = QDir::toNativeSeparators(QFileInfo(pf.path("data")).absoluteFilePath());
    EXPECT_EQ(lines[0], data + QDir::separator() + "data.db");
    EXPECT_EQ(lines[1], data + QDir::separator() + "data.db-journal");
}

TEST(Startup, PrinterPrecedence)
{
    // The order of the installed list does not decide: PDF995 wins in the first case although it
    // comes second. A longer name is reduced to the known one, "PDFCreator v2" to "PDFCreator".
    // Case does count, so "pdf995" and "pdfcreator" match nothing and the built-in writer is
    // taken, as with an empty list.
    struct Case {
        QStringList installed;
        QString name;
    } cases[] = {
        {{"PDFCreator", "PDF995"}, "PDF995"},
        {{"PDF995 Printer Driver", "PDFCreator"}, "PDF995"},
        {{"Laser", "PDFCreator v2"}, "PDFCreator"},
        {{"pdf995", "pdfcreator"}, platform::builtInPdfPrinterName()},
        {{}, platform::builtInPdfPrinterName()},
    };
    for (const Case& c : cases) {
        Globals g;
        detectPrinters(g, {"Laser", c.installed});
        EXPECT_EQ(g.gblprintername, c.name) << c.installed.join(",");
        EXPECT_EQ(g.gblprinter, 1);
        EXPECT_EQ(g.gbldefaultprinter, "Laser");
    }
}

TEST(Startup, StoredPdfPrinterWinsButDetectionStays)
{
    ProgramFolderFixture pf;
    {
        Session s;
        start(s, pf.root());
        // The blanks around the name must be trimmed at the next start. The printer is in no
        // installed list there, yet the stored name is taken over the detected PDFCreator.
        s.db.exec("UPDATE general SET defaultpdf='  Office PDF  '");
        endSession(s);
    }
    Session s;
    s.folder = ProgramFolder(pf.root());
    startSession(s, {"Laser", {"Laser", "PDFCreator"}});
    EXPECT_EQ(s.g.gblprintername, "Office PDF");
    EXPECT_EQ(s.g.gblprinter, 1);
}

TEST(Startup, GlobalSettingsStartValues)
{
    const Globals g;
    struct Case {
        const char* name;
        int value, r, gr, b;
    } cases[] = {
        {"globalcolour", g.globalcolour, 255, 255, 255}, {"gbltask", g.gbltask, 231, 243, 254},
        {"gblbdr", g.gblbdr, 139, 150, 186},           {"gblhdb", g.gblhdb, 255, 255, 255},
        {"gblhdf", g.gblhdf, 0, 0, 0},                 {"gblgdark", g.gblgdark, 182, 248, 205},
        {"gbldesktop", g.gbldesktop, 255, 255, 255},   {"gbldisablemenu", g.gbldisablemenu, 0, 128, 192},
        {"gblselectmenu", g.gblselectmenu, 128, 128, 255}, {"gblselected", g.gblselected, 0, 128, 0},
        {"gbltopmenu", g.gbltopmenu, 255, 255, 128},   {"gc1", g.gc[1], 255, 240, 240},
        {"gc11", g.gc[11], 245, 215, 245},             {"gc14", g.gc[14], 150, 255, 150},
        {"gc17", g.gc[17], 255, 255, 255},
    };
    // A colour is one number with red in the lowest byte, then green, then blue. gbldisablemenu
    // with 0, 128, 192 is 0 + 256 * 128 + 65536 * 192 = 12615680.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.r + 256 * c.gr + 65536 * c.b) << c.name;
    EXPECT_EQ(g.globalblkscr, 0);
    EXPECT_EQ(g.gbldocid, 0);
    EXPECT_FALSE(g.gbldepsdate.isValid());
    EXPECT_EQ(g.globalwhpf + g.globalwhpf7 + g.globalcab, 0);
}

TEST(Startup, KeptSettingsAreLoadedAndWrittenBackAtExit)
{
    ProgramFolderFixture pf;
    {
        Session s;
        start(s, pf.root());
        // Two groups with opposite fates: num34 to num36 are kept and must come back as 7, 8 and
        // 9, while num26 to num28 get 5 so that their return to 0 can be seen.
        s.db.exec("UPDATE general SET num34=7, num35=8, num36=9, num26=5, num27=5, num28=5");
        endSession(s);
    }
    Session s;
    start(s, pf.root());
    EXPECT_EQ(s.g.gbl34, 7);
    writeKeptSettings(s);
    const auto r = s.db.rows("SELECT num26, num27, num28, num34, num35, num36 FROM general").first();
    EXPECT_EQ(r["num26"].toInt() + r["num27"].toInt() + r["num28"].toInt(), 0);
    EXPECT_EQ(r["num34"].toInt(), 7);
    EXPECT_EQ(r["num36"].toInt(), 9);
}

TEST(Startup, ACommittedChangeMakesABackupDue)
{
    ProgramFolderFixture pf;
    Session s;
    start(s, pf.root());
    // Clears the mark first, so that the 1 read at the end can only come from the transaction that
    // follows.
    s.db.exec("UPDATE general SET num46=0");
    store::Transaction t(s.db);
    s.db.exec("UPDATE general SET busname='Changed'");
    t.commit();
    EXPECT_EQ(s.db.scalar("SELECT num46 FROM general").toInt(), 1);
}

TEST(Startup, WorkTablesOfThePreviousRunAreCleared)
{
    ProgramFolderFixture pf;
    {
        Session s;
        start(s, pf.root());
        // One leftover goes into the attached work database and one into the main data set, since
        // the next start has to clear both.
        s.db.exec("CREATE TABLE work.livem (x INTEGER)");
        s.db.exec("CREATE TABLE expledger (a TEXT)");
        endSession(s);
    }
    Session s;
    start(s, pf.root());
    EXPECT_FALSE(s.db.tableExists("livem", "work"));
    EXPECT_FALSE(s.db.tableExists("expledger"));
}

TEST(StartupFailure, MissingDemonstrationSetIsReportedAndNothingIsWritten)
{
    ProgramFolderFixture pf;
    QDir(pf.path("demobkup")).removeRecursively();
    Session s;
    s.folder = ProgramFolder(pf.root());
    try {
        startSession(s, noPrinters());
        // FAIL() returns from the test and throws nothing, so the handler below sees real errors
        // alone. An exception of another type would pass it by and fail the test as well.
        FAIL() << "start-up went on without a data set";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("demobkup")) << e.text();
    }
    EXPECT_FALSE(QFileInfo::exists(pf.path("data/data.db")));
}

// The record is deleted but its table stays, so this is the case of an empty table. The message
// must name the table concerned, hence the loop uses the same word for the deletion and for the
// check.
TEST(StartupFailure, MissingRecordsAreReported)
{
    for (const char* table : {"general", "gentemp"}) {
        ProgramFolderFixture pf;
        {
            Session s;
            start(s, pf.root());
            s.db.exec(QStringLiteral("DELETE FROM %1").arg(table));
            endSession(s);
        }
        Session s;
        s.folder = ProgramFolder(pf.root());
        try {
            startSession(s, noPrinters());
            FAIL() << table;
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(table)) << e.text();
        }
    }
}

TEST(StartupFailure, ADamagedDatabaseIsNamedAndLeftAsItWas)
{
    ProgramFolderFixture pf;
    {
        Session s;
        start(s, pf.root());
        endSession(s);
    }
    // Cut short, as a copy broken off half-way leaves it.
    QFile db(pf.path("data/data.db"));
    // 20000 is 4 * 4096 + 3616, so the cut does not fall on a multiple of 4096 and the file keeps
    // its beginning but loses its end.
    ASSERT_TRUE(db.resize(20000));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray before = db.readAll();
    db.close();
    Session s;
    s.folder = ProgramFolder(pf.root());
    try {
        startSession(s, noPrinters());
        FAIL() << "start-up went on with a damaged data set";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(pf.path("data/data.db")))) << e.text();
        EXPECT_TRUE(e.text().contains("damaged")) << e.text();
    }
    // Ends the session although its start failed, so that the comparison below also covers what
    // closing might write.
    endSession(s);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_EQ(db.readAll(), before);
}

TEST(StartupFailure, ASecondCopyOnTheSameFolderIsRefused)
{
    ProgramFolderFixture pf;
    Session first;
    start(first, pf.root());
    Session second;
    second.folder = ProgramFolder(pf.root());
    try {
        startSession(second, noPrinters());
        FAIL() << "second copy started";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("already running")) << e.text();
    }
    // Ending the first session frees the folder. The third start proves that the refused second
    // one left no lock behind either.
    endSession(first);
    Session third;
    EXPECT_NO_THROW(start(third, pf.root()));
}

TEST(StartupWindow, CaptionMenuAndHubDependOnTheMarkerPicture)
{
    int hubs = 0;
    // -1 is a mode the hub is not opened with here, so the 1 checked later must have been passed
    // by the hook.
    int mode = -1;
    auto& hooks = screens::startupHooks();
    // The hooks are shared by the whole program and the replacement refers to local counters, so a
    // copy is kept and put back at the end.
    const auto saved = hooks;
    hooks.openSetupHub = [&](screens::MainWindow&, int m) { ++hubs; mode = m; };
    {
        ProgramFolderFixture pf;
        QFile::remove(pf.path("sysdata/village.bmp"));
        auto p = screens::startProgram(pf.root());
        ASSERT_TRUE(p->error.isEmpty()) << p->error;
        EXPECT_EQ(p->window->windowTitle(), " Tillvane Vs 5.093 | Current data = " + p->session->db.scalar("SELECT trim(busname) FROM general").toString());
        EXPECT_FALSE(p->window->menuBar()->actions().isEmpty());
        // Without the marker picture the hub stays shut. hubs is not reset between the blocks: it
        // is 0 here, 1 after the second block and 2 after the third.
        EXPECT_EQ(hubs, 0);
        EXPECT_FALSE(p->session->g.hubModeInForce);
    }
    {
        ProgramFolderFixture pf;
        tv::test::writeText(pf.path("sysdata/village.bmp"), "BM");
        {
            Session s;
            start(s, pf.root());
            // The stored 1 has to travel two ways at the next start: to the hook as the mode and
            // to gblsimple in the settings.
            s.db.exec("UPDATE general SET num38=1");
            endSession(s);
        }
        auto p = screens::startProgram(pf.root());
        ASSERT_TRUE(p->error.isEmpty()) << p->error;
        EXPECT_EQ(hubs, 1);
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(p->session->g.gblsimple, 1);
        EXPECT_TRUE(p->session->g.hubModeInForce);
    }
    {
        // A program folder copied from a system that spells the files in
        // capitals still shows the hub and the window's icon.
        ProgramFolderFixture pf;
        // The renames are asserted, because the block would prove nothing if the files still had
        // their usual spelling.
        ASSERT_TRUE(QFile::rename(pf.path("sysdata/village.bmp"), pf.path("sysdata/VILLAGE.BMP")));
        ASSERT_TRUE(QFile::rename(pf.path("bmps/crdfleo4.ico"), pf.path("bmps/CRDFLEO4.ICO")));
        auto p = screens::startProgram(pf.root());
        ASSERT_TRUE(p->error.isEmpty()) << p->error;
        EXPECT_EQ(hubs, 2);
        EXPECT_FALSE(p->window->windowIcon().isNull());
    }
    hooks = saved;
}

TEST(StartupWindow, CloseIsRefusedWithTheWayOut)
{
    ProgramFolderFixture pf;
    tv::test::MessageRecorder messages;
    auto p = screens::startProgram(pf.root());
    ASSERT_TRUE(p->error.isEmpty()) << p->error;
    // close() returns false when the window turns the close event down, and the window must still
    // be on the screen afterwards.
    EXPECT_FALSE(p->window->close());
    EXPECT_TRUE(p->window->isVisible());
    EXPECT_TRUE(messages.last().contains("File, Exit")) << messages.last().toStdString();
}

TEST(StartupWindow, TheFirstCaptionShowsTheVersionStoredBeforeTheUpgrade)
{
    ProgramFolderFixture pf;
    {
        // A data set one step behind: the last step makes the loan schedules.
        Session s;
        start(s, pf.root());
        // Table and version are put back together: the upgrade step that makes loansched runs for
        // a stored version of 5.092, and leaves 5.093 behind.
        s.db.exec("DROP TABLE loansched");
        s.db.exec("UPDATE general SET version=5.092");
        endSession(s);
    }
    QFile::remove(pf.path("sysdata/village.bmp")); // no hub to set the caption again
    auto p = screens::startProgram(pf.root());
    ASSERT_TRUE(p->error.isEmpty()) << p->error;
    // The window's caption was set from the version found at the start, while the database and a
    // newly built caption already show the upgraded one.
    EXPECT_TRUE(p->window->windowTitle().startsWith(" Tillvane Vs 5.092 | Current data = ")) << p->window->windowTitle().toStdString();
    EXPECT_NEAR(p->session->db.scalar("SELECT version FROM general").toDouble(), 5.093, 1e-9);
    EXPECT_TRUE(p->session->caption().startsWith(" Tillvane Vs 5.093 "));
}

TEST(StartupWindow, FailureGivesAMessageAndLeavesNothingOpen)
{
    ProgramFolderFixture pf;
    QDir(pf.path("demobkup")).removeRecursively();
    auto p = screens::startProgram(pf.root());
    EXPECT_FALSE(p->error.isEmpty());
    EXPECT_EQ(p->window, nullptr);
    // The marker lock was released: a later start with the data set present works.
    tv::test::layShipped(pf.root());
    // p is still alive here, so the lock must have been given back when the start failed, not when
    // the program object was destroyed.
    auto again = screens::startProgram(pf.root());
    EXPECT_TRUE(again->error.isEmpty()) << again->error;
}

// Every refusal at start-up comes before the first write: the message says
// what to do, shows no SQL, and not a byte of the program folder changes.
TEST(StartupFailure, ARefusedStartChangesNoByteAndShowsNoSql)
{
    // prepare spoils the folder and may return a guard that has to live until the checks are done;
    // null means there is nothing to hold. says is the part of the message that must appear,
    // whatever its case.
    struct Case {
        const char* name;
        bool firstRun;
        std::function<std::unique_ptr<test::ReadOnly>(const ProgramFolderFixture&)> prepare;
        const char* says;
    };
    // Changes the data set directly, without a session. The database object is local and gone when
    // the function returns, before the start under test opens the file.
    auto sql = [](const ProgramFolderFixture& pf, const char* statement) {
        store::Database db;
        db.open(pf.path("data/data.db"), true);
        db.exec(QString::fromLatin1(statement));
        return std::unique_ptr<test::ReadOnly>();
    };
    auto readOnly = [](const QString& path) {
        auto guard = std::make_unique<test::ReadOnly>(path);
        return guard;
    };
    const QList<Case> cases = {
        {"read-only data set", false, [&](const ProgramFolderFixture& pf) { return readOnly(pf.path("data/data.db")); },
         "permission to write the file"},
        {"read-only data folder", false, [&](const ProgramFolderFixture& pf) { return readOnly(pf.path("data")); },
         "permission to write the folder"},
        {"malformed pages", false,
         [](const ProgramFolderFixture& pf) {
             QFile f(pf.path("data/data.db"));
             f.open(QIODevice::ReadWrite);
             // Overwrites 12288 bytes from offset 20480 on. The beginning of the file stays intact
             // and so does its length, which makes this a different damage from a file cut short.
             f.seek(4096 * 5);
             f.write(QByteArray(4096 * 3, '\x5a'));
             return std::unique_ptr<test::ReadOnly>();
         },
         "Retrieve a backup"},
        {"missing table", false, [&](const ProgramFolderFixture& pf) { return sql(pf, "DROP TABLE nominal"); }, "table nominal is missing"},
        {"newer version", false, [&](const ProgramFolderFixture& pf) { return sql(pf, "UPDATE general SET version=6"); },
         "newer than this program"},
        {"inexact version", false, [&](const ProgramFolderFixture& pf) { return sql(pf, "UPDATE general SET version=5.0925"); },
         "version 5.0925, which is not a version"},
        {"damaged demonstration copy", true,
         [](const ProgramFolderFixture& pf) {
             QFile f(pf.path("demobkup/data.db"));
             f.resize(f.size() / 3);
             return std::unique_ptr<test::ReadOnly>();
         },
         "reinstall the program folder"},
        {"work file that cannot be cleared", false,
         [](const ProgramFolderFixture& pf) {
             QFile::remove(pf.path("work.db"));
             // A folder takes the place of the work file, so removing it as a file fails.
             QDir(pf.root()).mkdir("work.db");
             return std::unique_ptr<test::ReadOnly>();
         },
         "work file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolderFixture pf;
        // A case on an existing data set needs one complete run first. For a first run the data
        // folder is taken away, so that start-up has to copy from the demonstration set.
        if (!c.firstRun) {
            Session s;
            start(s, pf.root());
            endSession(s);
        } else {
            QDir(pf.path("data")).removeRecursively();
        }
        const auto guard = c.prepare(pf);
        // Where the read-only state cannot be set, the case would prove nothing. It is reported as
        // a failure, and continue lets the other cases run.
        if (guard && !guard->ok()) {
            ADD_FAILURE() << "cannot make the file read-only here";
            continue;
        }
        // The hashes are taken after prepare, so the damage itself does not count as a change.
        const auto before = test::folderHashes(pf.root());
        Session s;
        s.folder = ProgramFolder(pf.root());
        try {
            startSession(s, noPrinters());
            ADD_FAILURE() << "start-up went on";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(c.says, Qt::CaseInsensitive)) << e.text();
            // This search is case-sensitive: SQL words in capitals are caught, while an ordinary
            // "update" in a sentence is allowed.
            for (const char* word : {"SELECT", "UPDATE", "INSERT", "Database error", "PRAGMA"})
                EXPECT_FALSE(e.text().contains(word)) << e.text();
        }
        // Comes before the second hashing, so that files touched while closing are found too.
        endSession(s);
        QStringList changed = test::changedFiles(before, test::folderHashes(pf.root()));
        // A first run may leave its empty marker behind; another changed file still fails the
        // check, and joining the names shows which.
        if (c.firstRun)
            changed.removeAll("qorcheck.dll"); // the lock marker a first start makes before anything else
        EXPECT_EQ(changed.join(", "), "");
        if (c.firstRun) {
            EXPECT_FALSE(QFileInfo::exists(pf.path("data/data.db")));
        }
    }
}

// What steps cut off part-way leave (their own work names) goes at the next
// start; a user's file or folder of a similar name stays.
TEST(Startup, LeftoversOfInterruptedStepsGoAndTheUsersSimilarNamesStay)
{
    ProgramFolderFixture pf;
    {
        Session s;
        start(s, pf.root());
        endSession(s);
    }
    const QStringList ours{".retrieve-a1B2c3/data.db", ".zip-Zz9yY8/snapshot/data.db", ".unpack-q1w2e3/data.db",
                           ".safety-000aaa/data.db",  ".data-seeding/data.db",         "data/.data.db.retrieve",        "data/.data.db.retrieve-journal",
                           "data/data.db-mj1A2B3C9D4", "EXPORT/cashflow.xlsx.k3J9xQ.part", "data/data.db.Ab12Cd.part"};
    // Each name misses the pattern narrowly: ".retrieve-mine" has four characters after the hyphen
    // where the work folder above has six, "retrieve-a1B2c3" lacks the leading dot, and
    // "data/.data.db.retrieved" is one letter too long.
    const QStringList theirs{".retrieve-mine/notes.txt", "retrieve-a1B2c3/notes.txt", ".zip-toolong1/notes.txt",
                             "SAFETY-copy/notes.txt",    "data/data.db.retrieve",     "data/data.db-mj-notes",
                             "EXPORT/plan.part",         "EXPORT/budget.xlsx",        "data/.data.db.retrieved"};
    for (const QString& f : ours + theirs) {
        QDir().mkpath(QFileInfo(pf.path(f)).absolutePath());
        tv::test::writeText(pf.path(f), "x");
    }
    Session s;
    start(s, pf.root());
    for (const QString& f : ours) {
        // Picks what must be gone as a whole. A name with a leading dot is a work folder, so
        // ".zip-Zz9yY8/snapshot/data.db" gives ".zip-Zz9yY8"; otherwise the first two parts are
        // taken, as in "data/data.db.Ab12Cd.part", because data and EXPORT themselves stay.
        const QString top = f.section(u'/', 0, f.startsWith(u'.') ? 0 : 1);
        EXPECT_FALSE(QFileInfo::exists(pf.path(top))) << top.toStdString();
    }
    for (const QString& f : theirs)
        EXPECT_EQ(tv::test::readText(pf.path(f)), "x") << f.toStdString();
}

// A quick backup cut off leaves its copy in the backup folder, a zip backup
// its whole archive under a work name in the folder it was written into (the
// one stored as the last zip backup's), a CSV export its work file in EXPORT:
// the next start removes each of them, and nothing of the user's.
TEST(Startup, TheWorkFilesOfBackupsAndExportsCutOffGoAtTheNextStart)
{
    ProgramFolderFixture pf;
    QTemporaryDir thumb;
    {
        Session s;
        start(s, pf.root());
        // The folder is stored with a separator at its end and in the system's own notation. It
        // lies outside the program folder, so the next start can find it through this field alone.
        s.db.exec("UPDATE general SET sfile=?", {QDir::toNativeSeparators(thumb.path()) + QDir::separator()});
        endSession(s);
    }
    const QStringList ours{"MARCH/.data.db.partial", "MARCH/.data.db.partial-journal", "DEMOBKUP/.data.db.partial",
                           "EXPORT/BSsummary.csv.k3J9xQ.part", "EXPORT/PLsummary.csv.Q1w2E3.part"};
    const QStringList theirs{"MARCH/data.db.partial", "MARCH/.data.db.partial.txt", "MARCH/notes.Ab12Cd.part"};
    const QStringList oursOnThumb{"FARM2026_03_05.zip.Ab12Cd.part", "my-farm_2.zip.zzzzzz.part"};
    // Again near misses: "FARM.zip.part" has no six characters before .part, "FARM.zip.Ab12Cd"
    // does not end in .part, and "FARM zip.zip.Ab12Cd.part" has a blank in its name.
    const QStringList theirsOnThumb{"FARM.zip.part", "notes.backup.part", "FARM.zip.Ab12Cd", "FARM zip.zip.Ab12Cd.part"};
    for (const QString& f : ours + theirs) {
        QDir().mkpath(QFileInfo(pf.path(f)).absolutePath());
        tv::test::writeText(pf.path(f), "x");
    }
    for (const QString& f : oursOnThumb + theirsOnThumb)
        tv::test::writeText(thumb.filePath(f), "x");
    Session s;
    start(s, pf.root());
    for (const QString& f : ours)
        EXPECT_FALSE(QFileInfo::exists(pf.path(f))) << f.toStdString();
    for (const QString& f : oursOnThumb)
        EXPECT_FALSE(QFileInfo::exists(thumb.filePath(f))) << f.toStdString();
    for (const QString& f : theirs)
        EXPECT_EQ(tv::test::readText(pf.path(f)), "x") << f.toStdString();
    for (const QString& f : theirsOnThumb)
        EXPECT_EQ(tv::test::readText(thumb.filePath(f)), "x") << f.toStdString();
    // The session has to end before the next start. The database keeps the stored path, which
    // after the removal below points to a folder that no longer exists.
    endSession(s);

    // A stored folder that is not there (a thumb drive taken out) is passed over.
    thumb.remove();
    Session again;
    EXPECT_NO_THROW(start(again, pf.root()));
}

/*
 * Checks that retrieving a backup folder replaces the current data set whole or leaves it as it
 * was, using real folders and SQLite files on disk. Most tests build a source folder, pass it to
 * checkRetrieveFolder, and hand the RetrieveSource it gives to retrieveDataSet, which also leaves
 * a SAFETY folder with the previous data. Snapshots of files and table contents taken before the
 * call are compared with those after it, so a snapshot has to follow the last setup step that
 * touches the session. The screen tests drive the same path through RetrieveScreen, with a
 * recorder answering the message boxes, and others put the safety copy alone and a nearly full
 * disk to the test.
 */
#include "backup_support.h"
#include "backups/backup.h"
#include "backups/folders.h"
#include "backups/retrieve.h"
#include "backups/screens/retrievescreen.h"
#include "datasets.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "store/rawsqlite.h"
#include "ui/backdrop.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>

#include <functional>
#include <unistd.h>

#include <sqlite3.h>

using namespace tv;
using namespace tv::backups;
using tv::test::contents;
using tv::test::contentsOf;
using tv::test::folderFiles;
using tv::backups::screens::RetrieveScreen;

namespace {

// Each edit commits in a transaction of its own, under the mode that leaves the change flag alone.
// A test that needs num46 at a certain value therefore writes it in its own SQL.
void change(store::Database& db, const QString& sql, const QVariantList& binds = {})
{
    // If exec throws, commit is not reached and the error goes on to the calling test.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    db.exec(sql, binds);
    t.commit();
}

// Backup folders of the program folder whose names the safety copy gives.
QStringList safetyFolders(const QString& root) { return QDir(root).entryList({"SAFETY*"}, QDir::Dirs); }

// A bare data set at `version` in root/name (written as its version, so also
// versions off the chain).
void bareDataSet(const QString& root, const QString& name, double made, double stored)
{
    // The tables are built as of `made` and only then is the version number overwritten with
    // `stored`. With 5.031 and 5.032 the result has the layout of 5.031 but calls itself 5.032;
    // with 5.040 twice the number agrees with the layout.
    QDir(root).mkpath(name);
    store::Database db;
    tv::test::makeDataSetAt(db, QDir(root).filePath(name + "/data.db"), made);
    db.exec("UPDATE general SET version=?", {stored});
}

// The contents of a data set as the retrieve leaves them, but for what it writes.
const QStringList kWritten = {"general.mfile", "general.num38"};

} // namespace

// All seven source folders are made first, then each is offered to the check, which has to throw.
// The current data and the program folder are looked at again after every refusal, so a leftover
// is pinned to the folder that caused it.
TEST(Retrieve, UnusableSourcesAreRefusedBeforeAnythingIsWritten)
{
    test::SessionFixture f;
    const QString root = f.pf.root();
    struct Case {
        const char* folder;
        std::function<void(const QString& dir)> make;
        bool noData;
        const char* says;
    };
    // An empty `says` goes with noData, where the whole sentence is compared instead. The other
    // rows give a piece of text that their message has to contain.
    const Case cases[] = {
        {"EMPTY", [](const QString&) {}, true, ""},
        {"LETTER", [](const QString& d) { tv::test::writeText(d + "/letter.txt", "Dear bank"); }, true, ""},
        {"V5032", [&](const QString&) { bareDataSet(root, "V5032", 5.031, 5.032); }, false, "5.032"},
        {"V5094", [&](const QString&) { bareDataSet(root, "V5094", 5.093, 5.094); }, false, "newer than this program"},
        {"NOTADB", [](const QString& d) { tv::test::writeText(d + "/DATA.DB", "not a database at all, just text"); }, false, "damaged"},
        {"TRUNCATED",
         [&](const QString& d) {
             // Half of a real backup still begins with a valid SQLite header, unlike the plain
             // text in NOTADB, so the damage can not be told from the start of the file alone.
             backupInto(f.s, d);
             QFile file(d + "/data.db");
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         false, "damaged"},
        {"NOGENERAL",
         [](const QString& d) {
             // This is a sound SQLite file, so it must be refused for the missing general table
             // and not as damaged.
             store::Database db;
             db.open(d + "/data.db");
             db.exec("CREATE TABLE other (rid INTEGER PRIMARY KEY)");
         },
         false, "no business record"},
    };
    for (const Case& c : cases) {
        const QString dir = QDir(root).filePath(c.folder);
        QDir().mkpath(dir);
        c.make(dir);
    }
    // Taken after the loop above because the TRUNCATED row runs backupInto on the live session; a
    // snapshot from before that could differ for reasons that have nothing to do with the check.
    const auto before = folderFiles(f.pf.path("data"));
    const QByteArray liveDb = tv::test::bytes(f.pf.path("data/data.db"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            // The name goes in as lower case, while the messages must carry the folder's own
            // capitals: "v5032" is asked for and "V5032" is expected in the text.
            checkRetrieveFolder(f.s, QString(c.folder).toLower());
            ADD_FAILURE() << "accepted";
        } catch (const NoDataInFolder& e) {
            // Only EMPTY and LETTER may end here. This handler stands before the one for Error so
            // that an empty folder is told apart from an unusable data set.
            EXPECT_TRUE(c.noData) << e.text();
            EXPECT_EQ(e.text(), "This folder contains no data");
        } catch (const Error& e) {
            EXPECT_FALSE(c.noData) << e.text();
            EXPECT_TRUE(e.text().contains(c.folder)) << e.text();
            EXPECT_TRUE(e.text().contains(c.says)) << e.text();
            EXPECT_TRUE(e.text().contains("Nothing has been changed")) << e.text();
        }
        EXPECT_EQ(folderFiles(f.pf.path("data")), before);
        EXPECT_TRUE(safetyFolders(root).isEmpty());
        // The Hidden filter is needed because entryList leaves out names with a leading dot
        // without it, and the check would then pass with a working copy still lying there.
        EXPECT_EQ(QDir(root).entryList({".retrieve*"}, QDir::Dirs | QDir::Hidden), QStringList()) << "no working copy is left";
    }
    // A folder gone since the list was filled.
    EXPECT_THROW(checkRetrieveFolder(f.s, "GONE"), Error);
    EXPECT_EQ(tv::test::bytes(f.pf.path("data/data.db")), liveDb);
}

// The live data are changed after the backup, so the retrieve has something to undo, and three
// sets of contents are kept apart: the source, the state just before the retrieve, and the result.
TEST(Retrieve, ASoundBackupComesBackWhole)
{
    test::SessionFixture f;
    const QString root = f.pf.root();
    QDir(root).mkpath("FARM1");
    backupInto(f.s, f.pf.path("FARM1"));
    // The two columns in kWritten are left out here and in the comparison after the retrieve,
    // since the retrieve sets them itself and they may rightly differ from the source.
    const QStringList source = contentsOf(f.pf.path("FARM1/data.db"), kWritten);
    const QByteArray sourceBytes = tv::test::bytes(f.pf.path("FARM1/data.db"));

    // The current data move on after the backup; the user keeps files in data/.
    change(f.s.db, "UPDATE general SET busname='Changed since', num46=1");
    // Rows are removed as well as fields changed, so a retrieve that only updated existing rows
    // would not pass.
    change(f.s.db, "DELETE FROM nominal WHERE nglid > 1000");
    for (const char* name : {"notes.txt", "old.zip", "prices.xls"})
        tv::test::writeText(f.pf.path(QString("data/") + name), name);
    // num46 is 1 at this point and is left out, because the safety copy is compared on the
    // business data and not on that field.
    const QStringList previous = contents(f.s.db, {"general.num46"});

    RetrieveSource src = checkRetrieveFolder(f.s, "farm1");
    EXPECT_EQ(src.folderName(), "FARM1");
    // The version is held as a whole number of thousandths: 5.093 in the table is 5093 here.
    EXPECT_EQ(src.info().version, 5093);
    EXPECT_TRUE(src.question().contains("FARM1"));
    EXPECT_TRUE(src.question().contains("5.093"));
    EXPECT_TRUE(src.question().contains(src.info().busname));
    const QString safety = retrieveDataSet(f.s, src);

    EXPECT_EQ(contents(f.s.db, kWritten), source);
    EXPECT_EQ(f.s.db.scalar("SELECT mfile FROM general").toString(), "FARM1");
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 0) << "as the backup holds it";
    EXPECT_TRUE(f.s.db.hasWork());
    for (const char* name : {"notes.txt", "old.zip", "prices.xls"})
        EXPECT_EQ(tv::test::readText(f.pf.path(QString("data/") + name)), name);
    // filter keeps every name that contains "data.db", hidden ones included, so a leftover such as
    // data.db-journal would make the list longer than one and fail.
    EXPECT_EQ(QDir(f.pf.path("data")).entryList(QDir::Files | QDir::Hidden).filter("data.db"), QStringList{"data.db"});
    EXPECT_EQ(tv::test::bytes(f.pf.path("FARM1/data.db")), sourceBytes) << "the source is only read";

    // The safety folder is a backup folder holding the data set as it was.
    EXPECT_TRUE(checkNewFolderName(root, QFileInfo(safety).fileName()).text == "This folder already exists");
    EXPECT_TRUE(listBackupFolders(root, FolderUse::RetrieveSource).contains(QFileInfo(safety).fileName()));
    EXPECT_NO_THROW(checkDataSetCopy(safety + "/data.db"));
    // The safety folder must hold the state after the edits above, not the state of the FARM1
    // backup.
    EXPECT_EQ(contentsOf(safety + "/data.db", {"general.num46"}), previous);
}

// The source is built at 5.040, so it passes the check as 5040 and has to come out of the retrieve
// with the layout and caption of 5.093.
TEST(Retrieve, AnOlderDataSetIsUpgradedOnTheWayIn)
{
    test::SessionFixture f;
    bareDataSet(f.pf.root(), "OLD", 5.040, 5.040);
    RetrieveSource src = checkRetrieveFolder(f.s, "OLD");
    EXPECT_EQ(src.info().version, 5040);
    retrieveDataSet(f.s, src);
    EXPECT_EQ(f.s.caption(), " Tillvane Vs 5.093 | Current data = Test farm");
    const QStringList cols = f.s.db.columnNames("assets");
    EXPECT_TRUE(cols.contains("replacenext") && cols.contains("endvalmnext"));
    // The source keeps its version, and no copy of the old version is left in data/.
    EXPECT_EQ(contentsOf(f.pf.path("OLD/data.db")).filter("general:").first().contains("version=5.04"), true);
    EXPECT_TRUE(QDir(f.pf.path("data")).entryList({"*.bak"}, QDir::Files | QDir::Hidden).isEmpty());
    // The adjustment list is compared with the one in the system database, as the older data set
    // can not be relied on to hold the same rows.
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM adjusttype").toInt(), f.s.sys.scalar("SELECT count(*) FROM adjusttype2").toInt());
}

// The source is made to disagree with the session on every setting tested, then retrieved three
// times under different hub settings. The source is only read, so each pass starts from the same
// values.
TEST(Retrieve, TheRetrievedDataTakeTheSettingsInForce)
{
    test::SessionFixture f;
    QDir(f.pf.root()).mkpath("GBFARM");
    // A backup made under another country, hub mode and adjustment list.
    change(f.s.db, "UPDATE gentemp SET country='GB'");
    // Account 2 gets the GB wording here; the session runs as AUS, so the same row must read GST
    // after the retrieve.
    change(f.s.db, "UPDATE nominal SET cname='VAT account', sht='VAT' WHERE nglid=2");
    change(f.s.db, "UPDATE general SET num38=1, mfile='ELSEWHERE'");
    change(f.s.db, "UPDATE adjusttype SET cname='Renamed' WHERE rid=(SELECT min(rid) FROM adjusttype)");
    // With one row renamed and another missing, the list differs in both text and length, so
    // neither renaming nor adding rows alone would bring it back to the shipped one.
    change(f.s.db, "DELETE FROM adjusttype WHERE rid=(SELECT max(rid) FROM adjusttype)");
    backupInto(f.s, f.pf.path("GBFARM"));
    const QString adjustShipped = "SELECT num, lorp, type, cname, ldelete FROM adjusttype2 ORDER BY num";
    const QString adjustHeld = "SELECT num, lorp, type, cname, ldelete FROM adjusttype ORDER BY num";

    // The backup holds num38=1. With the hub mode not shown that 1 stays; with it shown, gblsimple
    // takes its place, giving 0 in the second pass and 2 in the third.
    struct Case {
        bool hubShown;
        int gblsimple;
        int num38;
    } cases[] = {{false, 0, 1}, {true, 0, 0}, {true, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hubShown);
        f.s.g.hubModeInForce = c.hubShown;
        f.s.g.gblsimple = c.gblsimple;
        RetrieveSource src = checkRetrieveFolder(f.s, "GBFARM");
        retrieveDataSet(f.s, src);
        EXPECT_EQ(f.s.db.scalar("SELECT num38 FROM general").toInt(), c.num38);
        EXPECT_EQ(f.s.db.scalar("SELECT mfile FROM general").toString(), "GBFARM");
        EXPECT_EQ(f.s.db.scalar("SELECT cname || '/' || sht FROM nominal WHERE nglid=2").toString(), "GST account/GST");
        EXPECT_EQ(f.s.g.gblcountry, "AUS");
        EXPECT_EQ(f.s.g.gblgst, "GST");
        EXPECT_EQ(f.s.db.rows(adjustHeld), f.s.sys.rows(adjustShipped));
    }
}

// Two failures before the new file is in place: one inside the upgrade, one when the data folder
// refuses it. Both must leave the files as they were and the session usable.
TEST(Retrieve, AFailureOnTheWayLeavesTheCurrentDataAsTheyWere)
{
    test::SessionFixture f;
    bareDataSet(f.pf.root(), "OLD", 5.040, 5.040);
    const auto before = folderFiles(f.pf.path("data"));
    const QStringList previous = contents(f.s.db, {"general.num46"});

    // An upgrade step failing part-way.
    {
        RetrieveSource src = checkRetrieveFolder(f.s, "OLD");
        shell::UpgradeOptions o;
        // The hook is given the version a step starts from. The source starts at 5040, so throwing
        // at 5050 stops the chain after it has begun.
        o.inStep = [](int from) {
            if (from == 5050)
                throw Error("disk trouble");
        };
        try {
            retrieveDataSet(f.s, src, o);
            ADD_FAILURE() << "retrieved";
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains("disk trouble")) << e.text();
            EXPECT_TRUE(e.text().contains("current data are unchanged")) << e.text();
        }
        EXPECT_EQ(folderFiles(f.pf.path("data")), before);
        EXPECT_EQ(contents(f.s.db, {"general.num46"}), previous) << "the session still works on the current data";
        // The safety copy is made before the upgrade and stays after the failure, so exactly one
        // folder is expected, holding the previous data.
        const QStringList safety = safetyFolders(f.pf.root());
        ASSERT_EQ(safety.size(), 1);
        EXPECT_EQ(contentsOf(f.pf.path(safety.first() + "/data.db"), {"general.num46"}), previous);
    }

    // A data folder that will not take the new file.
    {
        RetrieveSource src = checkRetrieveFolder(f.s, "OLD");
        const QString data = f.pf.path("data");
        // Without the write right no file can be created or renamed in the folder, while the files
        // already there can still be read.
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (::geteuid() == 0) // the owner may write anyway: the staging place is taken
            QDir().mkpath(data + "/.data.db.retrieve/x");
        EXPECT_THROW(retrieveDataSet(f.s, src), Error);
        // The rights come back before the folder is tidied and compared; otherwise the staging
        // folder could not be removed and would count as a difference.
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(data + "/.data.db.retrieve").removeRecursively();
        EXPECT_EQ(folderFiles(data), before);
        EXPECT_EQ(contents(f.s.db, {"general.num46"}), previous);
    }
}

// Here the failure comes after the retrieved file has taken the place of the current one, so
// leaving things alone is not enough: the previous data have to be restored from the safety copy.
TEST(Retrieve, AFailureAfterThePlacingPutsThePreviousDataBack)
{
    test::SessionFixture f;
    QDir(f.pf.root()).mkpath("FARM1");
    backupInto(f.s, f.pf.path("FARM1"));
    // Written after the backup, so this name exists only in the current data and shows at the end
    // which data set is in place.
    change(f.s.db, "UPDATE general SET busname='Current farm'");
    RetrieveSource src = checkRetrieveFolder(f.s, "FARM1");
    // work.db cannot be attached once the retrieved data are in place.
    f.s.db.close();
    // A folder with something in it takes the place of the work database: it can not be opened as
    // a database, nor removed as a plain file.
    QFile::remove(f.s.folder.workDb());
    QDir().mkpath(f.s.folder.workDb() + "/x");
    f.s.db.open(f.s.folder.dataDb(), true);
    try {
        retrieveDataSet(f.s, src);
        ADD_FAILURE() << "retrieved";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("have been put back from the folder SAFETY")) << e.text();
    }
    EXPECT_EQ(contentsOf(f.pf.path("data/data.db")).filter("general:").first().contains("busname=Current farm"), true);
}

// The time is passed in, so the name is fixed and the second call meets the first folder. 17:15:05
// becomes 17-15-05, and the repeat gets " (2)" instead of writing into the folder already there.
TEST(SafetyCopy, NamedForTheDateAndTimeAndNeverTwice)
{
    test::SessionFixture f;
    f.s.db.exec("UPDATE general SET num46 = 1"); // the data changed since the last backup
    const QDateTime at(QDate(2026, 12, 26), QTime(17, 15, 5));
    const QString first = saveSafetyCopy(f.s, at);
    const QString second = saveSafetyCopy(f.s, at);
    EXPECT_EQ(QFileInfo(first).fileName(), "SAFETY 2026-12-26 17-15-05");
    EXPECT_EQ(QFileInfo(second).fileName(), "SAFETY 2026-12-26 17-15-05 (2)");
    // A folder backup brings num46 to 0; the safety copy must leave it at 1, or the user would
    // appear to have a backup made by choice.
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), 1) << "not the user's backup";
    EXPECT_NO_THROW(checkDataSetCopy(second + "/data.db"));
}

namespace {

// The main window whose caption a retrieve sets.
struct MainWindowStandIn {
    MainWindowStandIn() { ui::setMainWindow(&w); }
    // The destructor's body runs before the member `w` is destroyed, so the registered pointer is
    // cleared while the window still exists.
    ~MainWindowStandIn() { ui::setMainWindow(nullptr); }
    QWidget w;
};

QStringList shown(const QWidget& screen)
{
    QStringList out;
    // isHidden asks whether a widget itself was hidden, so this works on a screen that was never
    // shown; isVisible would be false for every child there. The names are sorted because the
    // order of children follows how the screen was built.
    for (QWidget* c : screen.findChildren<QWidget*>())
        if (!c->isHidden() && (qobject_cast<QPushButton*>(c) || qobject_cast<QComboBox*>(c)))
            out << c->objectName();
    out.sort();
    return out;
}

} // namespace

TEST(RetrieveScreen, NoOnOpeningLeavesOnlyExit)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    const auto before = folderFiles(f.pf.path("data"));
    RetrieveScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Retrieve data from hard disk");
    EXPECT_EQ(w.question->text(), "Have you made a backup of your current data ?");
    // As the default button, No is what Enter gives.
    EXPECT_TRUE(w.no->isDefault());
    EXPECT_EQ(shown(w), (QStringList{"exit", "help", "no", "yes"}));
    w.answerNo();
    EXPECT_EQ(shown(w), QStringList{"exit"});
    EXPECT_TRUE(msgs.messages.isEmpty());
    EXPECT_EQ(folderFiles(f.pf.path("data")), before);
}

// The recorder first answers No and later Yes on the same screen, so it is also shown that a
// refused question leaves the screen ready for another try.
TEST(RetrieveScreen, TheFolderIsNamedInAQuestionBeforeAnythingIsReplaced)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    MainWindowStandIn main;
    // AUTOENTRY, Input and bin must stay out of the list whatever their capitals; DEMOBKUP is
    // already in the fixture's folder.
    for (const char* d : {"FARM1", "AUTOENTRY", "Input", "bin"})
        QDir(f.pf.root()).mkpath(d);
    // The backup and the current data get different business names, so the question can be seen to
    // name the farm in the backup.
    change(f.s.db, "UPDATE general SET busname='Hill farm'");
    backupInto(f.s, f.pf.path("FARM1"));
    change(f.s.db, "UPDATE general SET busname='Current farm'");
    const auto before = folderFiles(f.pf.path("data"));

    RetrieveScreen w(f.s);
    w.answerYes();
    QStringList listed;
    for (int i = 0; i < w.folders->count(); ++i)
        listed << w.folders->itemText(i);
    EXPECT_EQ(listed, (QStringList{"DEMOBKUP", "FARM1"}));
    EXPECT_EQ(w.folders->maxVisibleItems(), 12);
    EXPECT_EQ(shown(w), (QStringList{"exit", "folders", "help"}));
    w.pick("FARM1");
    EXPECT_EQ(shown(w), (QStringList{"exit", "folders", "help", "retrieve"}));

    // No to the question: nothing written, the user may pick again.
    EXPECT_FALSE(w.retrieveNow());
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages.first().kind, ui::MessageKind::Question);
    EXPECT_TRUE(msgs.last().contains("FARM1") && msgs.last().contains("Hill farm") && msgs.last().contains("5.093")) << msgs.last();
    EXPECT_EQ(folderFiles(f.pf.path("data")), before);
    EXPECT_TRUE(safetyFolders(f.pf.root()).isEmpty());
    EXPECT_EQ(shown(w), (QStringList{"exit", "folders", "help", "retrieve"}));

    // Yes: retrieved, and the screen cannot be closed while the data are upgraded.
    msgs.answer(true);
    w.show();
    EXPECT_TRUE(w.retrieveNow());
    EXPECT_EQ(main.w.windowTitle(), " Tillvane Vs 5.093 | Current data = Hill farm");
    EXPECT_FALSE(w.result->isHidden());
    EXPECT_EQ(w.result->text(), "Backup restored to CURRENT data");
    EXPECT_EQ(shown(w), QStringList{"exit"});
    EXPECT_TRUE(w.close());
}

// Two screens that end without a retrieve: one refused by the check, one failing in the upgrade.
// In both only Exit stays and the window closes.
TEST(RetrieveScreen, ARefusedFolderIsSaidAndEveryPathEndsClosable)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(true);
    QDir(f.pf.root()).mkpath("LETTERS");
    tv::test::writeText(f.pf.path("LETTERS/letter.txt"), "Dear bank");
    bareDataSet(f.pf.root(), "OLD", 5.040, 5.040);
    const auto before = folderFiles(f.pf.path("data"));
    {
        RetrieveScreen w(f.s);
        w.show();
        w.answerYes();
        w.pick("LETTERS");
        EXPECT_FALSE(w.retrieveNow());
        EXPECT_EQ(msgs.lastTitle(), "Checking files");
        EXPECT_EQ(msgs.last(), "This folder contains no data");
        EXPECT_EQ(shown(w), QStringList{"exit"});
        EXPECT_TRUE(w.close());
    }
    {
        RetrieveScreen w(f.s);
        w.show();
        w.answerYes();
        w.pick("OLD");
        // Starts as true so that the check below fails if the hook never runs.
        bool closed = true;
        // The hook runs in the middle of the retrieve, so close() is tried while the screen is
        // busy; the error thrown after it then ends the retrieve by the failing path.
        w.upgradeOptions.inStep = [&](int) {
            closed = w.close();
            throw Error("disk trouble");
        };
        EXPECT_FALSE(w.retrieveNow());
        EXPECT_FALSE(closed) << "not closable while the retrieve runs";
        EXPECT_EQ(msgs.lastTitle(), "Error");
        EXPECT_TRUE(msgs.last().contains("disk trouble"));
        EXPECT_EQ(shown(w), QStringList{"exit"});
        EXPECT_FALSE(w.busy());
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(folderFiles(f.pf.path("data")), before);
}

// While the safety copy is being written it is never a listed backup folder:
// a copy cut off part-way would otherwise be offered for a retrieve.
TEST(SafetyCopy, IsListedOnlyOnceComplete)
{
    test::SessionFixture f;
    struct Watch {
        QString root;
        QStringList seen;
    } watch{f.s.folder.root(), {}};
    // SQLite calls this about every 1000 steps of its virtual machine on this connection, so the
    // folder list is read again and again during the copy. The lambda captures nothing, as a C
    // function pointer requires, and gets its state through the pointer to `watch`.
    sqlite3_progress_handler(
        store::rawHandle(f.s.db), 1000,
        [](void* p) {
            auto* w = static_cast<Watch*>(p);
            for (const QString& n : listBackupFolders(w->root, FolderUse::RetrieveSource))
                if (n.startsWith("SAFETY") && !w->seen.contains(n))
                    w->seen << n;
            // Zero lets the statement go on; any other value would interrupt the copy.
            return 0;
        },
        &watch);
    const QString folder = saveSafetyCopy(f.s);
    // The handler is taken off before `watch` goes out of scope, since the connection lives on in
    // the fixture and would call it with a dead pointer.
    sqlite3_progress_handler(store::rawHandle(f.s.db), 0, nullptr, nullptr);
    EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.join(",").toStdString();
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath("data.db")).isFile());
    EXPECT_TRUE(listBackupFolders(f.s.folder.root(), FolderUse::RetrieveSource).contains(QFileInfo(folder).fileName()));
    EXPECT_TRUE(QDir(f.s.folder.root()).entryList({".safety-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// A disk that fills at any step of a retrieve (the working copy, the safety
// copy, the upgrade of the copy) is called a full disk, never damaged data:
// the user would throw a sound backup away. No message names a work path.
TEST(Retrieve, AFullDiskAtAnyStepIsCalledAFullDisk)
{
    const qint64 dataSize = QFileInfo(QDir(tv::test::shippedDir()).filePath("demobkup/data.db")).size();
    // Room for six data sets plus 2,500,000 bytes, given in units of 1024 bytes. A data set of
    // 1,000,000 bytes gives 8,500,000 / 1024, cut to 8300.
    tv::test::SmallDisk disk(int((2'500'000 + 6 * dataSize) / 1024));
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    tv::test::layShipped(disk.path());
    shell::Session s;
    s.folder = shell::ProgramFolder(disk.path());
    shell::startSession(s, {});
    QDir(disk.path()).mkdir("FARM1");
    backupInto(s, QDir(disk.path()).filePath("FARM1"));
    const auto before = contents(s.db);
    const QString filler = QDir(disk.path()).filePath("filler.bin");
    int refused = 0;
    // Free space as multiples of the data set's size. The steps are closest just above 2.0, where
    // two whole copies fit and little is left for the writing that follows.
    for (const double left : {0.0, 0.5, 1.0, 1.5, 2.0, 2.02, 2.05, 2.1, 2.2, 2.4, 3.0}) {
        QFile::remove(filler);
        {
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
            // The filler takes all but the wanted space: with 5,000,000 bytes free, a data set of
            // 1,000,000 and left at 1.5, it is 3,500,000 bytes. The old filler has to be gone
            // first, or its space would be missing from the sum.
            const qint64 room = QStorageInfo(disk.path()).bytesAvailable() - qint64(left * double(dataSize));
            const QByteArray block(64 * 1024, '\0');
            // min cuts the last block to what remains. A failed write returns -1, which max turns
            // into 1, so `done` still grows and the loop ends.
            for (qint64 done = 0; done < room;)
                done += std::max<qint64>(1, fill.write(block.constData(), std::min<qint64>(block.size(), room - done)));
        }
        try {
            RetrieveSource src = checkRetrieveFolder(s, "FARM1");
            retrieveDataSet(s, src);
            break; // room enough: done
        } catch (const Error& e) {
            ++refused;
            const QString said = e.text();
            EXPECT_TRUE(said.contains("is full")) << left << ": " << said.toStdString();
            EXPECT_TRUE(said.contains("Free some space")) << said.toStdString();
            EXPECT_FALSE(said.contains("damaged")) << said.toStdString();
            EXPECT_FALSE(said.contains("not a Tillvane data set")) << said.toStdString();
            for (const char* work : {".retrieve-", ".safety-", ".data.db.retrieve", ".copying", ".partial"})
                EXPECT_FALSE(said.contains(work)) << said.toStdString();
            EXPECT_FALSE(e.details().isEmpty());
        }
        EXPECT_EQ(contents(s.db), before) << left;
        // A failed try may leave its safety folder behind; it is removed so that the next round
        // does not start with an extra copy on the disk.
        for (const QString& n : safetyFolders(disk.path()))
            QDir(QDir(disk.path()).filePath(n)).removeRecursively();
    }
    // The loop stops at the first retrieve that succeeds, so this makes sure that at least three
    // different amounts of space were refused before it.
    EXPECT_GE(refused, 3);
    // The filler goes before the session ends, so that closing it does not meet a full disk.
    QFile::remove(filler);
    shell::endSession(s);
}

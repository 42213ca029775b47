// The "Recalculate totals" screen on the shipped accounting data set of a fresh
// program folder: its flags, the date checks, a run, a failed run, and a
// missing data set.
#include "recalcfixture.h"

#include "accounting/screens/recalcscreen.h"
#include "platform/files.h"
#include "sessionfixture.h"
#include "ui/fields.h"
#include "ui/registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tv;
using accounting::RecalcRow;
using accounting::screens::DemoRecalcScreen;

namespace {

// Each test gets its own program folder and session in f, plants flags in the accounting data set
// by SQL, drives a DemoRecalcScreen and then reads the data set back. The helpers open a
// connection of their own for each call, so what they read is what the screen has stored, not what
// it holds in memory. Messages the screen shows are collected in messages and checked there.
class RecalcScreen : public ::testing::Test {
protected:
    QString demoPath() { return accounting::demoDatabasePath(f.s.folder.root()); }
    // Runs SQL on the data set while no screen has it open.
    void demoSql(const QString& sql)
    {
        store::Database db;
        db.open(demoPath(), true);
        db.exec(sql);
    }
    QVariant demoValue(const QString& sql)
    {
        store::Database db;
        db.open(demoPath(), true);
        return db.scalar(sql);
    }
    // The whole data set as one text, so that a test can show that nothing changed by comparing
    // two strings.
    QString demoState()
    {
        store::Database db;
        db.open(demoPath(), true);
        return test::demoSnapshot(db);
    }
    // Hashes the business database byte for byte: a run on the accounting data set has to leave
    // that other file identical. EXPECT is used because an ASSERT cannot stand in a function that
    // returns a value.
    QByteArray businessHash()
    {
        QFile file(f.s.folder.dataDb());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    // Compares every row with on, so allTicked(w, false) means that no row is ticked, not merely
    // that one is missing.
    bool allTicked(const DemoRecalcScreen& w, bool on)
    {
        for (int i = 0; i < accounting::kRecalcRows; ++i)
            if (w.isTicked(RecalcRow(i)) != on)
                return false;
        return true;
    }

    // Declared before messages, so the session is built first and destroyed last.
    test::SessionFixture f;
    test::MessageRecorder messages;
};

TEST_F(RecalcScreen, AskedToCloseItChangesNothingButNum24)
{
    demoSql("UPDATE gentemp SET ncd2 = 1");
    // Taken after ncd2 is planted, so the flag itself is part of the expected state.
    const QString before = demoState();
    DemoRecalcScreen w(f.s);
    w.activated();
    EXPECT_TRUE(w.finished());
    EXPECT_EQ(demoValue("SELECT num24 FROM general").toInt(), 1);
    // Puts num24 back so that the rest can be compared in one go; this relies on num24 being 0
    // when the snapshot was taken.
    demoSql("UPDATE general SET num24 = 0");
    EXPECT_EQ(demoState(), before);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(RecalcScreen, WithoutADateAndNum13ItRunsAtOnceToTheYearEndAndCloses)
{
    demoSql("UPDATE gentemp SET ncd = 0");
    // num24 starts at 1 so that the 0 expected after the run shows that the run cleared it.
    demoSql("UPDATE general SET num13 = 1, num24 = 1");
    const QByteArray business = businessHash();
    DemoRecalcScreen w(f.s);
    EXPECT_TRUE(w.dateBox->isHidden());
    EXPECT_EQ(w.title->text(), "Recalculate Totals");
    w.activated();
    EXPECT_TRUE(w.recalcButton->isHidden());
    EXPECT_TRUE(w.finished());
    EXPECT_TRUE(allTicked(w, true));
    EXPECT_EQ(demoValue("SELECT cdate FROM gentemp").toString(), "2026-06-30");
    // With ncd 0 this is the end of the month of the last entry, not the date run to, which stands
    // in cdate.
    EXPECT_EQ(demoValue("SELECT lastdate FROM gentemp").toString(), "2026-05-31");
    EXPECT_EQ(demoValue("SELECT num24 FROM general").toInt(), 0);
    EXPECT_EQ(businessHash(), business);
}

TEST_F(RecalcScreen, DatesOutsideTheYearAreRefusedAndTheKeysMoveTheDate)
{
    DemoRecalcScreen w(f.s);
    w.show();
    EXPECT_EQ(w.title->text(), "Recalculate Totals to a specified date");
    EXPECT_EQ(w.dateBox->text(), "30/06/2026");
    struct Case {
        const char* typed;
        const char* message;
    };
    // The year runs from 01/07/2025 to 30/06/2026, so the two refused dates lie one day outside
    // either end. The accepted date comes last to show that the button hidden by the refusals
    // returns.
    const Case cases[] = {{"30/06/2025", "Date is before start of year"},
                          {"01/07/2026", "Date is after end of year"},
                          {"31/03/2026", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this the accepted date would still see the message of the refusal before it.
        messages.messages.clear();
        w.dateBox->setText(c.typed);
        const bool accepted = w.checkDate();
        EXPECT_EQ(accepted, c.message == nullptr);
        EXPECT_EQ(w.recalcButton->isHidden(), c.message != nullptr);
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.lastTitle(), "Checking date");
            EXPECT_EQ(messages.last(), c.message);
        } else {
            EXPECT_TRUE(messages.messages.isEmpty());
        }
    }
    // A refused date is never run to, whatever the button's state.
    w.dateBox->setText("01/01/2027");
    EXPECT_FALSE(w.autocalc());
    // A refused date must not even be stamped into gentemp.
    EXPECT_TRUE(demoValue("SELECT cdate FROM gentemp").isNull());

    w.dateBox->setText("30/06/2026");
    w.dateBox->setFocus();
    // The minus key goes back a day, from 30 to 29 June. Plus and equals each go forward one, over
    // the month end to 1 July: the keys do not stop at the year's end, which is left to
    // checkDate().
    QTest::keyClick(w.dateBox, '-');
    EXPECT_EQ(w.dateBox->text(), "29/06/2026");
    QTest::keyClick(w.dateBox, '+');
    QTest::keyClick(w.dateBox, '=');
    EXPECT_EQ(w.dateBox->text(), "01/07/2026");
}

TEST_F(RecalcScreen, ARunToTheChosenDateStaysOpenAndExitLeavesTheCloseFlag)
{
    demoSql("UPDATE general SET num15 = 1, cexit = 1");
    // recalc is set so that the 0 expected below can be seen to come from the run.
    demoSql("UPDATE gentemp SET recalc = 1");
    const QByteArray business = businessHash();
    {
        DemoRecalcScreen w(f.s);
        EXPECT_TRUE(w.exitButton->isHidden());
        w.dateBox->setText("31/12/2025");
        // The run must succeed before the flags it leaves can mean anything, hence ASSERT.
        ASSERT_TRUE(w.autocalc());
        EXPECT_FALSE(w.finished());
        EXPECT_FALSE(w.exitButton->isHidden());
        EXPECT_TRUE(allTicked(w, true));
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.last().toStdString();
        w.doExit();
        EXPECT_TRUE(w.finished());
    }
    EXPECT_EQ(demoValue("SELECT cdate FROM gentemp").toString(), "2025-12-31");
    EXPECT_EQ(demoValue("SELECT lastdate FROM gentemp").toString(), "2025-12-31");
    EXPECT_EQ(demoValue("SELECT recalc FROM gentemp").toInt(), 0);
    // This is the same flag the first test plants by hand, and it is why the next opening closes
    // at once.
    EXPECT_EQ(demoValue("SELECT ncd2 FROM gentemp").toInt(), 1);
    EXPECT_EQ(demoValue("SELECT num7 FROM general").toInt(), 12);
    EXPECT_EQ(businessHash(), business);

    // The next opening records that nothing was recalculated and closes.
    DemoRecalcScreen again(f.s);
    again.activated();
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(demoValue("SELECT num24 FROM general").toInt(), 1);
}

TEST_F(RecalcScreen, AFailedStepIsNamedAndTheDataSetStaysAsItWas)
{
    // Any update of assets now fails inside SQLite, which stops the run at the asset step. The
    // trigger is in place before the snapshot, so it does not count as a difference.
    demoSql("CREATE TRIGGER refuse BEFORE UPDATE ON assets BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QString before = demoState();
    {
        DemoRecalcScreen w(f.s);
        EXPECT_FALSE(w.autocalc());
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.last().contains("\"Non-current assets\"")) << messages.last().toStdString();
        // No row may stay ticked after a failure, since nothing of the run was kept.
        EXPECT_TRUE(allTicked(w, false));
        EXPECT_FALSE(w.exitButton->isHidden());
        EXPECT_FALSE(w.finished());
    }
    EXPECT_EQ(demoState(), before);
}

TEST_F(RecalcScreen, AMissingDataSetIsNamedAndNothingIsWritten)
{
    const QString folder = platform::pathCaseless(f.s.folder.root(), "demo");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Checked first so that a screen not registered fails here and not as a missing message.
    ASSERT_TRUE(ui::hasTarget("recalc"));
    ui::openTarget("recalc", f.s, nullptr);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.last().contains("is missing")) << messages.last().toStdString();
    // Trying to open the data set must not create the folder again.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(RecalcScreen, TheFolderIsFoundWhateverItsLetterCase)
{
    const QString folder = platform::pathCaseless(f.s.folder.root(), "demo");
    // On a file system that tells letter case apart, a fixed "demo" would no longer find this
    // folder.
    ASSERT_TRUE(QDir().rename(folder, f.s.folder.path("DEMO")));
    DemoRecalcScreen w(f.s);
    EXPECT_TRUE(w.openError().isEmpty()) << w.openError().toStdString();
    EXPECT_TRUE(w.autocalc());
}

} // namespace

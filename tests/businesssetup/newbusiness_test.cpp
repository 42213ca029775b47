/*
 * Tests the reset that turns the open data set into an empty new business, first by calling
 * resetBusiness and then through the screen that asks before running it. ResetFixture adds rows
 * and values that a reset has to clear, so that the checks have something to find. The whole data
 * set can be read as one text, which is how the tests show that a declined or failed reset wrote
 * nothing. The date is passed in, so the expected plan year does not depend on the day of the run.
 */
#include "businesssetup/newbusiness.h"
#include "businesssetup/screens/newbusiness.h"
#include "sessionfixture.h"
#include "store/error.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace tv;
using businesssetup::NewBusinessOptions;
using businesssetup::resetBusiness;

namespace {

// A reset on 15 March 2030 is expected to give a plan year starting on 2030-07-01, with 2030 as
// both first and last year.
const QDate kToday(2030, 3, 15);

// The demonstration data set with what a reset must also clear: loans, more
// scenarios with a later one current, and a scenario 1 renamed and marked.
struct ResetFixture : test::SessionFixture {
    ResetFixture()
    {
        auto& db = s.db;
        db.exec("INSERT INTO scenario (scenid, scenname, scendesc, ldelete) VALUES (2, 'Dry years', 'drought', 0), (3, 'Old', '', 1)");
        db.exec("UPDATE scenario SET scenname='Plan A', scendesc='first go', ldelete=1 WHERE scenid=1");
        // Both values differ from what a reset leaves (num10 becomes 1, num22 becomes 0), so the
        // later checks can see the change.
        db.exec("UPDATE general SET num10=2, num22=5");
        db.exec("INSERT INTO loan (num, loanname, scenid, nglid, nvalue) VALUES (1, 'Machinery loan', 2, 901, 80000)");
        db.exec("INSERT INTO loansched (num, nyear, prinstart) VALUES (1, 2026, 80000)");
        // Rows 1 and 2 outlive a reset even when the chart is cut, so their opening values have to
        // be cleared in place and do not go with a deleted row.
        db.exec("UPDATE nominal SET bopenvm=1000, bopenvt=900 WHERE nglid IN (1, 2, 406)");
        db.exec("UPDATE nominal SET entid=3 WHERE nband=5");
    }
    int count(const QString& table) { return s.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }
    QVariant general(const QString& field) { return s.db.scalar(QStringLiteral("SELECT %1 FROM general").arg(field)); }
    // Every table of the data set as text.
    QString everything()
    {
        // Equal data gives equal text: tables go by name, rows by rid and the cells of a
        // QVariantMap by column name. Each table needs a rid column for this. A null and an empty
        // text come out alike.
        QStringList out;
        for (const QVariantMap& t : s.db.rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
            const QString name = t["name"].toString();
            for (const QVariantMap& r : s.db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(name))) {
                QStringList cells;
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    cells << it.value().toString();
                out << name + ':' + cells.join(',');
            }
        }
        return out.join('\n');
    }
};

TEST(NewBusiness, CutsTheChartAndEmptiesThePlan)
{
    ResetFixture f;
    auto& db = f.s.db;
    // An entsize that was empty from the start would make the check that the reset empties it
    // prove nothing.
    ASSERT_GT(f.count("entsize"), 0);
    // These counts and settings are read before the reset because they have to be the same after
    // it.
    const int taxscales = f.count("taxscales"), croppnames = f.count("croppnames"), prodtype = f.count("prodtype");
    const QVariant num1 = f.general("num1"), num12 = f.general("num12"), num15 = f.general("num15"), num38 = f.general("num38");

    // The false cuts the chart to its fixed rows; the empty last member means that no callback is
    // told about the steps.
    resetBusiness(db, {false, kToday, {}});

    QList<int> ids;
    for (const QVariantMap& r : db.rows("SELECT nglid FROM nominal ORDER BY nglid"))
        ids << r["nglid"].toInt();
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal WHERE lused=1").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT sum(abs(bopenvm)) + sum(abs(bopenvt)) FROM nominal").toDouble(), 0);
    // The nominal counter stands one above the highest id left: ids 1 and 2 give 3. The other
    // counters start again at 1.
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='nominal'").toInt(), 3);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM counter WHERE cfilename<>'nominal' AND nprevno<>1").toInt(), 0);

    EXPECT_EQ(f.general("busname").toString(), "New business");
    EXPECT_EQ(f.general("add1").toString(), "");
    EXPECT_EQ(f.general("abn").toString(), "");
    EXPECT_EQ(f.general("yrstartdate").toString(), "2030-07-01");
    EXPECT_EQ(f.general("firstyear").toInt(), 2030);
    EXPECT_EQ(f.general("lastyear").toInt(), 2030);
    EXPECT_EQ(f.general("openbal").toInt(), 0);
    EXPECT_EQ(f.general("num2").toInt(), 3);
    for (const char* n : {"num3", "num4", "num5", "num6", "num7", "num9", "num11", "num13", "num14", "num22", "num23", "num24", "num25"})
        EXPECT_EQ(f.general(QString::fromLatin1(n)).toInt(), 0) << n;
    EXPECT_EQ(f.general("num8").toInt(), 1);
    // The fixture had made scenario 2 current, and the reset removes that one.
    EXPECT_EQ(f.general("num10").toInt(), 1) << "the current scenario is one that exists";
    EXPECT_EQ(f.general("num1"), num1);
    EXPECT_EQ(f.general("num12"), num12);
    EXPECT_EQ(f.general("num15"), num15);
    EXPECT_EQ(f.general("num38"), num38);
    EXPECT_EQ(f.general("num46").toInt(), 1);

    for (const QString& t : businesssetup::tablesEmptiedByReset())
        EXPECT_EQ(f.count(t), 0) << t.toStdString();
    // The loop above takes its tables from the list itself, so a table dropped from the list would
    // go unnoticed there. These names fix what the list has to contain.
    for (const char* t : {"assets", "ent", "entone", "items", "ltradmov", "paddock", "trad", "tradpl", "transfers", "entsize",
                          "loan", "loansched", "area"})
        EXPECT_TRUE(businesssetup::tablesEmptiedByReset().contains(QString::fromLatin1(t))) << t;

    // One row with the original name, no description and no mark shows two things: scenarios 2 and
    // 3 are gone, and the changed scenario 1 was put back.
    const auto scenarios = db.rows("SELECT scenid, scenname, scendesc, ldelete FROM scenario");
    ASSERT_EQ(scenarios.size(), 1);
    EXPECT_EQ(scenarios[0]["scenid"].toInt(), 1);
    EXPECT_EQ(scenarios[0]["scenname"].toString(), "Original");
    EXPECT_EQ(scenarios[0]["scendesc"].toString(), "");
    EXPECT_EQ(scenarios[0]["ldelete"].toInt(), 0);

    // What belongs to no single business stays.
    EXPECT_EQ(f.count("taxscales"), taxscales);
    EXPECT_EQ(f.count("croppnames"), croppnames);
    EXPECT_EQ(f.count("prodtype"), prodtype);
    EXPECT_EQ(f.count("bands"), 12);
}

TEST(NewBusiness, KeepsTheChartWithItsSettingsAndClearsItsValues)
{
    ResetFixture f;
    auto& db = f.s.db;
    const int rows = f.count("nominal");
    // The highest id is read before the reset, to compare with the counter afterwards.
    const int top = db.scalar("SELECT max(nglid) FROM nominal").toInt();
    // The text holds the columns that a kept chart must not lose. The opening values and the entid
    // and entone links are left out because the reset clears them.
    const QString chart = [&] {
        QStringList out;
        for (const QVariantMap& r : db.rows("SELECT nglid, cname, nband, norder, sht, npr, cvatcode, nsc, npc, clps, land FROM nominal ORDER BY rid"))
            out << QStringList{r["nglid"].toString(), r["cname"].toString(), r["nband"].toString(), r["norder"].toString(),
                               r["sht"].toString(), r["npr"].toString(), r["cvatcode"].toString(), r["nsc"].toString(),
                               r["npc"].toString(), r["clps"].toString(), r["land"].toString()}
                       .join(',');
        return out.join('\n');
    }();
    QMap<QString, QVariant> kept;
    // num9 and num22 are not in this list: they go to 0 even when the chart is kept.
    for (const char* n : {"num2", "num3", "num4", "num5", "num6", "num7", "num11", "num13", "num14", "num23", "num24", "num25"})
        kept[QString::fromLatin1(n)] = f.general(QString::fromLatin1(n));

    resetBusiness(db, {true, kToday, {}});

    EXPECT_EQ(f.count("nominal"), rows);
    QStringList after;
    for (const QVariantMap& r : db.rows("SELECT nglid, cname, nband, norder, sht, npr, cvatcode, nsc, npc, clps, land FROM nominal ORDER BY rid"))
        after << QStringList{r["nglid"].toString(), r["cname"].toString(), r["nband"].toString(), r["norder"].toString(),
                             r["sht"].toString(), r["npr"].toString(), r["cvatcode"].toString(), r["nsc"].toString(),
                             r["npc"].toString(), r["clps"].toString(), r["land"].toString()}
                     .join(',');
    EXPECT_EQ(after.join('\n'), chart);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal WHERE bopenvm<>0 OR bopenvt<>0 OR entid<>0 OR entone<>0").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM nominal WHERE nglid IN (1, 2) AND lused=1").toInt(), 2);
    // With the chart kept, the counter goes on above the old highest id and does not fall back to
    // 3.
    EXPECT_EQ(db.scalar("SELECT nprevno FROM counter WHERE cfilename='nominal'").toInt(), top + 1);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        EXPECT_EQ(f.general(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(f.general("num9").toInt(), 0);
    EXPECT_EQ(f.general("num8").toInt(), 1);
    EXPECT_EQ(f.general("num22").toInt(), 0);
    // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
    EXPECT_EQ(f.count("ent") + f.count("loan") + f.count("entsize"), 0);
}

// A reset that fails at any step leaves the data set exactly as it was.
TEST(NewBusiness, FailureHalfWayChangesNothing)
{
    // Each name is a step that the reset reports to its callback. A step that was never reported
    // would not throw, and EXPECT_THROW would then fail.
    for (const char* stop : {"general", "nominal", "items", "loansched", "scenario"}) {
        SCOPED_TRACE(stop);
        ResetFixture f;
        const QString before = f.everything();
        NewBusinessOptions o{false, kToday, [stop](const QString& step) {
                                 if (step == QLatin1String(stop))
                                     throw Error(QStringLiteral("disk full"));
                             }};
        EXPECT_THROW(resetBusiness(f.s.db, o), Error);
        // Whatever the reset wrote before the failing step has to be rolled back as well, so the
        // whole data set is compared.
        EXPECT_EQ(f.everything(), before);
    }
}

TEST(NewBusiness, MakesScenarioOneWhenItIsMissing)
{
    ResetFixture f;
    // With no row to change, the reset has to insert scenario 1 itself.
    f.s.db.exec("DELETE FROM scenario");
    resetBusiness(f.s.db, {false, kToday, {}});
    EXPECT_EQ(f.s.db.scalar("SELECT count(*) FROM scenario WHERE scenid=1 AND scenname='Original'").toInt(), 1);
    EXPECT_EQ(f.general("num10").toInt(), 1);
}

// The screen asks first (No changes nothing), runs the reset once, and says
// so only when it succeeded.
TEST(NewBusinessScreen, AsksFirstAndRunsOnce)
{
    ResetFixture f;
    const QString before = f.everything();
    businesssetup::screens::NewBusinessScreen w(f.s);
    w.setToday(kToday);
    EXPECT_FALSE(w.retainChart()->isChecked());
    EXPECT_FALSE(w.createdLabel()->isVisibleTo(&w));
    {
        // This recorder answers No to the question; its block ends before the one that answers Yes
        // is set up.
        test::MessageRecorder no(false);
        EXPECT_FALSE(w.createNewBusiness());
        ASSERT_EQ(no.messages.size(), 1);
        EXPECT_EQ(no.messages[0].kind, ui::MessageKind::Question);
        EXPECT_TRUE(no.messages[0].text.contains("Wattle Creek Farm"));
    }
    EXPECT_EQ(f.everything(), before);
    EXPECT_FALSE(w.createdLabel()->isVisibleTo(&w));

    test::MessageRecorder yes(true);
    w.retainChart()->setChecked(true);
    EXPECT_TRUE(w.createNewBusiness());
    EXPECT_TRUE(w.createdLabel()->isVisibleTo(&w));
    EXPECT_FALSE(w.createButton()->isVisibleTo(&w));
    EXPECT_GT(f.count("nominal"), 2) << "the chart was kept";
    EXPECT_EQ(f.general("busname").toString(), "New business");
    EXPECT_TRUE(f.s.caption().endsWith(" | Current data = New business"));

    const int asked = static_cast<int>(yes.messages.size());
    // A second reset would put "New business" back, so another name makes it visible. The
    // unchanged message count shows that the question is not asked again either.
    f.s.db.exec("UPDATE general SET busname='Next farm'");
    EXPECT_FALSE(w.createNewBusiness()) << "at most one reset per opening";
    EXPECT_EQ(yes.messages.size(), asked);
    EXPECT_EQ(f.general("busname").toString(), "Next farm");
}

TEST(NewBusinessScreen, AFailedResetIsReportedNotCelebrated)
{
    ResetFixture f;
    // Without this table the reset cannot finish. The ent table is one that a reset empties, so
    // its unchanged count below shows that nothing of the attempt was kept.
    f.s.db.exec("DROP TABLE scenario");
    const int ents = f.count("ent");
    businesssetup::screens::NewBusinessScreen w(f.s);
    test::MessageRecorder yes(true);
    EXPECT_FALSE(w.createNewBusiness());
    EXPECT_EQ(yes.messages.last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(yes.last().contains("No new business was created"));
    EXPECT_FALSE(w.createdLabel()->isVisibleTo(&w));
    EXPECT_EQ(f.count("ent"), ents);
    EXPECT_NE(f.general("busname").toString(), "New business");
}

} // namespace

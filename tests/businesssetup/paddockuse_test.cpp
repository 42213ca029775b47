/*
 * Drives the paddock selection screen against a small database and checks both what it shows and
 * what closing it writes. All tests but the launcher one refill the tables through layOut, open
 * the screen on the fixture's session, click rows found by paddock name and then close. Closing is
 * the save: allocations go to padd, crop sizes to entsize and yearly totals to area, so the stored
 * results are read after close(). Two kinds of id meet here: padd holds the enterprise-year ids of
 * ent (11 to 23), entsize the master ids of entone (1 to 3).
 */
#include "businesssetup/enterprisearea.h"
#include "businesssetup/paddockuse.h"
#include "businesssetup/screens/paddockuse.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>

using namespace tv;
using businesssetup::screens::PaddockSelectionScreen;
using Col = PaddockSelectionScreen::Column;

namespace {

// Two crop enterprises both called "Wheat" (masters 1 and 2) and a pasture
// (3), used in 2026 and 2027; five paddocks.
void layOut(store::Database& db)
{
    // Emptied first so that counts and max(num) depend only on the tests' own rows, and so that a
    // test can call layOut twice without its fixed ids colliding. A table name cannot be bound as
    // a parameter, hence the arg().
    for (const char* t : {"padd", "entsize", "area", "paddock", "ent", "entone", "items", "ltradmov"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    db.exec("UPDATE general SET firstyear = 2026, lastyear = 2027");
    // Ewes are neither crop nor pasture; they are here to show that the screen leaves them out.
    db.exec("INSERT INTO entone (entid, cname, lorp, lorpname) VALUES "
            "(1, 'Wheat', 'C', 'Crop'), (2, 'Wheat', 'C', 'Crop'), (3, 'Lucerne', 'P', 'Pasture'), (4, 'Ewes', 'B', 'Breeding livestock')");
    // Each year has its own entid for the same master: 11 and 21 are both master 1.
    db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp, lused) VALUES "
            "(11, 1, 2026, 'Wheat', 'C', 1), (12, 2, 2026, 'Wheat', 'C', 1), (13, 3, 2026, 'Lucerne', 'P', 1), "
            "(14, 4, 2026, 'Ewes', 'B', 1), "
            "(21, 1, 2027, 'Wheat', 'C', 1), (22, 2, 2027, 'Wheat', 'C', 1), (23, 3, 2027, 'Lucerne', 'P', 1)");
    // Areas on the screen add up usable, not size. The avesize is the mean of usable: 211.35 / 5 =
    // 42.27.
    db.exec("INSERT INTO paddock (paddid, cname, size, usable, avesize) VALUES "
            "(1, 'A', 50, 40.4, 42.27), (2, 'B', 60, 59.7, 42.27), (3, 'C', 41, 40.5, 42.27), (4, 'D', 41, 40.5, 42.27), "
            "(5, 'E', 31, 30.25, 42.27)");
}

// Finds a row by the paddock's shown name, so the tests do not depend on the order of the grid; -1
// when no row has it.
int gridRowOf(PaddockSelectionScreen& w, const QString& paddock)
{
    for (int r = 0; r < w.grid->rowCount(); ++r)
        if (w.grid->item(r, Col::Name)->text() == paddock)
            return r;
    return -1;
}

// Takes the master id, not the enterprise-year id; of several rows for one year the one with the
// highest rid counts.
int sizeOf(store::Database& db, int master, int year)
{
    return db.scalar("SELECT nsize FROM entsize WHERE entid = ? AND nyear = ? ORDER BY rid DESC", {master, year}).toInt();
}

// Ordered by year and then paddock, so that the tests can address rows by index.
QList<QVariantMap> padd(store::Database& db)
{
    return db.rows("SELECT paddid, nyear, entid, lorp, cname, avesize FROM padd ORDER BY nyear, paddid");
}

} // namespace

TEST(PaddockSelection, EnterprisesOfOneNameAreToldApartByTheirIds)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    layOut(db);
    {
        PaddockSelectionScreen w(f.s);
        EXPECT_EQ(w.heading->text(), "Crop and Pasture");
        EXPECT_EQ(w.chosenYear(), 2026);
        // The choice at opening is not the first entry of the list, which is sorted by name and
        // starts with Lucerne.
        EXPECT_EQ(w.chosenEnterprise(), 11) << "the first used crop or pasture of the year";
        ASSERT_EQ(w.enterprise->count(), 3) << "crops and pastures, each id once, by name";
        EXPECT_EQ(w.enterprise->itemText(0), "Lucerne");

        w.clickUsed(gridRowOf(w, "A"));
        w.clickUsed(gridRowOf(w, "B"));
        // 40.4 + 59.7 usable; the full sizes would give 110.
        EXPECT_EQ(w.areaBox->text(), "100.10");
        EXPECT_EQ(w.grid->item(gridRowOf(w, "A"), Col::Used)->text(), "Y");
        // Green marks the paddocks of the chosen enterprise, pale blue those of another one of the
        // same type.
        EXPECT_EQ(w.grid->item(gridRowOf(w, "A"), Col::Enterprise)->background().color(), QColor(105, 222, 125));

        // The other "Wheat": A is not its to take or release.
        w.chooseEnterprise(12);
        EXPECT_EQ(w.areaBox->text(), "0.00");
        EXPECT_EQ(w.grid->item(gridRowOf(w, "A"), Col::Enterprise)->background().color(), QColor(213, 237, 244));
        w.clickUsed(gridRowOf(w, "A"));
        EXPECT_EQ(w.use().rows[0].entid, 11);
        w.clickUsed(gridRowOf(w, "C"));
        EXPECT_EQ(w.areaBox->text(), "40.50");

        // Released under its own enterprise, A can go to the other one.
        w.chooseEnterprise(11);
        w.clickUsed(gridRowOf(w, "A"));
        // 100.10 less the 40.4 of A leaves B alone.
        EXPECT_EQ(w.areaBox->text(), "59.70");
        w.chooseEnterprise(12);
        w.clickUsed(gridRowOf(w, "A"));
        // C and now A: 40.5 + 40.4.
        EXPECT_EQ(w.areaBox->text(), "80.90");

        w.chooseYear(2027);
        EXPECT_EQ(w.chosenEnterprise(), 21);
        w.clickUsed(gridRowOf(w, "E"));
        w.chooseEnterprise(23);
        EXPECT_EQ(w.grid->item(gridRowOf(w, "E"), Col::Enterprise)->background().color(), QColor(Qt::white))
            << "a crop's paddock is white while a pasture is chosen";
        EXPECT_TRUE(w.close());
    }
    const auto rows = padd(db);
    // A, B and C in 2026 and E in 2027; D was never clicked and gets no row.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0]["paddid"].toInt(), 1);
    EXPECT_EQ(rows[0]["entid"].toInt(), 12);
    EXPECT_EQ(rows[1]["entid"].toInt(), 11); // B
    EXPECT_EQ(rows[2]["entid"].toInt(), 12); // C
    EXPECT_EQ(rows[3]["entid"].toInt(), 21); // E in 2027
    EXPECT_EQ(rows[3]["nyear"].toInt(), 2027);
    EXPECT_EQ(rows[3]["cname"].toString(), "E");
    EXPECT_DOUBLE_EQ(rows[3]["avesize"].toDouble(), 42.27);
    EXPECT_EQ(rows[3]["lorp"].toString(), "C");
}

TEST(PaddockSelection, CropSizesFollowTheirPaddocksOnlyWherePaddocksAreAllocated)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    layOut(db);
    // Three of the six pairs of master and year have a row already, so opening has to add the
    // other three, numbered 43 to 45.
    db.exec("INSERT INTO entsize (num, nyear, entid, entname, nsize, lorpname) VALUES "
            "(40, 2026, 1, 'Wheat', 150, 'Crop'), (41, 2027, 1, 'Wheat', 150, 'Crop'), (42, 2026, 3, 'Lucerne', 70, 'Pasture')");
    // In 2026 both paddocks serve master 1. In 2027 each Wheat has one paddock of 40.5 and the
    // pasture has E.
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES "
            "(1, 2026, 11, 'C', 'A'), (2, 2026, 11, 'C', 'B'), (3, 2027, 22, 'C', 'C'), (4, 2027, 21, 'C', 'D'), "
            "(5, 2027, 23, 'P', 'E')");
    {
        PaddockSelectionScreen w(f.s);
        // Opening adds a size row for every crop and pasture and year.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM entsize").toInt(), 6);
        EXPECT_EQ(db.scalar("SELECT max(num) FROM entsize").toInt(), 45) << "numbered on from the largest";
        EXPECT_EQ(db.scalar("SELECT count(*) FROM area").toInt(), 2);
        EXPECT_TRUE(w.close()); // left without a click
    }
    // The typed 150 gives way to the paddock sum, although nothing was clicked.
    EXPECT_EQ(sizeOf(db, 1, 2026), 100) << "40.4 + 59.7 rounded";
    EXPECT_NEAR(businesssetup::enterpriseArea(db, 11, 1, 2026), 100.1, 1e-9) << "the rule takes the paddock sum first";
    // 40.5 rounds up, here for D and on the next line for C.
    EXPECT_EQ(sizeOf(db, 1, 2027), 41);
    EXPECT_EQ(sizeOf(db, 2, 2027), 41);
    EXPECT_EQ(sizeOf(db, 2, 2026), 0) << "a crop without paddocks or typed size";
    EXPECT_EQ(sizeOf(db, 3, 2026), 70) << "a pasture keeps its typed size";
    EXPECT_EQ(sizeOf(db, 3, 2027), 0) << "pasture sizes are not set from paddocks";
    // The 70 typed for Lucerne is not in the total, which counts allocated paddocks only.
    EXPECT_EQ(db.scalar("SELECT area FROM area WHERE nyear = 2026").toInt(), 100);
    // The sum is rounded, not its parts: 111.25 gives 111, where 41 + 41 + 30 would give 112.
    EXPECT_EQ(db.scalar("SELECT area FROM area WHERE nyear = 2027").toInt(), 111) << "40.5 + 40.5 + 30.25";
    EXPECT_EQ(padd(db).size(), 5) << "every allocation kept";

    // A typed size of a crop lasts in a year where no paddock serves it.
    db.exec("DELETE FROM padd WHERE nyear = 2026");
    // Typed again because the first close replaced it with 100.
    db.exec("UPDATE entsize SET nsize = 150 WHERE entid = 1 AND nyear = 2026");
    {
        PaddockSelectionScreen w(f.s);
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(sizeOf(db, 1, 2026), 150);
    EXPECT_NEAR(businesssetup::enterpriseArea(db, 11, 1, 2026), 150, 1e-9);
}

TEST(PaddockSelection, StaleAllocationsAreDroppedByTheNextSave)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    layOut(db);
    // One row past the last year, one for an entid that ent does not have, and two for paddock A
    // in 2026.
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES "
            "(1, 2026, 11, 'C', 'A'), (2, 2028, 21, 'C', 'B'), (3, 2026, 99, 'C', 'C'), (1, 2026, 12, 'C', 'A')");
    {
        PaddockSelectionScreen w(f.s);
        const int c = gridRowOf(w, "C");
        EXPECT_EQ(w.grid->item(c, Col::Used)->text(), "Y") << "an allocation to a vanished enterprise-year shows as used";
        EXPECT_EQ(w.grid->item(c, Col::Enterprise)->text(), "");
        EXPECT_TRUE(w.close());
    }
    const auto rows = padd(db);
    ASSERT_EQ(rows.size(), 1) << "past the last year, vanished enterprise-year and a second row of one paddock-year";
    // Of the two rows for A the one inserted later wins.
    EXPECT_EQ(rows[0]["entid"].toInt(), 12);
}

TEST(PaddockSelection, NoticesWithoutPaddocksOrEnterpriseYears)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    layOut(db);
    db.exec("DELETE FROM paddock");
    {
        PaddockSelectionScreen w(f.s);
        EXPECT_FALSE(w.noPaddocks->isHidden());
        EXPECT_TRUE(w.noEnterpriseYears->isHidden());
        EXPECT_TRUE(w.year->isHidden());
        EXPECT_TRUE(w.close());
    }
    // Three masters in two years; Ewes get no size row.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM entsize").toInt(), 6) << "only the rows added at opening";
    EXPECT_EQ(db.scalar("SELECT sum(area) FROM area").toInt(), 0);

    // Brings the paddocks back, so that only the missing enterprise-years are at work below.
    layOut(db);
    db.exec("DELETE FROM ent");
    // Its enterprise-year is gone too, which would make it stale if ent had any rows left.
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES (1, 2026, 11, 'C', 'A')");
    PaddockSelectionScreen w(f.s);
    EXPECT_FALSE(w.noEnterpriseYears->isHidden());
    EXPECT_TRUE(w.heading->isHidden());
    EXPECT_TRUE(w.close());
    EXPECT_EQ(padd(db).size(), 1) << "no enterprise-years: the allocations are left alone";
}

TEST(PaddockSelection, AFailedSaveIsRolledBackAndSaid)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    store::Database& db = f.s.db;
    layOut(db);
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES (1, 2026, 11, 'C', 'A')");
    PaddockSelectionScreen w(f.s);
    // Leaves one stored allocation and one that exists only on the screen, so a rollback shows as
    // a count of 1.
    w.clickUsed(gridRowOf(w, "B"));
    // The sizes step fails after the allocations are written.
    db.exec("CREATE TRIGGER fail BEFORE UPDATE ON area BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(msgs.last().contains("not stored")) << msgs.last();
    EXPECT_EQ(padd(db).size(), 1) << "the allocations were rolled back with the sizes";
    db.exec("DROP TRIGGER fail");
    // The click on B outlived the failed save, so closing again stores both paddocks.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(padd(db).size(), 2);
}

TEST(PaddockSelection, LaunchersHandTheTypeOverAndOpenTheSameScreen)
{
    test::SessionFixture f;
    for (const auto& [launcher, type] : {std::pair{"croppadd", "C"}, std::pair{"pastpadd", "P"}}) {
        QString opened;
        // The screen runs modally and openTarget returns only once it is closed, so the timer is
        // set beforehand and fires inside the modal loop.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                w->close();
            }
        });
        ASSERT_TRUE(ui::openTarget(launcher, f.s, nullptr));
        EXPECT_EQ(opened, "selectpaddock") << launcher;
        // The launcher's type reaches the screen through this table, C for crops and P for
        // pastures.
        EXPECT_EQ(f.s.db.scalar("SELECT cptype FROM gentemp").toString(), type);
    }
}

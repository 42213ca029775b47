#include "businesssetup/enterprisearea.h"
#include "sessionfixture.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

// A register of four paddocks and two crops whose ids cross: enterprise-year
// 1 belongs to master 2 and enterprise-year 2 to master 1, so a rule that
// mixed the two ids would pick the wrong rows.
void layOut(store::Database& db)
{
    for (const char* t : {"padd", "entsize", "paddock", "ent", "entone"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    db.exec("INSERT INTO entone (entid, cname, lorp, lorpname) VALUES (1, 'Wheat', 'C', 'Crop'), (2, 'Barley', 'C', 'Crop')");
    db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp, lused) VALUES "
            "(1, 2, 2026, 'Barley', 'C', 1), (2, 1, 2026, 'Wheat', 'C', 1), (3, 1, 2027, 'Wheat', 'C', 1), "
            "(4, 2, 2027, 'Barley', 'C', 1)");
    db.exec("INSERT INTO paddock (paddid, cname, size, usable) VALUES "
            "(1, 'River', 50, 40.4), (2, 'Hill', 60, 59.7), (3, 'Swamp', 10, 0), (4, 'Rocks', 5, 0)");
}

} // namespace

TEST(EnterpriseArea, PaddocksFirstThenTheSizeThenZero)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    layOut(db);
    // 2026: wheat (year row 2) has two paddocks; barley (year row 1) has
    // only a paddock of usable area 0 and a size.
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp) VALUES (1, 2026, 2, 'C'), (2, 2026, 2, 'C'), (3, 2026, 1, 'C')");
    // 2027: wheat has a size but no paddock; barley has neither. An
    // allocation whose paddock is gone from the register adds nothing.
    db.exec("INSERT INTO padd (paddid, nyear, entid, lorp) VALUES (99, 2027, 4, 'C')");
    db.exec("INSERT INTO entsize (num, nyear, entid, nsize) VALUES "
            "(1, 2026, 1, 150), (2, 2026, 2, 75), (3, 2027, 1, 70), (4, 2027, 1, 80), (5, 2028, 2, 33)");

    struct Case {
        const char* what;
        int entYear, master, year;
        double area;
    } cases[] = {
        {"paddocks allocated: their usable sum, unrounded, over a typed size", 2, 1, 2026, 100.1},
        {"only paddocks of usable area 0: the size", 1, 2, 2026, 75},
        {"no paddock, two size rows: the last stored", 3, 1, 2027, 80},
        {"a missing paddock and no size: 0", 4, 2, 2027, 0},
        {"neither: 0", 3, 1, 2028, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(businesssetup::enterpriseArea(db, c.entYear, c.master, c.year), c.area, 1e-9) << c.what;
        EXPECT_NEAR(businesssetup::EnterpriseAreas::load(db).area(c.entYear, c.year), c.area, 1e-9) << c.what << " (all at once)";
    }
    // Looked up from the enterprise-year row alone.
    EXPECT_NEAR(businesssetup::enterpriseArea(db, 2), 100.1, 1e-9);
    EXPECT_NEAR(businesssetup::enterpriseArea(db, 1), 75, 1e-9);
    EXPECT_EQ(businesssetup::enterpriseArea(db, 999), 0.0) << "no such enterprise-year";
}

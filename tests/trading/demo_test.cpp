#include "store/database.h"
#include "testsupport.h"
#include "trading/recalc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::trading;

// The demonstration data set ships with its trading figures worked out: leaving
// any of the screens that recalculate finds nothing to change or clear away.
TEST(TradingDemonstration, IsAsTheRecalculationLeavesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.db"));
    ASSERT_TRUE(QFile::copy(test::shippedDir() + QStringLiteral("/demobkup/data.db"), path));
    store::Database db;
    db.open(path);
    ASSERT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM ltradmov")).toInt(), 0);
    for (const RecalcOptions& o : {RecalcOptions::livestockMovementsExit(), RecalcOptions::cropMovementsExit(), RecalcOptions::transfersExit(),
                                   RecalcOptions::afterImportOrCopy()}) {
        const RecalcResult r = recalculateTrading(db, o);
        EXPECT_EQ(r.rowsWritten, 0);
        EXPECT_EQ(r.movementsRemoved + r.transfersRemoved, 0);
    }
    // Every subclass and account has a row in each of the three plan years.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM trad")).toInt(), 11 * 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tradpl")).toInt(), 6 * 3);
    // The crop sizes are the enterprises' hectares: wheat on 290 ha in 2026.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(nsize) FROM ltradmov WHERE entid = 1")).toDouble(), 290);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT max(nsize) FROM ltradmov WHERE entid = 1")).toDouble(), 290);

    // Each year opens where the year before closed, on both bases, and the
    // base year opens with stock on both bases: a taxation opening of 0 would
    // put the whole closing stock into the first year's taxation profit.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM trad a JOIN trad b ON b.ntradno = a.ntradno AND b.yrno = a.yrno + 10000 "
                                       "WHERE b.bopenn <> a.bclosn OR abs(b.bopenvm - a.bclosn * a.bclosavem) > 0.5 "
                                       "OR abs(b.bopenvt - a.bclosn * a.bclosavet) > 0.5"))
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tradpl a JOIN tradpl b ON b.nglid = a.nglid AND b.nyear = a.nyear + 1 "
                                       "WHERE b.bopenn <> a.bclosn OR b.bopenvm <> a.bclosvman OR b.bopenvt <> a.bclosvtax"))
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM trad WHERE nyear = 2026 AND bopenn > 0 AND (bopenvm <= 0 OR bopenvt <= 0)")).toInt(), 0);
}

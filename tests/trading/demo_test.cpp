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
}

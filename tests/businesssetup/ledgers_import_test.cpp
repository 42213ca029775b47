/*
 * Checks when the chart screen offers its import button: while nominal holds only nglid 1 and 2,
 * and no longer once a workbook is imported or a row is typed. The table is cut before the screen
 * is built, so that the screen opens on the short chart.
 */
#include "businesssetup/screens/chartimport.h"
#include "businesssetup/screens/ledgers.h"
#include "sessionfixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

using namespace tv;
using tv::businesssetup::screens::LedgersScreen;

// The chart screen offers the ledger workbook while the chart holds only its
// fixed rows, and shows the imported rows at once.
TEST(LedgersImport, TheEmptyChartScreenImportsTheWorkbookAndShowsItsRows)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    f.s.db.exec("DELETE FROM nominal WHERE nglid>2");
    // QFile::copy does not overwrite, so this also fails if the export folder already holds a file
    // of that name.
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "/tests/fixtures/businesssetup/ledger.xlsx",
                            QDir(f.s.folder.exportDir()).filePath("EXPLEDGER.xlsx")));
    LedgersScreen w(f.s);
    w.show();
    ASSERT_TRUE(w.importPanel()->importButton()->isVisibleTo(&w));
    w.importPanel()->importButton()->click();
    EXPECT_GT(f.s.db.scalar("SELECT count(*) FROM nominal").toInt(), 2);
    EXPECT_FALSE(w.importPanel()->importButton()->isVisibleTo(&w));
    w.chooseBand(1);
    EXPECT_GT(w.grid()->rowCount(), 0);
    EXPECT_FALSE(w.editing());
}

TEST(LedgersImport, AChartOfItsOwnOffersNoImportAndTypingWithdrawsIt)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    {
        LedgersScreen w(f.s);
        w.show();
        EXPECT_FALSE(w.importPanel()->importButton()->isVisibleTo(&w));
    }
    f.s.db.exec("DELETE FROM nominal WHERE nglid>2");
    LedgersScreen w(f.s);
    w.show();
    ASSERT_TRUE(w.importPanel()->importButton()->isVisibleTo(&w));
    w.chooseBand(1);
    w.addRow();
    w.typeInto(0, 0, "Wool sales");
    // Nothing has been saved by now: the typed name alone withdraws the offer.
    EXPECT_FALSE(w.importPanel()->importButton()->isVisibleTo(&w));
}

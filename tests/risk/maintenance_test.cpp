// The percentile tables loaded from their workbooks, and the sheep values.
#include "platform/spreadsheet.h"
#include "risk/percentileruns.h"
#include "risk/percentiletables.h"
#include "risk/randomsource.h"
#include "risk/screens/maintenance.h"
#include "sessionfixture.h"
#include "ui/fields.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::risk;

namespace {

class Percentiles : public ::testing::Test {
protected:
    QString exportDir() { return f.s.folder.exportDir(); }
    // Prices: wool 1000 + 10 x micron + percentile, meat 500 x type + percentile,
    // crop 100 x series + percentile; skip leaves one even percentile out of the crops.
    void books(int skip = -1)
    {
        QDir().mkpath(exportDir());
        QList<QVariantList> wool, meat, crop;
        // Even percentiles from 0 to 100 make 51 rows in each book.
        for (int p = 0; p <= 100; p += 2) {
            QVariantList w{p}, m{p}, c{p};
            // Eleven microns, 17 to 27. The extra 0.4 has to be rounded away on loading: micron 19
            // at percentile 50 is 1240.4 in the sheet and 1240 in the table.
            for (int micron = 17; micron <= 27; ++micron)
                w << 1000 + 10 * micron + p + 0.4;
            for (int t = 1; t <= 3; ++t)
                m << 500 * t + p;
            for (int k = 1; k <= 6; ++k)
                c << 100 * k + p;
            wool << w;
            meat << m;
            if (p != skip)
                crop << c;
            // A blank row in the middle must be passed over without ending the read: the 25
            // percentiles after 50 still have to arrive.
            if (p == 50)
                wool << QVariantList{QVariant(), QVariant()}; // a blank row
        }
        platform::writeWorkbook(QDir(exportDir()).filePath("WoolPercentile.xlsx"), {"pct", "17"}, wool);
        platform::writeWorkbook(QDir(exportDir()).filePath("sheeppercentile.xlsx"), {"pct", "1", "2", "3"}, meat);
        // The blanks around Wheat must be trimmed, as the test below expects the plain name in
        // croppercentiles.
        platform::writeWorkbook(QDir(exportDir()).filePath("croppercentile.xlsx"),
                                {"pct", " Wheat ", "Barley", "Canola", "Lupins", "Oats", "Peas"}, crop);
    }
    int count(const QString& table) { return f.s.sys.scalar("SELECT count(*) FROM " + table).toInt(); }
    test::SessionFixture f;
    test::MessageRecorder messages;
};

TEST_F(Percentiles, ALoadReplacesTheThreeTablesAndASecondLeavesOneCopy)
{
    books();
    // Each round opens a new screen and saves the same books. If the second load added to the
    // tables, wool would hold 1122 rows and not 561.
    for (int load = 0; load < 2; ++load) {
        risk::screens::PercentilesScreen w(f.s);
        ASSERT_TRUE(w.save()) << messages.last().toStdString();
    }
    EXPECT_EQ(count("woolpercentiles"), 51 * 11);
    EXPECT_EQ(count("meatpercentiles"), 51 * 3);
    EXPECT_EQ(count("croppercentiles"), 51 * 6);
    EXPECT_DOUBLE_EQ(f.s.sys.scalar("SELECT price FROM woolpercentiles WHERE micron = 19 AND percentile = 50").toDouble(), 1240);
    EXPECT_EQ(f.s.sys.scalar("SELECT cropname FROM croppercentiles WHERE ncrop = 1 LIMIT 1").toString(), "Wheat");
    // The row numbers start again at 1 with each load, so the highest one equals the row count, 51
    // x 11.
    EXPECT_EQ(f.s.sys.scalar("SELECT max(num) FROM woolpercentiles").toInt(), 561);

    // The next generation's sheep prices come from the loaded rows.
    ScriptedRandom draws({0.5});
    const QList<QVariantList> rows = generatePrices(loadPercentileTables(f.s.sys), {}, {{8, "Trade lambs", 0}}, draws);
    ASSERT_EQ(rows.size(), 140000);
    EXPECT_EQ(rows[0][6].toInt(), 17);
    EXPECT_DOUBLE_EQ(rows[0][5].toDouble(), 1000 + 170 + 50);
    EXPECT_DOUBLE_EQ(rows[11][5].toDouble(), 500 + 50);
}

TEST_F(Percentiles, AMissingPercentileOrWorkbookChangesNoTable)
{
    const int wool = count("woolpercentiles"), crop = count("croppercentiles");
    // Only the crop book has the gap; wool and meat are complete. One incomplete book must hold
    // back all three tables, so the check has to come before any of them is replaced.
    books(64);
    risk::screens::PercentilesScreen w(f.s);
    EXPECT_FALSE(w.save());
    EXPECT_TRUE(messages.last().contains("percentile 64")) << messages.last().toStdString();
    // The crop book still lacks percentile 64, but the message now names the missing workbook, so
    // that is reported first.
    QFile::remove(QDir(exportDir()).filePath("sheeppercentile.xlsx"));
    EXPECT_FALSE(w.save());
    EXPECT_TRUE(messages.last().contains("sheeppercentile")) << messages.last().toStdString();
    EXPECT_EQ(count("woolpercentiles"), wool);
    EXPECT_EQ(count("croppercentiles"), crop);
}

TEST(SheepValues, HundredthsAreRoundedAndTheCloseBoxSavesAsExitDoes)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    {
        risk::screens::SheepValuesScreen w(f.s);
        w.skin->setText("5.25");
        w.tradeLamb->setText("1.15");
        w.heavyLamb->setText("46");
        w.mutton->setText("0.29");
        w.micron->setText("21");
        // The deviation in column 2 is out of range at 101, while the values typed above it are
        // valid. The whole save must be refused, which is why num39 is still 0 afterwards.
        w.ranges->item(0, 2)->setText("101");
        // A QCloseEvent starts out accepted, so the screen has to ignore it to stay open. Sending
        // it directly runs the handler at once and leaves the answer readable in the event.
        QCloseEvent refused;
        w.show();
        QCoreApplication::sendEvent(&w, &refused);
        EXPECT_FALSE(refused.isAccepted());
        EXPECT_TRUE(messages.last().contains("deviation")) << messages.last().toStdString();
        EXPECT_EQ(f.s.db.scalar("SELECT num39 FROM general").toInt(), 0);
        // The screen was not closed, so the other typed values are still there and this one
        // correction is enough.
        w.ranges->item(0, 2)->setText("65");
        QCloseEvent close;
        QCoreApplication::sendEvent(&w, &close);
        EXPECT_TRUE(close.isAccepted());
    }
    const QVariantMap g = f.s.db.rows("SELECT num39, num40, num41, num33, num37 FROM general").first();
    // The amounts are stored as whole hundredths, 5.25 as 525. Rounding matters: 1.15 x 100 comes
    // out just under 115 in floating point, and 0.29 x 100 just under 29, so cutting off the
    // fraction would store 114 and 28. The micron is stored as typed.
    EXPECT_EQ(g["num39"].toInt(), 525);
    EXPECT_EQ(g["num40"].toInt(), 115);
    EXPECT_EQ(g["num41"].toInt(), 4600);
    EXPECT_EQ(g["num33"].toInt(), 29);
    EXPECT_EQ(g["num37"].toInt(), 21);
    EXPECT_EQ(f.s.sys.scalar("SELECT nrange FROM priceranges ORDER BY rid LIMIT 1").toInt(), 65);
    risk::screens::SheepValuesScreen again(f.s);
    // A new screen has to turn the hundredths back: 525 shows as 5.25.
    EXPECT_EQ(again.skin->value().value_or(0), 5.25);
    EXPECT_EQ(again.tradeLamb->value().value_or(0), 1.15);
}

TEST(SheepValues, TheValuesAndThePriceRangesAreSavedTogetherOrNotAtAll)
{
    // A commit refused at the very end, by a deferred check, in either database:
    // the other database keeps its old values too.
    for (const bool sysdataFails : {true, false}) {
        SCOPED_TRACE(sysdataFails ? "sysdata refuses" : "data.db refuses");
        test::SessionFixture f;
        test::MessageRecorder messages(false);
        store::Database& failing = sysdataFails ? f.s.sys : f.s.db;
        const char* table = sysdataFails ? "priceranges" : "general";
        // The parent table stays empty, so the 999 that the trigger puts into child breaks the
        // foreign key. Because the key is deferred, the UPDATE itself succeeds and the failure
        // comes at COMMIT, when the other database may already have been written.
        failing.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
        failing.exec("CREATE TABLE child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
        failing.exec(QString("CREATE TRIGGER refuse AFTER UPDATE ON %1 BEGIN INSERT INTO child VALUES (999); END").arg(table));
        // SQLite checks foreign keys per connection, and the setting has no effect inside a
        // transaction, so it is switched on before the screen saves.
        for (store::Database* d : {&f.s.db, &f.s.sys})
            d->exec("PRAGMA foreign_keys = ON");
        const int range = f.s.sys.scalar("SELECT nrange FROM priceranges ORDER BY rid LIMIT 1").toInt();
        const int skin = f.s.db.scalar("SELECT num39 FROM general").toInt();
        {
            risk::screens::SheepValuesScreen w(f.s);
            w.skin->setText("5.25");
            // The new range is chosen to differ from the stored one, 66 if that is 65 and
            // otherwise 65, so that a save which slipped through could be seen.
            w.ranges->item(0, 2)->setText(QString::number(range == 65 ? 66 : 65));
            w.show();
            QCloseEvent close;
            QCoreApplication::sendEvent(&w, &close);
            EXPECT_FALSE(close.isAccepted()) << "the screen stays open on a failed save";
            EXPECT_EQ(messages.lastTitle(), "Error");
            // With the trigger gone, the updates no longer add a row to child, and the next commit
            // can go through.
            failing.exec("DROP TRIGGER refuse");
            for (store::Database* d : {&f.s.db, &f.s.sys})
                d->exec("PRAGMA foreign_keys = OFF");
            // Both old values are checked in both rounds, whichever database refused. This also
            // catches a commit that was made in the other one and not undone.
            EXPECT_EQ(f.s.db.scalar("SELECT num39 FROM general").toInt(), skin);
            EXPECT_EQ(f.s.sys.scalar("SELECT nrange FROM priceranges ORDER BY rid LIMIT 1").toInt(), range);
            // Once the disk takes it, the same close saves both.
            QCloseEvent again;
            QCoreApplication::sendEvent(&w, &again);
            EXPECT_TRUE(again.isAccepted());
        }
        EXPECT_EQ(f.s.db.scalar("SELECT num39 FROM general").toInt(), 525);
        EXPECT_EQ(f.s.sys.scalar("SELECT nrange FROM priceranges ORDER BY rid LIMIT 1").toInt(), range == 65 ? 66 : 65);
    }
}

} // namespace

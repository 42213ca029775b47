// The two sheep workbook loaders: column labels, the fixed layout, the
// self-describing layout's marker records, and their screens.
#include "platform/spreadsheet.h"
#include "risk/screens/sheepbooks.h"
#include "risk/sheepbooks.h"
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/pickers.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QLineEdit>

using namespace tv;
using namespace tv::risk;

namespace {

QString fixture(const QString& name) { return test::sourceDir() + "/tests/fixtures/risk/" + name; }

platform::Sheet sheet(const QList<QVariantList>& rows)
{
    platform::Sheet s;
    s.rows = rows;
    for (const QVariantList& r : rows)
        s.columnCount = std::max(s.columnCount, int(r.size()));
    for (QVariantList& r : s.rows)
        while (r.size() < s.columnCount)
            r << QVariant();
    return s;
}

TEST(SheepBooks, ColumnLabels)
{
    struct Case {
        int k;
        const char* label;
    };
    for (const Case& c : {Case{1, "A"}, Case{26, "Z"}, Case{27, "AA"}, Case{52, "AZ"}, Case{53, "BA"}, Case{192, "GJ"},
                          Case{193, "GK"}, Case{208, "GZ"}, Case{209, "HA"}, Case{322, "LJ"}})
        EXPECT_EQ(sheetColumnLabel(c.k), c.label) << c.k;
}

TEST(SheepBooks, FixedLayoutRowsFromEveryRow)
{
    for (const char* file : {"sheepfixed.xls", "sheepfixed.xlsx"}) {
        SCOPED_TRACE(file);
        const QList<SheepRow> rows = fixedLayoutSheepRows(platform::readWorkbook(fixture(file)));
        ASSERT_EQ(rows.size(), 380);
        EXPECT_EQ(rows[0].num, 1);
        EXPECT_EQ(rows[0].nyear, 2008);
        EXPECT_EQ(rows[0].nmonth, 7);
        EXPECT_DOUBLE_EQ(rows[1].bvalue, 102); // value 1, class 2 (column D)
        EXPECT_EQ(rows[19].valuenum, 2);
        EXPECT_DOUBLE_EQ(rows[19].bvalue, 201);
        EXPECT_EQ(rows[18].entname, "Trade lamb");
        EXPECT_EQ(rows[9].entname, "Merino Cross");
        EXPECT_DOUBLE_EQ(rows[2 * 19 + 1].bvalue, 0.13);
        EXPECT_DOUBLE_EQ(rows[189].bvalue, 1019); // GJ; the 999s after it are not read
        EXPECT_EQ(rows[190].num, 191);
        EXPECT_EQ(rows[190].nyear, 2009);
        const QList<SheepRow> derived = derivedRows(rows, fixedDerivedPairs());
        EXPECT_DOUBLE_EQ(derived[0].bvalue, 457); // 100 x 4.57
    }
}

TEST(SheepBooks, MarkerRecordsGiveTheLayout)
{
    const SheepLayout l = readSheepLayout(platform::readWorkbook(fixture("sheepself.xls")));
    EXPECT_EQ(l.enterprises, 2); // "Enterprises" begins with ent
    EXPECT_EQ(l.enterpriseNames, (QStringList{"Merino", "Dohne", "", ""}));
    EXPECT_EQ(l.classes, 3);
    EXPECT_EQ(l.classNames, (QStringList{"Ewes", "Wethers", "Lambs"}));
    EXPECT_EQ(l.values, 2); // the later "value" record
    EXPECT_EQ(l.valueNames, (QStringList{"No. shorn", "Kg of wool"}));
    EXPECT_EQ(l.bounds[0], 2);
    EXPECT_EQ(l.bounds[1], 3);
    EXPECT_EQ(l.bounds[2], 3);
    EXPECT_EQ(l.bounds[3], 8);
    EXPECT_EQ(l.enterpriseOf(2), 1);
    EXPECT_EQ(l.enterpriseOf(3), 2);
    EXPECT_EQ(l.enterpriseOf(4), 4);

    // Without "ent" and "subnumber": no names, every class in enterprise 4.
    const SheepLayout bare = readSheepLayout(sheet({{"subclass", 2, "A", "B"}, {"VALUE", 1, "V"}}));
    EXPECT_EQ(bare.enterprises, 0);
    EXPECT_EQ(bare.enterpriseOf(1), 4);
    EXPECT_EQ(bare.enterpriseNames, (QStringList{"", "", "", ""}));

    // Counts out of range are refused.
    for (const auto& rows : {QList<QVariantList>{{"subclass", 33}, {"value", 2}}, QList<QVariantList>{{"subclass", 3}, {"value", 11}},
                             QList<QVariantList>{{"subclass", 3}}})
        EXPECT_THROW(readSheepLayout(sheet(rows)), Error);
}

TEST(SheepBooks, SelfDescribingRowsFromTheSixthRecord)
{
    const platform::Sheet s = platform::readWorkbook(fixture("sheepself.xls"));
    const QList<SheepRow> rows = selfDescribingSheepRows(s, readSheepLayout(s));
    // Three data records (a blank one among them) x S 3 x V 2.
    ASSERT_EQ(rows.size(), 18);
    EXPECT_EQ(rows[0].num, 1);
    EXPECT_EQ(rows[0].classname, "Ewes");
    EXPECT_EQ(rows[0].entname, "Merino");
    EXPECT_DOUBLE_EQ(rows[2].bvalue, 30);
    EXPECT_EQ(rows[2].entno, 2);
    EXPECT_EQ(rows[3].valuename, "Kg of wool");
    EXPECT_EQ(rows[3].nclass, 1);
    EXPECT_DOUBLE_EQ(rows[4].bvalue, 5.5); // a number followed by a unit
    EXPECT_DOUBLE_EQ(rows[5].bvalue, 0);   // text beginning with a letter
    EXPECT_EQ(rows[6].nyear, 0);            // the blank record
    EXPECT_EQ(rows[12].nyear, 2009);
    EXPECT_EQ(rows[12].nmonth, 8);
    // The wide workbook reaches column LJ, beyond an .xls sheet's last column.
    const platform::Sheet w = platform::readWorkbook(fixture("sheepwide.xlsx"));
    const QList<SheepRow> wide = selfDescribingSheepRows(w, readSheepLayout(w));
    ASSERT_EQ(wide.size(), 320);
    EXPECT_DOUBLE_EQ(wide.last().bvalue, 7.25);
    EXPECT_EQ(wide.last().nclass, 32);
    EXPECT_EQ(wide.last().valuenum, 10);
}

class SheepScreens : public ::testing::Test {
protected:
    void pick(const QString& path)
    {
        ui::setPickerHook([path](const QString&) { return path; });
    }
    ~SheepScreens() override { ui::setPickerHook(nullptr); }
    int count(const QString& sql) { return f.s.db.scalar(sql).toInt(); }
    test::SessionFixture f;
    test::MessageRecorder messages;
};

TEST_F(SheepScreens, SaveReplacesSheepWithTheRowsAndTheirDerivedValues)
{
    f.s.db.exec("INSERT INTO sheep (num, valuenum, bvalue) VALUES (1, 104, 5)");
    {
        risk::screens::SheepBookScreen w(f.s, risk::screens::SheepBookScreen::Fixed);
        EXPECT_TRUE(w.saveButton->isHidden());
        pick(fixture("sheepfixed.xls"));
        ASSERT_TRUE(w.browse());
        EXPECT_EQ(count("SELECT count(*) FROM sheep"), 1); // only Save replaces it
        w.accept();
    }
    EXPECT_EQ(count("SELECT count(*) FROM sheep"), 1);
    risk::screens::SheepBookScreen w(f.s, risk::screens::SheepBookScreen::Fixed);
    ASSERT_TRUE(w.browse());
    EXPECT_TRUE(w.progress->isHidden());
    QStringList counted; // the read-only progress box while Save runs
    QObject::connect(w.progress, &QLineEdit::textChanged, [&](const QString& t) {
        if (!w.progress->isHidden())
            counted << t;
    });
    ASSERT_TRUE(w.save());
    EXPECT_TRUE(w.progress->isReadOnly());
    EXPECT_EQ(counted.value(counted.size() - 1), "2"); // two records of 190 values
    EXPECT_TRUE(w.progress->isHidden());
    EXPECT_FALSE(w.saved->isHidden());
    EXPECT_EQ(count("SELECT count(*) FROM sheep"), 380 + 3 * 2 * 19);
    EXPECT_EQ(count("SELECT max(num) FROM sheep"), 380 + 114);
}

TEST_F(SheepScreens, TheSelfDescribingScreenKeepsItsCountsWhenLeftAndRefusesABadLayout)
{
    {
        risk::screens::SheepBookScreen w(f.s, risk::screens::SheepBookScreen::SelfDescribing);
        pick(fixture("sheepself.xls"));
        ASSERT_TRUE(w.browse());
        ASSERT_TRUE(w.save());
        w.accept();
    }
    // 18 rows and no derived values: every pair's first value is above V (2).
    EXPECT_EQ(count("SELECT count(*) FROM sheep"), 18);
    const QVariantMap g = f.s.db.rows("SELECT num26, num27, num28, num29, num30, num31, num32 FROM general").first();
    EXPECT_EQ(g["num26"].toInt(), 2);
    EXPECT_EQ(g["num27"].toInt(), 3);
    EXPECT_EQ(g["num28"].toInt(), 2);
    EXPECT_EQ(g["num31"].toInt(), 8);
    EXPECT_EQ(g["num32"].toInt(), 2);

    // The same workbook browsed again and left without Save: the counts kept
    // are the ones read, so nothing is written and no backup falls due.
    f.s.db.exec("UPDATE general SET num46 = 0");
    const quint64 seen = f.s.db.changeCount();
    {
        risk::screens::SheepBookScreen w(f.s, risk::screens::SheepBookScreen::SelfDescribing);
        ASSERT_TRUE(w.browse());
        w.accept();
    }
    EXPECT_EQ(f.s.db.changeCount(), seen);
    EXPECT_EQ(count("SELECT num46 FROM general"), 0);

    risk::screens::SheepBookScreen w(f.s, risk::screens::SheepBookScreen::SelfDescribing);
    pick(fixture("sheepfixed.xls")); // no marker records
    EXPECT_FALSE(w.browse());
    EXPECT_TRUE(messages.last().contains("subclass")) << messages.last().toStdString();
    EXPECT_TRUE(w.browseButton->isEnabled());
}

} // namespace

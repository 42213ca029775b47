/*
 * Checks the rotation table, which gives each paddock ten names and ten flags, one per printed
 * column, and the screen that prints it. A small known farm replaces the paddocks and their uses
 * in the session's database. The table test adds uses year by year and compares whole rows. The
 * screen test follows how a built table is reused until another year is chosen.
 */
#include "margins/rotations.h"
#include "margins/screens/rotationsscreen.h"
#include "sessionfixture.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>

using namespace tv;
using namespace tv::margins;

namespace {

// A plan of five years, 2026 to 2030, with two paddocks of its own.
struct RotationFarm {
    RotationFarm()
    {
        db.exec("DELETE FROM padd");
        db.exec("DELETE FROM paddock");
        db.exec("UPDATE general SET lastyear = 2030");
        db.exec("INSERT INTO paddock (paddid, cname, usable) VALUES (1, 'Creek', 50), (2, 'Hill', 40)");
        const char* names[] = {"Wheat", "Barley", "An enterprise with a long name one", "An enterprise with a long name two"};
        for (int i = 0; i < 4; ++i)
            db.exec("INSERT INTO ent (entid, entone, nyear, cname, lorp) VALUES (?, ?, 2026, ?, 'C')", {901 + i, 901 + i, names[i]});
    }
    void use(int paddock, int year, int entid)
    {
        db.exec("INSERT INTO padd (paddid, nyear, entid, lorp) VALUES (?, ?, ?, 'C')", {paddock, year, entid});
    }
    test::SessionFixture f;
    // Refers into f, so it must stay declared after it: members are initialised in the order they
    // are declared.
    store::Database& db = f.s.db;
};

QStringList names(const RotationRow& r)
{
    QStringList out;
    for (const QString& n : r.names)
        out << n;
    return out;
}

QList<int> flags(const RotationRow& r) { return QList<int>(std::begin(r.flags), std::end(r.flags)); }

} // namespace

TEST(Rotations, NamesStandWhereTheUseChangesAndTheEndIsFlagged)
{
    RotationFarm farm;
    // Creek: Wheat, Wheat, Barley, none, Barley.
    farm.use(1, 2026, 901);
    farm.use(1, 2027, 901);
    farm.use(1, 2028, 902);
    farm.use(1, 2030, 902);
    // Hill: unused, then two names that agree in their first 20 characters.
    const QList<RotationRow> rows = buildRotations(farm.db, 2026, 5);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(names(rows[0]), (QStringList{"Wheat", "", "Barley", "", "Barley", "", "", "", "", ""}));
    // A name starts at columns 0, 2 and 4. The unused 2029 breaks the run, so Barley is named
    // again for 2030. The flag at index 5 marks the end, one past the fifth year.
    EXPECT_EQ(flags(rows[0]), (QList<int>{1, 0, 1, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(names(rows[1]), QStringList(10, QString())) << "a paddock never used keeps its row";
    EXPECT_EQ(flags(rows[1]), (QList<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));

    farm.use(2, 2027, 903);
    farm.use(2, 2028, 904);
    const QList<RotationRow> again = buildRotations(farm.db, 2026, 5);
    EXPECT_EQ(names(again[1]).mid(0, 3), (QStringList{"", "An enterprise with a", ""})) << "cut to 20, then the same";
    EXPECT_EQ(flags(again[1]).mid(0, 3), (QList<int>{0, 1, 0}));

    // One column: the end flag in the second; ten columns: none.
    EXPECT_EQ(flags(buildRotations(farm.db, 2030, 1)[0]), (QList<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // With ten years the end would fall at index 10, outside the row, so no end flag is set.
    EXPECT_EQ(flags(buildRotations(farm.db, 2026, 10)[0]), (QList<int>{1, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(Rotations, TheScreenBuildsOncePerYearAndSaysWhenThereIsNoPaddock)
{
    RotationFarm farm;
    farm.use(1, 2026, 901);
    screens::RotationsScreen w(farm.f.s);
    QTemporaryDir out;
    const QString file = out.filePath("rotations.pdf");
    w.buttons()->setPdfFileChooser([&](const QString&) { return file; });
    ASSERT_EQ(w.buttons()->pdf(), file);
    w.buttons()->pdf();
    EXPECT_EQ(w.builds(), 1) << "the same table printed again";
    EXPECT_TRUE(test::pdfText(file).contains("Creek"));
    w.chooseYear(2);
    w.buttons()->pdf();
    EXPECT_EQ(w.builds(), 2);
    EXPECT_EQ(farm.f.s.g.gbldepsdate, QDate(2027, 7, 1));

    farm.db.exec("DELETE FROM paddock");
    // A new choice of year makes the preview build again; otherwise it could reuse the table made
    // while there were paddocks.
    w.chooseYear(1);
    test::MessageRecorder m;
    w.buttons()->previewButton()->click();
    EXPECT_EQ(m.last(), "No items for this selection were found");
}

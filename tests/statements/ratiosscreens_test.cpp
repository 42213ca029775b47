/*
 * Opens the ratios screen on a fixture session and checks what it shows, when it recomputes and
 * what it prints. Constructing the screen computes the base year; choosing another year computes
 * again and moves the depreciation period held in the session, while a print job uses the figures
 * already there. Both forms of the screen are compared over the three plan years. The printed
 * checks export a PDF and read its text back, which needs the pdftotext tool.
 */
#include "fixedassets/period.h"
#include "platform/report.h"
#include "sessionfixture.h"
#include "session/session.h"
#include "statements/screens/ratiosscreens.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>

using namespace tv;
using tv::statements::screens::RatiosScreen;
namespace R = tv::statements::ratiorow;

TEST(RatiosScreen, ShowsTheBaseYearOnOpeningAndRecomputesForAYearChosen)
{
    test::SessionFixture f;
    RatiosScreen w(f.s, RatiosScreen::Form::Current);
    EXPECT_EQ(w.windowTitle(), "Ratios report");
    EXPECT_TRUE(w.hasCloseBox());
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    EXPECT_FALSE(w.scenarioBox()->isHidden());
    // The count is asserted first because the choices below go by position in the list, starting
    // at 1: position 2 is 2027.
    ASSERT_EQ(w.yearList()->count(), 3);
    EXPECT_EQ(w.yearList()->currentText(), "2026");
    EXPECT_EQ(w.figures().year, 2026);
    EXPECT_EQ(w.computations(), 1);
    // The boxes: labels and closing of every labelled row but 11, openings of the balance rows.
    for (int r = 1; r <= statements::kRatioRows; ++r) {
        // Row 11 has a label in the figures but no box here, and its label must not reach the
        // printed report either.
        const bool shown = (r >= 5 && r <= 10) || (r >= 12 && r <= 16) || (r >= 21 && r <= 27);
        const bool opening = (r >= 5 && r <= 7) || (r >= 12 && r <= 15);
        EXPECT_EQ(w.labelBox(r) != nullptr, shown) << r;
        EXPECT_EQ(w.closingBox(r) != nullptr, shown) << r;
        EXPECT_EQ(w.openingBox(r) != nullptr, opening) << r;
    }
    EXPECT_EQ(w.labelBox(R::Equity)->text(), "Owner's equity");
    EXPECT_FALSE(w.closingBox(R::Equity)->isEnabled());
    const double assets = w.figures().closing(R::TotalAssets);
    ASSERT_GT(assets, 1000);
    // Whole units with thousands separators.
    QString shown = w.closingBox(R::TotalAssets)->text();
    EXPECT_TRUE(shown.contains(',')) << shown.toStdString();
    // remove() changes the string itself, so the separator is checked before this line. The box
    // shows the rounded figure, hence the comparison with llround.
    EXPECT_EQ(shown.remove(',').toLongLong(), std::llround(assets));

    // Opening leaves the base year's depreciation period, which a year chosen moves.
    EXPECT_EQ(fixedassets::depnPeriod(f.s.g).first, QDate(2026, 7, 1));

    // A year after the base year: the year before's profit beside the year's.
    const double baseProfit = w.figures().closing(R::Profit);
    w.chooseYear(2);
    EXPECT_EQ(fixedassets::depnPeriod(f.s.g).first, QDate(2027, 7, 1));
    EXPECT_EQ(w.computations(), 2);
    EXPECT_EQ(w.figures().year, 2027);
    EXPECT_DOUBLE_EQ(w.figures().opening(R::Profit), baseProfit);
    // Choosing the same year again computes nothing; printing computes nothing.
    w.chooseYear(2);
    const ui::ReportJob j = w.job();
    EXPECT_EQ(w.computations(), 2);
    EXPECT_EQ(j.layout, "ratios");
    EXPECT_EQ(j.data.params.value("year").toInt(), 2027);
    EXPECT_EQ(j.data.params.value("scenline").toString(), "Scenario: Original");
    EXPECT_EQ(j.data.lists.value("ratios").size(), 11);

    // Without the tool the test ends here and still passes on the checks above; only the printed
    // text goes unchecked.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    const QString path = f.pf.root() + QStringLiteral("/EXPORT/ratios.pdf");
    // Supplies the file name in place of a dialog, so the export can run unattended.
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString text = test::pdfText(path);
    for (const char* s : {"Ratios report 2027", "Scenario: Original", "Owner's equity", "Net sales", "Equity ratio",
                          "Owner's equity / Total assets", "Crop margin", "%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("External liabilities"));
}

// Both screens share one session, and choosing a year moves its depreciation period. They are
// therefore set to the same year before any figures are compared.
TEST(RatiosScreen, TheOlderFormHasNoScenarioAndTheSameFigures)
{
    test::SessionFixture f;
    RatiosScreen current(f.s, RatiosScreen::Form::Current);
    RatiosScreen older(f.s, RatiosScreen::Form::Older);
    EXPECT_TRUE(older.scenarioBox()->isHidden());
    EXPECT_EQ(older.windowTitle(), "Ratios report");
    for (int q = 1; q <= 3; ++q) {
        current.chooseYear(q);
        older.chooseYear(q);
        for (int r = 1; r <= statements::kRatioRows; ++r) {
            EXPECT_EQ(older.figures().at(r).label, current.figures().at(r).label);
            EXPECT_DOUBLE_EQ(older.figures().opening(r), current.figures().opening(r)) << q << " row " << r;
            EXPECT_DOUBLE_EQ(older.figures().closing(r), current.figures().closing(r)) << q << " row " << r;
        }
    }
    const ui::ReportJob j = older.job();
    EXPECT_EQ(j.layout, "ratios");
    EXPECT_TRUE(j.data.params.value("scenline").toString().isEmpty());
    EXPECT_TRUE(j.data.params.value("scenname").toString().isEmpty());
}

TEST(RatiosScreen, APlanOfOneYearListsOneYear)
{
    test::SessionFixture f;
    // The stored plan must be shortened before the screen is constructed, because the year list is
    // filled on opening.
    f.s.db.exec("UPDATE general SET lastyear = firstyear");
    RatiosScreen w(f.s, RatiosScreen::Form::Current);
    EXPECT_EQ(w.yearList()->count(), 1);
    EXPECT_EQ(w.figures().year, 2026);
    EXPECT_EQ(w.figures().opening(R::Profit), 0);
}

// Checks only that both names are known to the registry; it opens neither screen.
TEST(RatiosScreen, RegisteredUnderTheirTargetNames)
{
    for (const char* name : {"ratios", "ratiossum"})
        EXPECT_TRUE(ui::hasTarget(QString::fromLatin1(name))) << name;
}

// Money figures print negatives in brackets, as the statements do; a ratio
// keeps its sign.
TEST(RatiosScreen, NegativeFiguresPrintInBrackets)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    // An overdraft this large makes the equity negative, which the assertion below confirms before
    // anything is printed.
    f.s.db.exec("UPDATE general SET openbal = -5000000");
    RatiosScreen w(f.s, RatiosScreen::Form::Current);
    const double equity = w.figures().closing(R::Equity);
    ASSERT_LT(equity, 0);
    const QString path = f.pf.root() + QStringLiteral("/EXPORT/ratios.pdf");
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    QString line;
    // The formula of the equity ratio also begins with "Owner's equity", so lines with a slash are
    // passed over to reach the money line.
    for (const QString& l : test::pdfText(path).split('\n'))
        if (l.trimmed().startsWith("Owner's equity") && !l.contains('/'))
            line = l;
    EXPECT_TRUE(line.contains(platform::formatNumber(equity, "(#,##0)"))) << line.toStdString();
    // Covers the whole line, so neither column may print a minus sign.
    EXPECT_FALSE(line.contains('-')) << line.toStdString();
}

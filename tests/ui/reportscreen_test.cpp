/*
 * Checks ui::ReportScreen through a subclass whose overrides count their calls, so the tests can
 * tell when the screen fills a report and when it uses the last one again. Pressing preview or
 * calling job() leads to fill(), which hands back a job or throws a refusal that the screen shows
 * as a message. With reuseFill set, a job is kept until the year, basis or enterprise changes. The
 * last two tests fix the screen's size and check that widgets appearing later do not squeeze the
 * others.
 */
#include "sessionfixture.h"
#include "platform/printers.h"
#include "ui/reportscreen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tv;

namespace {
// A report over nothing: counts its fills and clean-ups, refuses when asked.
class CountingReport : public ui::ReportScreen {
public:
    CountingReport(shell::Session& s, const Options& o) : ui::ReportScreen(s, nullptr, "counting", "Counting", o) {}
    int fills = 0, leaves = 0, yearsChosen = 0;
    bool refuse = false;

protected:
    ui::ReportJob fill() override
    {
        // Counted before the refusal, so refused attempts show in fills too; the refusal test
        // relies on this to see its second press reach fill().
        ++fills;
        if (refuse)
            throw ui::ReportRefusal("Search records", "No items for this selection were found");
        ui::ReportJob j;
        j.layout = "paddock";
        j.data.params.insert("fill", fills);
        return j;
    }
    void yearChosen(int) override { ++yearsChosen; }
    void leave() override { ++leaves; }
};

ui::ReportScreen::Options options(bool reuse)
{
    ui::ReportScreen::Options o;
    o.reuseFill = reuse;
    o.basis = true;
    o.enterprises = true;
    o.scenario = "Original";
    return o;
}
} // namespace

TEST(ReportScreen, ListsThePlanYearsAndShowsTheScenario)
{
    test::SessionFixture f;
    CountingReport w(f.s, options(false));
    ASSERT_EQ(w.yearList()->count(), 3);
    EXPECT_EQ(w.yearList()->itemText(0), "2026");
    EXPECT_EQ(w.yearList()->itemText(2), "2028");
    EXPECT_EQ(w.chosenYear(), 2026);
    // Years are chosen by a position counted from 1, so 3 is 2028, which the list itself holds at
    // index 2.
    w.chooseYear(3);
    EXPECT_EQ(w.chosenIndex(), 3);
    EXPECT_EQ(w.chosenYear(), 2028);
    // The opening selection of 2026 is not counted, just the one call to chooseYear().
    EXPECT_EQ(w.yearsChosen, 1);
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    EXPECT_TRUE(w.scenarioBox()->isReadOnly());
    EXPECT_EQ(w.basis(), 1);
    w.taxationOption()->click();
    EXPECT_EQ(w.basis(), 2);
}

TEST(ReportScreen, ReusesTheLastFillUntilAChoiceChanges)
{
    test::SessionFixture f;
    CountingReport reuse(f.s, options(true));
    reuse.job();
    reuse.job();
    EXPECT_EQ(reuse.fills, 1);
    reuse.setEnterprises({{"Merinos", 4}, {"Wheat", 5}});
    EXPECT_EQ(reuse.chosenEnterprise()->text, "Merinos");
    reuse.job();
    EXPECT_EQ(reuse.fills, 2);
    // Each change must cost one fill and the second job() after it none: 2 fills so far plus 3
    // changes gives 5.
    for (auto change : std::initializer_list<std::function<void()>>{
             [&] { reuse.chooseYear(2); }, [&] { reuse.chooseBasis(2); }, [&] { reuse.chooseEnterprise(1); }}) {
        change();
        reuse.job();
        reuse.job();
    }
    EXPECT_EQ(reuse.fills, 5);
    // Enterprises are counted from 0, unlike years: index 1 is Wheat, whose value is 5.
    EXPECT_EQ(reuse.chosenEnterprise()->data.toInt(), 5);

    CountingReport fresh(f.s, options(false));
    fresh.job();
    fresh.job();
    EXPECT_EQ(fresh.fills, 2);
}

TEST(ReportScreen, ARefusalIsShownUnderItsTitleAndExitCleansUpOnce)
{
    test::SessionFixture f;
    test::MessageRecorder m;
    CountingReport w(f.s, options(true));
    w.refuse = true;
    w.buttons()->previewButton()->click();
    EXPECT_EQ(m.last(), "No items for this selection were found");
    EXPECT_EQ(m.lastTitle(), "Search records");
    // A refused fill is not kept: the next press looks again.
    w.buttons()->previewButton()->click();
    EXPECT_EQ(w.fills, 2);
    w.show();
    w.exitButton()->click();
    EXPECT_FALSE(w.isVisible());
    // The exit button has already closed the screen; closing again must not run leave() a second
    // time.
    w.close();
    EXPECT_EQ(w.leaves, 1);
}

TEST(ReportScreen, AnEnterpriseChooserShownLaterSqueezesNothing)
{
    // A screen opens at a fixed size; a chooser shown later must fit in it.
    test::SessionFixture f;
    CountingReport w(f.s, options(false));
    w.showEnterpriseChooser(false);
    // Measured while the chooser is hidden, so the size must already leave room for it; a fixed
    // size cannot grow afterwards.
    w.setFixedSize(w.sizeHint().expandedTo(w.minimumSizeHint()));
    w.show();
    w.showEnterpriseChooser(true);
    QCoreApplication::processEvents();
    for (QWidget* box : {static_cast<QWidget*>(w.enterpriseList()), static_cast<QWidget*>(w.scenarioBox())})
        EXPECT_GE(box->height(), box->sizeHint().height());
}

TEST(ReportScreen, WherePdfWentShowsBelowTheButtonsAndSqueezesNothing)
{
    // The screen keeps the size it opens at; the line naming a long path must
    // neither squeeze the buttons nor the choices above them.
    test::SessionFixture f;
    f.s.g.gblprinter = 1;
    f.s.g.gblprintername = platform::builtInPdfPrinterName();
    ui::ReportScreen::Options o = options(false);
    o.enterprises = false;
    CountingReport w(f.s, o);
    const QString path = f.pf.path("EXPORT/a folder with a rather long name for a report/Counting report.pdf");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Answers with the same path whatever it is passed. The lambda holds path by reference, so
    // path must outlive the presses that use it.
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    w.setFixedSize(w.sizeHint().expandedTo(w.minimumSizeHint()));
    w.show();
    QCoreApplication::processEvents();
    QList<QWidget*> kept{w.buttons()->previewButton(), w.buttons()->printButton(), w.buttons()->pdfButton(),
                         w.exitButton(), w.managementOption(), w.scenarioBox()};
    // Sizes are taken after the first layout has run and before the PDF is written, so a
    // difference later comes from the new line.
    QList<QSize> before;
    for (QWidget* k : kept)
        before << k->size();
    w.buttons()->pdfButton()->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(w.buttons()->pdfWhere().endsWith("Counting report.pdf")) << w.buttons()->pdfWhere().toStdString();
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]->size(), before[i]) << kept[i]->objectName().toStdString();
    auto* where = w.findChild<QLabel*>("pdfwhere");
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->isVisible());
    EXPECT_LE(where->geometry().right(), w.width());
    EXPECT_GE(where->geometry().top(), w.buttons()->geometry().bottom());
}

#include "sessionfixture.h"
#include "statements/screens/balancesheetscreen.h"
#include "store/database.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStandardPaths>

using namespace tv;
using tv::statements::screens::BalanceSheetScreen;

namespace {
// The printed value of a line with this first text, in its last carried column.
double printed(const ui::ReportJob& j, const QString& name)
{
    for (const QVariantMap& r : j.data.rows)
        if (r.value("cname").toString() == name)
            for (const char* f : {"tot3", "tot2", "tot1"})
                if (r.value(f).isValid())
                    return r.value(f).toDouble();
    return -1e300;
}
} // namespace

TEST(BalanceSheetScreen, PrintsTheSectionsAndBalances)
{
    test::SessionFixture f;
    BalanceSheetScreen w(f.s);
    EXPECT_EQ(w.windowTitle(), "Balance Sheet");
    EXPECT_EQ(w.scenarioBox()->text(), "Original");
    w.chooseYear(2);
    const ui::ReportJob j = w.job();
    w.job(); // printed again without building
    EXPECT_EQ(w.builds(), 1);
    EXPECT_EQ(j.layout, "balsheet");
    EXPECT_EQ(j.data.params.value("pname2").toString(), "Management");
    EXPECT_NEAR(printed(j, "TOTAL NET ASSETS"), printed(j, "TOTAL FINANCE"), 0.01);
    EXPECT_NEAR(printed(j, "TOTAL NET ASSETS"), w.lastStatement().netAssets.closing, 0.01);
    w.chooseBasis(2);
    const ui::ReportJob t = w.job();
    EXPECT_EQ(w.builds(), 2);
    EXPECT_EQ(t.data.params.value("pname2").toString(), "Taxation");
    EXPECT_NEAR(printed(t, "TOTAL NET ASSETS"), printed(t, "TOTAL FINANCE"), 0.01);
}

TEST(BalanceSheetScreen, ThePdfReadsBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    BalanceSheetScreen w(f.s);
    const QString path = f.pf.root() + "/EXPORT/balsheet.pdf";
    w.buttons()->setPdfFileChooser([&](const QString&) { return path; });
    ASSERT_EQ(w.buttons()->pdf(), path);
    const QString text = test::pdfText(path);
    for (const char* s : {"NON-CURRENT ASSETS", "TOTAL CURRENT", "TOTAL NET ASSETS", "BUSINESS CAPITAL", "TOTAL FINANCE"})
        EXPECT_TRUE(text.contains(s)) << s;
    const QString net = platform::formatNumber(w.lastStatement().netAssets.closing, "(#,##0)");
    EXPECT_TRUE(text.split('\n').filter("TOTAL NET ASSETS").value(0).contains(net)) << net.toStdString();
    EXPECT_TRUE(text.split('\n').filter("TOTAL FINANCE").value(0).contains(net));
}

TEST(BalanceSheetScreen, WithoutPlanYearsTheScreenDoesNotOpen)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    f.s.db.exec("UPDATE general SET lastyear = 0");
    ASSERT_TRUE(ui::openTarget("balsheet", f.s, nullptr));
    EXPECT_TRUE(messages.last().contains("Create plan years first"));
}

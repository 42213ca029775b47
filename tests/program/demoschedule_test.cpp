// The demonstration farm's depreciation schedule as it prints: every total is
// the sum of the figures printed above it, and its start and end values and
// its depreciation are the balance sheet's non-current figures.
#include "engine/cashflow.h"
#include "fixedassets/screens/depnschedule.h"
#include "platform/report.h"
#include "sessionfixture.h"
#include "statements/balancesheet.h"
#include "ui/reportbuttons.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardPaths>

using namespace tv;

namespace {

// A money cell as printed ("1,234", "(1,020)", blank) read back as a number.
double printedAmount(QString s)
{
    s = s.trimmed().remove(u',');
    if (s.isEmpty())
        return 0;
    const bool negative = s.startsWith(u'(') && s.endsWith(u')');
    if (negative)
        s = s.mid(1, s.size() - 2);
    bool ok = false;
    const double d = s.toDouble(&ok);
    EXPECT_TRUE(ok) << s.toStdString();
    return negative ? -d : d;
}

// The figures printed on the total line, in column order.
QList<double> printedTotals(const QString& text)
{
    // The asset count is matched outside the capture, or its digits would be taken for the first
    // figure. The dot stops at a line break, which keeps the capture to this one line.
    static const QRegularExpression line(QStringLiteral("Total \\(\\d+ assets\\)(.*)"));
    const QRegularExpressionMatch m = line.match(text);
    QList<double> out;
    // The empty list fails the caller's size check before anything is indexed.
    if (!m.hasMatch())
        return out;
    // The optional parentheses stay in the match because they carry the sign. A blank total gives
    // no match, so the list comes out shorter instead of holding a 0.
    static const QRegularExpression figure(QStringLiteral("\\(?[0-9][0-9,]*\\)?"));
    for (auto it = figure.globalMatch(m.captured(1)); it.hasNext();)
        out << printedAmount(it.next().captured(0));
    return out;
}

} // namespace

TEST(DemoSchedule, TotalsAreTheSumsOfThePrintedRowsAndTheBalanceSheetsFigures)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::SessionFixture f;
    const engine::Cashflow c = engine::runCashflow(f.s.db, f.s.sys);
    const engine::Plan plan = engine::loadPlan(f.s.db, f.s.sys);
    fixedassets::screens::DepnScheduleScreen w(f.s);
    const platform::ReportLayout layout = platform::loadReportLayout(f.s.folder.root(), "depn");
    const QStringList totalled = layout.summary.totals;
    // The order matters as well as the names: the balance sheet checks below pick "wdv", "dep" and
    // "end" as totals 1, 2 and 5.
    ASSERT_EQ(totalled, QStringList({"bpurvalue", "wdv", "dep", "bsalevalue2", "pl", "end"}));
    int compared = 0;
    for (int q = 1; q <= w.yearCount(); ++q) {
        w.chooseYear(q);
        for (int basis : {1, 2}) {
            w.chooseBasis(basis);
            const int year = w.chosenYear();
            const std::string at = std::to_string(year) + (basis == 1 ? " management" : " taxation");
            const ui::ReportJob job = w.job();
            ASSERT_FALSE(job.data.rows.isEmpty()) << at;

            // The rows as their cells print, summed per total column.
            QMap<QString, double> sums;
            // Adding the formatted text keeps the rounding of each cell: in whole units, two rows
            // of 10.4 print as 10 and must total 20, not the 21 that 20.8 would round to.
            for (const QVariantMap& r : job.data.rows)
                for (const platform::ReportColumn& col : layout.columns)
                    if (totalled.contains(col.field))
                        sums[col.field] += printedAmount(platform::formatCell(col, r.value(col.field)));

            const QString path = f.pf.path(QString("depn-%1-%2.pdf").arg(year).arg(basis));
            // The lambda holds its own copy of the path, since the chooser stays set on the screen
            // after this pass's variable is gone.
            w.buttons()->setPdfFileChooser([path](const QString&) { return path; });
            ASSERT_EQ(w.buttons()->pdf(), path) << at;
            const QList<double> totals = printedTotals(test::pdfText(path));
            ASSERT_EQ(totals.size(), totalled.size()) << at;
            for (int i = 0; i < totalled.size(); ++i)
                EXPECT_DOUBLE_EQ(totals[i], sums[totalled[i]]) << at << " " << totalled[i].toStdString();

            // The same figures as the balance sheet prints them.
            statements::BalanceSheetOptions bo;
            bo.basis = basis == 1 ? engine::Basis::Management : engine::Basis::Taxation;
            const statements::BalanceSheet bs = statements::buildBalanceSheet(plan, c.walk, year, bo);
            double depreciation = 0;
            for (const statements::BsLine& l : bs.lines)
                if (l.section == statements::BsLine::Section::NonCurrent)
                    depreciation += l.depreciation;
            EXPECT_DOUBLE_EQ(totals[1], bs.nonCurrent.opening) << at;
            EXPECT_DOUBLE_EQ(totals[2], depreciation) << at;
            EXPECT_DOUBLE_EQ(totals[5], bs.nonCurrent.closing) << at;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 2 * w.yearCount());
}

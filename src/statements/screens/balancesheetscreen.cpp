/*
 * Shows a plan year's balance sheet as a printable report. Opening the target runs the cash flow
 * once and keeps its walk; each fill loads the plan again, builds the statement from both and
 * hands it to balanceSheetReportData, which needs no screen or database. That function writes the
 * rows from top to bottom and carries the subtotals of one block into the totals of later ones, so
 * the blocks can't be reordered freely.
 */
#include "statements/screens/balancesheetscreen.h"
#include "statements/screens/statementscreens.h"

#include "businesssetup/scenarioname.h"
#include "engine/cashflow.h"
#include "platform/report.h"
#include "session/session.h"
#include "store/database.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <cmath>

namespace tv::statements::screens {

namespace {
ui::ReportScreen::Options optionsFor(shell::Session& s)
{
    ui::ReportScreen::Options o;
    o.basis = true;
    o.managementText = QStringLiteral("Management");
    o.taxationText = QStringLiteral("Taxation");
    o.reuseFill = true;
    o.closeBox = true;
    // Read from the database on each call; fill calls this function again to get the scenario name
    // for the report.
    o.scenario = businesssetup::currentScenarioName(s.db);
    return o;
}

// Constructing this object at start-up ties the name "balsheet" to the function. Without plan
// years nothing opens; otherwise the screen is a local that lasts until run returns.
const ui::TargetRegistration registration(QStringLiteral("balsheet"), [](shell::Session& s, QWidget* parent) {
    if (!planYearsOrNotice(s, parent, QStringLiteral("Balance Sheet")))
        return;
    BalanceSheetScreen w(s, parent);
    w.run();
});

// The print lines in the order they are written: texts, the values of the
// columns the line carries, and the rules drawn in the value columns.
enum Column { O, T1, T2, T3 };
struct Printer {
    platform::ReportData& d;
    int nlevel = 0;
    struct Cell { Column column; double value; };
    void line(const QString& name, const QString& descrip, const QList<Cell>& values = {},
              const QList<Column>& ruled = {}, const QString& rule = QString())
    {
        // The order must match the Column enum, whose values index this array.
        static const char* fields[] = {"opening", "tot1", "tot2", "tot3"};
        QVariantMap r{{"nlevel", ++nlevel}, {"cname", name}, {"descrip", descrip}};
        // Each column is entered first with an empty value, so that a row has the same four keys
        // throughout and an unused cell stays blank rather than showing 0.
        for (const char* f : fields)
            r.insert(QLatin1String(f), QVariant());
        for (const Cell& c : values)
            r.insert(QLatin1String(fields[c.column]), c.value);
        for (Column c : ruled)
            r.insert(QLatin1String(fields[c]), rule);
        d.rows << r;
    }
    // A heading and its rule are kept on the page with the line after them.
    void heading(const QString& name, const QString& descrip = QString())
    {
        line(name, descrip);
        // The mark goes on the row just added, so nothing may be written between the two steps.
        d.rows.last().insert(QStringLiteral("keep"), true);
    }
    void blank() { line(QString(), QString()); }
    void rule(const QList<Column>& columns, const QString& text) { line(QString(), QString(), {}, columns, text); }
};
const QString kDots = QString(20, QLatin1Char('.'));
const QString kEquals16 = QString(16, QLatin1Char('='));
QString rep(char c, int n) { return QString(n, QLatin1Char(c)); }
} // namespace

BalanceSheetScreen::BalanceSheetScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("balsheet"), QStringLiteral("Balance Sheet"), optionsFor(s))
{
    // Kept for the life of the screen: a change of year or basis reuses this walk instead of
    // running the cash flow again.
    walk_ = engine::runCashflow(s.db, s.sys).walk;
    // Called from a constructor, this reaches the override in this class, not one in a class
    // derived from it.
    yearChosen(1);
}

void BalanceSheetScreen::yearChosen(int q) { setPeriodOfYear(s_, q); }

ui::ReportJob BalanceSheetScreen::fill()
{
    const engine::Plan plan = engine::loadPlan(s_.db, s_.sys);
    last_ = buildBalanceSheet(plan, walk_, chosenYear(), {basis() == 2 ? engine::Basis::Taxation : engine::Basis::Management});
    ++builds_;
    ui::ReportJob j;
    j.layout = QStringLiteral("balsheet");
    j.data = balanceSheetReportData(last_, s_.db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed(),
                                    optionsFor(s_).scenario);
    return j;
}

platform::ReportData balanceSheetReportData(const BalanceSheet& bs, const QString& busname, const QString& scenario)
{
    using S = BsLine::Section;
    platform::ReportData d;
    Printer p{d};
    // The pointers lead into bs.lines and keep the order in which the lines were built.
    auto section = [&](S s) {
        QList<const BsLine*> out;
        for (const BsLine& l : bs.lines)
            if (l.section == s)
                out << &l;
        return out;
    };
    // One line per row in the first column, their sums in the second.
    auto rows = [&](S s) {
        // Closing values of 100 and 250 go in T1 and their sum of 350 in T2, while the opening
        // column holds both lines and sum. An empty section still prints its rule and a subtotal
        // of 0. The sums are returned for the totals further down.
        double open = 0, close = 0;
        for (const BsLine* l : section(s)) {
            p.line(l->name.trimmed(), l->descrip.isEmpty() ? QString() : l->descrip.rightJustified(20), {{O, l->opening}, {T1, l->closing}});
            open += l->opening;
            close += l->closing;
        }
        p.rule({O, T1}, kDots);
        p.line(QString(), QString(), {{O, open}, {T2, close}});
        return std::pair{open, close};
    };
    // The bank account under the heading of a side: each column carries the
    // bank where its own balance puts it, so no column shows a negative figure.
    const BsLine* bank = bs.line(S::Bank);
    const double openbal = bank ? bank->opening : 0, closebal = bank ? bank->closing : 0;
    // With an opening of 500 and a closing of -200, the credit side prints 500 in the opening
    // column and nothing at the close, and the overdrawn side prints only 200 at the close. A
    // balance of 0 counts as in credit. The column left out returns 0, so each balance enters one
    // side's total only.
    auto bankLine = [&](bool credit) {
        const bool open = (openbal >= 0) == credit, close = (closebal >= 0) == credit;
        QList<Printer::Cell> cells;
        if (open)
            cells << Printer::Cell{O, std::abs(openbal)};
        if (close)
            cells << Printer::Cell{T2, std::abs(closebal)};
        if (!cells.isEmpty())
            p.line(QStringLiteral("Bank Account"), QString(), cells);
        return std::pair{open ? std::abs(openbal) : 0.0, close ? std::abs(closebal) : 0.0};
    };

    p.heading(QStringLiteral("NON-CURRENT ASSETS"));
    p.heading(rep('=', 20));
    for (const BsLine* l : section(S::NonCurrent)) {
        // The year column reads down from the row's value at the start of the
        // year to its value at the end; the opening column holds the value at
        // the start.
        p.blank();
        p.line(l->name.trimmed(), QStringLiteral("      WDV/last val."), {{O, l->opening}, {T1, l->opening}});
        if (l->purchases > 0)
            p.line(QString(), QStringLiteral("      Add purchases"), {{T1, l->purchases}});
        if (l->sales != 0)
            p.line(QString(), QStringLiteral("      Less sales"), {{T1, l->sales}});
        if (l->revaluation != 0)
            p.line(QString(), QStringLiteral("      Revaluation"), {{T1, l->revaluation}});
        // Printed even when 0, unlike the purchases, sales and revaluation above. The closing
        // value below is the statement's own and isn't added up from these rows.
        p.line(QString(), QStringLiteral("Less depn. for year"), {{T1, l->depreciation}});
        p.rule({O, T1}, kDots);
        p.line(QString(), QString(), {{O, l->opening}, {T2, l->closing}});
    }
    p.rule({T2}, kDots);
    p.line(QStringLiteral("TOTAL NON-CURRENT"), QStringLiteral("ASSETS"), {{O, bs.nonCurrent.opening}, {T3, bs.nonCurrent.closing}});

    p.blank();
    p.heading(QStringLiteral("CURRENT ASSETS"));
    p.heading(rep('=', 16));
    p.heading(QStringLiteral("Bank in Credit"));
    p.heading(rep('-', 19));
    const auto inCredit = bankLine(true);
    p.blank();
    p.heading(QStringLiteral("OTHER CURRENT"), QStringLiteral("ASSETS"));
    p.heading(rep('-', 20), rep('-', 13));
    const auto other = rows(S::CurrentAsset);
    p.blank();
    p.heading(QStringLiteral("TRADING ACCs"));
    p.heading(rep('-', 22));
    const auto trading = rows(S::TradingAccount);
    p.blank();
    // Takes the bank only where it is in credit: 500 of bank, 300 of other assets and 200 of
    // trading accounts give 1000. An overdrawn balance joins the current liabilities instead.
    const double caOpen = inCredit.first + other.first + trading.first;
    const double caClose = inCredit.second + other.second + trading.second;
    p.line(QStringLiteral("TOTAL CURRENT"), QStringLiteral("ASSETS"), {{O, caOpen}, {T3, caClose}});
    p.rule({T3}, kDots);
    p.blank();
    const double taOpen = bs.nonCurrent.opening + caOpen, taClose = bs.nonCurrent.closing + caClose;
    p.line(QStringLiteral("TOTAL ASSETS"), QString(), {{O, taOpen}, {T3, taClose}});

    p.blank();
    p.heading(QStringLiteral("CURRENT LIABILITIES"));
    p.heading(rep('=', 19));
    p.heading(QStringLiteral("Bank Overdrawn"));
    p.heading(rep('-', 19));
    const auto overdrawn = bankLine(false);
    p.blank();
    p.heading(QStringLiteral("OTHER CURRENT"), QStringLiteral("LIABILITIES"));
    p.heading(rep('-', 20), rep('-', 18));
    const auto liabilities = rows(S::CurrentLiability);
    p.blank();
    const double clOpen = overdrawn.first + liabilities.first, clClose = overdrawn.second + liabilities.second;
    p.line(QStringLiteral("TOTAL CURRENT"), QStringLiteral("LIABILITIES"), {{O, clOpen}, {T3, clClose}});
    p.rule({T3}, kDots);
    p.blank();
    // Only current liabilities are taken off. The loans are counted in the finance capital at the
    // foot, the other side of the same balance; nothing here compares the two totals.
    p.line(QStringLiteral("TOTAL NET ASSETS"), QString(), {{O, taOpen - clOpen}, {T3, taClose - clClose}});
    p.rule({T3}, kEquals16);

    p.blank();
    p.heading(QStringLiteral("NON-CURRENT"), QStringLiteral("LIABILITIES"));
    p.heading(rep('=', 12), rep('=', 10));
    const auto loans = rows(S::NonCurrentLiability);

    p.blank();
    p.heading(QStringLiteral("BUSINESS CAPITAL"));
    p.heading(rep('=', 16));
    const BsLine* cap = bs.line(S::CapitalLine);
    // The whole opening capital stands on this line, which is why the capital lines below it show
    // an opening of 0. Without a capital line the name is blank but the amounts still print.
    p.line(cap ? cap->name.trimmed() : QString(), QString(), {{O, bs.businessCapital.opening}, {T2, bs.capitalLine}});
    double subtotal = bs.capitalLine;
    for (const BsLine* l : section(S::OtherCapital)) {
        p.line(l->name.trimmed(), QString(), {{O, 0}, {T2, l->closing}});
        subtotal += l->closing;
    }
    p.line(QStringLiteral("Private income"), QString(), {{O, 0}, {T2, bs.privateIncome}});
    p.line(QStringLiteral("Profit / Loss"), QString(), {{O, 0}, {T2, bs.profit}});
    subtotal += bs.privateIncome + bs.profit;
    p.rule({T2}, kDots);
    p.line(QString(), QString(), {{T2, subtotal}});
    p.rule({T2}, kDots);
    p.line(QStringLiteral("Private expenses"), QString(), {{O, 0}, {T2, bs.privateExpenses}});
    p.rule({T2}, kDots);
    // Capital of 1000, other capital of 50, private income of 20 and a profit of 130 make a
    // subtotal of 1200; private expenses of 90 leave 1110.
    const double capitalClose = subtotal - bs.privateExpenses;
    p.line(QStringLiteral("TOTAL BUSINESS"), QStringLiteral("CAPITAL"), {{O, bs.businessCapital.opening}, {T3, capitalClose}});
    p.rule({T3}, kDots);
    p.blank();
    p.line(QStringLiteral("TOTAL FINANCE"), QStringLiteral("CAPITAL"),
           {{O, loans.first + bs.businessCapital.opening}, {T3, loans.second + capitalClose}});
    p.rule({T3}, kEquals16);

    // The basis is read from the statement, not from the screen, so the title matches the figures
    // printed.
    const bool man = bs.options.basis == engine::Basis::Management;
    d.params = {{"busname", busname},
                {"pname", QStringLiteral("Closing Balance Sheet")},
                {"pname2", man ? QStringLiteral("Management") : QStringLiteral("Taxation")},
                {"year", bs.year},
                {"scenname", scenario}};
    return d;
}

} // namespace tv::statements::screens

/*
 * Builds the statements over the plan years as rows with one column a year, up to kSummaryYears.
 * The cashflow takes its rows from the plan's chart and fills each column from that year's cash.
 * The other two build a full statement for each year, turn its lines into keyed rows and merge
 * them through Summary::addYear, because the years need not have the same lines. Columns count
 * from 1, while the arrays behind them start at 0.
 */
#include "statements/summary.h"

#include "engine/cashflow.h"
#include "engine/gst.h"
#include "statements/balancesheet.h"
#include "statements/profitloss.h"

#include <QHash>

#include <algorithm>

namespace tv::statements {

// The pointer leads into rows, so it must not be used after a row is inserted or removed. An
// unknown key gives null.
SummaryRow* Summary::row(int key)
{
    auto it = std::find_if(rows.begin(), rows.end(), [key](const SummaryRow& r) { return r.key == key; });
    return it == rows.end() ? nullptr : &*it;
}

const SummaryRow* Summary::row(int key) const
{
    return const_cast<Summary*>(this)->row(key);
}

// Merges one year's lines by key: a known row gets only this column's value, an unknown one is
// inserted first. Column 0 adds the rows but writes no values.
void Summary::addYear(int column, const QList<SummaryRow>& lines)
{
    int previous = -1; // index of the row of the year's previous line
    for (const SummaryRow& line : lines) {
        auto it = std::find_if(rows.begin(), rows.end(), [&line](const SummaryRow& x) { return x.key == line.key; });
        if (it == rows.end()) {
            SummaryRow fresh = line;
            // Cleared so that the copy brings in no values of its own; the column is filled below.
            // The opening m0 comes from column 1 alone, so a line that first appears in a later
            // year keeps 0 there.
            fresh.m = {};
            fresh.m0 = 0;
            // At the end of its section when the rows have it, else after its predecessor.
            int at = previous + 1;
            if (line.section > 0)
                for (int i = int(rows.size()) - 1; i >= 0; --i)
                    if (rows[i].section == line.section) {
                        // With rows of sections 1, 1, 2, a new line of section 1 goes in at index
                        // 2, ahead of section 2.
                        at = i + 1;
                        break;
                    }
            it = rows.insert(rows.begin() + at, fresh);
        }
        // Taken after the insertion, so that the next new line without a section to join lands
        // right behind this one.
        previous = int(it - rows.begin());
        if (column >= 1 && column <= kSummaryYears) {
            it->m[column - 1] = line.m[column - 1];
            if (column == 1)
                it->m0 = line.m0;
        }
    }
}

std::array<QString, kSummaryYears> yearHeadings(int firstYear, int years)
{
    std::array<QString, kSummaryYears> h;
    // Three years from 2020 give 2020, 2021 and 2022; the headings after them stay empty.
    for (int i = 0; i < std::min(years, kSummaryYears); ++i)
        h[i] = QString::number(firstYear + i).rightJustified(4, QLatin1Char(' '));
    return h;
}

Summary cashflowSummary(const engine::Cashflow& c)
{
    return cashflowSummary(c, engine::MonthOptions::report());
}

Summary cashflowSummary(const engine::Cashflow& c, const engine::MonthOptions& options)
{
    const engine::Plan& p = c.plan;
    Summary s;
    for (const engine::ChartRow& r : p.chart) {
        SummaryRow x;
        x.key = x.nglid = r.nglid;
        x.norder = r.norder;
        x.npr = r.npr;
        x.band = r.band;
        x.cname = r.cname;
        x.bandname = r.bandname;
        s.rows << x;
    }
    s.years = std::min(p.years(), kSummaryYears);
    s.mtt = yearHeadings(p.settings.firstYear, s.years);
    for (int i = 1; i <= s.years; ++i) {
        const engine::YearCash y = engine::cashOfYear(c, p.settings.firstYear + i - 1, options);
        for (SummaryRow& r : s.rows) {
            // A ledger missing from the year's table counts as 0, so its chart row still shows.
            const engine::MonthRow* m = y.table.row(r.nglid);
            r.m[i - 1] = m ? m->total() : 0;
        }
        s.total[i - 1] = y.closing();
    }
    return s;
}

Summary cashflowSummary(store::Database& db, store::Database& sys)
{
    return cashflowSummary(engine::runCashflow(db, sys));
}

// The kind fills the places above eight digits: kind 2 with ledger 415 gives 200000415. Numbers
// below 100000000 therefore never run into the next kind, and an int has room for kinds up to 20.
// Charge, loss and gain go by their order number instead of a ledger.
int summaryKeyOf(const PlLine& l)
{
    const bool fixed = l.kind == PlLine::Kind::Charge || l.kind == PlLine::Kind::Loss || l.kind == PlLine::Kind::Gain;
    return int(l.kind) * 100000000 + (fixed ? l.norder : l.nglid);
}

Summary profitLossSummary(const engine::Plan& plan, const ProfitLossOptions& options)
{
    Summary s;
    s.years = std::min(plan.years(), kSummaryYears);
    s.mtt = yearHeadings(plan.settings.firstYear, s.years);
    auto keyOf = [](const PlLine& l) { return summaryKeyOf(l); };
    auto rowOf = [&](const PlLine& l, int column) {
        SummaryRow r;
        r.key = keyOf(l);
        r.nglid = l.nglid;
        r.norder = l.norder;
        r.npr = l.npr;
        r.band = l.band;
        r.section = l.level1;
        r.cname = l.ledger;
        r.bandname = l.levelname;
        if (column >= 1 && column <= kSummaryYears)
            r.m[column - 1] = l.amt;
        return r;
    };
    for (int j = 1; j <= s.years; ++j) {
        const ProfitLoss pl = buildProfitLoss(plan, plan.settings.firstYear + j - 1, options);
        QList<SummaryRow> lines;
        for (const PlLine& l : pl.lines)
            lines << rowOf(l, j);
        s.addYear(j, lines);
        s.total[j - 1] = pl.intamt;
        // Interest is added with the sign it has: 50,000 before interest and an intamt of -8,000
        // make 42,000.
        s.total2[j - 1] = pl.beforeamt + pl.intamt;
    }
    if (s.years == 0) {
        // No plan year: the lines the statement has, with no values.
        QList<SummaryRow> lines;
        for (const PlLine& l : buildProfitLoss(plan, plan.settings.firstYear, QList<fixedassets::AssetFigures>{}, options).lines)
            lines << rowOf(l, 0);
        s.addYear(0, lines);
    }
    // The fixed lines show in every summary, 0 where no year has them, with
    // texts short enough for the summary's line names.
    const int band3 = 3, band4 = 4;
    const QString band3Name = plan.bandNames.value(band3), band4Name = plan.bandNames.value(band4);
    struct Fixed { PlLine::Kind kind; int band, order, npr; QString name, bandname; };
    const SummaryRow* charge = s.row(int(PlLine::Kind::Charge) * 100000000 + kChargeOrder);
    // Decided before the loop below, which renames and moves the charge row and so leaves the
    // charge pointer unusable. Without a charge row the name is Depreciation.
    const bool replacement = charge && charge->cname.startsWith(QLatin1String("Replacement"));
    const Fixed fixed[] = {
        {PlLine::Kind::Charge, band4, kChargeOrder, -1,
         replacement ? QStringLiteral("Replacement cost") : QStringLiteral("Depreciation"), band4Name},
        {PlLine::Kind::Loss, band4, kLossOrder, -1, QStringLiteral("Loss on asset sale"), band4Name},
        {PlLine::Kind::Gain, band3, kGainOrder, 1, QStringLiteral("Profit on asset sale"), band3Name},
    };
    for (const Fixed& f : fixed) {
        const int key = int(f.kind) * 100000000 + f.order;
        SummaryRow x;
        if (const SummaryRow* r = s.row(key)) {
            // Copied before the removal, which invalidates r. The row then goes to the end of the
            // list; summaryReportData sorts by section with a stable sort, so it prints last in
            // its section.
            x = *r;
            s.rows.removeIf([key](const SummaryRow& y) { return y.key == key; });
        } else {
            x.key = key;
            x.norder = f.order;
            x.npr = f.npr;
            x.band = f.band;
            x.section = f.band + 1;
            x.bandname = f.bandname;
        }
        x.cname = f.name;
        s.rows << x;
    }
    return s;
}

// The sign with which a row enters the balance. Private expenses (band 12) reduce capital, so they
// count with the assets: assets 100, liabilities 40, capital 70 and private expenses 10 give 100 -
// 40 - 70 + 10 = 0.
int balanceSide(const SummaryRow& r)
{
    if (r.kind == 1)
        return 1;
    return r.band == 12 ? 1 : -1;
}

namespace {
// The bank has two rows because its side can change from year to year. Negative keys keep them
// apart from the account rows, whose keys are built from section and ledger.
constexpr int kBankCredit = -1, kBankOverdrawn = -2;
constexpr int kOverdrawnSection = 100; // the bank overdrawn, a section of its own among the liabilities

int bandOf(BsLine::Section s)
{
    using S = BsLine::Section;
    switch (s) {
    case S::NonCurrent: return 7;
    case S::Bank:
    case S::CurrentAsset: return 6;
    case S::TradingAccount: return 5;
    case S::CurrentLiability: return 8;
    case S::NonCurrentLiability: return 9;
    case S::PrivateIncome: return 11;
    case S::PrivateExpenses: return 12;
    default: return 10;
    }
}
} // namespace

Summary balanceSheetSummary(const engine::Plan& plan, const engine::Walk& walk, const BalanceSheetOptions& options,
                            const QHash<int, double>* gst)
{
    using S = BsLine::Section;
    engine::GstTable ownGst;
    // Worked out once for all the years, and only if the options need it and the caller gave none.
    // ownGst is declared outside this block because gst points to it through the loop below.
    if (!gst && (options.gstOwed || options.bank == BankView::CashView)) {
        ownGst = engine::computeGst(plan);
        gst = &ownGst;
    }
    Summary s;
    s.years = std::min(plan.years(), kSummaryYears);
    s.mtt = yearHeadings(plan.settings.firstYear, s.years);
    const QHash<int, QString>& bandNames = plan.bandNames;
    auto make = [&](int key, int band, const QString& name, int column, double closing, double opening, int section) {
        SummaryRow r;
        r.key = key;
        r.section = section;
        r.band = band;
        // Bands 8 and 9 are liabilities, 10 and above capital, the rest assets.
        r.kind = band == 8 || band == 9 ? 2 : band >= 10 ? 3 : 1;
        r.cname = name;
        r.bandname = bandNames.value(band);
        r.m[column - 1] = closing;
        r.m0 = opening;
        return r;
    };
    for (int j = 1; j <= s.years; ++j) {
        const BalanceSheet bs = buildBalanceSheet(plan, walk, plan.settings.firstYear + j - 1, options, gst);
        const BsLine* bank = bs.line(S::Bank);
        // Each column on the side its own balance gives it, the opening column too.
        const bool credit = !bs.overdrawn(), openCredit = !bs.overdrawn(BalanceSheet::Column::Opening);
        const double bankClose = bank ? bank->closing : 0, bankOpen = bank ? bank->opening : 0;
        QList<SummaryRow> lines;
        bool overdraftPlaced = false;
        // Adds the overdraft row once a year, ahead of the first liability. A bank overdrawn at
        // -5,000 shows 0 in credit and 5,000 here, so both rows exist in each year whichever side
        // applies.
        auto placeOverdraft = [&] {
            if (!overdraftPlaced)
                lines << make(kBankOverdrawn, 8, QStringLiteral("Bank Overdrawn"), j, credit ? 0 : -bankClose, openCredit ? 0 : -bankOpen,
                              kOverdrawnSection);
            overdraftPlaced = true;
        };
        for (const BsLine& l : bs.lines) {
            if (l.section == S::Bank) {
                lines << make(kBankCredit, 6, QStringLiteral("Bank in Credit"), j, credit ? bankClose : 0, openCredit ? bankOpen : 0,
                              int(S::Bank) + 1);
                continue;
            }
            // Relies on the order of the Section values: CurrentLiability and whatever follows it
            // come after the overdraft.
            if (l.section >= S::CurrentLiability)
                placeOverdraft();
            // An account's row keys its line, so a year with one account more
            // moves no other line.
            lines << make(int(l.section) * 100000000 + l.nglid, bandOf(l.section), l.name.trimmed(), j, l.closing, l.opening,
                          int(l.section) + 1);
        }
        // Covers a year without any line from CurrentLiability on; otherwise the row is already
        // there and this does nothing.
        placeOverdraft();
        s.addYear(j, lines);
    }
    // Numbered only after the last merge, since a later year can still insert rows in the middle.
    for (int i = 0; i < s.rows.size(); ++i)
        s.rows[i].norder = i + 1;
    return s;
}

} // namespace tv::statements

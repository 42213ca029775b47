#pragma once
#include "businesssetup/nominate.h"
#include "engine/rowindex.h"
#include "fixedassets/assetrecord.h"
#include "fixedassets/depreciation.h"
#include "store/budgetlines.h"
#include "store/plancalendar.h"
#include "trading/records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::engine {

// A chart row as the calculators read it.
struct ChartRow {
    int nglid = 0;
    int norder = 0;
    int band = 0;
    double npr = 0;
    QString cname, bandname;
    QString vatcode; // "S" taxable
    int npc = 0;     // on a trading account: its purchases row; on a sales or purchase row its account's purchases row
    int nsc = 0;     // on a sales or purchase row owned by a trading account: that account
    double bopenvm = 0;

    bool taxable() const { return vatcode == QLatin1String("S"); }
};

// A live sale or purchase, death, ration or fed-out movement.
struct PlanMovement {
    int nglid = 0; // movement code: above 0 a sales or purchase row
    int nyear = 0;
    int mth = 0;
    int ratid = 0;
    double amt = 0;
    double npr = 0;
};

// What the month engine and the profit rule read of a budget line, held
// together by year so that a walk over a year's lines stays in cache.
struct CashLine {
    int nglid = 0;
    int nmth = 0;
    int nband = 0;
    int nca = 0;
    double amt = 0;
    double npr = 0;
};

// The settings of `general` the calculators use, read through the one
// function the nominate screen shows them with.
struct Settings {
    int firstYear = 0, lastYear = 0;
    double openbal = 0;
    QDate yrstartdate;
    int gstRow = 0;          // num1
    bool gstMonthly = false; // num2 = 1; anything else settles quarterly
    int overdraftRow = 0;    // num3
    int creditRow = 0;       // num5
    QList<int> financeRows;  // num4 (farm-loan interest) and num23 to num25, the other interest rows
    int taxRow = 0;          // num6
    int replacementRow = 0;  // num9
    int overdraftRate = 0;   // num11, percent x 1000
    int creditRate = 0;      // num13, percent x 1000
    int inflationRate = 0;   // num14, percent x 1000
    bool company = false;    // num15 = 1; anything else is a partnership
    int companyRate = 0;     // num16, percent x 100
    bool replacementCosts = false; // num17 = 2
    int taxMonth = 9;        // num18, 1-12 (a stored 0 reads 9)
    QList<businesssetup::TaxBracket> brackets;

    bool hasPlanYears() const { return firstYear > 0 && lastYear >= firstYear; }
};

Settings settingsFrom(const businesssetup::Nomination& n);

// Everything the cashflow calculators read, loaded in one pass per table.
// Lines and movements marked deleted are left out: they count in no figure.
struct Plan {
    Settings settings;
    store::PlanCalendar calendar;
    double gstRate = 0; // percent, of the business's country; 0 when it has no row

    QList<ChartRow> chart; // stored order
    QHash<int, QString> bandNames; // `bands`: band number -> name
    QList<store::BudgetLine> lines;
    QList<PlanMovement> movements;
    QList<trading::AccountYear> accounts;
    QList<fixedassets::Asset> assets;
    fixedassets::DepnSettings depn;
    QList<int> otherIncomeRows;        // entone.otherincome of every enterprise (repeats kept)
    QList<int> enterpriseAccountRows;  // entone.nglid of every enterprise (repeats kept)
    QSet<int> storedGstKeys;           // yearmth of the rows `gst` holds

    const ChartRow* row(int nglid) const;
    int years() const { return settings.hasPlanYears() ? settings.lastYear - settings.firstYear + 1 : 0; }
    int index(int year) const { return year - settings.firstYear + 1; }
    bool isLaterYear(int year) const { return year > settings.firstYear && year <= settings.lastYear; }
    // The lines of one year in stored order, as the calculators read them.
    const QList<CashLine>& cashLinesOf(int year) const;

    void reindex(); // after changing chart or lines by hand (tests)

private:
    RowIndex rowAt_;
    QHash<int, QList<CashLine>> cashByYear_;
};

// Reads the plan from the business database; the GST rate from the country
// table of the shipped database, by the business's country code.
Plan loadPlan(store::Database& db, store::Database& sys);
// The plan for a reader of one year's lines only: the kept plan when it is
// current, else a plan holding the lines of that year alone (everything else
// as loadPlan has it), kept while nothing changes for the next look at it.
Plan loadPlanOfYear(store::Database& db, store::Database& sys, int year);

// For the engine's own stores, which know what they wrote: when the kept plan
// was current at `before` (the business database's change count as the store
// began), `patch` brings it to what was written and it is kept under the
// count now (the shipped database's count as it was kept: a change there
// still reads it again); a patch that cannot (false) leaves it to be read
// again. The store vouches that nothing else the plan reads was written
// since `before`.
void keepPlanWritten(store::Database& db, quint64 before, const std::function<bool(Plan&)>& patch);
// After a store of budget lines that kept the budget-line list current
// (store::keepLinesWritten): the kept plan takes that list in at its next
// look rather than now, so a store nobody looks at again costs nothing.
void keepPlanLinesWritten(store::Database& db, quint64 before);
// The lines of the kept budget-line list taken into a plan (marked lines left
// out), when that list is current; false when it is not.
bool takeCurrentLines(store::Database& db, Plan& plan);

} // namespace tv::engine

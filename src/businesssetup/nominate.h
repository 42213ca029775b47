#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// One partnership income-tax bracket (`taxscales`): floor, ceiling and tax at
// the floor in whole units, the marginal rate above the floor in percent.
struct TaxBracket {
    int floor = 0;     // scalea
    int ceiling = 0;   // scaleb (stored 0 for the last bracket)
    int taxAtFloor = 0; // scalec
    double rate = 0;   // scaled
    // A bracket never filled in, or emptied by a scale of fewer brackets.
    bool empty() const { return floor == 0 && ceiling == 0 && taxAtFloor == 0 && rate == 0; }
};

inline constexpr int kTaxBrackets = 5;

// A band-7 chart row and whether it holds land.
struct LandRow {
    int nglid = 0;
    QString name;
    bool land = false;
};

// Everything the nominate screen keeps: chart-row choices (a row id, 0 for
// none), rates in percent, the tax choices and the land flags of band 7.
// Loaded values have the screen's defaults for a stored 0 applied.
struct Nomination {
    int gstRow = 0;            // num1, stored back as loaded
    int gstPeriod = 3;         // num2: 1 monthly, 3 quarterly (any other value reads as 3)
    int farmLoanInterest = 0;  // num4, band 4
    int overdraftInterest = 0; // num3, band 4
    double overdraftRate = 0;  // num11 / 1000
    int bankInterest = 0;      // num5, band 3
    double bankRate = 0;       // num13 / 1000
    int financialInterest[3] = {0, 0, 0}; // num23..num25, band 4
    int taxPaid = 0;           // num6, band 12 or 8
    int monthPaid = 9;         // num18: 1..12 in the plan year's month list (0 reads as 9)
    int taxRefund = 0;         // num7, band 11
    int replacementRow = 0;    // num9, band 6
    double inflationRate = 0;  // num14 / 1000
    int structure = 2;         // num15: 1 company, 2 partnership (any other value reads as 2)
    double companyRate = 0;    // num16 / 100
    int includeReplacement = 1; // num17: 1 no, 2 yes (0 reads as 1)
    int incomeAveraging = 2;   // num21: 1 yes, 2 no (0 reads as 2)
    double fiveYearAverage = 0; // num22, whole units
    TaxBracket brackets[kTaxBrackets];
    QList<LandRow> landRows;   // band-7 rows in the chart's stored order
};

Nomination loadNomination(store::Database& db);

// Checks and stores the nomination: general, the five tax brackets (a missing
// bracket row is created) and the land flags. Only band-7 rows whose flag
// changed are rewritten: their tax code becomes "E" for land and "S"
// otherwise; a code set on the chart screen for an unchanged row stays.
// Throws tv::Error, with nothing written, for a rate that is negative or too
// large for its box, a negative amount, or (for a partnership) tax floors that
// do not rise. Call inside a transaction.
void saveNomination(store::Database& db, const Nomination& n);

// The checks alone (the save runs them first).
void checkNomination(const Nomination& n);

// The twelve three-letter month names of the plan year, from the month of
// the start date.
QStringList planMonthNames(const QDate& yrstartdate);

// A chart row offered by a row chooser.
struct RowChoice {
    int nglid = 0;
    QString name;
};
// The chart rows of the given bands, in name order, each name once.
QList<RowChoice> rowsOfBands(store::Database& db, const QList<int>& bands);
// The name of the chart row with that id; empty when there is none.
QString chartRowName(store::Database& db, int nglid);

} // namespace tv::businesssetup

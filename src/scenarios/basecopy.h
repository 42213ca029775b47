#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::scenarios {

// The copy of the base year into later plan years. For each target year Y it
// clears Y (non-capital lines, movements and transfers, except those of the
// enterprises it leaves alone), copies each copied enterprise's lines,
// movements and transfers from its source year with every enterprise-year id
// mapped to the enterprise's own row in Y, the first plan year's
// non-enterprise lines, and the account and subclass rows of the copied
// enterprises' trading accounts; then, when asked, scales what it copied by the
// scenario's adjustment percentages for Y. The whole command is one
// transaction that ends with the trading recalculation
// (`RecalcOptions::afterImportOrCopy()`): a failure leaves every table as it
// was. Capital rows are never touched.
struct CopyOptions {
    enum class Source {
        EnterpriseBaseYears, // each enterprise from its own base year
        FirstPlanYear,       // every row from the first plan year; enterprises starting later are left alone
    };
    Source source = Source::EnterpriseBaseYears;
    bool adjust = true; // apply the adjustment rows of scenid
    int scenid = 0;
    bool movementPrices = true;  // carry `areaperc` and `avev` of the movements
    bool enterpriseOrder = true; // new ids enterprise by enterprise, else in the source's stored order
    bool ownerlessAccounts = false; // copy trading accounts that no enterprise owns

    // "Copy base year with adjustments" under the current scenario.
    static CopyOptions withAdjustments(int scenid);
    // "Copy base year": the first plan year as it stands.
    static CopyOptions firstYearOnly();
};

struct CopyResult {
    QList<int> years;
    int lines = 0, movements = 0, transfers = 0, accountRows = 0;
    // Enterprises that would be copied but have no Used row in a target
    // year: their rows there are cleared and nothing is copied for them.
    QStringList passedOver;
};

// The target years of "Copy all years": every plan year after the base year.
QList<int> laterPlanYears(store::Database& db);

// Copies into each year of years, in the order given, then recalculates the
// trading accounts once. Throws tv::Error (nothing changed) for a year that is
// not a later plan year or on any failure.
CopyResult copyBaseYear(store::Database& db, const QList<int>& years, const CopyOptions& options);

// One movement as the adjustment pass sees it.
struct AdjustedMovement {
    int nglid = 0; // movement code, or a sales or purchase chart row
    int band = 0;  // band of that chart row, 0 for the negative codes
    double qnt = 0, amt = 0, avevalue = 0;
};

// The rule of adjustment code `code` for an enterprise of kind `lorp` on one
// movement, f = (100 + percentage) / 100; areaB and areaY are a crop's areas
// in its base year and in Y, salesRow and purchaseRow the livestock account's
// rows. Returns whether the code applies to the movement; a per-unit rule
// whose divisor is 0 leaves the movement as it was.
bool adjustMovement(AdjustedMovement& m, const QString& lorp, int code, double f, double areaB, double areaY,
                    int salesRow = 0, int purchaseRow = 0);

} // namespace tv::scenarios

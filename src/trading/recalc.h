#pragma once

namespace tv::store {
class Database;
}

namespace tv::trading {

// The trading recalculation: from the base-year openings of the subclasses, the
// average closing values, the births entered per account-year, the movements
// and the transfers it derives every other figure of `trad` and `tradpl` for
// every plan year: movement sums, transfers and births, closing numbers, the
// roll of each year's closing into the next year's opening, closing values and
// trading profit.
//
// Its callers (the three exits, imports and the copy, a plan year added) each
// have their own small differences; every difference is one of the options
// below and each caller has a ready-made set.

// Which rows are cleared away before the figures are worked out.
enum class CleanUp {
    None,
    // Movements marked deleted or with neither number nor value; transfers
    // marked deleted or with a number of 0; then transfers without a source.
    LivestockExit,
    // Movements marked deleted; produce movements on a sales or purchase row
    // whose value is 0 (livestock rows only when they have neither number nor
    // value); transfers as at the livestock exit.
    CropExit,
    // Transfers marked deleted or without a source; movements stay.
    TransfersExit,
    // Only transfers with a number of 0, which are empty whoever wrote them.
    EmptyTransfers,
};

// What the movement quantity multiplier `nsize` is set to first.
enum class SizeRefresh {
    None,
    Livestock,           // 1 on every livestock movement
    LivestockAndProduce, // and the enterprise-year's area, to two decimals, on produce ones
};

// How the purchase, sale, death and ration sums of the subclass-years are made.
enum class MovementSums {
    Keep,          // as they stand
    LivestockHead, // livestock subclass-years from livestock movements, by head;
                   // produce ones kept; those without a type as AllBySize
    AllBySize,     // every subclass-year from every movement, number x `nsize`
};

struct RecalcOptions {
    CleanUp cleanUp = CleanUp::None;
    bool rebuildYearRows = true;
    SizeRefresh sizes = SizeRefresh::Livestock;
    MovementSums sums = MovementSums::LivestockHead;

    // Leaving the livestock movements screen.
    static RecalcOptions livestockMovementsExit();
    // Leaving the crop and pasture movements screen.
    static RecalcOptions cropMovementsExit();
    // Leaving the transfers between trading accounts screen.
    static RecalcOptions transfersExit();
    // After an import or the copy of the base year has written movements,
    // transfers or trading rows: the crop exit's sizes and sums, so every
    // figure follows the rows written, but nothing written is cleared away
    // except transfers of no head.
    static RecalcOptions afterImportOrCopy();
    // After a plan year has been added: its year rows, and every opening
    // rolled from the closing before it; nothing is cleared away and the
    // movement sums stand as the screens left them.
    static RecalcOptions afterPlanYearAdded();
};

struct RecalcResult {
    int movementsRemoved = 0;
    int transfersRemoved = 0;
    int subclassYearsAdded = 0, subclassYearsRemoved = 0;
    int accountYearsAdded = 0, accountYearsRemoved = 0;
    int rowsWritten = 0; // rows of the four tables whose stored figures changed
};

// Runs the whole recalculation over every plan year in one transaction (a
// savepoint inside the caller's). Throws tv::Error and leaves every table as it
// was when something fails.
RecalcResult recalculateTrading(store::Database& db, const RecalcOptions& options);

// The year-row rebuild alone, in its own transaction: every base-year subclass
// gets one subclass-year per plan year and its account one account-year per
// plan year, their names and links refreshed from the base-year row; rows
// added start with zero figures, figures of kept rows stay; every other
// subclass-year and account-year is removed. Base-year subclasses are never
// removed, also when the business has no plan year. Run when the plan years
// change (Select enterprises) and as the first step of the recalculation.
RecalcResult rebuildTradingYearRows(store::Database& db);

} // namespace tv::trading

#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tv::store {
class Database;
}

namespace tv::scenarios {

// The adjustment percentages of a scenario. A stored `adjustyear` row is one
// percentage of one screen row in one later plan year; its key `num` is
//   p x 10,000,000 + row part
// where p (1..9) is the later-year number, nyear - firstyear, and the row part
// is enterprise id x 1000 + description id on enterprise and non-enterprise
// rows, or code x 100,000 + chart row on the default rows (code 80 or 90).
// The key is unique within one scenario only: rows are found by (scenid, num).
inline constexpr qint64 kYearStep = 10'000'000;
inline constexpr int kMaxLaterYears = 9;
inline constexpr int kMaxEnterpriseId = 7999; // from 8000 an enterprise part meets the default rows
inline constexpr int kMaxDescriptionId = 999;
inline constexpr int kMaxChartRow = 999'999; // from 1,000,000 a code 80 part meets the code 90 parts
inline constexpr int kMiscRevenueCode = 80;
inline constexpr int kOverheadCode = 90;

// Row parts and keys. They throw tv::Error naming the id that would not fit.
qint64 enterpriseRowPart(int entone, int descriptionId);
qint64 defaultRowPart(int code, int nglid);
qint64 adjustmentKey(int laterYear, qint64 rowPart);

struct DecodedKey {
    int laterYear = 0;
    qint64 rowPart = 0;
    bool isDefault = false; // a default row (code 80 or 90)
    int entone = 0;         // enterprise and non-enterprise rows
    int descriptionId = 0;
    int code = 0;           // default rows
    int nglid = 0;
};
DecodedKey decodeKey(qint64 key);

// The key of the same screen row in later year 1.
qint64 firstYearKey(qint64 key, int nyear, int firstYear);

// Generation rules of a screen row; 0 is what a name that is none of the
// four gives, and clears the years.
enum Rule { NoRule = 0, AllYears = 1, AccumMultiply = 2, Multiply = 3, ManualAccum = 4 };
QStringList ruleNames(); // the four names, in rule order
QString ruleName(int rule);
int ruleFromName(const QString& name);

using Years = std::array<double, kMaxLaterYears>;

// The percentages a rule gives for the later years 1..n from factor F (f =
// F / 100); years beyond n stay as they are. lastTyped is the year column
// typed last since the previous generation (0 = none); only "Manual + Accum."
// reads it. Nothing is rounded.
Years generateYears(int rule, double factor, const Years& current, int n, int lastTyped);

// One screen row: a description of an enterprise (kind C, P, B, T or O), a
// description of no enterprise (N), or a default row (D) of one miscellaneous
// revenue (code 80) or overhead (code 90) chart row.
struct AdjustmentRow {
    qint64 num = 0; // the key in later year 1
    QString cname;
    int entone = 0;
    QString lorp;
    int type = 0;
    int nglid = 0;
    Years years{};
    int typenum = AllYears;
    double factor = 0;
    bool generated = false; // the Do button shows the tick

    bool operator==(const AdjustmentRow&) const = default;
};

// The number of later plan years the screens show: with enterprise-years in
// fewer than two distinct plan years, 0 (only the notice is shown); else the
// latest year of `ent` less the base year, at most 9.
int laterYearCount(store::Database& db);
// The number of plan years that have enterprise-years (distinct `ent.nyear`).
int countedPlanYears(store::Database& db);

struct AdjustmentSheet {
    int scenid = 0;
    int firstYear = 0;
    int laterYears = 0;          // N
    QList<AdjustmentRow> rows;   // in key order
    QStringList refused;         // rows that cannot be keyed, one message each
};

struct SheetOptions {
    bool defaultRows = true; // the band 3 and 4 chart rows (not the two interest rows)
};

// Builds the screen rows of the live enterprises, the non-enterprise
// descriptions and the default rows, then loads the stored rows of scenid
// over them (a stored row whose screen row is gone is passed over).
AdjustmentSheet loadSheet(store::Database& db, int scenid, const SheetOptions& options = {});

// The rows of one view.
QList<int> enterpriseView(const AdjustmentSheet& sheet, int entone);
QList<int> nonEnterpriseView(const AdjustmentSheet& sheet, int code);

struct SaveOptions {
    // Later years written: 1..laterYears of the sheet when empty.
    QList<int> years;
    bool writeRule = true; // typenum and factor
};

// Writes the given rows of the sheet for every later year chosen, zero
// percentages included, as rows of the sheet's scenario; rows of other
// views, other scenarios and other years stay as they are. Call inside a
// transaction.
void saveRows(store::Database& db, const AdjustmentSheet& sheet, const QList<int>& rowIndexes,
              const SaveOptions& options = {});

// The enterprise name a saved row carries.
QString entnameOf(store::Database& db, const AdjustmentRow& row);

} // namespace tv::scenarios

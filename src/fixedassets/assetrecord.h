#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tv::store {
class Database;
}

namespace tv::fixedassets {

// The depreciation engine's figures of one basis (management or taxation) for
// the period it was run for.
struct BasisFigures {
    double wdv = 0;      // written-down value at the start of the period
    double dep = 0;      // depreciation of the period
    double acc = 0;      // accumulated depreciation at the start of the period
    double end = 0;      // value at the end of the period
    double profit = 0;   // profit (above 0) or loss (below 0) of a sale in the period
    double opening = 0;  // for a row bought in the period: its land value when it is revalued land, else 0
    double prevWdv = 0;  // written-down value at the start of the period before
    double prevDep = 0;  // depreciation of the period before

    bool operator==(const BasisFigures&) const = default;
};

// Everything the engine stores on an asset row for one run.
struct AssetFigures {
    BasisFigures man, tax;
    double saleValueInPeriod = 0; // bsalevalue2: the sale value when sold in the period
    QDate saleDateInPeriod;       // dsaledate2: the sale date when sold in the period, else empty
    double replacement = 0;       // replacement figure at the end of the period (non-land rows)
    double endValueNext = 0;      // endvalmnext: management end value of the period after
    double replaceNext = 0;       // replacenext: replacement figure at the end of the period after

    bool operator==(const AssetFigures&) const = default;
};

// One row of `assets`: a non-current asset or a parcel of land (ha above 0).
struct Asset {
    qint64 rid = 0; // 0 until stored

    int nnom = 0;          // asset number, unique
    int nglid = 0;         // band-7 chart row
    QString nglidname;     // copy of the chart row's name
    QString cname;         // name
    QString cserial;       // description or serial number
    double bp = 0;         // read-only percentage kept as read
    double bpurvalue = 0;  // purchase price without sales tax
    QDate dpurdate;        // purchase date
    int purnum = 0;        // budget line of a plan purchase
    QString ctypeman = QStringLiteral("S"); // "S" straight line, "D" diminishing value; blank = straight line
    double nyrman = 0;     // management years (also the life for replacement figures)
    double nrateman = 0;   // management rate, percent a year
    QString ctypetax = QStringLiteral("S");
    double nyrtax = 0;
    double nratetax = 0;
    double bsalevalue = 0; // sale price, 0 when not sold
    QDate dsaledate;       // sale date, empty when not sold
    int saleyear = 0;      // plan year of the sale
    int salnum = 0;        // budget line of the sale
    int ha = 0;            // area of a land row; above 0 marks land
    int purperha = 0;
    int salperha = 0;
    int revperha = 0;      // revalued price per area unit; 0 = never revalued
    QDate drevalue;
    double brevalman = 0;
    double brevaltax = 0;
    int nyear = 0;         // plan year of the land revaluation
    bool lused = false;    // has a sale date
    bool ldelete = false;  // marked for removal

    AssetFigures figures;  // as the last engine run stored them

    bool isLand() const { return ha > 0; }
    bool isSold() const { return dsaledate.isValid(); }
    bool isRevaluedLand() const { return ha > 0 && revperha > 0; }
};

// The fields the engine writes, in the order figureValues() gives them.
const QStringList& figureColumns();

// Upper-cases a method code and checks it: "S", "D" or blank (blank counts as
// straight line). Throws tv::Error for anything else.
QString checkedMethod(const QString& code, const QString& basisName);

// What is wrong with a row before it is stored, or an empty text when nothing is:
// a purchase date is required, a sale value needs a sale date, a sale cannot come
// before the purchase, methods are S or D, rates and years are not negative.
QString validationError(const Asset& a);

// Every row, in stored order (rows marked for removal included: they are still
// assets until removed).
QList<Asset> loadAssets(store::Database& db);
// Every row in order of purchase date (the order of the depreciation schedule).
QList<Asset> loadAssetsByPurchaseDate(store::Database& db);
std::optional<Asset> findAsset(store::Database& db, int nnom);

// Adds a row. A number of 0 takes the next one from the "assets" sequence; a
// given number already in use is refused (an add never takes over another row).
// Fills in rid and nnom. Throws tv::Error on a row validationError() refuses.
void addAsset(store::Database& db, Asset& a);
// Writes the entered fields of a stored row (found by rid); the engine's figures
// are left alone. Refuses an invalid row and a number that another row uses.
void saveAsset(store::Database& db, const Asset& a);
// Writes the engine's figures of one row.
void writeFigures(store::Database& db, qint64 rid, const AssetFigures& f);
// Writes computed[i] onto the row of stored[i] for every i, with one prepared
// statement, passing over rows whose stored figures are already the same.
void writeChangedFigures(store::Database& db, const QList<Asset>& stored, const QList<AssetFigures>& computed);

// Removes every row marked for removal, then sets the "assets" sequence to the
// highest number left + 1 (1 when the table is empty), never below a number an
// enterprise allocation (allocs, kind 1) still names.
void removeMarkedAssets(store::Database& db);

} // namespace tv::fixedassets

#pragma once
#include <QDate>
#include <QString>

namespace tv::store {
class Database;
}
namespace tv::platform {
struct Sheet;
}

namespace tv::fixedassets {

// The asset-register import: one asset row for every line of the register's
// first sheet dated before the base year's first day. Columns A to P: chart
// row, its name, asset name, number, description, price, (G unread),
// management and taxation method, years and rates, then day, month and year
// of the purchase date.

// The register is offered only while the business has no asset apart from
// rows marked for removal.
bool assetImportOffered(store::Database& db);

// The register's file name: expassets.xls or expassets.xlsx, any letter case.
bool isRegisterFileName(const QString& path);
// EXPORT/EXPASSETS.xls of the program folder's export folder, found whatever
// its letter case, else the .xlsx beside it, else the .xls path as spelt.
QString defaultRegisterPath(const QString& exportDir);

struct AssetImportResult {
    int imported = 0;
    int skipped = 0; // dated on or after the base year's first day
    int highest = 0; // the highest number imported
    // The day, month and year of the last line read, and its purchase date.
    int lastDay = 0, lastMonth = 0, lastYear = 0;
    QDate lastDate;
};

// Checks every line first (a real date with a four-digit year, methods S or D
// or blank, which is S, a band-7 chart row that is not land, a price that is a
// number and not negative, years 0 to 99, a number above 0 used by no other
// line and by no asset) and throws tv::Error naming the sheet row of the first bad one,
// storing nothing. Then stores the lines in one transaction and sets the
// "assets" counter to the highest number + 1. A header line (A is "nglid")
// and empty lines are passed over.
AssetImportResult importAssetRegister(store::Database& db, const platform::Sheet& sheet);

} // namespace tv::fixedassets

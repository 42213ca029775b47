#pragma once
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::fixedassets {

// The opening values, at the start of the base year, of the chart rows of
// bands 6 (other current assets), 8 (current liabilities), 9 (non-current
// liabilities) and 10 (business capital) that no other opening screen covers.
inline constexpr int kOpeningBands[] = {6, 8, 9, 10};

struct OpeningBalance {
    int nglid = 0;
    int band = 0;
    int norder = 0;
    QString name;
    double amount = 0;
};

// The rows in chart order: band 6 without the row nominated for the yearly
// increase in replacement costs (as the depreciation engine reads it) while
// replacement costs are in use (`num17` 2), and
// the rows of bands 8, 9 and 10 numbered above 1, so the capital account is
// never listed.
QList<OpeningBalance> loadOpeningBalances(store::Database& db);
QString bandName(store::Database& db, int band);
// Writes each row's amount as its opening value on both bases. Runs in the
// caller's transaction.
void saveOpeningBalances(store::Database& db, const QList<OpeningBalance>& rows);

} // namespace tv::fixedassets

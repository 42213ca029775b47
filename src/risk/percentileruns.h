#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tv::store {
class Database;
}

namespace tv::risk {

class RandomSource;

// Step limits of the percentile walk.
inline constexpr int kCropStep = 70, kWoolStep = 83, kMeatStep = 62;
inline constexpr int kRuns = 1000, kYearColumns = 10;

// Year column 1: an even percentile 0 to 100 from one draw.
int firstPercentile(double draw);
// Later columns: from the previous percentile p with step limit m (limits
// below 0 mirrored at 0, above 100 at 100), even again.
int nextPercentile(int p, int m, double draw);

// The shipped percentile tables, read from sysdata.
struct PercentileTables {
    // Series number -> price at each even percentile (index percentile / 2);
    // the last matching row counts. hasRow tells which even percentiles a
    // series has a row at.
    QHash<int, std::array<double, 51>> crop;
    QHash<int, std::array<bool, 51>> cropHas;
    QStringList cropNames; // the names of the series' rows at percentile 0, in stored order
    // Percentile -> (ntype, price) of every matching row, in stored order.
    QHash<int, QList<QPair<int, double>>> wool, meat;
};
PercentileTables loadPercentileTables(store::Database& sys);

struct PricedEnterprise {
    int entid = 0;
    QString entname;
    int series = 0; // crop price series; unused for sheep
};

// The whole generation: crop runs for every crop (one percentile per run and
// column for all of them), then the wool and meat runs for every sheep
// enterprise. Rows: num, nrun, ncol, entid, entname, price, ntype. A crop
// series lacking a row at an even percentile is refused (tv::Error) before
// anything is drawn.
QList<QVariantList> generatePrices(const PercentileTables& t, const QList<PricedEnterprise>& crops,
                                   const QList<PricedEnterprise>& sheep, RandomSource& random);

// Replaces the whole of `prices` with one generation in one transaction.
void replacePrices(store::Database& db, const QList<QVariantList>& rows);

} // namespace tv::risk

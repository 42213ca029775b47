#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::risk {

class RandomSource;

// What one step of the unattended risk-data import did, for the summary.
struct StepOutcome {
    bool done = false;
    QString text;
};

// The three steps of the chain, each reading its file whole before it writes,
// and replacing its table in one transaction: a missing or unreadable file
// leaves its table as it was. `progress` is told the record being read.
StepOutcome loadSheepFile(store::Database& db, const QString& programFolder,
                          const std::function<void(int)>& progress = {});
StepOutcome loadYieldFile(store::Database& db, const QString& programFolder,
                          const std::function<void(int)>& progress = {});
StepOutcome priceYieldFileCrops(store::Database& db, store::Database& sys, const QString& programFolder,
                                RandomSource& random, const std::function<void(int)>& progress = {});

// The whole chain: sheep only when the wool fibre diameter (general.num37) is
// above 0, then the yields and the price runs in every case. Returns the
// summary lines, one per step.
QStringList runImportChain(store::Database& db, store::Database& sys, const QString& programFolder, RandomSource& random);

} // namespace tv::risk

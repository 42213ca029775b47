#pragma once
#include <QString>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::shell {

struct Session;

// Brings the open business database up to the current schema version, one
// step at a time, and refreshes the adjustment types from sysdata. A data set
// whose version is not on the chain, or newer than the program, is refused
// with tv::Error and left as it was.
void upgradeDataSet(Session& s);

// The checks the upgrade makes before it writes anything: the database holds
// a general record with a version, and that version is on the chain and no
// newer than the program. Returns the version's code; throws tv::Error naming
// dataDbPath otherwise. Whoever brings in a data set from elsewhere refuses it
// with this before anything is replaced.
int checkUpgradable(store::Database& db, const QString& dataDbPath);

struct UpgradeOptions {
    // Called inside each step's transaction, after its changes and before its
    // version is written, with the version the step starts from. A throw
    // there fails the step (tests use it to fail a step part-way).
    std::function<void(int fromCode)> inStep;
    // False when the caller keeps the data set as it was elsewhere (a
    // retrieve upgrades a copy of a backup): no copy is taken beside it.
    bool copyFirst = true;
};

// The upgrade itself, on a business database and the shipped sysdata
// database. Each step, its rows and its version write commit together; before
// the first step of a run the database is copied to upgradeBackupPath(). A
// step that fails rolls back whole: the data set stays at the last version
// reached and the next start carries on from there.
void upgradeDatabase(store::Database& db, store::Database& sys, const QString& dataDbPath, const UpgradeOptions& options = {});

// Where the copy taken before an upgrade from `fromCode` goes, beside data.db:
// "data.db.5.001.bak". One copy per starting version, so a run that resumes
// after a failure keeps the copy of the data set as it first was.
QString upgradeBackupPath(const QString& dataDbPath, int fromCode);

} // namespace tv::shell

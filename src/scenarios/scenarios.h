#pragma once
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::scenarios {

// The scenario record and the actions of the Scenarios screen. Every action
// writes in one transaction of its own: a failure rolls back, throws
// tv::Error and leaves both `scenario` and `adjustyear` as they were.
struct Scenario {
    int scenid = 0;
    QString name;
    QString description;
};

// The live scenarios (not marked deleted), in stored order.
QList<Scenario> liveScenarios(store::Database& db);
// The live scenario with that id, if any.
bool isLive(store::Database& db, int scenid);
Scenario scenarioById(store::Database& db, int scenid);
// The current scenario's id, general.num10.
int currentScenarioId(store::Database& db);

// Adds a scenario with the name cut to 30 characters and the description,
// and returns its id. Ids come from the `scenario` sequence and never repeat
// an id a scenario row or a loan still carries, so a deleted scenario's loans
// never reappear under a new one.
int createScenario(store::Database& db, const QString& name, const QString& description = QString());
void renameScenario(store::Database& db, int scenid, const QString& name);
void describeScenario(store::Database& db, int scenid, const QString& description);

// Marks a live scenario and its adjustment rows deleted (removed for good by
// leaveScenarios) and returns the id that becomes current: the live scenario
// stored last. Refuses the last live scenario and an id that names none.
// Loans carrying the id are left alone.
int deleteScenario(store::Database& db, int scenid);

// Replaces the adjustment rows of `to` with copies of every live row of
// `from`, every field carried (the generation rule and factor included).
void copyScenario(store::Database& db, int from, int to);

// Leaving the screen: general.num10 := current when it names a live stored
// scenario (else it keeps its value); after a delete or a copy the rows
// marked deleted are removed for good.
void leaveScenarios(store::Database& db, int current, bool removeMarked);

} // namespace tv::scenarios

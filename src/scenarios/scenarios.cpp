/*
 * Reads and writes the rows of `scenario` and the `adjustyear` rows tied to them by scenid.
 * liveRid, used by the writers that change an existing scenario, builds on ridOf and throws when
 * the id has no live row. Writers commit as their last database step, so a throw before that
 * leaves nothing half done. Deleting only marks rows through ldelete; leaveScenarios packs both
 * tables later and stores the current id in general.num10.
 */
#include "scenarios/scenarios.h"

#include "store/database.h"
#include "store/error.h"
#include "store/sequence.h"
#include "store/tabledef.h"

namespace tv::scenarios {

namespace {

Scenario fromRow(const QVariantMap& r)
{
    return {r.value("scenid").toInt(), r.value("scenname").toString().trimmed(), r.value("scendesc").toString()};
}

QVariant ridOf(store::Database& db, int scenid)
{
    // A null ldelete counts as live. Should live rows share an id, the lowest rid wins, the same
    // row scenarioById picks.
    return db.scalar(
        QStringLiteral("SELECT rid FROM scenario WHERE scenid=? AND COALESCE(ldelete,0)=0 ORDER BY rid LIMIT 1"), {scenid});
}

qint64 liveRid(store::Database& db, int scenid)
{
    const QVariant rid = ridOf(db, scenid);
    if (!rid.isValid() || rid.isNull())
        throw Error(QStringLiteral("Scenario %1 no longer exists.").arg(scenid));
    return rid.toLongLong();
}

} // namespace

QList<Scenario> liveScenarios(store::Database& db)
{
    QList<Scenario> out;
    for (const QVariantMap& r : db.rows(QStringLiteral(
             "SELECT scenid, scenname, scendesc FROM scenario WHERE COALESCE(ldelete,0)=0 ORDER BY rid")))
        out << fromRow(r);
    return out;
}

bool isLive(store::Database& db, int scenid)
{
    const QVariant rid = ridOf(db, scenid);
    return rid.isValid() && !rid.isNull();
}

Scenario scenarioById(store::Database& db, int scenid)
{
    const auto r = db.rows(QStringLiteral("SELECT scenid, scenname, scendesc FROM scenario "
                                          "WHERE scenid=? AND COALESCE(ldelete,0)=0 ORDER BY rid LIMIT 1"),
                           {scenid});
    // An id without a live row gives a Scenario with scenid 0, not an error.
    return r.isEmpty() ? Scenario{} : fromRow(r.first());
}

int currentScenarioId(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT num10 FROM general ORDER BY rid LIMIT 1")).toInt();
}

int createScenario(store::Database& db, const QString& name, const QString& description)
{
    store::Transaction t(db);
    int id = store::nextId(db, QStringLiteral("scenario"), QStringLiteral("scenario"), QStringLiteral("scenid"));
    // A loan keeps the id of its scenario after the scenario is gone.
    const int loanTop = db.scalar(QStringLiteral("SELECT COALESCE(MAX(scenid),0) FROM loan")).toInt();
    // If the id drawn is 5 and a loan carries 7, the counter is set to 8 and a second id is drawn
    // from there.
    if (id <= loanTop) {
        db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename='scenario'"), {loanTop + 1});
        id = store::nextId(db, QStringLiteral("scenario"), QStringLiteral("scenario"), QStringLiteral("scenid"));
    }
    db.insert(QStringLiteral("scenario"),
              {{"scenid", id}, {"scenname", store::cutText(name, 30)}, {"scendesc", description.isNull() ? QStringLiteral("") : description}, {"ldelete", false}});
    t.commit();
    return id;
}

void renameScenario(store::Database& db, int scenid, const QString& name)
{
    store::Transaction t(db);
    db.update(QStringLiteral("scenario"), liveRid(db, scenid), {{"scenname", store::cutText(name, 30)}});
    t.commit();
}

void describeScenario(store::Database& db, int scenid, const QString& description)
{
    store::Transaction t(db);
    db.update(QStringLiteral("scenario"), liveRid(db, scenid), {{"scendesc", description.isNull() ? QStringLiteral("") : description}});
    t.commit();
}

int deleteScenario(store::Database& db, int scenid)
{
    store::Transaction t(db);
    // Checked before the id is looked up, so with one live scenario left even an unknown id gets
    // this refusal.
    if (liveScenarios(db).size() < 2)
        throw Error(QStringLiteral("You can not delete the last scenario"));
    const qint64 rid = liveRid(db, scenid);
    db.update(QStringLiteral("scenario"), rid, {{"ldelete", true}});
    db.exec(QStringLiteral("UPDATE adjustyear SET ldelete=1 WHERE scenid=?"), {scenid});
    // Read again after the marking, so the deleted scenario can't be returned: of 1, 2 and 3 in
    // stored order, deleting 3 returns 2.
    const QList<Scenario> left = liveScenarios(db);
    if (left.isEmpty())
        throw Error(QStringLiteral("You can not delete the last scenario"));
    t.commit();
    return left.last().scenid;
}

void copyScenario(store::Database& db, int from, int to)
{
    if (from == 0 || to == 0)
        throw Error(QStringLiteral("You need to select both FROM and TO scenarios"));
    if (from == to)
        throw Error(QStringLiteral("You can't copy a scenario to itself"));
    store::Transaction t(db);
    // Both calls are made for their throw alone; they must come before the DELETE empties the
    // target.
    liveRid(db, from);
    liveRid(db, to);
    db.exec(QStringLiteral("DELETE FROM adjustyear WHERE scenid=?"), {to});
    // The binds follow the question marks: the new scenid in the select list comes first, then the
    // source.
    db.exec(QStringLiteral("INSERT INTO adjustyear (num, entone, nyear, nchange, cname, lorp, ldelete, type, entname, "
                           "nglid, scenid, typenum, factor) "
                           "SELECT num, entone, nyear, nchange, cname, lorp, 0, type, entname, nglid, ?, typenum, factor "
                           "FROM adjustyear WHERE scenid=? AND COALESCE(ldelete,0)=0 ORDER BY rid"),
            {to, from});
    t.commit();
}

void leaveScenarios(store::Database& db, int current, bool removeMarked)
{
    store::Transaction t(db);
    // IS NOT also matches a null num10, which a plain <> would skip, and leaves a row that already
    // holds the id untouched.
    if (isLive(db, current))
        db.exec(QStringLiteral("UPDATE general SET num10=? WHERE num10 IS NOT ?"), {current, current});
    if (removeMarked) {
        db.pack(QStringLiteral("adjustyear"));
        db.pack(QStringLiteral("scenario"));
    }
    t.commit();
}

} // namespace tv::scenarios

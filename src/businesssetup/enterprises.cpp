/*
 * Keeps enterprises as master rows in entone and one ent row per enterprise and plan year, with
 * name, type and account copied from the master. Masters are created and edited first, and
 * refreshYear then carries them into a year. Deleting only marks rows; the clean-up on leaving a
 * screen removes them, drops years in which nothing runs and resets the last plan year. Leaving
 * the selection screen also recomputes base years and runs a rebuild callback, in the same
 * transaction. Year rows that budget lines, movements, transfers or paddocks point to hold back
 * the clean-up of unnamed enterprises and unused years.
 */
#include "businesssetup/enterprises.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "store/schema.h"
#include "store/sequence.h"
#include "store/tabledef.h"

#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace tv::businesssetup {

namespace {

const QString kEntone = QStringLiteral("entone");
const QString kEnt = QStringLiteral("ent");

EntMaster enterpriseFrom(const QVariantMap& r)
{
    EntMaster e;
    e.entid = r.value("entid").toInt();
    e.cname = r.value("cname").toString();
    e.lorp = r.value("lorp").toString();
    e.lorpname = r.value("lorpname").toString();
    e.nglid = r.value("nglid").toInt();
    e.lused = r.value("lused").toInt() != 0;
    e.baseyear = r.value("baseyear").toInt();
    return e;
}

EntYearRow yearFrom(const QVariantMap& r)
{
    EntYearRow y;
    y.entid = r.value("entid").toInt();
    y.entone = r.value("entone").toInt();
    y.nyear = r.value("nyear").toInt();
    y.cname = r.value("cname").toString();
    y.lorp = r.value("lorp").toString();
    y.lorpname = r.value("lorpname").toString();
    y.nglid = r.value("nglid").toInt();
    y.lused = r.value("lused").toInt() != 0;
    y.num = r.value("num").toDouble();
    y.dse = r.value("dse").toDouble();
    y.avev = r.value("avev").toDouble();
    y.yield = r.value("yield").toDouble();
    y.baseyear = r.value("baseyear").toInt();
    return y;
}

// Does not look at ldelete, so an enterprise marked as deleted is still found until the clean-up
// removes it.
std::optional<EntMaster> findEnterprise(store::Database& db, int entid)
{
    const auto rows = db.rows(QStringLiteral("SELECT * FROM entone WHERE entid=? ORDER BY rid LIMIT 1"), {entid});
    if (rows.isEmpty())
        return std::nullopt;
    return enterpriseFrom(rows.first());
}

EntMaster requireEnterprise(store::Database& db, int entid)
{
    if (auto e = findEnterprise(db, entid))
        return *e;
    throw Error(QStringLiteral("The enterprise (id %1) no longer exists.").arg(entid));
}

// Turns an enterprise-year id into the rid that Database::update works with. Throwing here keeps a
// write to a vanished row from passing unnoticed.
qint64 yearRowRid(store::Database& db, int entYearId)
{
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM ent WHERE entid=? ORDER BY rid LIMIT 1"), {entYearId});
    if (!rid.isValid())
        throw Error(QStringLiteral("The enterprise-year row (id %1) no longer exists.").arg(entYearId));
    return rid.toLongLong();
}

// Writes to the general row with the lowest rid, the same one planYearSpan reads.
void setLastYear(store::Database& db, int year)
{
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM general ORDER BY rid LIMIT 1"));
    if (!rid.isValid())
        throw Error(QStringLiteral("The business record is missing."));
    db.update(QStringLiteral("general"), rid.toLongLong(), {{"lastyear", year}});
}

// Moves a sequence up to 1 + the largest id in use when that is higher; a
// sequence never goes down, so an id that outlived a removal is never reused.
void raiseSequence(store::Database& db, const QString& name, const QString& table)
{
    // A table name cannot be bound as a parameter, so it is put into the text; the callers here
    // pass fixed names.
    const int inUse = db.scalar(QStringLiteral("SELECT coalesce(max(entid),0) FROM %1").arg(table)).toInt();
    // With 12 as the largest id, a stored 9 is raised to 13 and a stored 15 stays. A missing
    // counter row is created.
    const QVariant stored = db.scalar(QStringLiteral("SELECT nprevno FROM counter WHERE cfilename=?"), {name});
    if (!stored.isValid())
        db.insert(QStringLiteral("counter"), {{"cfilename", name}, {"nprevno", std::max(inUse + 1, 1)}});
    else if (inUse + 1 > stored.toInt())
        db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename=?"), {inUse + 1, name});
}

// The year rows that year-bound data points to: budget lines, trading
// movements (a fed-out movement also names its receiving row in `mth`),
// transfers and paddock allocations. These rows must not be removed.
QSet<int> referencedYearRows(store::Database& db)
{
    static const char* const sql[] = {
        "SELECT DISTINCT entid FROM items WHERE entid<>0",
        "SELECT DISTINCT entid FROM ltradmov WHERE entid<>0",
        "SELECT DISTINCT mth FROM ltradmov WHERE nglid=-3 AND mth<>0",
        "SELECT DISTINCT entfrom FROM transfers WHERE entfrom<>0",
        "SELECT DISTINCT entto FROM transfers WHERE entto<>0",
        "SELECT DISTINCT entid FROM padd WHERE entid<>0",
    };
    QSet<int> out;
    for (const char* s : sql) {
        QSqlQuery q = db.exec(QString::fromLatin1(s));
        while (q.next())
            out.insert(q.value(0).toInt());
    }
    return out;
}

// where becomes part of the SQL text and values belong in binds. Rows marked as deleted are
// included, so a reference to one of them still protects it.
QList<int> yearRowIdsOf(store::Database& db, const QString& where, const QVariantList& binds)
{
    QList<int> ids;
    QSqlQuery q = db.exec(QStringLiteral("SELECT entid FROM ent WHERE %1").arg(where), binds);
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

bool anyReferenced(const QList<int>& ids, const QSet<int>& referenced)
{
    return std::any_of(ids.begin(), ids.end(), [&](int id) { return referenced.contains(id); });
}

} // namespace

// Gives the first and last plan year, or throws when the business record or a usable first year is
// missing. Callers can therefore count from first without testing it.
PlanYearSpan planYearSpan(store::Database& db)
{
    const auto rows = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    if (rows.isEmpty())
        throw Error(QStringLiteral("The business record is missing."));
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    PlanYearSpan y;
    // A valid calendar takes precedence over the stored firstyear, which is used only when there
    // is none.
    y.first = cal.isValid() ? cal.firstYear() : rows.first().value("firstyear").toInt();
    y.last = rows.first().value("lastyear").toInt();
    if (y.first <= 0)
        throw Error(QStringLiteral("The business has no start date for its base year yet. Enter it under Business details first."));
    return y;
}

QList<EnterpriseType> enterpriseTypes(store::Database& db)
{
    QList<EnterpriseType> out;
    // Codes are trimmed here because setEnterpriseType compares them with a trimmed code.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT typeshort, typename FROM type ORDER BY rid")))
        out << EnterpriseType{r.value("typeshort").toString().trimmed(), r.value("typename").toString().trimmed()};
    return out;
}

// A NULL ldelete counts as not deleted; a plain test for 0 would lose such rows.
QList<EntMaster> listEnterprises(store::Database& db)
{
    QList<EntMaster> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM entone WHERE ldelete=0 OR ldelete IS NULL ORDER BY rid")))
        out << enterpriseFrom(r);
    return out;
}

QList<EntYearRow> listEntYears(store::Database& db, int year)
{
    QList<EntYearRow> out;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT * FROM ent WHERE nyear=? AND (ldelete=0 OR ldelete IS NULL) ORDER BY rid"), {year}))
        out << yearFrom(r);
    return out;
}

// Adds the master alone; its year rows appear when refreshYear next runs. The placeholder name
// matters: cleanUpEnterprises removes an enterprise that still has it, unless data points to its
// year rows.
int createEnterprise(store::Database& db)
{
    const int id = store::nextId(db, kEntone, kEntone, QStringLiteral("entid"));
    db.insert(kEntone, {{"entid", id},
                        {"cname", QString::fromLatin1(kNewEnterpriseName)},
                        {"lorp", "C"},
                        {"lorpname", "Crop"},
                        {"nglid", 0},
                        {"otherincome", 0},
                        {"lused", false},
                        {"ldelete", false},
                        {"baseyear", 0},
                        {"prop", 0}});
    return id;
}

QString renameEnterprise(store::Database& db, int entid, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw Error(QStringLiteral("The name can not be blank"));
    // An UPDATE on a missing id would succeed without changing a row, so existence is tested
    // first.
    requireEnterprise(db, entid);
    // The name is brought into the form of its column before both updates, so master and copies
    // are equal, and that form is returned for the caller to show.
    const QVariant stored = store::normalise(*store::businessTable(kEntone).column("cname"), trimmed);
    db.exec(QStringLiteral("UPDATE entone SET cname=? WHERE entid=?"), {stored, entid});
    // Every copy of the name follows at once, so no list elsewhere shows an old one.
    db.exec(QStringLiteral("UPDATE ent SET cname=? WHERE entone=?"), {stored, entid});
    return stored.toString();
}

// Code and name are taken from the type table and set together in the master and its year rows.
// The comparison respects letter case, and an unknown code throws before anything is written.
void setEnterpriseType(store::Database& db, int entid, const QString& code)
{
    requireEnterprise(db, entid);
    for (const EnterpriseType& t : enterpriseTypes(db)) {
        if (t.code == code.trimmed()) {
            db.exec(QStringLiteral("UPDATE entone SET lorp=?, lorpname=? WHERE entid=?"), {t.code, t.name, entid});
            db.exec(QStringLiteral("UPDATE ent SET lorp=?, lorpname=? WHERE entone=?"), {t.code, t.name, entid});
            return;
        }
    }
    throw Error(QStringLiteral("\"%1\" is not an enterprise type.").arg(code));
}

// Brings a year in step with the live masters and returns how many rows were added. An existing
// row gets the copied fields but keeps its used mark, number and other figures, so running it
// twice adds nothing the second time. newRowsUsed affects added rows only.
int refreshYear(store::Database& db, int year, bool newRowsUsed)
{
    int added = 0;
    for (const EntMaster& e : listEnterprises(db)) {
        // A year row marked as deleted is not found here, so a live master gets a fresh row and
        // the old one is not revived.
        const QVariant rid = db.scalar(
            QStringLiteral("SELECT rid FROM ent WHERE entone=? AND nyear=? AND (ldelete=0 OR ldelete IS NULL) ORDER BY rid LIMIT 1"),
            {e.entid, year});
        const QVariantMap copy{{"cname", e.cname}, {"lorp", e.lorp}, {"lorpname", e.lorpname}, {"nglid", e.nglid},
                               {"entone", e.entid}, {"nyear", year}};
        if (rid.isValid()) {
            db.update(kEnt, rid.toLongLong(), copy);
            continue;
        }
        QVariantMap row = copy;
        row.insert("entid", store::nextId(db, kEnt, kEnt, QStringLiteral("entid")));
        row.insert("lused", newRowsUsed);
        row.insert("num", 0);
        row.insert("dse", 0);
        row.insert("avev", 0);
        row.insert("yield", 0);
        row.insert("prop", 0);
        row.insert("ldelete", false);
        row.insert("baseyear", e.baseyear);
        db.insert(kEnt, row);
        ++added;
    }
    return added;
}

void recomputeInUse(store::Database& db)
{
    // A mark worked out from the budget lines, not a change the user made.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    // An enterprise is in use when a budget line points to a row of it in any year. The other
    // outcome writes 0, so marks that no longer apply are cleared in the same pass.
    db.assign(QStringLiteral("entone"), QStringLiteral("lused"),
              QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM items i JOIN ent e ON e.entid=i.entid "
                             "WHERE i.entid<>0 AND e.entone=entone.entid) THEN 1 ELSE 0 END"));
    t.commit();
}

// Returns a phrase for each kind of data that still depends on the enterprise; an empty list means
// it may be deleted. Year rows of every plan year are considered, those marked as deleted
// included.
QStringList enterpriseUses(store::Database& db, int entid)
{
    QStringList uses;
    // Each place this subquery is inserted brings one placeholder with it, so queries that use it
    // twice must bind entid twice.
    const QString rows = QStringLiteral("(SELECT entid FROM ent WHERE entone=?)");
    auto any = [&](const QString& sql, const QVariantList& binds) { return db.scalar(sql, binds).toInt() > 0; };
    if (any(QStringLiteral("SELECT count(*) FROM items WHERE entid<>0 AND entid IN %1").arg(rows), {entid}))
        uses << QStringLiteral("budget lines");
    // In rows with nglid -3, mth holds a year row id; elsewhere it must not be read as one, hence
    // the extra condition.
    if (any(QStringLiteral("SELECT count(*) FROM ltradmov WHERE (entid<>0 AND entid IN %1) OR (nglid=-3 AND mth<>0 AND mth IN %1)")
                .arg(rows),
            {entid, entid}))
        uses << QStringLiteral("trading movements");
    if (any(QStringLiteral("SELECT count(*) FROM transfers WHERE (entfrom<>0 AND entfrom IN %1) OR (entto<>0 AND entto IN %1)")
                .arg(rows),
            {entid, entid}))
        uses << QStringLiteral("transfers between trading accounts");
    if (any(QStringLiteral("SELECT count(*) FROM padd WHERE entid<>0 AND entid IN %1").arg(rows), {entid}))
        uses << QStringLiteral("paddock allocations");
    // A trading account linked to the enterprise: its profit is counted for
    // the enterprise, so the link has to go first (Setup trading accounts).
    if (any(QStringLiteral("SELECT count(*) FROM entone o JOIN nominal n ON n.nglid=o.nglid WHERE o.entid=? AND o.nglid<>0"), {entid})
        || any(QStringLiteral("SELECT count(*) FROM nominal WHERE nband=5 AND entid=?"), {entid})
        || any(QStringLiteral("SELECT count(*) FROM trad WHERE entid=?"), {entid})
        || any(QStringLiteral("SELECT count(*) FROM tradpl WHERE entid=?"), {entid}))
        uses << QStringLiteral("a trading account");
    return uses;
}

// Refuses while anything uses the enterprise, naming each use. Otherwise the master and its year
// rows are only marked, which hides them from the lists until cleanUpEnterprises deletes them.
void deleteEnterprise(store::Database& db, int entid)
{
    const EntMaster e = requireEnterprise(db, entid);
    const QStringList uses = enterpriseUses(db, entid);
    if (!uses.isEmpty()) {
        QString list = uses.first();
        // Joins three uses as "budget lines, transfers between trading accounts and paddock
        // allocations"; a single use stands alone.
        for (int i = 1; i < uses.size(); ++i)
            list += (i == uses.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ")) + uses[i];
        throw Error(QStringLiteral("%1 cannot be deleted: it still has %2.").arg(e.cname.trimmed(), list));
    }
    db.exec(QStringLiteral("UPDATE entone SET ldelete=1 WHERE entid=?"), {entid});
    db.exec(QStringLiteral("UPDATE ent SET ldelete=1 WHERE entone=?"), {entid});
}

// The mark has consequences later: a year without a used row can be dropped by the clean-up, and
// setBaseYears looks at used rows only.
void setUsed(store::Database& db, int entYearId, bool used)
{
    db.update(kEnt, yearRowRid(db, entYearId), {{"lused", used}});
}

// Rounds, checks and stores one figure of a year row and returns what was stored. That can differ
// from the value given, through rounding or because the type does not carry the figure, so the
// caller should show the result.
double setYearFigure(store::Database& db, int entYearId, YearField field, double value, YearRules rules)
{
    const qint64 rid = yearRowRid(db, entYearId);
    const QString lorp = db.scalar(QStringLiteral("SELECT lorp FROM ent WHERE rid=?"), {rid}).toString().trimmed();
    const bool livestock = lorp == QLatin1String("B") || lorp == QLatin1String("T");
    const bool crop = lorp == QLatin1String("C");
    struct Spec {
        const char* column;
        double max;
        int decimals;
        const char* what;
    };
    // Indexed by the numeric value of YearField, so the entries must stay in the order of that
    // enum.
    static const Spec specs[] = {
        {"num", 999999, 0, "The number must be a whole number from 0 to 999,999."},
        {"dse", 99.99, 2, "The DSE must lie between 0 and 99.99."},
        {"avev", 999999.99, 2, "The sale price must lie between 0 and 999,999.99."},
        {"yield", 999999.999, 3, "The yield must lie between 0 and 999,999.999."},
    };
    const Spec& s = specs[static_cast<int>(field)];
    // Rounding comes before the range test: a DSE of 99.994 becomes 99.99 and is accepted, while
    // 99.996 becomes 100 and is refused.
    const double v = roundTo(value, s.decimals);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(v >= 0 && v <= s.max))
        throw Error(QString::fromLatin1(s.what));
    // A figure that does not apply is stored as 0 without an error: a DSE of 1.5 on a crop becomes
    // 0, and a crop's number survives only under the CreateScreen rules. Price and yield are kept
    // for every type.
    double kept = v;
    if (field == YearField::Number)
        kept = (livestock || (crop && rules == YearRules::CreateScreen)) ? v : 0;
    else if (field == YearField::Dse)
        kept = livestock ? v : 0;
    db.update(kEnt, rid, {{QString::fromLatin1(s.column), kept}});
    return kept;
}

// Does nothing and returns false once the plan has a year. The new rows start as used, so the
// clean-up does not drop the two years straight away.
bool createFirstTwoYears(store::Database& db)
{
    const PlanYearSpan y = planYearSpan(db);
    if (y.count() > 0)
        return false;
    refreshYear(db, y.first, true);
    refreshYear(db, y.first + 1, true);
    setLastYear(db, y.first + 1);
    return true;
}

int addPlanYear(store::Database& db, const YearRowRebuild& trading)
{
    // Tested before anything is written, so a missing callback cannot leave a year without its
    // trading accounts.
    if (!trading)
        throw Error(QStringLiteral("Internal error: the trading accounts of a new year cannot be set up (none installed)."));
    const PlanYearSpan y = planYearSpan(db);
    if (y.count() >= kMaxPlanYears)
        throw Error(QStringLiteral("The plan already has %1 years (%2 to %3), the most it can hold.")
                        .arg(kMaxPlanYears)
                        .arg(y.first)
                        .arg(y.last));
    // An empty plan starts at its first year; a plan running from 2020 to 2024 gets 2025.
    const int year = y.count() == 0 ? y.first : y.last + 1;
    refreshYear(db, year, true);
    setLastYear(db, year);
    // Called last, so it finds the new year's rows and the moved last year in the database.
    trading(db);
    return year;
}

// Deletes in a fixed order and opens no transaction; the two leave functions supply one. Unnamed
// enterprises go first, then years without a used row, then whatever is marked. Years that had to
// stay are reported in keptYears.
CleanUpResult cleanUpEnterprises(store::Database& db)
{
    CleanUpResult result;
    const PlanYearSpan y = planYearSpan(db);
    // Collected once up front, since none of the deletions below touch the tables that hold these
    // references.
    const QSet<int> referenced = referencedYearRows(db);

    // Enterprises never named go, with their year rows.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, cname FROM entone ORDER BY rid"))) {
        if (!store::sameText(r.value("cname").toString(), QString::fromLatin1(kNewEnterpriseName)))
            continue;
        const int id = r.value("entid").toInt();
        // An unnamed enterprise stays when data points to one of its year rows, because deleting
        // it would leave that data without an owner.
        if (anyReferenced(yearRowIdsOf(db, QStringLiteral("entone=?"), {id}), referenced))
            continue;
        db.exec(QStringLiteral("DELETE FROM ent WHERE entone=?"), {id});
        db.exec(QStringLiteral("DELETE FROM entone WHERE entid=?"), {id});
    }

    // A plan year among the first ten in which no enterprise runs is dropped.
    // Every row counts, those deleted on this visit too. A year whose rows
    // still carry budget lines or movements is kept, so nothing is orphaned.
    for (int year = y.first; year < y.first + kMaxPlanYears; ++year) {
        const int used = db.scalar(QStringLiteral("SELECT count(*) FROM ent WHERE nyear=? AND lused<>0"), {year}).toInt();
        if (used > 0)
            continue;
        const QList<int> ids = yearRowIdsOf(db, QStringLiteral("nyear=?"), {year});
        if (ids.isEmpty())
            continue;
        if (anyReferenced(ids, referenced)) {
            result.keptYears << year;
            continue;
        }
        // A zero entone serves as the removal mark; the DELETE after the loop takes these rows
        // together with those marked by ldelete.
        db.exec(QStringLiteral("UPDATE ent SET entone=0 WHERE nyear=?"), {year});
    }

    // Must follow the loop over the years: removing the marked rows earlier would take away used
    // rows that still count for their year.
    db.exec(QStringLiteral("DELETE FROM ent WHERE entone=0 OR ldelete<>0"));
    db.exec(QStringLiteral("DELETE FROM entone WHERE ldelete<>0"));

    raiseSequence(db, kEntone, kEntone);
    raiseSequence(db, kEnt, kEnt);

    // The last year follows the rows that remain. If 2020 to 2024 loses 2022, it stays 2024; if
    // 2024 goes, it becomes 2023. With no rows left it is 0.
    setLastYear(db, db.scalar(QStringLiteral("SELECT coalesce(max(nyear),0) FROM ent")).toInt());
    return result;
}

// The base year is the earliest year in which the enterprise is used, or 0 when there is none. The
// masters must be done first, since the second statement copies their result into the year rows.
void setBaseYears(store::Database& db)
{
    db.assign(QStringLiteral("entone"), QStringLiteral("baseyear"),
              QStringLiteral("coalesce((SELECT min(e.nyear) FROM ent e WHERE e.entone=entone.entid "
                             "AND e.lused<>0 AND (e.ldelete=0 OR e.ldelete IS NULL)), 0)"));
    db.assign(QStringLiteral("ent"), QStringLiteral("baseyear"), QStringLiteral("coalesce((SELECT o.baseyear FROM entone o WHERE o.entid=ent.entone), 0)"));
}

namespace {
// A static inside a function is created on first use, so a callback can be registered during
// start-up whatever order the program's globals are initialised in.
YearRowRebuild& providedRebuild()
{
    static YearRowRebuild r;
    return r;
}
YearRowRebuild& installedRebuild()
{
    static YearRowRebuild r;
    return r;
}
YearRowRebuild& providedNewYearTrading()
{
    static YearRowRebuild r;
    return r;
}
} // namespace

void provideYearRowRebuild(YearRowRebuild rebuild) { providedRebuild() = std::move(rebuild); }

void provideNewYearTrading(YearRowRebuild trading) { providedNewYearTrading() = std::move(trading); }

const YearRowRebuild& newYearTrading() { return providedNewYearTrading(); }

void setYearRowRebuild(YearRowRebuild rebuild) { installedRebuild() = std::move(rebuild); }

// A callback set with setYearRowRebuild takes precedence over the provided one. Setting an empty
// one brings the provided one back; if neither is there, the result is empty and
// leaveSelectEnterprises refuses it.
const YearRowRebuild& yearRowRebuild() { return installedRebuild() ? installedRebuild() : providedRebuild(); }

CleanUpResult leaveCreateEnterprises(store::Database& db)
{
    store::Transaction t(db);
    CleanUpResult r = cleanUpEnterprises(db);
    t.commit();
    return r;
}

CleanUpResult leaveSelectEnterprises(store::Database& db, const YearRowRebuild& rebuild)
{
    // Refused before the transaction opens, so no clean-up happens without the rebuild that
    // belongs to it.
    if (!rebuild)
        throw Error(QStringLiteral("Internal error: the trading year rows cannot be rebuilt (no rebuild installed)."));
    store::Transaction t(db);
    CleanUpResult r = cleanUpEnterprises(db);
    // Base years depend on which year rows survive, so they are computed after the clean-up and
    // before the rebuild runs. An exception from the rebuild skips the commit of all three steps.
    setBaseYears(db);
    rebuild(db);
    t.commit();
    return r;
}

// Returns an empty text when no year had to be kept, so the caller can test for that. Two kept
// years read "plan years 2023, 2024", one reads "plan year 2023".
QString keptYearsNotice(const CleanUpResult& r)
{
    if (r.keptYears.isEmpty())
        return {};
    QStringList years;
    for (int y : r.keptYears)
        years << QString::number(y);
    return QStringLiteral("No enterprise is marked Used in %1 %2, but budget lines, movements or paddock allocations still "
                          "belong to its enterprises, so the year was kept. Mark the enterprises that run in it, or remove "
                          "those entries first.")
        .arg(years.size() == 1 ? QStringLiteral("plan year") : QStringLiteral("plan years"), years.join(QStringLiteral(", ")));
}

} // namespace tv::businesssetup

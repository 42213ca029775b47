/*
 * Turns paddock allocations into crop sizes and yearly areas. Loading lays the stored `padd` rows
 * over a grid of every undeleted paddock in each year shown, toggling changes only that grid in
 * memory, and saving writes it back before sizes and areas are worked out from the database. Two
 * kinds of id run through the code: `ent.entid` names an enterprise in one year, while
 * `ent.entone` and `entsize.entid` name its master. The functions that write open no transaction
 * themselves, so a failure part way is undone only by the caller's.
 */
#include "businesssetup/paddockuse.h"

#include "businesssetup/enterprisearea.h"
#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/schema.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace tv::businesssetup {

namespace {

// Both ends are inclusive. A first year of 0 means no plan has been set, and the loops that write
// year rows then do nothing.
struct PlanSpan {
    int first = 0;
    int last = 0;
};

PlanSpan planSpan(store::Database& db)
{
    // A null year reads as 0 through toInt, so only a wholly missing record throws here; the
    // callers test the first year themselves.
    const auto g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general LIMIT 1"));
    if (g.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    return {g.first().value("firstyear").toInt(), g.first().value("lastyear").toInt()};
}

// Gives 1 for an empty table. Each insert raises the maximum, so this must be asked again before
// every new row. The table name is put into the SQL text because a name cannot be bound as a
// parameter.
int nextNum(store::Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) + 1 FROM %1").arg(table)).toInt();
}

} // namespace

// Returns indexes rather than copies, so that a caller can pass one straight to toggleAllocation.
QList<int> PaddockUse::rowsOf(int year) const
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].nyear == year)
            out << i;
    return out;
}

// The pointer leads into the enterprises list and holds only until that list is changed; null
// means the id is not a crop or pasture enterprise-year.
const EnterpriseYear* PaddockUse::enterprise(int entid) const
{
    for (const EnterpriseYear& e : enterprises)
        if (e.entid == entid)
            return &e;
    return nullptr;
}

// Only fills gaps, so it can run on every visit: area rows that exist are left alone, and existing
// size rows keep their size.
void prepareYearRows(store::Database& db)
{
    const PlanSpan span = planSpan(db);
    // The span 2020 to 2022 gives three passes. The test on the first year stops a blank plan from
    // creating rows for year 0 onwards.
    for (int y = span.first; y <= span.last && span.first > 0; ++y) {
        if (db.scalar(QStringLiteral("SELECT count(*) FROM area WHERE nyear = ?"), {y}).toInt() == 0)
            db.insert(QStringLiteral("area"), {{"num", nextNum(db, "area")}, {"nyear", y}, {"area", 0}});
    }
    const auto masters = db.rows(QStringLiteral("SELECT entid, cname, lorpname FROM entone "
                                                "WHERE lorp IN ('C', 'P') AND ldelete = 0 ORDER BY rid"));
    for (int y = span.first; y <= span.last && span.first > 0; ++y) {
        for (const QVariantMap& m : masters) {
            // Here entid is the master's id, so one enterprise has its own size row for each year.
            const auto sizes =
                db.rows(QStringLiteral("SELECT rid, lorpname FROM entsize WHERE entid = ? AND nyear = ?"), {m.value("entid"), y});
            if (sizes.isEmpty()) {
                db.insert(QStringLiteral("entsize"), {{"num", nextNum(db, "entsize")},
                                                      {"nyear", y},
                                                      {"entid", m.value("entid")},
                                                      {"entname", m.value("cname")},
                                                      {"nsize", 0},
                                                      {"ldelete", false},
                                                      {"lorpname", m.value("lorpname")}});
                continue;
            }
            // Writes only where the type name differs, which leaves unchanged rows untouched.
            for (const QVariantMap& s : sizes)
                if (s.value("lorpname").toString() != m.value("lorpname").toString())
                    db.update(QStringLiteral("entsize"), s.value("rid").toLongLong(), {{"lorpname", m.value("lorpname")}});
        }
    }
}

PaddockUse loadPaddockUse(store::Database& db)
{
    PaddockUse use;
    const auto paddocks =
        db.rows(QStringLiteral("SELECT paddid, cname, usable FROM paddock WHERE ldelete = 0 ORDER BY rid"));
    // The state is still NoPaddocks, its default, and savePaddockUse then writes nothing at all.
    if (paddocks.isEmpty())
        return use;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM ent")).toInt() == 0) {
        use.state = PaddockUse::State::NoEnterpriseYears;
        return use;
    }
    use.state = PaddockUse::State::Ready;
    const PlanSpan span = planSpan(db);
    // The last year comes from the enterprise-years, not from the plan's lastyear. With firstyear
    // 2020 and a largest nyear of 2022, the years shown are 2020, 2021 and 2022.
    const int lastShown = db.scalar(QStringLiteral("SELECT max(nyear) FROM ent")).toInt();
    for (int y = span.first; y <= lastShown; ++y)
        use.years << y;

    for (const QVariantMap& e : db.rows(QStringLiteral("SELECT entid, entone, nyear, cname, lorp, lused FROM ent "
                                                       "WHERE lorp IN ('C', 'P') ORDER BY rid")))
        use.enterprises << EnterpriseYear{e.value("entid").toInt(), e.value("entone").toInt(), e.value("nyear").toInt(),
                                          e.value("cname").toString(), e.value("lorp").toString(), e.value("lused").toInt() != 0};
    // Kept apart from use.enterprises, which holds only crops and pastures, so that an allocation
    // to another type still finds its name.
    QHash<int, QString> entNames; // every enterprise-year, of any type
    for (const QVariantMap& e : db.rows(QStringLiteral("SELECT entid, cname FROM ent ORDER BY rid")))
        if (!entNames.contains(e.value("entid").toInt()))
            entNames.insert(e.value("entid").toInt(), e.value("cname").toString());

    QHash<QPair<int, int>, int> index; // (paddid, year) -> row
    for (int y : use.years) {
        for (const QVariantMap& p : paddocks) {
            PaddockYear r;
            r.paddid = p.value("paddid").toInt();
            r.cname = p.value("cname").toString();
            r.usable = p.value("usable").toDouble();
            r.nyear = y;
            // The size before the append is the index the new row will get. With three paddocks,
            // the first paddock of the second year is row 3.
            index.insert({r.paddid, y}, int(use.rows.size()));
            use.rows << r;
        }
    }
    for (const QVariantMap& a : db.rows(QStringLiteral("SELECT paddid, nyear, entid, lorp FROM padd ORDER BY rid"))) {
        const auto it = index.constFind({a.value("paddid").toInt(), a.value("nyear").toInt()});
        // Allocations of deleted paddocks or of years outside those shown have no row to land on.
        if (it == index.constEnd())
            continue;
        PaddockYear& r = use.rows[*it];
        const int entid = a.value("entid").toInt();
        r.allocated = true;
        // An id no longer in `ent` leaves the row allocated but with id 0 and no name;
        // savePaddockUse leaves such rows out.
        r.entid = entNames.contains(entid) ? entid : 0;
        r.entname = entNames.value(entid);
        r.lorp = a.value("lorp").toString();
    }
    return use;
}

QList<EnterpriseYear> enterprisesOffered(const PaddockUse& use, int year)
{
    QList<EnterpriseYear> out;
    QSet<int> seen;
    for (const EnterpriseYear& e : use.enterprises) {
        if (e.nyear != year || !e.used || seen.contains(e.entid))
            continue;
        seen.insert(e.entid);
        out << e;
    }
    // The stable sort keeps enterprises with equal names in stored order, so the list does not
    // shuffle between calls.
    std::stable_sort(out.begin(), out.end(),
                     [](const EnterpriseYear& a, const EnterpriseYear& b) { return a.cname < b.cname; });
    return out;
}

// Follows stored order, so the result can differ from the first entry of enterprisesOffered, which
// is sorted by name.
int firstEnterpriseOf(const PaddockUse& use, int year)
{
    for (const EnterpriseYear& e : use.enterprises)
        if (e.nyear == year && e.used)
            return e.entid;
    return 0;
}

bool toggleAllocation(PaddockUse& use, int row, int entid)
{
    if (row < 0 || row >= use.rows.size() || entid <= 0)
        return false;
    PaddockYear& r = use.rows[row];
    const EnterpriseYear* e = use.enterprise(entid);
    // An enterprise-year belongs to one year only, so it cannot take a paddock's row of another
    // year.
    if (!e || e->nyear != r.nyear)
        return false;
    if (!r.allocated) {
        r.allocated = true;
        r.entid = e->entid;
        r.entname = e->cname;
        r.lorp = e->lorp;
        return true;
    }
    if (r.entid == entid) {
        r.allocated = false;
        r.entid = 0;
        r.entname.clear();
        r.lorp.clear();
        return true;
    }
    return false; // serves another enterprise: release it there first
}

double allocatedArea(const PaddockUse& use, int year, int entid)
{
    double sum = 0;
    // Rows whose enterprise was not found carry id 0, and the test on entid keeps a call with 0
    // from adding them up.
    for (const PaddockYear& r : use.rows)
        if (r.nyear == year && r.allocated && r.entid == entid && entid > 0)
            sum += r.usable;
    return sum;
}

void saveSizesAndAreas(store::Database& db)
{
    const PlanSpan span = planSpan(db);
    for (int y = span.first; y <= span.last && span.first > 0; ++y) {
        double total = 0;
        QSet<int> counted;
        for (const QVariantMap& s :
             db.rows(QStringLiteral("SELECT rid, entid, lorpname FROM entsize WHERE nyear = ? ORDER BY rid"), {y})) {
            const int master = s.value("entid").toInt();
            // Goes from the master id of the size row to the enterprise-year id that allocations
            // use; 0 when the master has no entry in that year.
            const int entYear = db.scalar(QStringLiteral("SELECT entid FROM ent WHERE entone = ? AND nyear = ? "
                                                         "ORDER BY rid LIMIT 1"),
                                          {master, y})
                                    .toInt();
            // This overload takes the database, not the PaddockUse being edited, which is why
            // savePaddockUse stores the allocations before it calls here.
            const double sum = entYear > 0 ? allocatedArea(db, entYear, y) : 0.0;
            // A master with two size rows in one year counts once towards the total: 40 ha adds
            // 40, not 80. Pastures count too, though only crops get a new size.
            if (!counted.contains(master)) {
                counted.insert(master);
                total += sum;
            }
            // A crop's size follows its paddocks where it has some; a size
            // typed for a year without paddocks is what the area falls back on.
            if (s.value("lorpname").toString() == QLatin1String("Crop") && sum > 0)
                db.update(QStringLiteral("entsize"), s.value("rid").toLongLong(), {{"nsize", roundTo(sum, 0)}});
        }
        const auto areaRows = db.rows(QStringLiteral("SELECT rid FROM area WHERE nyear = ? ORDER BY rid"), {y});
        if (areaRows.isEmpty())
            db.insert(QStringLiteral("area"), {{"num", nextNum(db, "area")}, {"nyear", y}, {"area", roundTo(total, 0)}});
        // The total is rounded once, from unrounded sums. Two crops of 40.4 ha are each stored as
        // 40, but the year's area becomes 81, from 80.8.
        for (const QVariantMap& a : areaRows)
            db.update(QStringLiteral("area"), a.value("rid").toLongLong(), {{"area", roundTo(total, 0)}});
    }
}

void savePaddockUse(store::Database& db, const PaddockUse& use)
{
    if (use.state == PaddockUse::State::NoPaddocks)
        return;
    // Without enterprise-years the stored allocations stay as they are, but sizes and areas are
    // still worked out below.
    if (use.state == PaddockUse::State::Ready) {
        QHash<int, QVariantMap> paddocks;
        // Read again at saving, so the name and average size copied into `padd` are the current
        // ones; for a repeated paddid the first row counts.
        for (const QVariantMap& p : db.rows(QStringLiteral("SELECT paddid, cname, avesize FROM paddock ORDER BY rid")))
            if (!paddocks.contains(p.value("paddid").toInt()))
                paddocks.insert(p.value("paddid").toInt(), p);
        QSet<int> entYears;
        for (const QVariantMap& e : db.rows(QStringLiteral("SELECT entid FROM ent")))
            entYears.insert(e.value("entid").toInt());
        // The allocation of the years shown replaces whatever was stored:
        // released paddocks, allocations to enterprise-years that are gone and
        // rows of years past the last one shown do not survive.
        QList<QVariantList> rows;
        for (const PaddockYear& r : use.rows) {
            if (!r.allocated || r.entid <= 0 || !entYears.contains(r.entid) || !paddocks.contains(r.paddid))
                continue;
            const QVariantMap& p = paddocks[r.paddid];
            // The values must stand in the same order as the column names given to replaceRows.
            rows << QVariantList{r.paddid, r.nyear, r.entid, r.lorp, p.value("cname"), p.value("avesize")};
        }
        store::replaceRows(db, store::businessTable(QStringLiteral("padd")), {"paddid", "nyear", "entid", "lorp", "cname", "avesize"},
                           rows);
    }
    saveSizesAndAreas(db);
}

} // namespace tv::businesssetup

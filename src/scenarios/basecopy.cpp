#include "scenarios/basecopy.h"
#include "scenarios/copyplan.h"

#include "businesssetup/enterprisearea.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "trading/recalc.h"
#include "trading/records.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tv::scenarios {

CopyOptions CopyOptions::withAdjustments(int scenid)
{
    CopyOptions o;
    o.scenid = scenid;
    return o;
}

CopyOptions CopyOptions::firstYearOnly()
{
    CopyOptions o;
    o.source = Source::FirstPlanYear;
    o.adjust = false;
    o.movementPrices = false;
    o.enterpriseOrder = false;
    o.ownerlessAccounts = true;
    return o;
}

namespace copying {

namespace {

const char* kScaledWhole =
    "(CASE WHEN %1 * %2 >= 0 THEN CAST(%1 * %2 + 0.5 + abs(%1 * %2) * 1e-12 + 1e-12 AS INTEGER) "
    "ELSE -CAST(-(%1 * %2) + 0.5 + abs(%1 * %2) * 1e-12 + 1e-12 AS INTEGER) END)";

} // namespace

QString scaledWhole(const QString& field, const QString& factor)
{
    return QString::fromLatin1(kScaledWhole).arg(field, factor);
}

QVariantList factored(double f, int times, const QVariantList& rest)
{
    QVariantList out;
    const int uses = int(QByteArray(kScaledWhole).count("%2"));
    for (int i = 0; i < uses * times; ++i)
        out << f;
    return out + rest;
}

namespace {

Plan loadPlan(store::Database& db)
{
    Plan p;
    const auto g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    if (g.isEmpty())
        throw Error(QStringLiteral("The business record is missing, so the base year cannot be copied."));
    p.first = g.first().value("firstyear").toInt();
    p.last = g.first().value("lastyear").toInt();
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT entid, entone, nyear, baseyear, nglid, lused, lorp, cname FROM ent ORDER BY rid"));
    while (q.next()) {
        EntRow e{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                 q.value(5).toInt() != 0, q.value(6).toString().trimmed(), q.value(7).toString().trimmed()};
        p.ownRow.insert(Plan::key(e.entone, e.nyear), int(p.ents.size()));
        if (!p.byEntid.contains(e.entid))
            p.byEntid.insert(e.entid, int(p.ents.size()));
        p.ents << e;
    }
    // The owner of an account: the first enterprise with that account in the
    // order of its account, with the base year of the enterprise master.
    QSqlQuery o = db.exec(QStringLiteral(
        "SELECT nglid, entid, baseyear, cname FROM entone WHERE nglid > 0 ORDER BY nglid, rid"));
    while (o.next()) {
        const int account = o.value(0).toInt();
        if (p.owner.contains(account))
            continue;
        EntRow e;
        e.entone = o.value(1).toInt();
        e.baseyear = o.value(2).toInt();
        e.cname = o.value(3).toString().trimmed();
        p.owner.insert(account, e);
    }
    QSqlQuery n = db.exec(QStringLiteral("SELECT nglid, nband, nsc, npc FROM nominal ORDER BY rid"));
    while (n.next())
        if (!p.chart.contains(n.value(0).toInt()))
            p.chart.insert(n.value(0).toInt(), {n.value(1).toInt(), n.value(2).toInt(), n.value(3).toInt()});
    return p;
}

YearPlan planYear(const Plan& p, int year, const CopyOptions& o, QStringList& passedOver)
{
    YearPlan y;
    y.year = year;
    y.q = year - p.first + 1;
    QSet<int> considered;
    for (const EntRow& e : p.ents) {
        if (considered.contains(e.entone))
            continue;
        const bool isSource = o.source == CopyOptions::Source::FirstPlanYear
            ? e.lused && e.nyear == p.first && e.baseyear == p.first
            : e.lused && e.nyear == e.baseyear && e.nyear >= p.first && e.nyear < year;
        if (!isSource)
            continue;
        considered.insert(e.entone);
        const EntRow* own = p.own(e.entone, year);
        if (!own || !own->lused) {
            // Nothing to copy into: its rows of the year go, and the user is told.
            passedOver << QStringLiteral("%1 (%2)").arg(e.cname).arg(year);
            y.copiedMasters.insert(e.entone); // cleared like a copied one
            continue;
        }
        y.copied << Copied{e.entone, e.entid, e.nyear, own->entid, e.lorp};
        y.copiedMasters.insert(e.entone);
    }
    for (const EntRow& e : p.ents)
        if (!y.copiedMasters.contains(e.entone))
            y.keptEntYears.insert(e.entid);
    return y;
}

void fillTemp(store::Database& db, const Plan& p, const YearPlan& y)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS copykeep (entid INTEGER PRIMARY KEY)"));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS copysrc (entid INTEGER PRIMARY KEY, nyear INTEGER, "
                           "dst INTEGER, ord INTEGER)"));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS copymap (src INTEGER PRIMARY KEY, dst INTEGER)"));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS copyfactor (entid INTEGER, band INTEGER, f REAL)"));
    for (const char* t : {"copykeep", "copysrc", "copymap"})
        db.exec(QStringLiteral("DELETE FROM temp.%1").arg(QLatin1String(t)));
    QSqlQuery keep(db.handle());
    keep.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.copykeep (entid) VALUES (?)"));
    for (const int id : y.keptEntYears) {
        keep.addBindValue(id);
        keep.exec();
    }
    QSqlQuery src(db.handle());
    src.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.copysrc (entid, nyear, dst, ord) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < y.copied.size(); ++i) {
        src.addBindValue(y.copied[i].source);
        src.addBindValue(y.copied[i].sourceYear);
        src.addBindValue(y.copied[i].target);
        src.addBindValue(i);
        src.exec();
    }
    // Every enterprise-year id and its enterprise's own row in the year.
    QSqlQuery map(db.handle());
    map.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.copymap (src, dst) VALUES (?, ?)"));
    for (const EntRow& e : p.ents) {
        if (const EntRow* own = p.own(e.entone, y.year)) {
            map.addBindValue(e.entid);
            map.addBindValue(own->entid);
            map.exec();
        }
    }
}

void clearYear(store::Database& db, int year)
{
    db.exec(QStringLiteral("DELETE FROM items WHERE nyear = ? AND COALESCE(nca, 0) = 0 "
                           "AND COALESCE(entid, 0) NOT IN (SELECT entid FROM temp.copykeep)"),
            {year});
    db.exec(QStringLiteral("DELETE FROM ltradmov WHERE nyear = ? "
                           "AND COALESCE(entid, 0) NOT IN (SELECT entid FROM temp.copykeep)"),
            {year});
    db.exec(QStringLiteral("DELETE FROM transfers WHERE nyear = ? "
                           "AND COALESCE(entfrom, 0) NOT IN (SELECT entid FROM temp.copykeep)"),
            {year});
}

// Inserts budget lines numbered by the one allocator from its next number
// on, and moves the allocator past them. Returns how many were written.
int insertLines(store::Database& db, const QString& sql, QVariantList binds)
{
    const int first = store::nextBudgetLineNum(db);
    binds.prepend(first);
    const int n = std::max(0, db.exec(sql, binds).numRowsAffected());
    if (n > 1)
        db.exec(QStringLiteral("UPDATE counter SET nprevno = max(nprevno, ?) WHERE cfilename = 'items'"), {first + n});
    return n;
}

int copyLines(store::Database& db, const Plan& p, const YearPlan& y, const CopyOptions& o)
{
    const QString insert = QStringLiteral("INSERT INTO items (num, nyear, nglid, npr, nband, entid, descp, qnt, amt, nmth, "
                                          "paddid, nca, ldelete) SELECT ? + row_number() OVER (ORDER BY %1) - 1, ?, "
                                          "i.nglid, i.npr, i.nband, %2, i.descp, i.qnt, i.amt, i.nmth, i.paddid, i.nca, 0 ");
    const QString live = QStringLiteral("COALESCE(i.nca, 0) <> 1 AND COALESCE(i.ldelete, 0) = 0");
    if (o.source == CopyOptions::Source::FirstPlanYear) {
        // Enterprise and non-enterprise lines of the first year together.
        return insertLines(db,
                           insert.arg(QStringLiteral("i.rid"),
                                      QStringLiteral("CASE WHEN COALESCE(i.entid, 0) = 0 THEN 0 ELSE c.dst END")) +
                               QStringLiteral("FROM items i LEFT JOIN temp.copysrc c ON c.entid = i.entid WHERE i.nyear = ? AND ") +
                               live + QStringLiteral(" AND (COALESCE(i.entid, 0) = 0 OR c.entid IS NOT NULL) ORDER BY i.rid"),
                           {y.year, p.first});
    }
    int written = insertLines(db,
                              insert.arg(QStringLiteral("c.ord, i.rid"), QStringLiteral("c.dst")) +
                                  QStringLiteral("FROM items i JOIN temp.copysrc c ON c.entid = i.entid AND c.nyear = i.nyear WHERE ") +
                                  live + QStringLiteral(" ORDER BY c.ord, i.rid"),
                              {y.year});
    // The non-enterprise lines come from the first plan year.
    written += insertLines(db,
                           insert.arg(QStringLiteral("i.rid"), QStringLiteral("0")) +
                               QStringLiteral("FROM items i WHERE i.nyear = ? AND COALESCE(i.entid, 0) = 0 AND ") + live +
                               QStringLiteral(" ORDER BY i.rid"),
                           {y.year, p.first});
    return written;
}

int copyMovements(store::Database& db, const YearPlan& y, const CopyOptions& o)
{
    const QString order = o.enterpriseOrder ? QStringLiteral("c.ord, m.rid") : QStringLiteral("m.rid");
    const QString from = QStringLiteral("FROM ltradmov m JOIN temp.copysrc c ON c.entid = m.entid AND c.nyear = m.nyear "
                                        "LEFT JOIN temp.copymap r ON r.src = m.mth AND m.nglid = -3 "
                                        "WHERE COALESCE(m.ldelete, 0) = 0");
    const QString prices = o.movementPrices ? QStringLiteral("m.areaperc, m.avev") : QStringLiteral("0, 0");
    return db.exec(QStringLiteral("INSERT INTO ltradmov (num, nglid, descp, npr, ntradno, qnt, amt, mth, entid, trad, nyear, lorp, "
                           "yrno, ratid, ldelete, paddid, avevalue, nsize, areaperc, avev) "
                           "SELECT ? + row_number() OVER (ORDER BY ") +
                order +
                QStringLiteral(") - 1, m.nglid, m.descp, m.npr, m.ntradno, m.qnt, m.amt, "
                               // a fed-out movement names the receiving enterprise's row of the year
                               "CASE WHEN m.nglid = -3 THEN COALESCE(r.dst, m.mth) ELSE m.mth END, "
                               "c.dst, m.trad, ?, m.lorp, ? * 10000 + m.ntradno, m.ratid, 0, m.paddid, 0, 0, ") +
                prices + QLatin1Char(' ') + from + QStringLiteral(" ORDER BY ") + order,
            {trading::nextMovementNum(db), y.year, y.q})
        .numRowsAffected();
}

int copyTransfers(store::Database& db, const YearPlan& y, const CopyOptions& o)
{
    const QString order = o.enterpriseOrder ? QStringLiteral("c.ord, t.rid") : QStringLiteral("t.rid");
    const QString from = QStringLiteral("FROM transfers t JOIN temp.copysrc c ON c.entid = t.entfrom AND c.nyear = t.nyear "
                                        "LEFT JOIN temp.copymap mf ON mf.src = t.entfrom "
                                        "LEFT JOIN temp.copymap mt ON mt.src = t.entto "
                                        "WHERE COALESCE(t.ldelete, 0) = 0");
    return db.exec(QStringLiteral("INSERT INTO transfers (num, within, tradfrom, tradto, subfrom, subto, qnt, amount, lorp, "
                           "entfrom, entto, nyear, ldelete, yrnof, yrnot, npr) "
                           "SELECT ? + row_number() OVER (ORDER BY ") +
                order +
                QStringLiteral(") - 1, t.within, t.tradfrom, t.tradto, t.subfrom, t.subto, t.qnt, t.amount, t.lorp, "
                               "COALESCE(mf.dst, t.entfrom), COALESCE(mt.dst, t.entto), ?, 0, "
                               "? * 10000 + t.subfrom, ? * 10000 + t.subto, t.npr ") +
                from + QStringLiteral(" ORDER BY ") + order,
            {trading::nextTransferNum(db), y.year, y.q, y.q})
        .numRowsAffected();
}

// What the movements a copied enterprise's size drives are scaled by in the
// target year: its size there over its size in its source year (the area of
// a crop or pasture, the head of livestock where a size is kept). A crop
// without area in the year harvests nothing there; livestock without a size
// in the year, and any enterprise without one in its source year, keep what
// was copied.
QHash<int, double> sizeFactors(const YearPlan& y, const businesssetup::EnterpriseAreas& areas)
{
    QHash<int, double> factor; // target enterprise-year -> size ratio
    for (const Copied& c : y.copied) {
        const double from = areas.area(c.source, c.sourceYear);
        const double to = areas.area(c.target, y.year);
        if (from > 0 && to != from && (to > 0 || c.byArea()))
            factor.insert(c.target, to / from);
    }
    return factor;
}

// A transfer out of the births or harvest pool follows the size of its
// enterprise: the movements a crop's area drives grow with the area, so a
// harvest copied as it was would leave the crop selling more than it grew.
void scalePoolTransfers(store::Database& db, const YearPlan& y, const QHash<int, double>& factor)
{
    if (factor.isEmpty())
        return;
    QSqlQuery q = db.exec(QStringLiteral("SELECT rid, entfrom, qnt FROM transfers WHERE nyear = ? AND subfrom = -1 "
                                         "AND COALESCE(ldelete, 0) = 0"),
                          {y.year});
    QSqlQuery w(db.handle());
    w.prepare(QStringLiteral("UPDATE transfers SET qnt = ? WHERE rid = ?"));
    while (q.next()) {
        const auto f = factor.constFind(q.value(1).toInt());
        if (f == factor.cend())
            continue;
        w.addBindValue(roundTo(q.value(2).toDouble() * *f, 2));
        w.addBindValue(q.value(0));
        if (!w.exec())
            throw Error(QStringLiteral("A harvest or births transfer of %1 could not be scaled.").arg(y.year));
    }
}

// A crop's sales are counted by its area (the quantity is per area unit), so
// their value follows the area too: each is valued again with the area of
// the year from its price per unit in its source year, as a yield row of 0 %
// does, whether or not the scenario adjusts the crop. A lower price then
// never sells for more, and a crop without area in the year sells nothing
// there. A sale without a quantity keeps its value in proportion to the
// area; without an area in the source year there is no price per unit, and
// the sale stays as it was copied.
void priceSalesByArea(store::Database& db, const Plan& p, const YearPlan& y, const businesssetup::EnterpriseAreas& areas)
{
    QHash<int, std::pair<double, double>> byArea; // target enterprise-year -> source area, target area
    for (const Copied& c : y.copied)
        if (c.byArea())
            byArea.insert(c.target, {areas.area(c.source, c.sourceYear), areas.area(c.target, y.year)});
    if (byArea.isEmpty())
        return;
    QSqlQuery q = db.exec(QStringLiteral("SELECT rid, entid, nglid, qnt, amt FROM ltradmov WHERE nyear = ? AND nglid > 0 "
                                         "AND COALESCE(ldelete, 0) = 0 ORDER BY rid"),
                          {y.year});
    QSqlQuery w(db.handle());
    w.prepare(QStringLiteral("UPDATE ltradmov SET qnt = ?, amt = ? WHERE rid = ?"));
    while (q.next()) {
        const auto area = byArea.constFind(q.value(1).toInt());
        if (area == byArea.cend() || p.chart.value(q.value(2).toInt()).band != 1)
            continue;
        const auto [from, to] = *area;
        if (from == 0 || from == to)
            continue;
        AdjustedMovement m;
        m.qnt = q.value(3).toDouble();
        m.amt = q.value(4).toDouble();
        if (m.qnt == 0)
            m.amt = roundTo(m.amt * to / from, 0);
        else
            priceByArea(m, 1, from, to);
        w.addBindValue(m.qnt);
        w.addBindValue(m.amt);
        w.addBindValue(q.value(0));
        if (!w.exec())
            throw Error(QStringLiteral("A crop sale of %1 could not be valued with the year's area.").arg(y.year));
    }
}

// The source year of an account's rows, 0 when it is not copied into the year.
int accountSource(const Plan& p, const YearPlan& y, int account, const CopyOptions& o)
{
    const auto it = p.owner.constFind(account);
    if (it == p.owner.cend())
        return o.ownerlessAccounts ? p.first : 0;
    bool copied = false;
    for (const Copied& c : y.copied)
        copied = copied || c.entone == it->entone;
    if (!copied)
        return 0;
    const int source = o.source == CopyOptions::Source::FirstPlanYear ? p.first : it->baseyear;
    return y.year > source ? source : 0;
}

// The account and subclass rows of every year, read once per command and
// kept as the copy writes them.
struct TradingRows {
    QList<trading::AccountYear> accounts;
    QHash<int, int> accountAt; // nglidno -> first row
    QList<trading::SubclassYear> subs;
    QHash<int, int> subAt; // yrno -> first row

    static TradingRows load(store::Database& db)
    {
        TradingRows t;
        t.accounts = trading::loadAccountYears(db);
        for (int i = int(t.accounts.size()) - 1; i >= 0; --i)
            t.accountAt.insert(t.accounts[i].nglidno, i);
        t.subs = trading::loadSubclassYears(db);
        for (int i = int(t.subs.size()) - 1; i >= 0; --i)
            t.subAt.insert(t.subs[i].yrno, i);
        return t;
    }
};

// Copies the rows of one kind (account-years or subclass-years) whose
// account is copied from its source year into the target year's row of the
// same id, appended when there is none. keyOf gives a row's key in year index
// q; take sets the copied fields of the target from the source.
template <class Row, class KeyOf, class Take, class Update, class Insert>
int copyRowsOf(QList<Row>& rows, QHash<int, int>& at, const Plan& p, const YearPlan& y, const CopyOptions& o, KeyOf keyOf,
               Take take, Update update, Insert insert)
{
    int written = 0;
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        const Row src = rows[i];
        const int source = accountSource(p, y, src.nglid.value, o);
        if (source == 0 || src.nyear != source || src.ldelete)
            continue;
        const int key = keyOf(y.q, src);
        Row t;
        const auto found = at.constFind(key);
        if (found != at.cend())
            t = rows[*found];
        take(t, src, key);
        t.nyear = y.year;
        t.ldelete = false;
        if (t.rid > 0) {
            update(t);
            rows[*found] = t;
        } else {
            t.rid = insert(t);
            at.insert(key, int(rows.size()));
            rows << t;
        }
        ++written;
    }
    return written;
}

// The accounts of the crops and pastures whose size differs between their
// source year and the year, with that factor: their harvest follows the
// area, also the part of it that no transfer gives out.
QHash<int, double> harvestFactors(const Plan& p, const YearPlan& y, const QHash<int, double>& sizeFactor)
{
    QHash<int, double> out; // account -> factor
    for (const Copied& c : y.copied) {
        const auto f = sizeFactor.constFind(c.target);
        const auto own = p.byEntid.constFind(c.target);
        if (c.byArea() && f != sizeFactor.cend() && own != p.byEntid.cend() && p.ents[*own].nglid > 0)
            out.insert(p.ents[*own].nglid, *f);
    }
    return out;
}

int copyTradingRows(store::Database& db, const Plan& p, const YearPlan& y, const CopyOptions& o, TradingRows& rows,
                    const QHash<int, double>& harvest)
{
    using trading::AccountYear;
    using trading::SubclassYear;
    // The opening and closing figures are the recalculation's to set.
    int written = copyRowsOf(
        rows.accounts, rows.accountAt, p, y, o, [](int q, const AccountYear& r) { return trading::accountYearKey(q, r.nglid); },
        [&harvest](AccountYear& t, const AccountYear& src, int key) {
            const double f = harvest.value(src.nglid.value, 1.0);
            t.nglidno = key;
            t.nglid = src.nglid;
            t.bpurchv = src.bpurchv, t.bpurchn = src.bpurchn, t.btinv = src.btinv, t.btinn = src.btinn;
            t.bbthn = roundTo(src.bbthn * f, 2), t.bbthnout = roundTo(src.bbthnout * f, 2);
            t.bbthavem = src.bbthavem, t.bbthavet = src.bbthavet;
            t.bsalev = src.bsalev, t.bsalen = src.bsalen, t.bdeathn = src.bdeathn, t.bratv = src.bratv, t.bratn = src.bratn;
            t.btoutv = src.btoutv, t.btoutn = src.btoutn;
            t.alloc = src.alloc, t.entid = src.entid, t.clps = src.clps, t.nsc = src.nsc, t.npc = src.npc;
        },
        [&](const AccountYear& t) { trading::updateAccountYear(db, t); },
        [&](const AccountYear& t) { return trading::insertAccountYear(db, t); });
    written += copyRowsOf(
        rows.subs, rows.subAt, p, y, o, [](int q, const SubclassYear& r) { return trading::subclassYearKey(q, r.ntradno); },
        [](SubclassYear& t, const SubclassYear& src, int key) {
            t.yrno = key;
            t.ntradno = src.ntradno, t.nglid = src.nglid, t.cname = src.cname;
            t.bpurchv = src.bpurchv, t.bpurchn = src.bpurchn, t.btinv = src.btinv, t.btinn = src.btinn;
            t.bsalev = src.bsalev, t.bsalen = src.bsalen, t.bdeathn = src.bdeathn, t.bratv = src.bratv, t.bratn = src.bratn;
            t.btoutv = src.btoutv, t.btoutn = src.btoutn, t.bclosavem = src.bclosavem, t.bclosavet = src.bclosavet;
            t.calloc = src.calloc, t.lused = src.lused, t.entid = src.entid, t.clps = src.clps, t.nsc = src.nsc, t.npc = src.npc;
        },
        [&](const SubclassYear& t) { trading::updateSubclassYear(db, t); },
        [&](const SubclassYear& t) { return trading::insertSubclassYear(db, t); });
    return written;
}

} // namespace

} // namespace copying

using namespace copying;

QList<int> laterPlanYears(store::Database& db)
{
    const auto g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    QList<int> out;
    if (g.isEmpty())
        return out;
    for (int y = g.first().value("firstyear").toInt() + 1; y <= g.first().value("lastyear").toInt(); ++y)
        out << y;
    return out;
}

CopyResult copyBaseYear(store::Database& db, const QList<int>& years, const CopyOptions& options)
{
    CopyResult result;
    store::Transaction t(db);
    const Plan plan = loadPlan(db);
    const businesssetup::EnterpriseAreas areas = businesssetup::EnterpriseAreas::load(db);
    TradingRows tradingRows = TradingRows::load(db);
    for (const int year : years) {
        if (year <= plan.first || year > plan.last)
            throw Error(QStringLiteral("%1 is not a plan year after the base year %2, so nothing was copied.")
                            .arg(year)
                            .arg(plan.first));
        try {
            const YearPlan y = planYear(plan, year, options, result.passedOver);
            fillTemp(db, plan, y);
            clearYear(db, year);
            result.lines += copyLines(db, plan, y, options);
            result.movements += copyMovements(db, y, options);
            result.transfers += copyTransfers(db, y, options);
            const QHash<int, double> sizeFactor = sizeFactors(y, areas);
            scalePoolTransfers(db, y, sizeFactor);
            priceSalesByArea(db, plan, y, areas);
            result.accountRows += copyTradingRows(db, plan, y, options, tradingRows, harvestFactors(plan, y, sizeFactor));
            if (options.adjust)
                adjustYear(db, plan, y, options, areas);
        } catch (const Error& e) {
            throw Error(QStringLiteral("The copy into %1 failed, so nothing was copied: %2").arg(year).arg(e.text()));
        }
        result.years << year;
    }
    for (const char* temp : {"copykeep", "copysrc", "copymap", "copyfactor"})
        db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(temp)));
    trading::recalculateTrading(db, trading::RecalcOptions::afterImportOrCopy());
    t.commit();
    return result;
}

} // namespace tv::scenarios

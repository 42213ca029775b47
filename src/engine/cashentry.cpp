/*
 * Turns the budget lines in items into one editable row per nominal code and plan year, and back
 * again. loadCashEntry() lays out the empty rows, adds each line into them and keeps a copy of the
 * months in loaded; saveCashEntry() rewrites the rows whose months differ from that copy. Both
 * select lines through ownedWhere(), so a save deletes by the same conditions the load read by.
 */
#include "engine/cashentry.h"

#include "businesssetup/nominate.h"
#include "engine/interestlines.h"
#include "engine/plan.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/numbers.h"
#include "store/error.h"
#include "store/rowcursor.h"

#include <QHash>
#include <QSet>

namespace tv::engine {

double CashEntryRow::monthSum() const
{
    double t = 0;
    for (double v : m)
        t += v;
    return t;
}

bool CashEntryRow::changed() const
{
    for (int k = 0; k < 12; ++k)
        if (!sameAmount(m[k], loaded[k], 2))
            return true;
    return false;
}

bool CashEntryRow::totalNotSpread() const { return !sameAmount(mt, monthSum(), 2); }

// A total of 1000 gives 83 a month, and mt then becomes 996. Setting mt to the spread sum keeps
// totalNotSpread() false.
void CashEntryRow::proportionTotal()
{
    const double each = roundTo(mt / 12.0, 0);
    m.fill(each);
    mt = 12 * each;
}

void CashEntryRow::addTotalToEachMonth()
{
    // The months are filled before mt is multiplied: 100 puts 100 in each month and leaves a total
    // of 1200.
    m.fill(mt);
    mt = 12 * mt;
}

QList<int> CashEntry::rowsOf(int year) const
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].nyear == year)
            out << i;
    return out;
}

namespace {
// The two placeholders are the first and last year; coalesce lets a null flag count as 0.
QString ownedWhere() { return QStringLiteral("entid=0 AND coalesce(nca,0)=0 AND nband>2 AND coalesce(ldelete,0)=0 AND nyear BETWEEN ? AND ?"); }
} // namespace

CashEntry loadCashEntry(store::Database& db)
{
    CashEntry e;
    int capitalRow = 0, replacementRow = 0;
    {
        store::RowCursor g(db, QStringLiteral("SELECT firstyear, lastyear, num8, num9 FROM general ORDER BY rid LIMIT 1"));
        if (g.next()) {
            e.firstYear = int(g.integer(0));
            e.lastYear = int(g.integer(1));
            capitalRow = int(g.integer(2));
            replacementRow = int(g.integer(3));
        }
    }
    // Without a usable range of years the result has no rows, and saving it does nothing.
    if (e.firstYear <= 0 || e.lastYear < e.firstYear)
        return e;
    QHash<int, QString> bandNames;
    {
        store::RowCursor b(db, QStringLiteral("SELECT nbandno, cbandname FROM bands ORDER BY rid"));
        // The first name stored for a band number wins over later duplicates.
        while (b.next())
            if (!bandNames.contains(int(b.integer(0))))
                bandNames.insert(int(b.integer(0)), b.text(1));
    }
    QList<CashEntryRow> chart;
    {
        store::RowCursor q(db, QStringLiteral("SELECT nglid, norder, nband, npr, cname FROM nominal WHERE nband>2 AND nband<>5 ORDER BY norder, rid"));
        int lastBand = -1, level = 0;
        while (q.next()) {
            CashEntryRow r;
            r.nglid = int(q.integer(0));
            if ((capitalRow > 0 && r.nglid == capitalRow) || (replacementRow > 0 && r.nglid == replacementRow))
                continue;
            r.norder = int(q.integer(1));
            r.band = int(q.integer(2));
            r.npr = q.number(3);
            r.cname = q.text(4);
            r.bandname = bandNames.value(r.band);
            // Bands 3, 3, 4, 6 give levels 1, 1, 0, 1.
            if (r.band != lastBand)
                level = lastBand < 0 ? 1 : 1 - level;
            lastBand = r.band;
            r.level1 = level;
            chart << r;
        }
    }
    QHash<qint64, int> at; // nglid, year -> row
    for (const CashEntryRow& c : chart)
        for (int y = e.firstYear; y <= e.lastYear; ++y) {
            CashEntryRow r = c;
            r.nyear = y;
            // Code and year form one key: code 12 in 2024 is 122024. The 64-bit type keeps large
            // codes from overflowing.
            at.insert(qint64(r.nglid) * 10000 + y, int(e.rows.size()));
            e.rows << r;
        }
    store::RowCursor l(db, QStringLiteral("SELECT nglid, nyear, nmth, amt FROM items WHERE %1").arg(ownedWhere()), {e.firstYear, e.lastYear});
    while (l.next()) {
        const auto it = at.constFind(qint64(l.integer(0)) * 10000 + l.integer(1));
        // A line whose code is not offered is left out of the rows, and a save does not touch it.
        if (it == at.cend())
            continue;
        CashEntryRow& r = e.rows[*it];
        const double amt = l.number(3);
        // A timing code can stand for several months, and the full amount goes into each of them.
        for (int m : store::timingMonths(int(l.integer(2))))
            r.m[m - 1] += amt;
    }
    Settings s = settingsFrom(businesssetup::loadNomination(db));
    s.firstYear = e.firstYear;
    for (CashEntryRow& r : e.rows) {
        // Taken once all lines are in, as loaded is what changed() compares with.
        r.mt = r.monthSum();
        r.loaded = r.m;
        if (isComputedInterestLine(s, r.nglid, r.nyear, 1))
            r.lock = computedInterestMessage(r.cname, r.nyear);
    }
    return e;
}

int saveCashEntry(store::Database& db, const CashEntry& e)
{
    QList<const CashEntryRow*> changed;
    for (const CashEntryRow& r : e.rows)
        if (r.changed())
            changed << &r;
    if (changed.isEmpty())
        return 0;
    // Checked ahead of the transaction, so one locked row refuses the whole save.
    for (const CashEntryRow* r : changed)
        if (!r->lock.isEmpty())
            throw Error(r->lock);
    store::Transaction t(db);
    for (const CashEntryRow* r : changed) {
        // The year is passed twice to narrow the BETWEEN to a single year.
        db.exec(QStringLiteral("DELETE FROM items WHERE nglid=? AND %1").arg(ownedWhere()), {r->nglid, r->nyear, r->nyear});
        for (int m = 1; m <= 12; ++m) {
            // A row cleared to zeros therefore ends up with no lines.
            if (r->m[m - 1] == 0)
                continue;
            store::BudgetLine l;
            l.nglid = r->nglid;
            l.npr = r->npr;
            l.nband = r->band;
            l.nyear = r->nyear;
            l.amt = r->m[m - 1];
            l.nmth = m;
            store::insertBudgetLine(db, l);
        }
    }
    t.commit();
    return int(changed.size());
}

} // namespace tv::engine

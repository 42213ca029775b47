/*
 * Keeps an asset and its budget lines in step. A purchase and a sale each have a capital line in
 * `items`, and the asset remembers their numbers in purnum and salnum. Saving writes the line
 * first, because its number has to be on the asset before the asset is stored, and one transaction
 * holds both steps. Clearing a sale or marking an asset deleted follows the same numbers back to
 * the lines.
 */
#include "fixedassets/capitalitems.h"

#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"

namespace tv::fixedassets {

using store::BudgetLine;
using store::Database;

namespace {
QString nameOf(const Asset& a) { return a.cname.trimmed().isEmpty() ? QStringLiteral("The asset") : QStringLiteral("\"%1\"").arg(a.cname.trimmed()); }

// Marks a capital item deleted; a link that finds another kind of line leaves it alone.
void markItemDeleted(Database& db, int num)
{
    if (num <= 0)
        return;
    const std::optional<BudgetLine> l = store::findBudgetLine(db, num);
    if (l && isCapitalItem(*l))
        store::markBudgetLineDeleted(db, num);
}

// The rid decides between update and insert; addAsset fills it in, so storing the same asset again
// updates its row.
void store(Database& db, Asset& a)
{
    if (a.rid > 0)
        saveAsset(db, a);
    else
        addAsset(db, a);
}
} // namespace

ItemPlace itemPlaceOf(const store::PlanCalendar& calendar, const QDate& d)
{
    if (!d.isValid())
        throw Error(QStringLiteral("An event without a date cannot be placed in a plan year."));
    if (!calendar.isValid())
        throw Error(QStringLiteral("The business has no start date, so the plan years are not known."));
    return {calendar.yearOf(calendar.planYearOf(d)), calendar.monthOf(d)};
}

bool isCapitalItem(const BudgetLine& l) { return l.nca == 1 && l.nband == 7; }

// Reuses the linked line only when it exists and is a capital line; otherwise rid stays 0 and a
// new line is inserted, leaving the other line alone. The returned number can thus differ from
// e.link, and the caller must keep it on the asset.
int writeCapitalItem(Database& db, const store::PlanCalendar& calendar, const CapitalEvent& e)
{
    const ItemPlace at = itemPlaceOf(calendar, e.date);
    BudgetLine l;
    if (e.link > 0) {
        // Only the kind of line matters here: every field is written below.
        const QList<QVariantMap> found = db.rows(QStringLiteral("SELECT rid, num, nca, nband FROM items WHERE num=? LIMIT 1"), {e.link});
        if (!found.isEmpty() && found[0]["nca"].toInt() == 1 && found[0]["nband"].toInt() == 7) {
            l.rid = found[0]["rid"].toLongLong();
            l.num = found[0]["num"].toInt();
        }
    }
    l.nglid = e.nglid;
    l.nband = 7;
    l.entid = 0;
    l.nyear = at.nyear;
    l.nmth = at.nmth;
    l.descp = e.name;
    l.qnt = 0;
    l.amt = e.amount;
    // The same for purchase and sale, so the sign of the amount tells them apart: a purchase of
    // 50000 has amount 50000, a sale for 20000 has -20000.
    l.npr = -1;
    l.paddid = 0;
    l.nca = 1;
    // The lookup above doesn't leave out deleted lines, so saving again brings a line marked
    // deleted back into use.
    l.ldelete = false;
    if (l.rid > 0)
        store::updateBudgetLine(db, l);
    else {
        l.num = 0;
        store::insertBudgetLine(db, l);
    }
    return l.num;
}

void savePurchase(Database& db, const store::PlanCalendar& calendar, Asset& a)
{
    // Checked before the line is written, although storing the asset checks again, so an invalid
    // asset is refused before any budget work.
    const QString err = validationError(a);
    if (!err.isEmpty())
        throw Error(err);
    store::Transaction t(db);
    a.purnum = writeCapitalItem(db, calendar, {a.purnum, a.nglid, a.cname, a.dpurdate, a.bpurvalue});
    store(db, a);
    t.commit();
}

void saveSale(Database& db, const store::PlanCalendar& calendar, Asset& a)
{
    // A sale value of 0 means the asset is not sold, so an earlier sale and its budget line are
    // withdrawn.
    if (a.bsalevalue == 0) {
        clearSale(db, a);
        return;
    }
    if (!a.dsaledate.isValid())
        throw Error(nameOf(a) + QStringLiteral(" has a sale value but no sale date. Enter the date it was sold."));
    const QString err = validationError(a);
    if (!err.isEmpty())
        throw Error(err);
    store::Transaction t(db);
    a.salnum = writeCapitalItem(db, calendar, {a.salnum, a.nglid, a.cname, a.dsaledate, -a.bsalevalue});
    // Taken from the same placement as the line, so asset and line agree on the year.
    a.saleyear = itemPlaceOf(calendar, a.dsaledate).nyear;
    store(db, a);
    t.commit();
}

void clearSale(Database& db, Asset& a)
{
    store::Transaction t(db);
    // Must run before salnum is set to 0, or the link to the line would be lost.
    markItemDeleted(db, a.salnum);
    a.bsalevalue = 0;
    a.salperha = 0;
    a.dsaledate = QDate();
    a.salnum = 0;
    a.saleyear = 0;
    store(db, a);
    t.commit();
}

// Sets just the mark on the stored row, so other edits held in the asset are not saved and an
// asset that fails validation can still be marked. The row itself stays until removeMarkedAssets
// runs.
void markAssetDeleted(Database& db, Asset& a)
{
    store::Transaction t(db);
    markItemDeleted(db, a.purnum);
    markItemDeleted(db, a.salnum);
    a.ldelete = true;
    if (a.rid > 0)
        db.exec(QStringLiteral("UPDATE assets SET ldelete=1 WHERE rid=?"), {a.rid});
    t.commit();
}

void removeDeletedItems(Database& db) { store::removeDeletedBudgetLines(db); }

// Works out the flag for the whole table from the stored sale date, NULL and blank both meaning
// unsold; saving an asset writes the flag merely as the struct holds it.
void recomputeUsed(Database& db)
{
    db.assign(QStringLiteral("assets"), QStringLiteral("lused"),
              QStringLiteral("CASE WHEN dsaledate IS NULL OR trim(dsaledate) = '' THEN 0 ELSE 1 END"));
}

} // namespace tv::fixedassets

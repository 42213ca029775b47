/*
 * Holds a plan's budget lines in memory for an entry grid and writes the changed ones back. load
 * reads the chart, the bands, the timing names and the lines the grid is responsible for; setView
 * then selects the year, enterprise and paddock that shown, addLine and save work on. Edits
 * address lines by their index in lines_, and nothing here erases from that list: a removed line
 * is only flagged, so indices stay good. save leaves the grid itself unchanged and returns the
 * numbers that apply must then enter in the lines. leave finally marks and removes what was
 * flagged.
 */
#include "margins/lineentrygrid.h"

#include "businesssetup/enterprisearea.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "store/tabledef.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tv::margins {

LineEntryGrid LineEntryGrid::load(store::Database& db, LineGridOptions options)
{
    LineEntryGrid g;
    g.o_ = std::move(options);
    // bandList follows this order, so the bands are offered in ascending number.
    std::sort(g.o_.bands.begin(), g.o_.bands.end());

    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT nglid, cname, sht, nband, npr, notav, norder FROM nominal "
                                             "WHERE coalesce(ldelete, 0) = 0 ORDER BY norder, rid"));
        while (q.next()) {
            LedgerRow r{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed().toUpper(),
                        q.value(3).toInt(),  q.value(4).toDouble(),          q.value(5).toInt() == 1,
                        q.value(6).toInt()};
            // Of rows sharing an id the first in chart order is kept, and rowAt_ gives its place
            // in chart_. Rows marked deleted are never read, so row() answers null for them.
            if (r.nglid <= 0 || g.rowAt_.contains(r.nglid))
                continue;
            g.rowAt_.insert(r.nglid, int(g.chart_.size()));
            g.chart_ << r;
        }
    }
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT nbandno, cbandshrt, cbandname FROM bands ORDER BY nbandno, rid"));
        while (q.next()) {
            const int b = q.value(0).toInt();
            if (!g.bandNames_.contains(b))
                g.bandNames_.insert(b, {b, q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        }
    }
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    // An invalid calendar leaves the list empty, and each timing label is then blank.
    g.timing_ = cal.isValid() ? cal.timingNames() : QStringList();

    if (g.o_.multiplier == Multiplier::Area) {
        // The areas are held by a shared pointer in the lambda, so they outlive this block and
        // stay with the grid when it is returned or copied.
        auto areas = std::make_shared<businesssetup::EnterpriseAreas>(businesssetup::EnterpriseAreas::load(db));
        g.area_ = [areas](int entid, int year) { return areas->area(entid, year); };
    }

    // The computed interest lines are the walk's: no grid shows them.
    const store::InterestRows interest = store::loadInterestRows(db);
    const QList<store::BudgetLine> stored = store::loadBudgetLines(db);
    g.lines_.reserve(stored.size());
    for (const store::BudgetLine& l : stored) {
        if (l.ldelete || store::isComputedInterestLine(interest, l.nglid, l.nyear, l.nmth))
            continue;
        // An enterprise grid takes lines by their stored band, not by the band their chart row has
        // now. The other kind takes lines of no enterprise with nca 0, whatever their band.
        const bool mine = g.o_.enterprises ? l.entid > 0 && g.o_.bands.contains(l.nband) : l.entid == 0 && l.nca == 0;
        if (mine)
            g.lines_ << g.lineOf(l);
    }
    return g;
}

// Turns a stored line into a grid line, both at load and when reject goes back to the table. It
// does not carry ldelete over; reject sets that itself.
GridLine LineEntryGrid::lineOf(const store::BudgetLine& l) const
{
    GridLine g;
    g.num = l.num;
    g.nglid = l.nglid;
    g.entid = l.entid;
    g.nyear = l.nyear;
    g.paddid = l.paddid;
    const LedgerRow* r = row(l.nglid);
    // A line whose chart row is gone keeps its stored band and shows no shortcut.
    g.window = r ? r->band : l.nband;
    g.sc = r ? r->sht : QString();
    g.descp = l.descp;
    g.amt = l.amt;
    if (o_.keepQuantity) {
        g.qnt = l.qnt;
        // The price is worked out from the amount: 600 for a quantity of 3 over 40 units shows 5.
        // A multiplier of 0 shows 0.
        g.ave = loadedPrice(l.amt, l.qnt, multiplierOf(l.entid, l.nyear, l.paddid));
    }
    g.nmth = l.nmth;
    g.stored = true;
    return g;
}

// A multiplier whose source was not set counts as 0, which makes typed products 0 instead of
// calling an empty function.
double LineEntryGrid::multiplierOf(int entid, int year, int paddid) const
{
    switch (o_.multiplier) {
    case Multiplier::None: return 1;
    case Multiplier::Area: return area_ ? area_(entid, year) : 0;
    case Multiplier::Count: return o_.count ? o_.count(entid, year, paddid) : 0;
    }
    return 1;
}

const LedgerRow* LineEntryGrid::row(int nglid) const
{
    const auto it = rowAt_.constFind(nglid);
    return it == rowAt_.cend() ? nullptr : &chart_.at(*it);
}

// Band 0 stands for all bands and comes first; a band without a stored name is shown by its
// number.
QList<BandEntry> LineEntryGrid::bandList() const
{
    QList<BandEntry> out{{0, QStringLiteral("ALL"), QStringLiteral("ALL")}};
    for (int b : o_.bands)
        out << bandNames_.value(b, BandEntry{b, QString::number(b), QString::number(b)});
    return out;
}

QString LineEntryGrid::bandShortName(int band) const
{
    if (band == 0)
        return QStringLiteral("ALL");
    const auto it = bandNames_.constFind(band);
    return it == bandNames_.cend() ? QString::number(band) : it->shortName;
}

QString LineEntryGrid::timingLabel(int code) const
{
    // Codes count from 1, so code 1 is the first name; 0 or a code past the end gives an empty
    // label.
    return code >= 1 && code <= timing_.size() ? timing_.at(code - 1) : QString();
}

// Offers the rows of the line's chosen band, or of all the grid's bands when the window is 0. The
// pointers lead into chart_ and are good only as long as the grid is.
QList<const LedgerRow*> LineEntryGrid::ledgerChoices(int index) const
{
    const int window = lines_.at(index).window;
    QList<const LedgerRow*> out;
    for (const LedgerRow& r : chart_) {
        if (!o_.bands.contains(r.band) || (window != 0 && r.band != window))
            continue;
        if (r.tradingRow && !o_.listTradingRows)
            continue;
        out << &r;
    }
    return out;
}

QList<PickValue> LineEntryGrid::pickValues(store::Database& db) const
{
    QList<PickValue> out;
    if (o_.productType <= 0)
        return out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT cname, units, amt FROM products WHERE prodtype = ? AND coalesce(ldelete, 0) = 0 "
                                         "ORDER BY cname, rid"),
                          {o_.productType});
    while (q.next())
        out << PickValue{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toDouble()};
    return out;
}

void LineEntryGrid::setView(int year, int entid, int paddid)
{
    year_ = year;
    // What the grid does not use is forced to 0, the value its own lines carry, so inView can
    // compare without asking again. The multiplier comes last because it is worked out from these
    // fields.
    entid_ = o_.enterprises ? entid : 0;
    paddid_ = o_.paddocks != PaddockScope::None ? paddid : 0;
    by_ = multiplierOf(entid_, year_, paddid_);
}

bool LineEntryGrid::inView(const GridLine& l) const
{
    if (l.nyear != year_)
        return false;
    switch (o_.paddocks) {
    case PaddockScope::None: return l.entid == entid_;
    case PaddockScope::Enterprise: return l.entid == entid_ && l.paddid == paddid_;
    // Here the enterprise is not compared, so one paddock's lines of several enterprises show
    // together; with no paddock chosen nothing shows.
    case PaddockScope::Paddock: return paddid_ > 0 && l.paddid == paddid_;
    }
    return false;
}

// Save may reach further than the view: in Enterprise scope it takes every paddock of the
// enterprise for the year, so lines edited under paddock 3 are saved while paddock 5 is shown.
bool LineEntryGrid::inSave(const GridLine& l) const
{
    if (o_.paddocks == PaddockScope::Enterprise)
        return l.nyear == year_ && l.entid == entid_;
    return inView(l);
}

double LineEntryGrid::lineMultiplier(int index) const
{
    const GridLine& l = lines_.at(index);
    // Worked out from the line's own keys and not from the view's, as a line shown by paddock may
    // belong to another enterprise.
    return multiplierOf(l.entid, l.nyear, l.paddid);
}

QList<int> LineEntryGrid::shown() const
{
    QList<int> out;
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_.at(i).ldelete && inView(lines_.at(i)))
            out << i;
    return out;
}

// The new line takes the keys of the view, so it shows at once; setView has to come first.
int LineEntryGrid::addLine()
{
    GridLine l; // numbered when Save first stores it
    l.entid = entid_;
    l.nyear = year_;
    l.paddid = paddid_;
    lines_ << l;
    return int(lines_.size()) - 1;
}

void LineEntryGrid::chooseBand(int index, int band)
{
    GridLine& l = lines_[index];
    // A band outside the grid's falls back to 0, all bands. The row is cleared with it, since it
    // may not belong to the new band, and until another is chosen save passes the line over.
    l.window = o_.bands.contains(band) ? band : 0;
    l.nglid = 0;
    l.sc.clear();
}

// An unknown id leaves the line as it was, and the chosen band is kept either way.
void LineEntryGrid::chooseLedger(int index, int nglid)
{
    GridLine& l = lines_[index];
    const LedgerRow* r = row(nglid);
    if (!r)
        return;
    l.nglid = nglid;
    l.sc = r->sht;
}

ShortcutFound LineEntryGrid::typeShortcut(store::Database& db, int index, const QString& typed)
{
    GridLine& l = lines_[index];
    const ShortcutFound f = lookUpShortcut(db, typed, o_.bands, o_.refusedShortcut);
    const LedgerRow* r = row(f.nglid);
    // The row must be found in the table and also be in the chart read at load; failing either,
    // the line loses its row, band and shortcut.
    if (f.nglid > 0 && r) {
        l.nglid = f.nglid;
        l.window = r->band;
        l.sc = r->sht;
    } else {
        l.nglid = 0;
        l.window = 0;
        l.sc.clear();
    }
    return f;
}

LineFigures LineEntryGrid::figures(int index) const
{
    const GridLine& l = lines_.at(index);
    return {l.qnt, l.ave, l.amt};
}

void LineEntryGrid::setFigures(int index, const LineFigures& f)
{
    GridLine& l = lines_[index];
    l.qnt = f.qnt;
    l.ave = f.ave;
    l.amt = f.amt;
}

void LineEntryGrid::productLeft(int index, bool quantity)
{
    LineFigures f = figures(index);
    // With a kept quantity the amount includes the line's multiplier and is in whole units.
    // Without one there is no multiplier: -2.5 typed at a price of 1.5 becomes 2.5 and 3.75.
    if (o_.keepQuantity)
        f = quantity ? quantityTyped(f, lineMultiplier(index)) : priceTyped(f, lineMultiplier(index));
    else {
        // Working figures: the one left turned positive, their product unrounded.
        (quantity ? f.qnt : f.ave) = std::fabs(quantity ? f.qnt : f.ave);
        f.amt = f.qnt * f.ave;
    }
    setFigures(index, f);
}

// Where no quantity is kept, the typed amount stands as it is, sign included.
void LineEntryGrid::totalLeft(int index)
{
    if (o_.keepQuantity)
        setFigures(index, totalTyped(figures(index), lineMultiplier(index)));
}

void LineEntryGrid::chooseTiming(int index, int code) { lines_[index].nmth = store::isTimingCode(code) ? code : 0; }

void LineEntryGrid::pickValue(int index, const PickValue& v, double quantityWhenOpened)
{
    GridLine& l = lines_[index];
    l.descp = store::cutText(v.name, 20);
    l.ave = v.amt;
    l.qnt = quantityWhenOpened;
    // The quantity is the caller's, not the line's current one: 2 at 15.5 with a multiplier of 10
    // gives 310.
    l.amt = roundTo(quantityWhenOpened * v.amt * lineMultiplier(index), 0);
}

LineEntryGrid::Saved LineEntryGrid::save(store::Database& db) const
{
    // What Save does to each line of the view, decided before anything is
    // written, so a refusal leaves the table as it was:
    //   a stored line deleted:        its row marked, whatever the line's row now;
    //   a stored line with a row:     rewritten by its number;
    //   a line never stored:          inserted, numbered by the allocator now;
    //   a line without a row, or never stored and deleted: left alone.
    // A line is numbered only when it is inserted: a number taken earlier may
    // since have gone to another line, and would be looked up as that line.
    // A stored line that Save would write as it is stored is not written.
    enum class Write { Insert, Update, MarkDeleted };
    struct Step {
        int index;
        Write write;
        store::BudgetLine line;
    };
    // Taken before the first write, because keepLinesWritten needs the count as it stood then.
    const quint64 before = db.changeCount();
    const store::InterestRows interest = store::loadInterestRows(db);
    QSet<int> storedNums;
    for (const GridLine& g : lines_)
        if (g.stored && inSave(g))
            storedNums.insert(g.num);
    // Read afresh in one go, so each line is compared with the table as it is now and not as it
    // was at load.
    const QHash<int, store::BudgetLine> storedLines = store::findBudgetLines(db, storedNums);
    QList<Step> steps;
    for (int i = 0; i < lines_.size(); ++i) {
        const GridLine& g = lines_.at(i);
        if (!inSave(g))
            continue;
        if (g.ldelete) {
            const auto at = storedLines.constFind(g.num);
            // A row already marked in the table is not marked a second time.
            if (g.stored && !(at != storedLines.cend() && at->ldelete))
                steps << Step{i, Write::MarkDeleted, {}};
            continue;
        }
        const LedgerRow* r = row(g.nglid);
        if (g.nglid <= 0 || !r)
            continue;
        const auto at = g.stored ? storedLines.constFind(g.num) : storedLines.cend();
        const std::optional<store::BudgetLine> found = at != storedLines.cend() ? std::optional(*at) : std::nullopt;
        // Starts from the stored line, so any field not set below keeps its stored value.
        store::BudgetLine b = found.value_or(store::BudgetLine{});
        if (g.stored && !found)
            b.num = g.num; // a row gone from under the screen comes back under its number
        b.nglid = g.nglid;
        b.npr = r->npr;
        b.nyear = g.nyear;
        b.entid = o_.enterprises ? g.entid : 0;
        b.nband = r->band;
        b.descp = g.descp;
        b.qnt = o_.keepQuantity ? g.qnt : 0;
        b.amt = g.amt;
        b.nmth = store::storedTimingCode(g.nmth);
        b.ldelete = false;
        // A grid without paddocks leaves the paddock of a stored line alone; a new line takes its
        // own.
        if (o_.paddocks != PaddockScope::None || !found)
            b.paddid = g.paddid;
        // Called while the steps are still being gathered, so a refusal comes before any write.
        store::refuseComputedInterestLine(db, interest, b);
        if (found && b == *found)
            continue;
        steps << Step{i, found ? Write::Update : Write::Insert, b};
    }

    // Marks and rewrites each through one statement, then the new lines in
    // order, numbered as they go in.
    Saved out;
    QList<int> marked;
    QList<store::BudgetLine> rewritten;
    QList<qint64> written; // rows of items, for the kept lines
    for (const Step& s : steps) {
        if (s.write == Write::MarkDeleted) {
            marked << lines_.at(s.index).num;
            if (const auto at = storedLines.constFind(marked.last()); at != storedLines.cend())
                written << at->rid;
        } else if (s.write == Write::Update) {
            rewritten << s.line;
            written << s.line.rid;
        }
    }
    // save opens no transaction itself; a caller that needs these writes to stand or fall together
    // must hold one around the call.
    store::markBudgetLinesDeleted(db, marked);
    store::updateBudgetLines(db, rewritten);
    for (Step& s : steps) {
        if (s.write == Write::Insert)
            written << store::insertBudgetLine(db, s.line);
        // The number is read after the insert, as a new line has none before it. Rewritten lines
        // are reported too; unchanged ones are not.
        if (s.write != Write::MarkDeleted)
            out.numbered << std::pair{s.index, s.line.num};
    }
    // Nothing else of items was written: the kept lines take these rows, so
    // the screens opened next read the plan's lines no more.
    store::keepLinesWritten(db, before, written);
    return out;
}

// Must run on the same list of lines that save saw, as it goes by index. Until it has run, new
// lines still count as never stored and another save would insert them again.
void LineEntryGrid::apply(const Saved& s)
{
    for (const auto& [i, num] : s.numbered) {
        GridLine& g = lines_[i];
        g.num = num;
        g.stored = true; // a line saved without a timing shows none until it is read again
    }
}

void LineEntryGrid::reject(store::Database& db)
{
    for (int i : shown()) {
        GridLine& g = lines_[i];
        const std::optional<store::BudgetLine> b = g.stored ? store::findBudgetLine(db, g.num) : std::nullopt;
        if (!b) {
            // A line with no row in the table has nothing to go back to. It is flagged and not
            // erased, so the indices still to come stay right.
            g.ldelete = true;
            continue;
        }
        GridLine again = lineOf(*b);
        again.ldelete = b->ldelete;
        g = again;
    }
}

// Goes through all lines, not just those in view, so lines flagged under another year or
// enterprise are marked as well. The marks must precede the removal, and both share one
// transaction.
void LineEntryGrid::leave(store::Database& db) const
{
    store::Transaction t(db);
    // A stored line is marked whatever its row is now (a band choice clears it).
    for (const GridLine& g : lines_)
        if (g.ldelete && g.stored)
            store::markBudgetLineDeleted(db, g.num);
    store::removeDeletedBudgetLines(db);
    t.commit();
}

} // namespace tv::margins

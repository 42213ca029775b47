// The chart screen's working copy: the chosen band's rows held in memory,
// each typed value checked as it is entered, Save and Reject of the band,
// adding, deleting and reordering rows.
#include "businesssetup/chart.h"

#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/sequence.h"
#include "store/tabledef.h"

#include <QHash>
#include <QVariantMap>

#include <algorithm>

namespace tv::businesssetup {

using store::Database;
using store::Transaction;

namespace {

// Ids are combined with the plan year as year x 10000 + id elsewhere, so a
// chart row id must stay below 10000.
constexpr int kIdLimit = 10000;

// With no row in general, max() gives NULL and coalesce turns it into 0, so a save then stores 0
// as the year of its rows.
int baseYear(Database& db) { return db.scalar(QStringLiteral("SELECT coalesce(max(firstyear),0) FROM general")).toInt(); }

// A code other than S or E, a blank one included, is shown as E. The save writes the shown value
// back, so saving the band also replaces the stored code.
QString shownType(const QString& code) { return code == QLatin1String("S") || code == QLatin1String("E") ? code : QStringLiteral("E"); }

} // namespace

ChartEditor::ChartEditor(Database& db, Database& sys, const QString& country) : db_(db), sys_(sys), country_(country) {}

// Loads the rows of every band at once, not just the first, because the duplicate checks on names
// and short cuts have to compare across the whole chart. Changing bands later reads no chart rows
// from the database.
void ChartEditor::open()
{
    {
        // checkUsed is committed before the rows are read, because the SELECT below takes lused
        // into the working copy and would otherwise show the marks as they were before.
        Transaction t(db_, Transaction::LeavesChangeFlag);
        checkUsed(db_);
        t.commit();
    }
    bands_ = loadBands(db_);
    taxTypes_ = countryTaxTypes(sys_, country_);
    rows_.clear();
    // The running numbers start over together with the rows, so a number kept from before open()
    // must not be used after it.
    lastNum_ = 0;
    for (const QVariantMap& r : db_.rows(QStringLiteral(
             "SELECT nglid, nband, norder, cname, sht, cvatcode, cqnt, lused FROM nominal WHERE ldelete=0 ORDER BY norder, rid"))) {
        ChartRow c;
        c.nglid = r["nglid"].toInt();
        c.nband = r["nband"].toInt();
        c.norder = r["norder"].toInt();
        c.name = r["cname"].toString();
        c.sc = r["sht"].toString();
        c.gst = shownType(r["cvatcode"].toString());
        c.yn = r["cqnt"].toString();
        c.used = r["lused"].toInt() != 0;
        c.num = nextNum();
        rows_ << c;
    }
    // Counted before chooseBand, which may append a placeholder row that is not in the database.
    loaded_ = rows_.size();
    // chooseBand sets columnsOpen_ from the band's rule, so the reset that follows has to come
    // after this call.
    chooseBand(1);
    // Right after opening the tax and quantity cells wait for a band button.
    columnsOpen_ = false;
}

QString ChartEditor::bandName(int band) const
{
    for (const Band& b : bands_)
        if (b.nbandno == band)
            return b.name;
    return {};
}

// Makes the band current for the methods that work on band_. Unsaved edits of the band left behind
// stay in rows_, since nothing is reloaded here. band_ and rule_ must be set before addRow runs,
// as the placeholder takes its band and its default codes from them.
void ChartEditor::chooseBand(int band)
{
    band_ = band;
    rule_ = bandRule(band);
    // The sign stays 1 when the band is not in bands_. It goes into the npr of newly inserted
    // rows; updated rows keep the npr they have.
    bandSign_ = 1;
    for (const Band& b : bands_)
        if (b.nbandno == band) {
            bandSign_ = b.npr;
            break;
        }
    columnsOpen_ = rule_.columnsEditable;
    // A row with an order number of 0 or less does not count as shown. A band holding nothing but
    // such rows still gets a placeholder, with order number 1.
    const bool shown = std::any_of(rows_.cbegin(), rows_.cend(),
                                   [band](const ChartRow& r) { return r.nband == band && !r.deleted && r.norder > 0; });
    if (!shown)
        addRow();
    for (ChartRow& r : rows_)
        if (r.nband == band)
            r.highlight = false;
}

// Gives the band's undeleted rows in display order, as running numbers and not as pointers, so the
// list stays usable while rows_ changes. Rows with an order number of 0 or less are included and
// come first.
QList<int> ChartEditor::bandRows() const
{
    QList<const ChartRow*> in;
    for (const ChartRow& r : rows_)
        if (r.nband == band_ && !r.deleted)
            in << &r;
    // The sort is stable, so rows sharing an order number keep their sequence in rows_: load order
    // first, then the order in which they were added.
    std::stable_sort(in.begin(), in.end(), [](const ChartRow* a, const ChartRow* b) { return a->norder < b->norder; });
    QList<int> out;
    for (const ChartRow* r : in)
        out << r->num;
    return out;
}

int ChartEditor::index(int num) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].num == num)
            return i;
    return -1;
}

bool ChartEditor::hasRow(int num) const { return index(num) >= 0; }

// The reference points into rows_ and must not be held across addRow, since appending can move the
// elements. An unknown number throws, so callers need no check of their own; hasRow asks without
// throwing.
ChartRow& ChartEditor::row(int num)
{
    const int i = index(num);
    if (i < 0)
        throw Error(QStringLiteral("Internal error: no chart row %1 on the screen.").arg(num));
    return rows_[i];
}

// Borrows the lookup and the exception of the other overload, which alters no row itself, and
// hands the result out as const.
const ChartRow& ChartEditor::row(int num) const { return const_cast<ChartEditor*>(this)->row(num); }

// Appends a row after the band's highest order number and returns its running number. Deleted rows
// count too: with rows 1, 2 and a deleted 3, the new row gets 4. Nothing is written to the
// database; saveBand gives the row its id.
int ChartEditor::addRow()
{
    int top = 0;
    for (const ChartRow& r : rows_)
        if (r.nband == band_)
            top = std::max(top, r.norder);
    ChartRow c;
    c.nband = band_;
    c.norder = top + 1;
    c.name = QString::fromLatin1(kNewRowName);
    c.gst = rule_.gstdef;
    c.yn = rule_.qntdef;
    c.num = nextNum();
    rows_ << c;
    return c.num;
}

// An empty Refusal means the entry was taken; otherwise it carries a title and a message. A
// refused entry does not reach the row.
Refusal ChartEditor::setName(int num, const QString& typed)
{
    ChartRow& r = row(num);
    if (r.nglid == 1 || r.nglid == 2)
        return {}; // the fixed rows keep their names
    // The cut comes before the duplicate search, so two names that differ only after the 20th
    // character count as the same name.
    const QString name = store::cutText(typed, 20);
    // A blank entry is refused and the old name stays. A row whose own name is blank gets the
    // placeholder name, so it does not remain nameless.
    if (name.trimmed().isEmpty()) {
        if (r.name.trimmed().isEmpty())
            r.name = QString::fromLatin1(kNewRowName);
        return {QStringLiteral("Checking ledger name"), QStringLiteral("A ledger must have a name")};
    }
    // Searches every band, not just the current one. Deleted rows free their names, and the
    // comparison ignores outer spaces but not letter case.
    for (const ChartRow& o : rows_)
        if (o.num != num && !o.deleted && o.name.trimmed() == name.trimmed())
            return {QStringLiteral("Checking ledger"), QStringLiteral("This ledger has already been used")};
    r.name = name;
    return {};
}

Refusal ChartEditor::setShortcut(int num, const QString& typed)
{
    ChartRow& r = row(num);
    // Cut and raised to capitals before the comparison, so "wheat01" is kept as "WHEAT0" and
    // collides with a row that already has that.
    const QString sc = typed.left(6).toUpper();
    // A blank short cut is allowed, and returning here keeps it out of the duplicate search, so
    // several rows can go without one.
    if (sc.trimmed().isEmpty()) {
        r.sc.clear();
        return {};
    }
    for (const ChartRow& o : rows_)
        if (o.num != num && !o.deleted && o.sc.trimmed() == sc.trimmed())
            return {QStringLiteral("Checking short cut"), QStringLiteral("This short cut has already been used")};
    r.sc = sc;
    return {};
}

// A code that is neither S nor E also turns to S, so toggling such a code twice ends at E and does
// not bring it back.
void ChartEditor::toggleTax(int num)
{
    ChartRow& r = row(num);
    r.gst = r.gst == QLatin1String("S") ? QStringLiteral("E") : QStringLiteral("S");
}

// Checks a typed tax code against the band's rule and leaves a valid code in the row whatever was
// typed. before is the value the caller had prior to the edit; most refusals put it back, but
// under rule 2 a refused entry becomes E.
Refusal ChartEditor::checkTax(int num, const QString& entered, const QString& before)
{
    ChartRow& r = row(num);
    // The first letter decides: " std" is read as S. An empty entry stays empty, and each of the
    // rules below refuses it.
    const QString t = entered.trimmed().left(1).toUpper();
    bool ok = false;
    switch (rule_.wh2) {
    case 1:
        ok = !t.isEmpty() && taxTypes_.contains(t);
        break;
    case 2:
        if (t != QLatin1String("E")) {
            r.gst = QStringLiteral("E");
            return {QStringLiteral("Checking type"), QStringLiteral("This is is not a valid type")};
        }
        ok = true;
        break;
    case 3:
        ok = t == QLatin1String("S") || t == QLatin1String("E");
        break;
    default:
        ok = t == QLatin1String("E");
        break;
    }
    if (!ok) {
        r.gst = before;
        return {QStringLiteral("Checking type"), QStringLiteral("This is not a valid type")};
    }
    r.gst = t;
    return {};
}

// The whole trimmed text must be Y or N, so "yes" is refused. A refusal sets N and does not
// restore the earlier value.
Refusal ChartEditor::checkQuantity(int num, const QString& entered)
{
    ChartRow& r = row(num);
    const QString t = entered.trimmed().toUpper();
    if (t != QLatin1String("Y") && t != QLatin1String("N")) {
        r.yn = QStringLiteral("N");
        return {QStringLiteral("Checking quantity"), QStringLiteral("This is not a valid quantity")};
    }
    r.yn = t;
    return {};
}

// Moves the highlight within the current band so that one row at most carries it. A row not yet
// saved has no id and leaves the highlight where it was.
void ChartEditor::highlight(int num)
{
    if (row(num).nglid == 0)
        return;
    for (ChartRow& r : rows_)
        if (r.nband == band_)
            r.highlight = r.num == num;
}

// Writes the band's rows in one transaction: rows with id 0 are inserted, the others updated. New
// ids are collected in given and reach the rows in memory after the commit. If anything throws
// earlier, those rows still have id 0 and the next save inserts them again.
void ChartEditor::saveBand()
{
    const int base = baseYear(db_);
    QHash<int, int> given; // running number -> new id
    {
        Transaction t(db_);
        for (int num : bandRows()) {
            const ChartRow& r = row(num);
            if (r.nglid == 0) {
                const int id = store::nextId(db_, QStringLiteral("nominal"), QStringLiteral("nominal"), QStringLiteral("nglid"));
                // 9999 is the last id accepted. The exception leaves before the commit, so no part
                // of the band is kept.
                if (id >= kIdLimit)
                    throw Error(QStringLiteral("The chart cannot take more rows: row numbers must stay below %1.").arg(kIdLimit));
                db_.insert(QStringLiteral("nominal"),
                           {{"nglid", id}, {"cname", r.name}, {"sht", r.sc}, {"cvatcode", r.gst}, {"cqnt", r.yn},
                            {"norder", r.norder}, {"nband", band_}, {"npr", bandSign_}, {"nyear", base}, {"nsc", 0},
                            {"npc", 0}, {"ldelete", false}, {"lused", false}});
                given.insert(num, id);
                continue;
            }
            // The search does not filter on ldelete. A row marked as deleted in the meantime is
            // found and becomes live again through the update below.
            const auto found = db_.rows(QStringLiteral("SELECT rid, nsc, npc FROM nominal WHERE nglid=?"), {r.nglid});
            if (found.isEmpty())
                throw Error(QStringLiteral("The cashflow row \"%1\" is no longer in the chart. Leave the screen and open it again.")
                                .arg(r.name.trimmed()));
            const QVariantMap& c = found.first();
            // A row with nsc or npc above 0 must keep its quantity: with nsc 3 and N on the
            // screen, Y is stored.
            const bool linked = c["nsc"].toInt() > 0 || c["npc"].toInt() > 0;
            db_.update(QStringLiteral("nominal"), c["rid"].toLongLong(),
                       {{"cname", r.name}, {"sht", r.sc}, {"cvatcode", r.gst}, {"norder", r.norder}, {"nyear", base},
                        {"ldelete", false}, {"cqnt", linked ? QStringLiteral("Y") : r.yn}});
        }
        // The two fixed rows are marked used on each save, whichever band is being saved.
        db_.exec(QStringLiteral("UPDATE nominal SET lused=1 WHERE nglid IN (1,2)"));
        t.commit();
    }
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        row(it.key()).nglid = it.value();
    // The stored quantity can differ from the typed one because linked rows are forced to Y, so
    // the screen's copy is read back.
    for (int num : bandRows()) {
        ChartRow& r = row(num);
        const auto c = db_.rows(QStringLiteral("SELECT cqnt FROM nominal WHERE nglid=?"), {r.nglid});
        if (!c.isEmpty())
            r.yn = c.first()["cqnt"].toString();
    }
}

// Puts the band back to what the database holds. Rows without an id disappear, as do rows that
// have vanished from the table. Rows removed with deleteRow are not in bandRows and do not return,
// because that removal was already committed.
void ChartEditor::rejectBand()
{
    for (int num : bandRows()) {
        ChartRow& r = row(num);
        // For a saved row with an order number of 0 or less this only hides it in the working
        // copy; its database row is left alone.
        if (r.norder <= 0 || r.nglid == 0) {
            r.deleted = true;
            continue;
        }
        const auto found = db_.rows(QStringLiteral("SELECT nband, norder, cname, sht, cvatcode, cqnt, lused FROM nominal WHERE nglid=?"),
                                    {r.nglid});
        if (found.isEmpty()) {
            r.deleted = true;
            continue;
        }
        const QVariantMap& c = found.first();
        r.nband = c["nband"].toInt();
        r.norder = c["norder"].toInt();
        r.name = c["cname"].toString();
        r.sc = c["sht"].toString();
        r.gst = shownType(c["cvatcode"].toString());
        r.yn = c["cqnt"].toString();
        r.used = c["lused"].toInt() != 0;
    }
    // A band left without rows shows its placeholder again, so a row can be added.
    if (bandRows().isEmpty())
        addRow();
}

// Takes effect in the database at once and does not wait for saveBand. The row is flagged in
// memory after the commit, so a refusal or a failed write leaves it on the screen. A row never
// saved is only flagged.
void ChartEditor::deleteRow(int num)
{
    ChartRow& r = row(num);
    if (r.nglid > 0) {
        const QStringList uses = usesOf(db_, r.nglid);
        if (!uses.isEmpty())
            throw Error(QStringLiteral("The ledger \"%1\" cannot be deleted: it is used by %2.")
                            .arg(r.name.trimmed(), uses.join(QStringLiteral(", "))));
        Transaction t(db_);
        db_.exec(QStringLiteral("UPDATE nominal SET ldelete=1 WHERE nglid=?"), {r.nglid});
        t.commit();
    }
    r.deleted = true;
}

// Swaps order numbers with the nearest neighbour and saves the whole band, pending edits included.
// With orders 1, 3 and 7, moving 7 up picks 3, the largest below it. Rows with an equal order
// number are no neighbours. False means there is nothing on that side.
bool ChartEditor::exchange(int num, bool up)
{
    ChartRow& r = row(num);
    int other = -1;
    for (int o : bandRows()) {
        const ChartRow& c = row(o);
        if (o == num)
            continue;
        if (up && c.norder < r.norder && (other < 0 || c.norder > row(other).norder))
            other = o;
        if (!up && c.norder > r.norder && (other < 0 || c.norder < row(other).norder))
            other = o;
    }
    if (other < 0)
        return false;
    // Both references stay valid through saveBand, which appends nothing to rows_.
    ChartRow& o = row(other);
    std::swap(r.norder, o.norder);
    try {
        saveBand();
    } catch (...) {
        // Undoes the swap in memory, so the screen matches the order still stored.
        std::swap(r.norder, o.norder);
        throw;
    }
    return true;
}

bool ChartEditor::moveUp(int num) { return exchange(num, true); }
bool ChartEditor::moveDown(int num) { return exchange(num, false); }

} // namespace tv::businesssetup

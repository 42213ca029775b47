/*
 * Edits assets as grid lines: lineOf or newLine builds a line, the user changes it, and applyTo
 * copies the entries back into an Asset. Lines are filled by position but read by field name, so
 * the field list ties these steps together. Leaving a years or rate cell recalculates its partner,
 * and leaving the date cell checks it against a window set beforehand. Storing the asset is left
 * to the caller.
 */
#include "fixedassets/screens/assetgrid.h"

#include "store/numbers.h"
#include "ui/messages.h"

#include <algorithm>

namespace tv::fixedassets::screens {

namespace {
// Lower-case "d" counts as D; blank and every other code become S. As applyTo uses this too, the
// asset receives S or D whatever it held before.
QString methodOf(const QVariant& v)
{
    const QString c = v.toString().trimmed().toUpper();
    return c == QLatin1String("D") ? c : QStringLiteral("S");
}
} // namespace

// Years below 1 give 0, which also avoids dividing by zero; 3 years give 33.333.
double rateForYears(double years) { return years >= 1 ? tv::roundTo(100.0 / years, 3) : 0.0; }

double yearsForRate(double rate)
{
    if (rate <= 0)
        return 0;
    // Years are whole and capped at 99 to fit the two-digit cell: a rate of 30 gives 3 years, and
    // 0.5 gives 99 instead of 200.
    return std::min(99.0, tv::roundTo(100.0 / rate, 0));
}

QList<ui::Choice> methodChoices()
{
    return {{QStringLiteral("S"), QStringLiteral("Straight line")}, {QStringLiteral("D"), QStringLiteral("Diminishing value")}};
}

const QStringList& AssetGrid::lineFields()
{
    // lineOf and newLine list their values in exactly this order. A field added, removed or moved
    // here needs the same change in both, or values land under the wrong names.
    static const QStringList f{"nglid",  "cname",    "nnom",   "cserial", "bpurvalue", "dpurdate", "ctypeman", "nyrman", "nrateman",
                               "ctypetax", "nyrtax", "nratetax", "ldelete", "lused",    "bp",       "nyear",    "typed"};
    return f;
}

AssetGrid::AssetGrid(QWidget* parent) : ui::GridEditor(lineFields(), parent)
{
    using ui::CellMask;
    using ui::GridColumn;
    // The returned handlers keep the bare name pointers, so pass string literals, which outlive
    // the grid.
    auto years = [this](const char* yf, const char* rf) {
        return [this, yf, rf](int r) { setValue(r, rf, rateForYears(value(r, yf).toDouble())); };
    };
    auto rate = [this](const char* yf, const char* rf) {
        return [this, yf, rf](int r) { setValue(r, yf, yearsForRate(value(r, rf).toDouble())); };
    };
    // The column order must agree with the column constants, such as Date and TypeTax, which the
    // captions, the taxation lock and the date handling use as indexes.
    setColumns({
        GridColumn("cname", " Name", CellMask::text(25)).chars(25),
        serialColumn(),
        GridColumn("bpurvalue", " Price", CellMask::number("999,999,999", false)).chars(11),
        GridColumn("dpurdate", " Date", CellMask::date()).chars(10).onLeave([this](int r) { dateLeft(r); }),
        GridColumn("ctypeman", " Type", CellMask::pick(methodChoices())).chars(4),
        GridColumn("nyrman", " Years", CellMask::number("99", false)).chars(5).onLeave(years("nyrman", "nrateman")),
        GridColumn("nrateman", " Rate", CellMask::number("999.999", false)).chars(7).onLeave(rate("nyrman", "nrateman")),
        GridColumn("ctypetax", " Type", CellMask::pick(methodChoices())).chars(4),
        GridColumn("nyrtax", " Years", CellMask::number("99", false)).chars(5).onLeave(years("nyrtax", "nratetax")),
        GridColumn("nratetax", " Rate", CellMask::number("999.999", false)).chars(7).onLeave(rate("nyrtax", "nratetax")),
        GridColumn("bp", "   BP%", CellMask::number("99", false)).chars(5).locked(),
    });
    setIdField("nnom");
    setDeletedField("ldelete");
    setChangedField("typed");
    // Remembers the date as the cell is entered, before any typing, so that dateLeft can put it
    // back.
    connect(this, &ui::GridEditor::cellEntered, this, [this](int r, int c) {
        if (c == Date)
            held_ = value(r, "dpurdate");
    });
}

// An empty first or last day leaves that side of the window open; with both empty every date
// passes.
void AssetGrid::setDateWindow(const QDate& first, const QDate& last, const QString& title, const QString& message)
{
    first_ = first;
    last_ = last;
    title_ = title;
    message_ = message;
}

bool AssetGrid::inDateWindow(const QDate& d) const
{
    // A missing date is refused only when there is a first day; with just a last day it passes.
    if (first_.isValid() && (!d.isValid() || d < first_))
        return false;
    return !(last_.isValid() && d.isValid() && d > last_);
}

void AssetGrid::lockTaxation(bool on)
{
    QList<ui::GridColumn> cols;
    for (int c = 0; c < columnCount(); ++c) {
        ui::GridColumn col = column(c);
        // Only these three columns change their lock; the others go back as they were, so BP%
        // stays locked.
        if (c == TypeTax || c == YearsTax || c == RateTax)
            col.locked(on);
        cols << col;
    }
    setColumns(cols);
}

ui::GridColumn serialColumn()
{
    return ui::GridColumn("cserial", " Serial No.", ui::CellMask::text(15)).chars(19); // room for 15 capitals
}

ui::ColumnCaptions* AssetGrid::captions(QWidget* parent, bool purchase)
{
    auto* c = new ui::ColumnCaptions(this, parent);
    c->setObjectName("captions");
    if (purchase)
        c->add(QStringLiteral("Purchase"), Price, Date);
    c->add(QStringLiteral("Management"), TypeMan, RateMan);
    c->add(QStringLiteral("Taxation"), TypeTax, RateTax);
    c->add(QStringLiteral("Depreciation"), TypeMan, RateTax, 1);
    return c;
}

void AssetGrid::dateLeft(int r)
{
    if (inDateWindow(value(r, "dpurdate").toDate()))
        return;
    ui::warn(this, title_, message_);
    // A valid refused_ date takes precedence; otherwise the cell returns to what it held on entry,
    // which may be empty.
    setValue(r, "dpurdate", refused_.isValid() ? QVariant(refused_) : held_);
}

ui::GridRow AssetGrid::lineOf(const Asset& a) const
{
    // An absent date becomes a null value, not an invalid QDate. The last two values, nyear and
    // typed, start at 0 and false whatever the asset holds.
    return {a.nglid,       a.cname,   a.nnom,    a.cserial,  a.bpurvalue, a.dpurdate.isValid() ? QVariant(a.dpurdate) : QVariant(),
            methodOf(a.ctypeman), a.nyrman, a.nrateman, methodOf(a.ctypetax), a.nyrtax, a.nratetax,
            a.ldelete,     a.lused,   a.bp,      0,          false};
}

ui::GridRow AssetGrid::newLine(int nnom, int nglid, const QDate& date) const
{
    return {nglid, QStringLiteral("<<< New name >>>"), nnom, QString(), 0.0, date.isValid() ? QVariant(date) : QVariant(),
            QStringLiteral("S"), 0.0, 0.0, QStringLiteral("S"), 0.0, 0.0, false, false, 0.0, 0, false};
}

// The asset's nnom, ldelete, lused and nyear are not touched, so a deletion marked in the grid
// must be handled by the caller. An empty date cell yields an invalid QDate, the asset's form of
// no date.
void AssetGrid::applyTo(int r, Asset& a) const
{
    a.nglid = value(r, "nglid").toInt();
    a.cname = value(r, "cname").toString().trimmed();
    a.cserial = value(r, "cserial").toString().trimmed();
    a.bp = value(r, "bp").toDouble();
    a.bpurvalue = value(r, "bpurvalue").toDouble();
    a.dpurdate = value(r, "dpurdate").toDate();
    a.ctypeman = methodOf(value(r, "ctypeman"));
    a.nyrman = value(r, "nyrman").toDouble();
    a.nrateman = value(r, "nrateman").toDouble();
    a.ctypetax = methodOf(value(r, "ctypetax"));
    a.nyrtax = value(r, "nyrtax").toDouble();
    a.nratetax = value(r, "nratetax").toDouble();
}

} // namespace tv::fixedassets::screens

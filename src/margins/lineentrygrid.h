#pragma once
#include "margins/linearithmetic.h"
#include "store/budgetlines.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace tv::store {
class Database;
}

namespace tv::margins {

// What a line's amount is a product of besides quantity and price.
//   None:  the amount is quantity x price;
//   Area:  x the enterprise area of the line's enterprise-year in its year
//          (businesssetup::enterpriseArea, the one area rule);
//   Count: x a figure the screen gives per enterprise-year, year and paddock
//          (LineGridOptions::count), such as a paddock's usable area.
enum class Multiplier { None, Area, Count };

// How a grid keeps lines per paddock.
//   None:       the view is an enterprise-year's lines; each keeps the paddock
//               it has through every Save.
//   Enterprise: the view is the enterprise-year's lines of one paddock (paddock
//               0: those without one); new lines carry the paddock; Save writes
//               the enterprise-year's lines of every paddock, each with its own.
//   Paddock:    the view is one paddock's lines of the year, whatever
//               enterprise-year each was entered under (a paddock that passes to
//               another enterprise keeps its earlier lines); new lines carry the
//               paddock and the view's enterprise-year; with no paddock nothing
//               is shown or saved, so no line is written without one.
enum class PaddockScope { None, Enterprise, Paddock };

// Everything in which one line-entry grid differs from another. A screen sets
// these and nothing else of the grid's rules.
struct LineGridOptions {
    // Lines of enterprise-years (entid above 0, booked to `bands`) or lines of
    // no enterprise (entid 0, no capital row, every band stored).
    bool enterprises = true;
    // The bands a line may be booked to, in band order: the band list is "ALL"
    // then these, a shortcut of another band is refused, the Ledger list offers
    // only these.
    QList<int> bands{1, 2, 3, 4};
    // The message for a shortcut of a row of another band; %1 is the typed text.
    QString refusedShortcut = QString::fromLatin1(kNotInGrossMargin);
    // The Ledger list offers the sales and purchase rows a trading account owns
    // (notav 1); the shortcut lookup takes them either way.
    bool listTradingRows = false;
    Multiplier multiplier = Multiplier::None;
    std::function<double(int entid, int year, int paddid)> count; // for Multiplier::Count
    // Quantity and price kept: the quantity is stored, the price derived from
    // it, amounts rounded to whole units and a total gives the price. Off:
    // quantity and price are working figures never stored (0 on loading), their
    // product unrounded, and the total is taken as typed.
    bool keepQuantity = true;
    // Which lines a view shows and Save writes on a screen kept per paddock.
    PaddockScope paddocks = PaddockScope::None;
    // The value pick-list's product type (`products.prodtype`); 0 for no list.
    int productType = 0;
};

// A chart row as the grid offers it.
struct LedgerRow {
    int nglid = 0;
    QString name;
    QString sht;
    int band = 0;
    double npr = 0;
    bool tradingRow = false; // notav 1
    int norder = 0;
};

// One entry of the band list: band 0 is "ALL".
struct BandEntry {
    int band = 0;
    QString shortName;
    QString name;
};

// A line of the buffer.
struct GridLine {
    int num = 0;    // items.num of a stored line; 0 until Save first stores it
    int nglid = 0;  // 0 while no row is chosen
    int entid = 0;
    int nyear = 0;
    int paddid = 0;
    int window = 0; // the band the Ledger list offers (0: every band of the grid)
    double qnt = 0;
    double ave = 0;
    double amt = 0;
    QString descp;
    QString sc;     // the shortcut as typed, or the row's
    int nmth = 0;   // 0 while no timing is chosen
    bool ldelete = false;
    bool stored = false; // `items` holds a row of this number
};

// A value of the pick-list.
struct PickValue {
    QString name;
    QString units;
    double amt = 0;
};

// The line-entry grid's rules, without widgets: the buffer of every line of
// every year (and enterprise-year) the grid can show, read once when the screen
// opens; the view of one year, enterprise-year (and paddock); the gestures on
// a line; Save of the view, Reject of the view, deletion marks and leaving.
// Nothing reaches `items` but Save and leave().
class LineEntryGrid {
public:
    static LineEntryGrid load(store::Database& db, LineGridOptions options);

    const LineGridOptions& options() const { return o_; }

    // The chart and the lists.
    const LedgerRow* row(int nglid) const;
    QList<BandEntry> bandList() const;
    QString bandShortName(int band) const; // "ALL" for 0, any stored band's short name
    const QStringList& timingLabels() const { return timing_; }
    QString timingLabel(int code) const;   // empty for no timing
    // The rows the Ledger list offers a line, in chart order.
    QList<const LedgerRow*> ledgerChoices(int index) const;
    QList<PickValue> pickValues(store::Database& db) const;

    // The view.
    void setView(int year, int entid, int paddid = 0);
    int year() const { return year_; }
    int entid() const { return entid_; }
    int paddid() const { return paddid_; }
    // The multiplier of the view (1 without one). A line is priced and
    // recomputed with its own (lineMultiplier), which differs from the view's
    // for a line that carries a paddock on a screen that is not kept per paddock.
    double multiplier() const { return by_; }
    double lineMultiplier(int index) const;
    bool inView(const GridLine& l) const;
    // Whether Save writes the line (the view, or more: PaddockScope::Enterprise).
    bool inSave(const GridLine& l) const;
    // The view's lines that are not deleted, in buffer order.
    QList<int> shown() const;

    int lineCount() const { return int(lines_.size()); }
    const GridLine& line(int index) const { return lines_.at(index); }
    GridLine& line(int index) { return lines_[index]; }
    // A blank line in the view; returns its index.
    int addLine();

    // The gestures; each changes the one line.
    void chooseBand(int index, int band);            // clears the line's row
    void chooseLedger(int index, int nglid);
    ShortcutFound typeShortcut(store::Database& db, int index, const QString& typed); // a refusal clears the row
    void quantityLeft(int index) { productLeft(index, true); }
    void priceLeft(int index) { productLeft(index, false); }
    void totalLeft(int index);
    void chooseTiming(int index, int code);
    void pickValue(int index, const PickValue& v, double quantityWhenOpened);
    void markDeleted(int index) { lines_[index].ldelete = true; }

    // Save: the view's lines with a row written in the caller's transaction,
    // a line never stored inserted under the number the allocator gives it
    // then, a stored line rewritten by its number, and the deletion mark of
    // every stored line deleted on the view. A line on a computed interest place is refused,
    // naming its row, before anything is written. The buffer is not changed:
    // apply() the result once the transaction has committed.
    struct Saved {
        QList<std::pair<int, int>> numbered; // line index, number it was stored under
    };
    Saved save(store::Database& db) const;
    void apply(const Saved& s);
    // Reject: the view's shown lines as `items` holds them; lines never stored
    // are marked deleted. Deletions stay.
    void reject(store::Database& db);
    // Leaving, in one transaction: the buffer's deletions marked in `items`,
    // then every marked row removed, whichever screen marked it.
    void leave(store::Database& db) const;

private:
    GridLine lineOf(const store::BudgetLine& l) const;
    double multiplierOf(int entid, int year, int paddid) const;
    void productLeft(int index, bool quantity);
    LineFigures figures(int index) const;
    void setFigures(int index, const LineFigures& f);

    LineGridOptions o_;
    QList<GridLine> lines_;
    QList<LedgerRow> chart_;
    QHash<int, int> rowAt_;
    QHash<int, BandEntry> bandNames_;
    QStringList timing_;
    std::function<double(int, int)> area_; // enterprise-year, year -> area
    int year_ = 0;
    int entid_ = 0;
    int paddid_ = 0;
    double by_ = 1;
};

} // namespace tv::margins

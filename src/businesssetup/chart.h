#pragma once
// The chart of cashflow rows (`nominal`) in its twelve bands: the rules of the
// chart screen without its widgets, the "in use" rules, and what leaving the
// screen does to the chart and the tables that mirror it.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

inline constexpr int kBands = 12;
inline constexpr const char* kNewRowName = "<< New name >>";

// How a band treats the tax type and quantity flag of its rows.
struct BandRule {
    int wh2 = 2;            // tax rule: 1 country types, 2 "E" only (value E), 3 "S" or "E", 4 "E" only
    QString gstdef;         // tax type of a row added in the band
    QString qntdef;         // quantity flag of a row added in the band
    bool columnsEditable;   // tax-type and quantity cells accept input
};
BandRule bandRule(int band);

// A row of `bands`, in table order.
struct Band {
    int nbandno = 0;
    QString name;
    int npr = 1;
    int level1 = 0;
};
QList<Band> loadBands(store::Database& db);

// The tax types a row of bands 1 to 4 may carry in the country. Only "S" and
// "E" are kept by the chart (the GST calculation knows no other), so only
// those of the country's types are offered.
QStringList countryTaxTypes(store::Database& sys, const QString& country);

// What still points to a chart row, as short phrases for the user
// ("budget lines", "an asset", ...); empty when nothing does and the row may
// be deleted. Rows 1 and 2 are always in use.
QStringList usesOf(store::Database& db, int nglid);
// Every row id that something points to (the same rules as usesOf).
QSet<int> rowsInUse(store::Database& db);

// The checks run when the chart screen opens: tax types other than "S" or
// "E" become "E", and the in-use mark `lused` is set on exactly the rows that
// something points to; `num8` of general is set to 1 when it is 0. Call
// inside a transaction.
void checkUsed(store::Database& db);

// Leaving the chart screen: renumbers the rows band after band, removes the
// rows marked for removal (and those with a blank name or a band below 1),
// purges the removed trading subclasses and account rows without an id,
// brings the base-year rows of `cashflow` in step with the chart and gives
// each trading-account row without one a base-year row in `tradpl`. All in
// one transaction: when any step fails, nothing is changed and tv::Error is
// thrown. dropImportTable also drops the ledger import table.
void processChartExit(store::Database& db, bool dropImportTable = false);

// A row of the screen's working copy of the chart.
struct ChartRow {
    int nglid = 0;    // 0 while added on the screen and not yet saved
    int nband = 0;
    int norder = 0;
    QString name;
    QString sc;       // shortcut
    QString gst;      // tax type
    QString yn;       // quantity flag
    bool used = false;
    bool deleted = false;
    int num = 0;      // running number in the working copy
    bool highlight = false;
};

// A refusal of a typed value: the message to show (title, text); the cell
// has already been given the value it falls back to.
struct Refusal {
    QString title;
    QString text;
    bool refused() const { return !text.isEmpty(); }
};

// The chart screen's state: the working copy of the chart and the chosen
// band. Reads and writes the business database; every write is one
// transaction.
class ChartEditor {
public:
    ChartEditor(store::Database& db, store::Database& sys, const QString& country);

    // Opening: checks the used marks and loads the working copy. Band 1 is
    // chosen, with its tax and quantity cells closed until a band is chosen.
    void open();

    const QList<Band>& bands() const { return bands_; }
    QString bandName(int band) const;
    int band() const { return band_; }
    const BandRule& rule() const { return rule_; }
    bool columnsEditable() const { return columnsOpen_; }
    const QStringList& taxTypes() const { return taxTypes_; }
    int loadedCount() const { return loaded_; }

    // Choosing a band (its button): an empty band gets a placeholder row.
    void chooseBand(int band);
    // The chosen band's rows that are not deleted, in order (running numbers).
    QList<int> bandRows() const;
    ChartRow& row(int num);
    const ChartRow& row(int num) const;
    bool hasRow(int num) const;

    // Adds a row at the end of the chosen band (not stored until saved).
    int addRow();

    // Cell checks, run when a cell is left; each sets the value that stands.
    Refusal setName(int num, const QString& typed);
    Refusal setShortcut(int num, const QString& typed);
    // A click in the tax cell: "S" becomes "E", any other type "S".
    void toggleTax(int num);
    // The tax cell is left: `before` is the type it held before the change.
    Refusal checkTax(int num, const QString& entered, const QString& before);
    Refusal checkQuantity(int num, const QString& entered);
    void highlight(int num);

    // Stores the chosen band's rows (new ones get ids). Throws tv::Error.
    void saveBand();
    // Takes the chosen band's rows again from the chart.
    void rejectBand();
    // Deletes a row: marked at once in the chart, removed when the screen is
    // left. Throws tv::Error, changing nothing, when the row is in use.
    void deleteRow(int num);
    // Exchanges the row with its neighbour above or below in the band and
    // stores the band; false (nothing done) on the first or last row.
    bool moveUp(int num);
    bool moveDown(int num);

private:
    bool exchange(int num, bool up);
    int nextNum() { return ++lastNum_; }
    int index(int num) const;

    store::Database& db_;
    store::Database& sys_;
    QString country_;
    QList<Band> bands_;
    QList<ChartRow> rows_;
    QStringList taxTypes_;
    int band_ = 1;
    BandRule rule_;
    int bandSign_ = 1;
    bool columnsOpen_ = false;
    int lastNum_ = 0;
    int loaded_ = 0;
};

} // namespace tv::businesssetup

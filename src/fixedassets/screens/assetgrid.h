#pragma once
#include "fixedassets/assetrecord.h"
#include "ui/columncaptions.h"
#include "ui/grideditor.h"

#include <QDate>

namespace tv::fixedassets::screens {

// Years and rate of one depreciation basis, each set from the other when typed:
// rate = 100 / years to three decimals (0 for no years); years = 100 / rate to
// whole years (0 for a rate of 0), at most 99, which is all the field holds.
double rateForYears(double years);
double yearsForRate(double rate);

// The two depreciation methods: code "S" Straight line, "D" Diminishing value.
QList<ui::Choice> methodChoices();

// The " Serial No." column, wide enough for its fifteen characters in capitals.
ui::GridColumn serialColumn();

// The grid of the non-current assets of one chart row, as the purchase and the
// opening-assets screens list them: Name, Serial No., Price, Date, the
// management Type, Years and Rate, the taxation Type, Years and Rate, and BP%
// read only. One line per asset, keyed by `nnom` (a negative number for a line
// not stored yet); lines marked deleted are never shown.
class AssetGrid : public ui::GridEditor {
    Q_OBJECT
public:
    enum Column { Name, Serial, Price, Date, TypeMan, YearsMan, RateMan, TypeTax, YearsTax, RateTax, BP };
    // The line's fields, in order.
    static const QStringList& lineFields();

    explicit AssetGrid(QWidget* parent = nullptr);

    // The dates a typed Date cell takes (an invalid end: no limit on that
    // side; an empty date counts as earlier than every date). A date outside
    // shows the warning and the cell gets back what it held when it took the
    // focus.
    void setDateWindow(const QDate& first, const QDate& last, const QString& title, const QString& message);
    // A refused date is replaced by `d` rather than by what the cell held.
    void setRefusedDate(const QDate& d) { refused_ = d; }
    bool inDateWindow(const QDate& d) const;
    // The title of the date check, for Save's refusal of a date.
    const QString& dateTitle() const { return title_; }
    // The taxation Type, Years and Rate cannot be typed into (the opening screen).
    void lockTaxation(bool on);

    // A line of a stored asset, and a new line (name "<<< New name >>>").
    ui::GridRow lineOf(const Asset& a) const;
    ui::GridRow newLine(int nnom, int nglid, const QDate& date) const;
    // Puts the entered fields of line `row` onto the asset (name, serial, BP%,
    // price, date, methods, years, rates, chart row).
    void applyTo(int row, Asset& a) const;

    // The captions over the grid's column groups: "Management" over the first
    // Type, Years and Rate, "Taxation" over the second, "Depreciation" over all
    // six, and "Purchase" over Price and Date when asked.
    ui::ColumnCaptions* captions(QWidget* parent, bool purchase);

private:
    void dateLeft(int row);
    QDate first_, last_, refused_;
    QString title_, message_;
    QVariant held_; // the Date cell's value when it took the focus
};

} // namespace tv::fixedassets::screens

#pragma once
#include "fixedassets/assetrecord.h"
#include "ui/grideditor.h"

#include <QDate>

namespace tv::shell {
struct Globals;
}

namespace tv::fixedassets::screens {

// "hectares" -> "Hectares": the first letter of each word capital, the others small.
QString properCase(const QString& s);

// The grid of the parcels of one land row. In the purchase mode (opening land
// and land purchases) it takes Name, the hectares, the price per hectare and
// the purchase date. In the event mode (sales and revaluations) those four are
// read only and two columns take a price per hectare and a date. One line per
// parcel, keyed by `nnom` (negative for a line not stored yet).
class LandGrid : public ui::GridEditor {
    Q_OBJECT
public:
    enum class Mode { Purchase, Event };
    enum Column { Name, Hectares, Price, Date, EventPrice, EventDate };
    static const QStringList& lineFields();

    LandGrid(Mode mode, const shell::Globals& g, QWidget* parent = nullptr);
    Mode mode() const { return mode_; }

    // The dates the typed date cell of the mode takes (an invalid end: no limit
    // there; an empty date is earlier than every date). In the event mode each
    // line's earliest date is its `defdate` as well. A refused date shows the
    // warning; the cell gets `resetTo` when that is a date, else what it held
    // when it took the focus.
    void setDateWindow(const QDate& first, const QDate& last, const QString& title, const QString& early, const QString& late,
                       const QDate& resetTo = {});
    // The warning a date would get on line `row`, or an empty text, and the
    // title it stands under.
    QString dateRefusal(int row, const QDate& d) const;
    const QString& dateTitle() const { return title_; }

    ui::GridRow lineOf(const Asset& a, int eventPrice, const QDate& eventDate, const QDate& earliest) const;
    ui::GridRow newLine(int nnom, int nglid, int ha, const QDate& date) const;

private:
    void dateLeft(int row);
    Mode mode_;
    QDate first_, last_, resetTo_;
    QString title_, early_, late_;
    QVariant held_;
};

} // namespace tv::fixedassets::screens

#pragma once
#include "margins/marginareas.h"
#include "margins/screens/lineentryscreen.h"

#include <memory>

class QLineEdit;

namespace tv::store {
class Database;
}

namespace tv::margins::screens {

// A read-only figure beside the choosers (an area, a head count), painted as
// the program paints figures the user cannot type: the read-only background,
// blue text.
QLineEdit* figureBox(shell::Session& s, QWidget* parent, const QString& name);

// The enterprise type a launcher wrote into gentemp.cptype, in upper case.
QString handedType(store::Database& db);

// The country's area word or its abbreviation in proper case ("Hectares", "Ha").
QString areaWord(const shell::Session& s);
QString areaHeading(const shell::Session& s); // " No. / Ha"

// `gmcrop` ("C") and `gmpasture` ("P"): quantities per area unit, amounts for
// the whole enterprise (quantity x price x area), each line priced with its
// own enterprise-year's area in its own year, or its paddock's usable area
// when it carries one. The pasture screen's Ledger list also offers the rows
// a trading account owns.
LineEntryScreenOptions areaMarginOptions(const shell::Session& s, const QString& type, std::shared_ptr<const LineAreas> areas);

class AreaMarginScreen : public LineEntryScreen {
    Q_OBJECT
public:
    AreaMarginScreen(shell::Session& s, const QString& type, QWidget* parent = nullptr);
    QLineEdit* areaBox; // the current enterprise-year's area

private:
    AreaMarginScreen(shell::Session& s, const QString& type, std::shared_ptr<const LineAreas> areas, QWidget* parent);
    void showArea();
};

// `gmanimal`: the breeding ("B") or trading ("T") livestock lines as the
// launcher handed the type over, a number of head times a price per head,
// with the chosen enterprise's opening and closing number of the year.
LineEntryScreenOptions livestockMarginOptions(const QString& type);

class LivestockMarginScreen : public LineEntryScreen {
    Q_OBJECT
public:
    LivestockMarginScreen(shell::Session& s, QWidget* parent = nullptr);
    QLineEdit* openingBox;
    QLineEdit* closingBox;

private:
    void showHerd();
    HerdBook herds_;
};

} // namespace tv::margins::screens

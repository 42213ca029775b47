#pragma once
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::margins {

// What a line's amount is a product of besides quantity and price: nothing
// (a total per enterprise), or an area or a count the screen supplies.
struct LineFigures {
    double qnt = 0; // quantity (per area unit, or a number of head)
    double ave = 0; // price per unit of quantity
    double amt = 0; // the line's whole amount
};

// The cell left after typing, and what it makes of the line. `by` is the
// multiplier (1 where the screen has none).
LineFigures quantityTyped(LineFigures f, double by = 1); // amt := qnt x ave x by, whole units
LineFigures priceTyped(LineFigures f, double by = 1);    // amt := ave x qnt x by, whole units
LineFigures totalTyped(LineFigures f, double by = 1);    // ave := amt / qnt / by, cents; 0 and 0 when qnt or by is 0
// The price a stored line shows: amt / qnt / by to cents, 0 when qnt or by is 0.
double loadedPrice(double amt, double qnt, double by = 1);

// The lookup of a typed shortcut: the trimmed text in upper case must equal a
// chart row's shortcut exactly (no prefix). A row of the grid's bands (1 to 4
// unless given) is taken; anything else clears the line's row and says why.
struct ShortcutFound {
    int nglid = 0; // 0: the line's row is cleared
    int band = 0;
    QString title;   // the message when not taken, else empty
    QString message;
};
// The message for a row of a band the grid does not take; %1 is the typed text.
inline constexpr const char* kNotInGrossMargin = "The shortcut    %1\n\nis for a ledger not in a gross margin";
ShortcutFound lookUpShortcut(store::Database& db, const QString& typed, const QList<int>& bands = {1, 2, 3, 4},
                             const QString& refusal = QString::fromLatin1(kNotInGrossMargin));

} // namespace tv::margins

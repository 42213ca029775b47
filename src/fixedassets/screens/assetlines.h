#pragma once
#include "ui/grideditor.h"

#include <QList>
#include <QSet>

class QComboBox;
class QLabel;

namespace tv::store {
class Database;
}

namespace tv::fixedassets::screens {

// What the asset and land screens share about their lines, keyed by `nnom`
// (negative for a line not stored yet) with a chart row in `nglid`.

// Fills the "Cashflow row" chooser with the band-7 rows (land rows or the
// others). Without any, only the notice shows: the chooser is blank and
// disabled and `parts` are hidden. Returns the first row, or 0.
int fillChartRowChooser(store::Database& db, bool land, QComboBox* box, QLabel* notice, const QList<QWidget*>& parts);

// Lines that survive a reload: the numbers of stored lines marked deleted and
// the new lines (number, chart row) not stored yet.
struct PendingLines {
    QSet<int> deleted;
    QList<std::pair<int, int>> fresh;
};
PendingLines pendingLines(const ui::GridEditor* g);

// The shown lines that Save writes: stored ones in number order, then new
// lines that were typed into, in the order they were started.
QList<int> linesToSave(const ui::GridEditor* g);

// Marks line `row` deleted and makes current the shown line with the largest
// number below it, or the first line.
void markLineDeleted(ui::GridEditor* g, int row, int column);

// Marks deleted the asset (and its capital items) of every stored line marked deleted.
void markDeletedAssets(store::Database& db, const ui::GridEditor* g);

} // namespace tv::fixedassets::screens

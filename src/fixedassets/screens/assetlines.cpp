/*
 * Sorts grid lines by the sign of `nnom` and by the `ldelete` and `typed` fields, so that the
 * screens keeping assets in a grid share one way of tracking them. Deletions are flagged on the
 * grid line first; the database learns of them when markDeletedAssets runs, so the grid must keep
 * its flagged lines until then.
 */
#include "fixedassets/screens/assetlines.h"

#include "fixedassets/capitalitems.h"
#include "fixedassets/screens/ncapurchases.h"
#include "store/database.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace tv::fixedassets::screens {

int fillChartRowChooser(store::Database& db, bool land, QComboBox* box, QLabel* notice, const QList<QWidget*>& parts)
{
    const QList<ChartRowChoice> rows = assetChartRows(db, land);
    for (const ChartRowChoice& c : rows)
        box->addItem(c.name, c.nglid);
    const bool any = !rows.isEmpty();
    notice->setVisible(!any);
    for (QWidget* w : parts)
        w->setVisible(any);
    box->setEnabled(any);
    if (!any)
        box->setCurrentIndex(-1);
    return any ? rows.first().nglid : 0;
}

PendingLines pendingLines(const ui::GridEditor* g)
{
    PendingLines p;
    for (int r = 0; r < g->rowCount(); ++r) {
        const int nnom = g->value(r, "nnom").toInt();
        if (g->value(r, "ldelete").toBool()) {
            // A new line deleted before it was stored goes into neither list, so nothing brings it
            // back after a reload.
            if (nnom > 0)
                p.deleted << nnom;
        } else if (nnom < 0)
            p.fresh << std::pair{nnom, g->value(r, "nglid").toInt()};
    }
    return p;
}

QList<int> linesToSave(const ui::GridEditor* g)
{
    QList<int> lines;
    for (int r : g->shownRows())
        if (g->value(r, "nnom").toInt() > 0 || g->value(r, "typed").toBool())
            lines << r; // a new line never typed in is not an asset
    // Stored numbers sort as they are, while a new line's number is negated and set above bit 40,
    // past every int. Numbers 12, -2, 7, -1 thus come out as 7, 12, -1, -2.
    auto key = [g](int r) {
        const int n = g->value(r, "nnom").toInt();
        return n > 0 ? qint64(n) : qint64(1) << 40 | qint64(-n);
    };
    std::sort(lines.begin(), lines.end(), [&](int a, int b) { return key(a) < key(b); });
    return lines;
}

void markLineDeleted(ui::GridEditor* g, int r, int column)
{
    if (r < 0)
        return;
    const int nnom = g->value(r, "nnom").toInt();
    g->setValue(r, "ldelete", true);
    // For a new line every other stored line shown is a candidate, so the largest number wins. The
    // choice is made before refilter, and goToId then finds the line by number.
    int best = -1;
    for (int p = 0; p < g->shownCount(); ++p) {
        const int n = g->value(g->shownRow(p), "nnom").toInt();
        if (g->shownRow(p) != r && n > 0 && (nnom < 0 || n < nnom) && (best < 0 || n > g->value(best, "nnom").toInt()))
            best = g->shownRow(p);
    }
    g->refilter();
    if (best >= 0)
        g->goToId(g->value(best, "nnom"), column);
    else
        g->goToPosition(0, column);
}

void markDeletedAssets(store::Database& db, const ui::GridEditor* g)
{
    for (int r = 0; r < g->rowCount(); ++r) {
        if (!g->value(r, "ldelete").toBool() || g->value(r, "nnom").toInt() <= 0)
            continue;
        if (std::optional<Asset> a = findAsset(db, g->value(r, "nnom").toInt()))
            markAssetDeleted(db, *a);
    }
}

} // namespace tv::fixedassets::screens

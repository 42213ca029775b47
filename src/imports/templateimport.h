#pragma once
#include "imports/template.h"
#include "store/budgetlines.h"

#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::imports {

// The question asked before the chart import, naming what goes and what
// comes: how many chart rows are replaced by how many of the template's.
QString chartImportQuestion(store::Database& db, const Template& t);

struct ChartImportResult {
    int rows = 0;                   // chart rows made
    QStringList unmatchedNominated; // rows nominated in general that the new chart lacks
};

// Replaces the chart by the template's coded rows in one transaction: every
// chart row but 1 and 2, the trading accounts of every plan year (trad,
// tradpl) and every asset go; each coded row becomes a chart row (no GST, no
// shortcut, no quantities, no trading links). The "nominal" sequence moves
// past the largest id and is never lowered. On any error nothing changes.
ChartImportResult importTemplateChart(store::Database& db, const Template& t);

// The question asked before the non-enterprise lines are written: how many
// budget lines go and how many come. A template that gives none of the chart's
// rows of band 3 and above an amount is refused (tv::Error): retrieving it would
// only delete.
QString nonEnterpriseQuestion(store::Database& db, const Template& t);

// Replaces every budget line of every plan year by the base-year lines of the
// chart rows of band 3 and above: one line per month with an amount, from
// every sheet row named like the chart row (coded or not), numbered through
// the one line allocator. One transaction; returns the lines written.
int importNonEnterpriseLines(store::Database& db, const Template& t);

// The non-enterprise lines alone, without clearing or writing: the lines of
// band 3 and above that both cashflow imports write.
QList<store::BudgetLine> nonEnterpriseLines(store::Database& db, const Template& t, int baseYear);

} // namespace tv::imports

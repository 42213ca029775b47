#pragma once
#include "fixedassets/assetrecord.h"

#include <QList>

namespace tv::engine {

struct ChartRow;
struct Plan;
struct PlanMovement;
struct Settings;
struct YearInterest;

enum class Basis { Management, Taxation };

// The asset part of profit: the statements, the ratios and the tax take the
// replacement-cost variant (with replacement costs on, each asset's
// replacement increase in place of its depreciation; every depreciation
// floored at 0), as the profit and loss statement charges it; the exports'
// sheets, which always charge depreciation, take the plain one.
enum class AssetPart { ReplacementVariant, Plain };

struct ProfitOptions {
    Basis basis = Basis::Management;
    AssetPart assets = AssetPart::ReplacementVariant;
};

// The four parts of a year's profit, in the order they are added.
struct Profit {
    double trading = 0;      // trading profit less sales plus purchases, of the enterprises' accounts
    double depreciation = 0; // summed, taken away
    double gains = 0;        // sale profits, added
    double losses = 0;       // magnitudes of sale losses, taken away
    double lines = 0;        // lines of bands 1-4 without capital lines, times their timing
    double movements = 0;    // movements other than deaths and fed out on rows of bands 1-4, once each

    double total() const { return trading - depreciation + gains - losses + lines + movements; }
};

// Every asset's figures for plan year `year`, computed by the depreciation
// engine for that year alone (never what `assets` last held).
QList<fixedassets::AssetFigures> assetFiguresOf(const Plan& plan, int year);

// The profit of a year. `interest`, when given, stands for the computed
// interest lines of the year (the stored ones are then left out); `figures`
// are the year's asset figures (assetFiguresOf).
Profit profitOf(const Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures,
                const ProfitOptions& options = {}, const YearInterest* interest = nullptr);

// The same in two steps, for a caller that tries many interest estimates on
// one later year: the profit without any computed interest line, then the
// lines of an estimate added to it. Together they give profitOf with that
// estimate to the last bit, the interest lines being added last there too.
Profit profitBeforeInterest(const Plan& plan, int year, const QList<fixedassets::AssetFigures>& figures,
                            const ProfitOptions& options = {});
void addInterestProfit(Profit& p, const Plan& plan, int year, const YearInterest& interest);

// The chart row a movement is charged to: rations and seed the row they are
// charged to, any other movement its own sales or purchase row; null when missing.
const ChartRow* chargedRow(const Plan& plan, const PlanMovement& m);

// Tax on a profit, whole units, 0 without profit: a company at its rate, a
// partnership by the bracket with the greatest floor not above the profit.
double taxOn(const Settings& settings, double profit);

} // namespace tv::engine

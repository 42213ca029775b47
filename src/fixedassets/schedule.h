#pragma once
#include "fixedassets/assetrecord.h"

#include <QList>
#include <QVariantMap>

namespace tv::fixedassets {

enum class Basis { Management = 1, Taxation = 2 };

// "Management Depreciation Schedule" or "Taxation Depreciation Schedule".
QString scheduleTitle(Basis basis);

// The rows of the depreciation schedule from the engine's figures of one
// period: in purchase-date order (an empty date first, then stored order),
// every row with a value on the basis at the start or the end of the period,
// land and rows marked for removal included. Each row carries the asset's
// entries and the figures of the basis under one set of names (method, years,
// rate, wdv, dep, end, acc, pl), so one layout prints either basis.
QList<QVariantMap> scheduleRows(const QList<Asset>& assets, Basis basis);

} // namespace tv::fixedassets

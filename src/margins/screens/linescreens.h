#pragma once
#include "margins/screens/lineentryscreen.h"

namespace tv::store {
class Database;
}

namespace tv::margins::screens {

// The caption a gross-margin screen takes from the enterprise type handed over.
QString grossMarginCaption(const QString& type);

// `gm`: the gross-margin lines of the enterprise type handed over in
// gentemp.cptype (the Other enterprises), values of product type 3.
LineEntryScreenOptions otherMarginOptions(store::Database& db);
// `costs`: the lines of no enterprise of every band but 5 and 7, quantity and
// average working figures only, no pick-list, no right-click delete.
LineEntryScreenOptions nonEnterpriseOptions();

} // namespace tv::margins::screens

/*
 * Reads the data set's version and throws unless it matches the program's current one.
 */
#include "shell/upgrade.h"

#include "shell/session.h"
#include "store/error.h"
#include "store/schema.h"

#include <cmath>

namespace tv::shell {

void upgradeDataSet(Session& s)
{
    const double version = s.db.scalar(QStringLiteral("SELECT version FROM general LIMIT 1")).toDouble();
    // Compared in whole thousandths, so tiny floating-point differences cause no refusal.
    if (std::lround(version * 1000) != std::lround(store::kCurrentVersion * 1000))
        throw Error(QStringLiteral("The data set is at version %1, which this program cannot read.").arg(version, 0, 'f', 3));
}

} // namespace tv::shell

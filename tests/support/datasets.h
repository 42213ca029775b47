#pragma once
#include "store/database.h"

#include <QString>

namespace tv::test {

// A business database at `version` with the one general row (and nothing
// else), opened on db.
void makeDataSetAt(store::Database& db, const QString& path, double version);

} // namespace tv::test

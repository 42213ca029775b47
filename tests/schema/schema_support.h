#pragma once
#include "store/database.h"

#include <QString>
#include <QStringList>

namespace tv::test {

// Every table of the database with its columns (name, declared type, not
// null, default, key) and its indexes (name, unique, columns), one line each,
// in name order: two databases with the same description have the same layout.
QStringList describeSchema(store::Database& db);

// A sysdata database with the shipped tables and a small adjustment-type list.
void makeSysdata(store::Database& sys, const QString& path);

} // namespace tv::test

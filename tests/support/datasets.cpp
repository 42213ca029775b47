/*
 * Creates the schema at the wanted version and its general row in one transaction, committed
 * together at the end.
 */
#include "datasets.h"

#include "store/schema.h"

namespace tv::test {

void makeDataSetAt(store::Database& db, const QString& path, double version)
{
    db.open(path);
    store::Transaction t(db);
    store::createBusinessSchemaAt(db, version);
    db.exec("INSERT INTO general (busname, version) VALUES ('Test farm', ?)", {version});
    t.commit();
}

} // namespace tv::test

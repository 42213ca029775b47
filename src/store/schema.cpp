// The business and shipped schemas. The business tables are defined once, as
// the 5.001 baseline plus the upgrade chain (schema_tables.cpp,
// schema_chain.cpp); the current layout is derived from the two.
#include "store/schema.h"

#include "store/database.h"
#include "store/error.h"
#include "store/schema_chain.h"
#include "store/schema_tables.h"

namespace tv::store {

// Stops the build when the current code changes, so the number here has to be changed along with
// it.
static_assert(kCurrentCode == 5093);

namespace {
const TableDef* findIn(const QList<TableDef>& tables, const QString& name)
{
    for (const TableDef& d : tables)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}
} // namespace

const QList<TableDef>& businessTables()
{
    // Built on first use and kept until the program ends, so references and pointers to its tables
    // stay valid for callers.
    static const QList<TableDef> t = layoutAt(kCurrentCode);
    return t;
}

const QList<TableDef>& baselineTables()
{
    static const QList<TableDef> t = baselineBusinessTables();
    return t;
}

const TableDef* findBusinessTable(const QString& name) { return findIn(businessTables(), name); }

const TableDef& businessTable(const QString& name)
{
    // The message calls a miss an internal error because table names come from the program; use
    // findBusinessTable where a miss is an ordinary answer.
    if (const TableDef* d = findBusinessTable(name))
        return *d;
    throw Error(QStringLiteral("Internal error: no business table %1.").arg(name));
}

const QList<TableDef>& sysdataTables()
{
    static const QList<TableDef> t = shippedTables();
    return t;
}

const TableDef& sysdataTable(const QString& name)
{
    if (const TableDef* d = findIn(sysdataTables(), name))
        return *d;
    throw Error(QStringLiteral("Internal error: no shipped table %1.").arg(name));
}

void createBusinessSchema(Database& db)
{
    for (const TableDef& d : businessTables())
        db.createTable(d);
}

void createBusinessSchemaAt(Database& db, double version)
{
    // The version becomes a whole code before it is looked up, 5.093 giving 5093. A number between
    // steps is refused: 5.032 gives 5032, which no step tests, so nothing is created.
    const int code = versionCode(version);
    if (!isKnownVersion(code))
        throw Error(QStringLiteral("Internal error: %1 is not a schema version.").arg(versionText(code)));
    createBusinessSchemaAtCode(db, code);
}

void createSysdataSchema(Database& db)
{
    for (const TableDef& d : sysdataTables())
        db.createTable(d);
}

} // namespace tv::store

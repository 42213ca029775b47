// Placeholder layout: only the tables that start-up reads. The full table
// catalogue and the upgrade chain replace this file.
#include "store/schema.h"

#include "store/database.h"
#include "store/error.h"

namespace tv::store {

namespace {
QList<TableDef> makeBusiness()
{
    QList<Column> gen{C("busname", 40), C("add1", 40), C("add2", 40), C("add3", 40), C("add4", 40), C("std", 10),
                      C("phone", 11), C("fax", 11), C("abn", 14), D("yrstartdate"), N("firstyear", 4), N("lastyear", 4),
                      N("openbal", 12), N("version", 5, 3), N("menu", 2), C("sfile", 254), C("mfile", 254)};
    for (int i = 1; i <= 46; ++i)
        gen << N(QStringLiteral("num%1").arg(i), 12);
    gen << C("backupname", 20) << C("defaultpdf", 254);
    return {
        {"general", gen, {}},
        {"gentemp", {C("country", 3), C("cptype", 1)}, {}},
        {"counter", {C("cfilename", 20), N("nprevno", 10)}, {{"cfilename", "cfilename", true}}},
        {"nominal", {I("nglid"), I("norder"), N("nband", 2), C("cname", 20), C("sht", 6), N("npr", 2), C("cvatcode", 1), L("ldelete")}, {{"nglid", "nglid", false}}},
        {"assets", {I("nnom"), I("nglid"), C("cname", 25), L("ldelete")}, {}},
    };
}
} // namespace

const QList<TableDef>& businessTables()
{
    static const QList<TableDef> t = makeBusiness();
    return t;
}

const TableDef* findBusinessTable(const QString& name)
{
    for (const TableDef& d : businessTables())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const TableDef& businessTable(const QString& name)
{
    if (const TableDef* d = findBusinessTable(name))
        return *d;
    throw Error(QStringLiteral("Internal error: no business table %1.").arg(name));
}

const QList<TableDef>& sysdataTables()
{
    static const QList<TableDef> t{{"country", {C("country", 3), C("gst", 10), N("gstrate", 6, 2), C("rations", 20), C("hectares", 20), C("ha", 6)}, {}}};
    return t;
}

const TableDef& sysdataTable(const QString& name)
{
    for (const TableDef& d : sysdataTables())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw Error(QStringLiteral("Internal error: no shipped table %1.").arg(name));
}

void createBusinessSchema(Database& db)
{
    for (const TableDef& d : businessTables())
        db.createTable(d);
}

void createSysdataSchema(Database& db)
{
    for (const TableDef& d : sysdataTables())
        db.createTable(d);
}

} // namespace tv::store

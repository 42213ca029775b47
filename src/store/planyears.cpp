#include "store/planyears.h"

#include "store/database.h"

namespace tv::store {

const QList<PlanYearField>& planYearFields()
{
    using K = PlanYearKind;
    static const QList<PlanYearField> f{
        {"general", "firstyear", K::Year},     {"general", "lastyear", K::Year},      {"general", "yrstartdate", K::Date},
        {"entone", "baseyear", K::Year, true},     {"ent", "nyear", K::Year},             {"ent", "baseyear", K::Year},
        {"padd", "nyear", K::Year},            {"items", "nyear", K::Year},           {"ltradmov", "nyear", K::Year},
        {"trad", "nyear", K::Year},            {"tradpl", "nyear", K::Year},          {"transfers", "nyear", K::Year},
        {"assets", "nyear", K::Year},          {"assets", "saleyear", K::Year},       {"assets", "dpurdate", K::Date},
        {"assets", "dsaledate", K::Date},      {"assets", "dsaledate2", K::Date},     {"assets", "drevalue", K::Date},
        {"cashflow", "nyear", K::Year, true},        {"cashflow2", "nyear", K::Year, true},       {"traddata", "nyear", K::Year, true},
        {"adjustyear", "nyear", K::Year},      {"gst", "yearmth", K::YearMonth, true},      {"balyear", "year", K::Year, true},
        {"transrep", "nyear", K::Year, true},        {"exprotations", "nyear", K::Year, true},    {"area", "nyear", K::Year},
        {"entsize", "nyear", K::Year},         {"scenariorisk", "baseyear", K::Year}, {"loan", "startyear", K::Year},
        {"loansched", "nyear", K::Year},
    };
    return f;
}

const QStringList& notPlanYearFields()
{
    static const QStringList f{
        // The chart's year stamp follows the first plan year (shiftPlanYears sets it).
        "nominal.nyear",
        // Amounts, ids and counts whose names hold "year" or "yr".
        "nominal.byrtodate", "ltradmov.yrno", "trad.yrno", "transfers.yrnof", "transfers.yrnot", "assets.nyrman", "assets.nyrtax",
        "loan.noyears",
        // Rotation labels of the paddock register.
        "rotations.year1", "rotations.year2", "rotations.year3", "rotations.year4", "rotations.year5", "rotations.year6",
        "rotations.year7", "rotations.year8", "rotations.year9", "rotations.year10",
        // Simulated years of the risk analysis and staging tables of imports.
        "yield.yr", "sheep.nyear", "sheepimp.ddate", "sheepimp.nyear", "yieldimp.ddate", "yieldimp.nyear", "busname.sdate",
        "land.pdate", "plant.pdate",
    };
    return f;
}

bool planDataExists(Database& db, const QStringList& except)
{
    for (const PlanYearField& f : planYearFields()) {
        const QString table = QString::fromLatin1(f.table), column = QString::fromLatin1(f.column);
        if (f.result || table == QLatin1String("general") || except.contains(table))
            continue;
        if (!db.tableExists(table) || !db.columnNames(table).contains(column))
            continue;
        const QString held = f.kind == PlanYearKind::Date ? QStringLiteral("%1 IS NOT NULL AND %1<>''").arg(column)
                                                          : QStringLiteral("%1<>0").arg(column);
        if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, held)).toBool())
            return true;
    }
    return false;
}

void shiftPlanYears(Database& db, int years)
{
    for (const PlanYearField& f : planYearFields()) {
        const QString table = QString::fromLatin1(f.table), column = QString::fromLatin1(f.column);
        if (!db.tableExists(table) || !db.columnNames(table).contains(column))
            continue;
        switch (f.kind) {
        case PlanYearKind::Year:
            db.exec(QStringLiteral("UPDATE %1 SET %2=%2+? WHERE %2<>0").arg(table, column), {years});
            break;
        case PlanYearKind::YearMonth:
            db.exec(QStringLiteral("UPDATE %1 SET %2=%2+? WHERE %2<>0").arg(table, column), {years * 100});
            break;
        case PlanYearKind::Date:
            db.exec(QStringLiteral("UPDATE %1 SET %2=CASE WHEN strftime('%m-%d', %2)='02-29' "
                                   "THEN date(%2, '-1 day', ? || ' years') ELSE date(%2, ? || ' years') END "
                                   "WHERE %2 IS NOT NULL AND %2<>''")
                        .arg(table, column),
                    {QStringLiteral("%1%2").arg(years >= 0 ? "+" : "").arg(years), QStringLiteral("%1%2").arg(years >= 0 ? "+" : "").arg(years)});
            break;
        }
    }
    db.exec(QStringLiteral("UPDATE nominal SET nyear=(SELECT firstyear FROM general ORDER BY rid LIMIT 1)"));
}

} // namespace tv::store

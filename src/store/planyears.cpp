/*
 * Finds and moves the plan years and dates held across the business tables, driven by one list of
 * table and column pairs. planDataExists turns entries into EXISTS queries, narrowed by
 * planFigureColumns for tables whose rows can stand empty, and shiftPlanYears turns them into
 * updates. Both pass over tables and columns the open database does not have. A field left out of
 * the list is therefore neither noticed nor moved.
 */
#include "store/planyears.h"

#include "store/database.h"
#include "store/schema.h"

#include <QHash>

namespace tv::store {

const QList<PlanYearField>& planYearFields()
{
    using K = PlanYearKind;
    // A trailing true marks a result. planDataExists leaves such a field out, but shiftPlanYears
    // does not look at the mark and moves it with the rest.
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

const QHash<QString, QStringList>& planFigureColumns()
{
    // A table's amounts (its B columns), and the figures some tables keep in
    // whole-number columns.
    static const QHash<QString, QStringList> f = [] {
        // The listed names are whole-number columns that count as figures; the B columns are added
        // below from the current schema, so a new amount in one of these tables counts without a
        // change here.
        const QList<std::pair<QString, QStringList>> tables{
            {"tradpl", {}}, {"trad", {}}, {"loan", {}}, {"loansched", {}}, {"adjustyear", {}}, {"area", {"area"}}, {"entsize", {"nsize"}},
        };
        QHash<QString, QStringList> out;
        for (const auto& [table, whole] : tables) {
            QStringList columns = whole;
            for (const Column& c : businessTable(table).columns)
                if (c.type == ColType::B)
                    columns << c.name;
            out.insert(table, columns);
        }
        return out;
    }();
    return f;
}

bool planDataExists(Database& db, const QStringList& except)
{
    for (const PlanYearField& f : planYearFields()) {
        const QString table = QString::fromLatin1(f.table), column = QString::fromLatin1(f.column);
        // The business record has its years even in an empty plan, so counting it would make every
        // data set look planned.
        if (f.result || table == QLatin1String("general") || except.contains(table))
            continue;
        if (!db.tableExists(table))
            continue;
        const QStringList columns = db.columnNames(table);
        if (!columns.contains(column))
            continue;
        // A date may be missing as null or as empty text, while a year or year-month uses 0 for
        // none.
        QString held = f.kind == PlanYearKind::Date ? QStringLiteral("%1 IS NOT NULL AND %1<>''").arg(column)
                                                    : QStringLiteral("%1<>0").arg(column);
        if (planFigureColumns().contains(table)) {
            QStringList figures;
            for (const QString& c : planFigureColumns().value(table))
                if (columns.contains(c))
                    figures << QStringLiteral("%1<>0").arg(c);
            // When the data set has none of the figure columns, the year alone decides; an empty
            // bracket would not be valid SQL.
            if (!figures.isEmpty())
                held += QStringLiteral(" AND (%1)").arg(figures.join(QStringLiteral(" OR ")));
        }
        // EXISTS stops at the first matching row, and the first field with one ends the search.
        if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, held)).toBool())
            return true;
    }
    return false;
}

void shiftPlanYears(Database& db, int years, const QStringList& except)
{
    for (const PlanYearField& f : planYearFields()) {
        const QString table = QString::fromLatin1(f.table), column = QString::fromLatin1(f.column);
        if (except.contains(table) || !db.tableExists(table) || !db.columnNames(table).contains(column))
            continue;
        switch (f.kind) {
        case PlanYearKind::Year:
            db.exec(QStringLiteral("UPDATE %1 SET %2=%2+? WHERE %2<>0").arg(table, column), {years});
            break;
        case PlanYearKind::YearMonth:
            // The month sits in the last two digits, so a year is worth 100: 202407 moved by 2
            // becomes 202607.
            db.exec(QStringLiteral("UPDATE %1 SET %2=%2+? WHERE %2<>0").arg(table, column), {years * 100});
            break;
        case PlanYearKind::Date:
            // SQLite's date() would roll 2024-02-29 plus one year over to 2025-03-01, into another
            // month, so a day is taken off first. The statement has two places for the same signed
            // text, such as +1 or -1, and it is bound twice.
            db.exec(QStringLiteral("UPDATE %1 SET %2=CASE WHEN strftime('%m-%d', %2)='02-29' "
                                   "THEN date(%2, '-1 day', ? || ' years') ELSE date(%2, ? || ' years') END "
                                   "WHERE %2 IS NOT NULL AND %2<>''")
                        .arg(table, column),
                    {QStringLiteral("%1%2").arg(years >= 0 ? "+" : "").arg(years), QStringLiteral("%1%2").arg(years >= 0 ? "+" : "").arg(years)});
            break;
        }
    }
    // This comes after the loop because the loop has moved general.firstyear by then; run earlier,
    // it would stamp the chart with the old year.
    db.exec(QStringLiteral("UPDATE nominal SET nyear=(SELECT firstyear FROM general ORDER BY rid LIMIT 1)"));
}

} // namespace tv::store

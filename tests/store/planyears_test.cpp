#include "store/planyears.h"
#include "store/schema.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace tv::store;

// A shift of the plan moves every plan year: a column that holds a year or a
// date and is in neither list would be left behind.
TEST(PlanYears, EveryYearOrDateColumnIsClassified)
{
    QSet<QString> listed;
    for (const PlanYearField& f : planYearFields())
        listed << QString("%1.%2").arg(f.table, f.column);
    QSet<QString> known;
    for (const TableDef& t : businessTables())
        for (const Column& c : t.columns) {
            const QString name = t.name + "." + c.name;
            known << name;
            const QString n = c.name.toLower();
            const bool yearOrDate = c.type == ColType::D || n.contains("year") || n.contains("yr") || n.contains("date");
            if (yearOrDate)
                EXPECT_TRUE(listed.contains(name) != notPlanYearFields().contains(name)) << name.toStdString();
        }
    for (const QString& name : listed)
        EXPECT_TRUE(known.contains(name)) << name.toStdString() << " is not a column";
    for (const QString& name : notPlanYearFields())
        EXPECT_TRUE(known.contains(name)) << name.toStdString() << " is not a column";
}

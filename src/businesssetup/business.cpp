/*
 * Reads and writes the single row of `general` that describes the business. Saving checks the
 * typed values before it writes anything, compares them with the stored record, moves the plan
 * years when the start date falls in another calendar year, and then writes all the details with
 * one update. The single-field functions reach the same row, and the rate functions convert
 * between percentages and their scaled form.
 */
#include "businesssetup/business.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/planyears.h"
#include "store/schema.h"

#include <cmath>

namespace tv::businesssetup {

BusinessDetails loadBusinessDetails(store::Database& db)
{
    const auto rows = db.rows(QStringLiteral("SELECT busname, add1, add2, add3, add4, phone, fax, abn, yrstartdate, openbal FROM general LIMIT 1"));
    if (rows.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    const QVariantMap& r = rows.first();
    BusinessDetails d;
    d.busname = r.value("busname").toString();
    d.add1 = r.value("add1").toString();
    d.add2 = r.value("add2").toString();
    d.add3 = r.value("add3").toString();
    d.add4 = r.value("add4").toString();
    d.phone = r.value("phone").toString();
    d.fax = r.value("fax").toString();
    d.abn = r.value("abn").toString();
    // Text that is not an ISO date gives an invalid QDate here, not an error.
    d.yrstartdate = QDate::fromString(r.value("yrstartdate").toString(), Qt::ISODate);
    d.openbal = r.value("openbal").toDouble();
    return d;
}

bool startDateLocked(store::Database& db) { return store::planDataExists(db); }

// Both checks come before the first write. The balance test is written as a negated "<=" so that
// NaN, which fails every comparison, is refused too.
void saveBusinessDetails(store::Database& db, const BusinessDetails& d)
{
    if (!d.yrstartdate.isValid())
        throw Error(QStringLiteral("Enter the start of the base year as a date (day/month/year)."));
    // The box takes up to nine digits (999,999,999), with a minus sign when overdrawn.
    if (!(std::fabs(d.openbal) <= kMaxOpeningBalance))
        throw Error(QStringLiteral("The opening bank balance must lie between -999,999,999 and 999,999,999."));
    const BusinessDetails old = loadBusinessDetails(db);
    if (old.yrstartdate != d.yrstartdate) {
        if (startDateLocked(db))
            throw Error(QStringLiteral("The start of the base year cannot be changed once plan years hold data."));
        // Rows without a figure (the empty account-years of the chart, areas
        // of 0) go with the plan years they belong to, and so does the last year.
        const int firstYear = db.scalar(QStringLiteral("SELECT firstyear FROM general LIMIT 1")).toInt();
        // A new start date within the same calendar year moves nothing. With firstyear 2024 and a
        // new start of 1 July 2026 the shift is +2. firstyear is read before the update below
        // overwrites it, since the distance can't be worked out afterwards.
        if (firstYear > 0 && firstYear != d.yrstartdate.year())
            store::shiftPlanYears(db, d.yrstartdate.year() - firstYear);
    }
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM general LIMIT 1"));
    db.update(QStringLiteral("general"), rid.toLongLong(),
              {{"busname", d.busname}, {"add1", d.add1}, {"add2", d.add2}, {"add3", d.add3}, {"add4", d.add4},
               {"phone", d.phone}, {"fax", d.fax}, {"abn", d.abn}, {"yrstartdate", d.yrstartdate},
               {"firstyear", d.yrstartdate.year()}, {"openbal", roundTo(d.openbal, 0)}});
}

QVariant generalValue(store::Database& db, const QString& field)
{
    // A column name can't be bound as a parameter and goes into the SQL text, so only names found
    // in the schema get that far.
    if (!store::businessTable(QStringLiteral("general")).has(field))
        throw Error(QStringLiteral("Internal error: the business record has no field %1.").arg(field));
    return db.scalar(QStringLiteral("SELECT %1 FROM general LIMIT 1").arg(field));
}

void setGeneralValue(store::Database& db, const QString& field, const QVariant& value)
{
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM general LIMIT 1"));
    db.update(QStringLiteral("general"), rid.toLongLong(), {{field, value}});
}

int rateToStored(double percent, int scale) { return storeRate(percent, scale); }

// With scale 1000, a stored 7250 gives 7.25 percent.
double rateFromStored(double stored, int scale) { return stored / scale; }

} // namespace tv::businesssetup

/*
 * Holds enterprise sizes per plan year as a grid: one row per enterprise, one column per year,
 * where column k stands for the first year plus k. Loading builds the grid from the enterprise,
 * year and size tables, saving writes it back to `entsize`, and the report functions copy it to
 * the work table `adjustarea`. The remaining functions skip the grid and edit a single year's
 * sizes or its total area in place.
 */
#include "businesssetup/enterprisesizes.h"

#include "businesssetup/scenarioname.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"

#include <algorithm>
#include <cmath>

namespace tv::businesssetup {

namespace {

// The first column has no number and the second is already 2: k = 0 gives "nchange", k = 1 gives
// "nchange2".
QString sizeField(int k) { return k == 0 ? QStringLiteral("nchange") : QStringLiteral("nchange%1").arg(k + 1); }

} // namespace

// With too few years the enterprises are still listed, but `years` is 0 and no size is read.
EnterpriseSizes loadEnterpriseSizes(store::Database& db)
{
    EnterpriseSizes out;
    const auto g = db.rows(QStringLiteral("SELECT firstyear FROM general LIMIT 1"));
    if (g.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    out.firstYear = g.first().value("firstyear").toInt();
    out.scenario = currentScenarioName(db);

    // Plan years: the highest year read so far, counting how often it rises.
    int highest = 0;
    // The first row counts as a rise, so years 2024, 2024, 2025 give 2 and a single repeated year
    // gives 1.
    int rises = 0;
    bool firstRow = true;
    for (const QVariantMap& e : db.rows(QStringLiteral("SELECT nyear FROM ent ORDER BY rid"))) {
        const int y = e.value("nyear").toInt();
        if (firstRow || y > highest) {
            ++rises;
            highest = y;
            firstRow = false;
        }
    }
    out.tooFewYears = rises < 2;
    // First year 2024 and highest 2026 give 3 columns; a highest year before the first gives 0.
    // The upper bound keeps every column index below kSizeYears.
    out.years = out.tooFewYears ? 0 : std::clamp(highest - out.firstYear + 1, 0, kSizeYears);

    int count = 0;
    for (const QVariantMap& m : db.rows(QStringLiteral("SELECT entid, cname, lorp FROM entone "
                                                       "WHERE lorp IN ('C', 'P') AND ldelete = 0 ORDER BY rid"))) {
        EnterpriseSizeRow r;
        r.num = ++count;
        r.entone = m.value("entid").toInt();
        r.cname = m.value("cname").toString();
        r.lorp = m.value("lorp").toString();
        for (const QVariantMap& s :
             db.rows(QStringLiteral("SELECT nyear, nsize FROM entsize WHERE entid = ? ORDER BY rid"), {r.entone})) {
            const int k = s.value("nyear").toInt() - out.firstYear;
            // Sizes for years outside the grid are skipped. If a year has several rows, the one
            // with the highest rid wins, which is also the row saving updates.
            if (k >= 0 && k < out.years)
                r.sizes[k] = s.value("nsize").toDouble();
        }
        out.rows << r;
    }
    return out;
}

// Every size is checked before the first write, so a refused one leaves the table as it was.
void saveEnterpriseSizes(store::Database& db, const EnterpriseSizes& sizes)
{
    for (const EnterpriseSizeRow& r : sizes.rows) {
        for (int k = 0; k < sizes.years; ++k) {
            const double v = r.sizes[k];
            // Written as !(v >= 0) so that NaN, which fails every comparison, is refused too.
            if (!(v >= 0) || v > kMaxSize || v != std::floor(v))
                throw Error(QStringLiteral("The size of %1 in %2 must be a whole number from 0 to 99,999.")
                                .arg(r.cname.trimmed())
                                .arg(sizes.firstYear + k));
        }
    }
    const auto g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general LIMIT 1"));
    if (g.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    // Only years that are both in the plan and shown: a year the grid does not
    // show holds no typed size, and must not be overwritten with 0.
    const int planYears = g.first().value("lastyear").toInt() - g.first().value("firstyear").toInt() + 1;
    // With three columns shown but a plan of 2024 to 2025, two are written. A `lastyear` of 0
    // makes planYears negative and nothing is written.
    const int years = std::min({sizes.years, planYears, kSizeYears});
    int num = db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) FROM entsize")).toInt();
    for (const EnterpriseSizeRow& r : sizes.rows) {
        const QVariant lorpname =
            db.scalar(QStringLiteral("SELECT lorpname FROM entone WHERE entid = ? ORDER BY rid LIMIT 1"), {r.entone});
        for (int k = 0; k < years; ++k) {
            const int y = sizes.firstYear + k;
            const QVariantMap values{{"nyear", y},
                                     {"entid", r.entone},
                                     {"entname", r.cname},
                                     {"nsize", r.sizes[k]},
                                     {"ldelete", false},
                                     {"lorpname", lorpname.toString()}};
            const QVariant rid = db.scalar(
                QStringLiteral("SELECT rid FROM entsize WHERE entid = ? AND nyear = ? ORDER BY rid DESC LIMIT 1"),
                {r.entone, y});
            if (rid.isValid()) {
                db.update(QStringLiteral("entsize"), rid.toLongLong(), values);
            } else {
                // Only a new row takes the next `num`; an updated row keeps its own.
                QVariantMap add = values;
                add.insert("num", ++num);
                db.insert(QStringLiteral("entsize"), add);
            }
        }
    }
}

// Clears the table first, so the result holds this grid alone. Columns past the shown years are
// stored as 0.
QList<QVariantMap> fillSizeReport(store::Database& db, const EnterpriseSizes& sizes)
{
    clearSizeReport(db);
    for (const EnterpriseSizeRow& r : sizes.rows) {
        QVariantMap v{{"num", r.num}, {"cname", r.cname}, {"entone", r.entone}, {"lorp", r.lorp}, {"ldelete", false}};
        for (int k = 0; k < kSizeYears; ++k)
            v.insert(sizeField(k), k < sizes.years ? r.sizes[k] : 0.0);
        db.insert(QStringLiteral("adjustarea"), v);
    }
    return db.rows(QStringLiteral("SELECT * FROM adjustarea WHERE ldelete = 0 ORDER BY num, rid"));
}

void clearSizeReport(store::Database& db) { db.exec(QStringLiteral("DELETE FROM adjustarea")); }

namespace {
// Shared by the single-year setters, with its own limit instead of kMaxSize; `what` opens the
// error message.
void checkWhole(double v, const QString& what)
{
    if (!(v >= 0) || v > 999999 || v != std::floor(v))
        throw Error(QStringLiteral("%1 must be a whole number from 0 to 999,999.").arg(what));
}
} // namespace

// The rid in each entry is what setYearSize() needs to address that row.
QList<YearSize> sizesOfYear(store::Database& db, int year)
{
    QList<YearSize> out;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT rid, entname, lorpname, nsize FROM entsize WHERE nyear = ? ORDER BY rid"), {year}))
        out << YearSize{r.value("rid").toLongLong(), r.value("entname").toString(), r.value("lorpname").toString(),
                        r.value("nsize").toInt()};
    return out;
}

void setYearSize(store::Database& db, qint64 rid, double size)
{
    checkWhole(size, QStringLiteral("A size"));
    db.update(QStringLiteral("entsize"), rid, {{"nsize", size}});
}

// A year without a row reads as 0, the same as a stored 0.
int yearArea(store::Database& db, int year)
{
    return db.scalar(QStringLiteral("SELECT area FROM area WHERE nyear = ? ORDER BY rid LIMIT 1"), {year}).toInt();
}

// Updates the row with the lowest rid, the one yearArea() reads, or adds one if the year has none.
void setYearArea(store::Database& db, int year, double area)
{
    checkWhole(area, QStringLiteral("The total arable area"));
    const auto rows = db.rows(QStringLiteral("SELECT rid FROM area WHERE nyear = ? ORDER BY rid"), {year});
    if (rows.isEmpty()) {
        const int num = db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) + 1 FROM area")).toInt();
        db.insert(QStringLiteral("area"), {{"num", num}, {"nyear", year}, {"area", area}});
        return;
    }
    db.update(QStringLiteral("area"), rows.first().value("rid").toLongLong(), {{"area", area}});
}

// With first year 2024 and three years, k = 2 gives "2026" and k = 3 an empty heading.
QString sizeYearHeading(const EnterpriseSizes& sizes, int k)
{
    return k < sizes.years ? QString::number(sizes.firstYear + k) : QString();
}

} // namespace tv::businesssetup

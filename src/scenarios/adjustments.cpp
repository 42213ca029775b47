/*
 * Builds, fills and saves the grid of yearly adjustment percentages of a scenario. loadSheet makes
 * one row per description or chart row, keyed for later year 1, and lays the stored percentages
 * over it; the two views return row indexes, which saveRows takes to write rows back year by year.
 * The numeric key links these steps: firstYearKey brings a stored key back to year 1 when loading,
 * and saveRows adds the year steps again. generateYears stands apart from the database and just
 * computes percentages from a rule.
 */
#include "scenarios/adjustments.h"

#include "store/database.h"
#include "store/error.h"

#include <QHash>

#include <algorithm>

namespace tv::scenarios {

// Enterprise 12 with description 3 gives 12,003. The limits keep the largest part at 7,999,999,
// just below the first default part of 8,000,000, and a larger description id would run into the
// next enterprise.
qint64 enterpriseRowPart(int entone, int descriptionId)
{
    if (entone < 0 || entone > kMaxEnterpriseId)
        throw Error(QStringLiteral("Enterprise id %1 is too large for an adjustment key (ids stop at %2); "
                                   "its adjustments are not kept.")
                        .arg(entone)
                        .arg(kMaxEnterpriseId));
    if (descriptionId < 0 || descriptionId > kMaxDescriptionId)
        throw Error(QStringLiteral("Adjustment description id %1 is too large for an adjustment key (ids stop at %2); "
                                   "its adjustments are not kept.")
                        .arg(descriptionId)
                        .arg(kMaxDescriptionId));
    return qint64(entone) * 1000 + descriptionId;
}

// Chart row 1,234 under code 80 gives 8,001,234. The largest part, code 90 with row 999,999, is
// 9,999,999 and so still below one year step.
qint64 defaultRowPart(int code, int nglid)
{
    if (code != kMiscRevenueCode && code != kOverheadCode)
        throw Error(QStringLiteral("Adjustment code %1 has no default rows.").arg(code));
    if (nglid < 0 || nglid > kMaxChartRow)
        throw Error(QStringLiteral("Chart row %1 is too large for an adjustment key (rows stop at %2); "
                                   "its adjustments are not kept.")
                        .arg(nglid)
                        .arg(kMaxChartRow));
    return qint64(code) * 100'000 + nglid;
}

// Checks the year but not the row part, which should come from one of the two functions above.
// Year 3 with part 12,003 gives 30,012,003.
qint64 adjustmentKey(int laterYear, qint64 rowPart)
{
    if (laterYear < 1 || laterYear > kMaxLaterYears)
        throw Error(QStringLiteral("Later plan year %1 is outside the plan (1 to %2).").arg(laterYear).arg(kMaxLaterYears));
    return qint64(laterYear) * kYearStep + rowPart;
}

// Reverses the key arithmetic without range checks. 28,001,234 splits into later year 2 and part
// 8,001,234, hence code 80 and chart row 1,234.
DecodedKey decodeKey(qint64 key)
{
    DecodedKey d;
    d.laterYear = int(key / kYearStep);
    d.rowPart = key % kYearStep;
    if (d.rowPart >= qint64(kMiscRevenueCode) * 100'000) {
        d.isDefault = true;
        // A code-80 part runs 8,000,000 to 8,999,999, a code-90 part the next
        // million: the chart row is the rest of its million.
        d.code = int(d.rowPart / 1'000'000) * 10;
        // The code comes from the millions because chart rows may exceed 99,999: part 8,150,000
        // divided by 100,000 would give 81 instead of 80.
        d.nglid = int(d.rowPart - qint64(d.code) * 100'000);
    } else {
        d.entone = int(d.rowPart / 1000);
        d.descriptionId = int(d.rowPart % 1000);
    }
    return d;
}

// Goes by nyear, not by the year digit inside the key. A row of the first later year is unchanged,
// and one of the third loses 20,000,000.
qint64 firstYearKey(qint64 key, int nyear, int firstYear) { return key - qint64(nyear - firstYear - 1) * kYearStep; }

// The position plus one is the Rule value, which ruleName and ruleFromName rely on, so the order
// must follow the enum.
QStringList ruleNames()
{
    return {QStringLiteral("All years"), QStringLiteral("Accum. multiply"), QStringLiteral("Multiply"),
            QStringLiteral("Manual + Accum.")};
}

QString ruleName(int rule)
{
    const QStringList names = ruleNames();
    return rule >= 1 && rule <= names.size() ? names[rule - 1] : QString();
}

// Ignores surrounding blanks but is otherwise exact, including case.
int ruleFromName(const QString& name)
{
    const int i = ruleNames().indexOf(name.trimmed());
    return i < 0 ? NoRule : i + 1;
}

Years generateYears(int rule, double factor, const Years& current, int n, int lastTyped)
{
    Years v = current;
    n = std::clamp(n, 0, kMaxLaterYears);
    // Without this return the rules that set v[0] would change year 1 although no year was asked
    // for.
    if (n == 0)
        return v;
    const double f = factor / 100.0;
    switch (rule) {
    case AllYears:
        for (int p = 0; p < n; ++p)
            v[p] = factor;
        break;
    // Compounds from the factor itself: 110 gives 110, 121, 133.1.
    case AccumMultiply:
        v[0] = factor;
        for (int p = 1; p < n; ++p)
            v[p] = v[p - 1] * f;
        break;
    // The step grows by f from year to year: factor 10 gives 10, 10.1, 10.3, 10.6.
    case Multiply:
        v[0] = factor;
        for (int p = 1; p < n; ++p)
            v[p] = v[p - 1] + p * f; // year p + 1 adds p x f
        break;
    case ManualAccum: {
        // Years before the start year s (1-based) keep what was typed.
        const int s = std::max(2, std::min(lastTyped + 1, n));
        // With lastTyped 3 and n 5, s is 4, so years 4 and 5 are computed from typed year 3. Year
        // 1 is kept in any case, since s is at least 2 and the formula needs a previous year. The
        // cap at n means that year n is generated even when it was typed last.
        for (int p = s; p <= n; ++p)
            v[p - 1] = v[p - 2] * f;
        break;
    }
    default:
        for (int p = 0; p < n; ++p)
            v[p] = 0;
        break;
    }
    return v;
}

int countedPlanYears(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT count(DISTINCT nyear) FROM ent")).toInt();
}

// Measures a distance, not a count: base year 2020 with rows for 2020, 2021 and 2024 gives 4. A
// latest year before the base year gives 0.
int laterYearCount(store::Database& db)
{
    const auto years = db.rows(QStringLiteral("SELECT DISTINCT nyear FROM ent ORDER BY nyear"));
    if (years.size() < 2)
        return 0;
    const int first = db.scalar(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1")).toInt();
    const int latest = years.last().value("nyear").toInt();
    return std::clamp(latest - first, 0, kMaxLaterYears);
}

namespace {

void addRow(AdjustmentSheet& sheet, AdjustmentRow row, qint64 part)
{
    row.num = kYearStep + part;
    sheet.rows << row;
}

} // namespace

// Runs in three stages: create the blank rows, sort them by key, then overlay the stored values.
// Rows that cannot be keyed end up in refused with their message, and the rest of the sheet still
// loads.
AdjustmentSheet loadSheet(store::Database& db, int scenid, const SheetOptions& options)
{
    AdjustmentSheet sheet;
    sheet.scenid = scenid;
    const auto general = db.rows(QStringLiteral("SELECT firstyear, num3, num5 FROM general ORDER BY rid LIMIT 1"));
    const QVariantMap g = general.isEmpty() ? QVariantMap() : general.first();
    sheet.firstYear = g.value("firstyear").toInt();
    sheet.laterYears = laterYearCount(db);

    const auto types = db.rows(QStringLiteral("SELECT num, type, cname, lorp FROM adjusttype ORDER BY rid"));
    // Adds a row for each description whose kind equals the given one, so an enterprise gets the
    // descriptions of its own kind.
    auto describe = [&](int entone, const QString& lorp) {
        for (const QVariantMap& t : types) {
            if (t.value("lorp").toString().trimmed() != lorp)
                continue;
            AdjustmentRow row;
            row.entone = entone;
            row.cname = t.value("cname").toString().trimmed();
            row.lorp = lorp;
            row.type = t.value("type").toInt();
            // The try sits inside the loop so that one id that does not fit costs a single row.
            // The key part is computed before addRow runs, so a refused row is not added.
            try {
                addRow(sheet, row, enterpriseRowPart(entone, t.value("num").toInt()));
            } catch (const Error& e) {
                sheet.refused << e.text();
            }
        }
    };
    for (const QVariantMap& e :
         db.rows(QStringLiteral("SELECT entid, lorp FROM entone WHERE COALESCE(ldelete,0)=0 ORDER BY rid")))
        describe(e.value("entid").toInt(), e.value("lorp").toString().trimmed());
    // Non-enterprise descriptions use enterprise id 0, which makes their row part the bare
    // description id.
    describe(0, QStringLiteral("N"));

    if (options.defaultRows) {
        auto defaults = [&](int band, const QVariant& interestRow, int code) {
            for (const QVariantMap& n :
                 db.rows(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband=? AND nglid<>? ORDER BY norder, rid"),
                         {band, interestRow.toInt()})) {
                AdjustmentRow row;
                row.cname = n.value("cname").toString().trimmed();
                row.lorp = QStringLiteral("D");
                row.type = code;
                row.nglid = n.value("nglid").toInt();
                try {
                    addRow(sheet, row, defaultRowPart(code, row.nglid));
                } catch (const Error& e) {
                    sheet.refused << e.text();
                }
            }
        };
        // Band 3 leaves out the chart row held in num5 and band 4 the one in num3.
        defaults(3, g.value("num5"), kMiscRevenueCode);
        defaults(4, g.value("num3"), kOverheadCode);
    }
    std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                     [](const AdjustmentRow& a, const AdjustmentRow& b) { return a.num < b.num; });

    // Holds row indexes, so it has to be built after the sort, and the rows must not move while it
    // is in use.
    QHash<qint64, int> byKey;
    for (int i = 0; i < sheet.rows.size(); ++i)
        byKey.insert(sheet.rows[i].num, i);
    for (const QVariantMap& s :
         db.rows(QStringLiteral("SELECT num, nyear, nchange, typenum, factor FROM adjustyear "
                                "WHERE scenid=? AND COALESCE(ldelete,0)=0 ORDER BY rid"),
                 {scenid})) {
        const int nyear = s.value("nyear").toInt();
        const auto it = byKey.constFind(firstYearKey(s.value("num").toLongLong(), nyear, sheet.firstYear));
        if (it == byKey.constEnd())
            continue; // its enterprise, description or chart row is gone: kept, not shown
        AdjustmentRow& row = sheet.rows[*it];
        const int rule = s.value("typenum").toInt();
        // A stored rule of 0 is shown as "All years", the same default a new row has.
        row.typenum = rule == 0 ? AllYears : rule;
        // Rule and factor belong to the whole screen row but are stored with each year, so the
        // values of the stored row read last remain.
        row.factor = s.value("factor").toDouble();
        const int p = nyear - sheet.firstYear;
        if (p >= 1 && p <= kMaxLaterYears)
            row.years[p - 1] = s.value("nchange").toDouble();
    }
    return sheet;
}

// Returns indexes into sheet.rows, as saveRows expects; they hold as long as the rows are not
// reordered. The kind test matters for id 0, which N and D rows carry.
QList<int> enterpriseView(const AdjustmentSheet& sheet, int entone)
{
    QList<int> out;
    for (int i = 0; i < sheet.rows.size(); ++i) {
        const AdjustmentRow& r = sheet.rows[i];
        if (r.entone == entone && r.lorp != QLatin1String("N") && r.lorp != QLatin1String("D"))
            out << i;
    }
    return out;
}

// Matches on type, which is 80 or 90 for default rows and comes from `adjusttype` for the N
// descriptions.
QList<int> nonEnterpriseView(const AdjustmentSheet& sheet, int code)
{
    QList<int> out;
    for (int i = 0; i < sheet.rows.size(); ++i)
        if (sheet.rows[i].entone == 0 && sheet.rows[i].type == code)
            out << i;
    return out;
}

QString entnameOf(store::Database& db, const AdjustmentRow& row)
{
    if (row.lorp == QLatin1String("N"))
        return QStringLiteral("Non-enterprise");
    if (row.lorp == QLatin1String("D"))
        return row.type == kMiscRevenueCode ? QStringLiteral("Misc. revenue") : QStringLiteral("Overheads");
    return db.scalar(QStringLiteral("SELECT cname FROM entone WHERE entid=? ORDER BY rid LIMIT 1"), {row.entone})
        .toString()
        .trimmed();
}

// Updates the stored row of a scenario and key if there is one, and inserts it otherwise. With no
// years given and a sheet of 0 later years, nothing is written.
void saveRows(store::Database& db, const AdjustmentSheet& sheet, const QList<int>& rowIndexes, const SaveOptions& options)
{
    QList<int> years = options.years;
    if (years.isEmpty())
        for (int p = 1; p <= sheet.laterYears; ++p)
            years << p;
    for (const int i : rowIndexes) {
        const AdjustmentRow& row = sheet.rows.at(i);
        const QString entname = entnameOf(db, row);
        for (const int p : years) {
            // Guards the index into row.years, and keeps the key within the nine year steps.
            if (p < 1 || p > kMaxLaterYears)
                continue;
            // Relies on row.num being the year 1 key: 10,012,003 for p = 3 becomes 30,012,003.
            const qint64 key = row.num + qint64(p - 1) * kYearStep;
            QVariantMap v{{"entone", row.entone},
                          {"nyear", sheet.firstYear + p},
                          {"nchange", row.years[p - 1]},
                          {"cname", row.cname},
                          {"lorp", row.lorp},
                          {"type", row.type},
                          {"ldelete", false},
                          {"entname", entname}};
            // Without writeRule these columns are left out of the map, so an update does not touch
            // the stored rule, factor and chart row.
            if (options.writeRule) {
                v.insert("nglid", row.type < kMiscRevenueCode ? 0 : row.nglid);
                v.insert("typenum", row.typenum);
                v.insert("factor", row.factor);
            }
            // The search includes rows marked ldelete; such a row is reused and, through the false
            // above, becomes live again. scenid is needed because the same num occurs in other
            // scenarios.
            const QVariant rid =
                db.scalar(QStringLiteral("SELECT rid FROM adjustyear WHERE scenid=? AND num=? ORDER BY rid LIMIT 1"),
                          {sheet.scenid, key});
            if (rid.isValid() && !rid.isNull()) {
                db.update(QStringLiteral("adjustyear"), rid.toLongLong(), v);
            } else {
                v.insert("num", key);
                v.insert("scenid", sheet.scenid);
                db.insert(QStringLiteral("adjustyear"), v);
            }
        }
    }
}

} // namespace tv::scenarios

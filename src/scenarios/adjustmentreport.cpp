/*
 * Selects and shapes stored adjustments for two reports. For the report of one scenario,
 * pivotAdjustments folds the year rows into lines and chooseLines filters them in memory. The
 * one-year report instead filters in SQL through adjustmentsOfYear, across scenarios. Both share
 * ReportChoice and adjustmentTitle, and the last two functions supply enterprises to pick from.
 */
#include "scenarios/adjustmentreport.h"

#include "store/database.h"

#include <QHash>

#include <algorithm>

namespace tv::scenarios {

// Rows belong together when their keys, moved back to later year 1, are equal. With base year
// 2020, key 20,012,003 of 2022 becomes 10,012,003 and joins the 2021 row of that key, filling
// years[1].
QList<ReportLine> pivotAdjustments(store::Database& db, int scenid)
{
    const int first = db.scalar(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1")).toInt();
    QList<ReportLine> lines;
    // Holds positions in lines rather than pointers, because appending to the list can move its
    // elements.
    QHash<qint64, int> byKey;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT num, nyear, nchange, entone, lorp, cname, entname FROM adjustyear "
                                "WHERE scenid=? ORDER BY rid"),
                 {scenid})) {
        const int nyear = r.value("nyear").toInt();
        const qint64 m = firstYearKey(r.value("num").toLongLong(), nyear, first);
        auto it = byKey.find(m);
        if (it == byKey.end()) {
            it = byKey.insert(m, int(lines.size()));
            ReportLine line;
            line.num = m;
            lines << line;
        }
        // The labels are overwritten by each row of the line, so those of the highest rid remain.
        ReportLine& line = lines[*it];
        line.entone = r.value("entone").toInt();
        line.lorp = r.value("lorp").toString().trimmed();
        line.cname = r.value("cname").toString().trimmed();
        line.entname = r.value("entname").toString().trimmed();
        const int p = nyear - first;
        if (p >= 1 && p <= kMaxLaterYears) {
            const double v = r.value("nchange").toDouble();
            line.years[p - 1] = v;
            if (v != 0)
                line.nonZero = true;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const ReportLine& a, const ReportLine& b) { return a.num < b.num; });
    return lines;
}

// entone matters for SingleEnterprise alone. The input order is kept, so lines from
// pivotAdjustments stay in key order.
QList<ReportLine> chooseLines(const QList<ReportLine>& lines, ReportChoice choice, int entone)
{
    QList<ReportLine> out;
    for (const ReportLine& l : lines) {
        bool take = false;
        switch (choice) {
        case ReportChoice::AllEnterprises:
            take = l.lorp != QLatin1String("N") && l.nonZero;
            break;
        case ReportChoice::SingleEnterprise:
            take = l.entone == entone;
            break;
        case ReportChoice::NonEnterprise:
            take = l.lorp == QLatin1String("D");
            break;
        }
        if (take)
            out << l;
    }
    return out;
}

QString adjustmentTitle(ReportChoice choice, const QString& enterpriseName, bool byYear)
{
    switch (choice) {
    case ReportChoice::AllEnterprises:
        return QStringLiteral("Adjustments for all enterprises");
    case ReportChoice::SingleEnterprise:
        return QStringLiteral("Adjustments for ") + enterpriseName.trimmed();
    // Leaves the switch because this is the one choice whose title depends on byYear.
    case ReportChoice::NonEnterprise:
        break;
    }
    return byYear ? QStringLiteral("Adjustments for non-enterprises") : QStringLiteral("Adjustments for non-enterprise rows");
}

QList<QVariantMap> adjustmentsOfYear(store::Database& db, int year, ReportChoice choice, int entone)
{
    QString where;
    // The year is bound first to match the first placeholder; the enterprise id, if needed,
    // follows it.
    QVariantList binds{year};
    // COALESCE keeps rows whose lorp is NULL, since in SQL a comparison of NULL with 'N' is not
    // true and would drop them.
    switch (choice) {
    case ReportChoice::AllEnterprises:
        where = QStringLiteral("COALESCE(lorp,'')<>'N'");
        break;
    case ReportChoice::SingleEnterprise:
        where = QStringLiteral("entone=?");
        binds << entone;
        break;
    case ReportChoice::NonEnterprise:
        where = QStringLiteral("lorp='N'");
        break;
    }
    return db.rows(QStringLiteral("SELECT num, scenid, nyear, nchange, entone, lorp, cname, entname FROM adjustyear "
                                  "WHERE nyear=? AND ") +
                       where + QStringLiteral(" ORDER BY rid"),
                   binds);
}

QList<EnterpriseChoice> usedEnterprises(store::Database& db, int year)
{
    QList<EnterpriseChoice> out;
    QList<int> seen;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT entone, cname, lorpname FROM ent WHERE nyear=? AND lused<>0 ORDER BY cname, rid"),
                 {year})) {
        const int id = r.value("entone").toInt();
        // An enterprise with several used rows in the year is listed once, under the name that
        // sorts first.
        if (seen.contains(id))
            continue;
        seen << id;
        out << EnterpriseChoice{id, r.value("cname").toString().trimmed(), r.value("lorpname").toString().trimmed()};
    }
    return out;
}

EnterpriseChoice firstEnterpriseOfYear(store::Database& db, int year)
{
    const auto r = db.rows(
        QStringLiteral("SELECT entone, cname, lorpname FROM ent WHERE nyear=? ORDER BY cname, rid LIMIT 1"), {year});
    // A year without rows gives a default choice: id 0 and empty names.
    if (r.isEmpty())
        return {};
    return {r.first().value("entone").toInt(), r.first().value("cname").toString().trimmed(),
            r.first().value("lorpname").toString().trimmed()};
}

} // namespace tv::scenarios

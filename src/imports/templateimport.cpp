#include "imports/templateimport.h"

#include "fixedassets/assetrecord.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"

#include <QVariantMap>

namespace tv::imports {

namespace {

// The rows general nominates by id: GST, the interest rows, tax paid and
// refunded, the replacement row.
const char* const kNominated[][2] = {{"num1", "the GST row"},          {"num3", "the overdraft interest row"},
                                     {"num4", "the farm loan interest row"}, {"num5", "the bank interest row"},
                                     {"num6", "the tax paid row"},      {"num7", "the tax refund row"},
                                     {"num9", "the replacement row"}};

} // namespace

QString chartImportQuestion()
{
    return QStringLiteral("Importing the chart of accounts deletes every cashflow row except rows 1 and 2, empties the "
                          "trading accounts of every plan year and removes every asset. Go ahead?");
}

QString nonEnterpriseQuestion()
{
    return QStringLiteral("Retrieving the non-enterprise records deletes every budget line of every plan year "
                          "(gross-margin, interest and capital lines included) before the base-year lines are "
                          "written. Go ahead?");
}

ChartImportResult importTemplateChart(store::Database& db, const Template& t)
{
    ChartImportResult out;
    store::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM nominal WHERE nglid > 2"));
    db.exec(QStringLiteral("DELETE FROM trad"));
    db.exec(QStringLiteral("DELETE FROM tradpl"));
    db.exec(QStringLiteral("UPDATE assets SET ldelete=1"));
    fixedassets::removeMarkedAssets(db);
    int largest = db.scalar(QStringLiteral("SELECT coalesce(max(nglid), 0) FROM nominal")).toInt();
    for (const TemplateRow& r : t.rows) {
        if (!r.coded)
            continue;
        db.insert(QStringLiteral("nominal"), {{QStringLiteral("nglid"), r.id},
                                              {QStringLiteral("norder"), r.order},
                                              {QStringLiteral("nband"), r.band.band},
                                              {QStringLiteral("npr"), r.band.npr},
                                              {QStringLiteral("cname"), r.name},
                                              {QStringLiteral("sht"), QString()},
                                              {QStringLiteral("cqnt"), QStringLiteral("N")},
                                              {QStringLiteral("cvatcode"), QStringLiteral("E")},
                                              {QStringLiteral("ldelete"), false},
                                              {QStringLiteral("lused"), false}});
        largest = std::max(largest, r.id);
        ++out.rows;
    }
    const int next = largest + 1;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM counter WHERE cfilename='nominal'")).toInt() > 0)
        db.exec(QStringLiteral("UPDATE counter SET nprevno=max(nprevno, ?) WHERE cfilename='nominal'"), {next});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', ?)"), {next});
    const QVariantMap g = db.rows(QStringLiteral("SELECT * FROM general LIMIT 1")).value(0);
    for (const auto& [field, what] : kNominated) {
        const int id = g.value(QString::fromLatin1(field)).toInt();
        if (id > 0 && db.scalar(QStringLiteral("SELECT count(*) FROM nominal WHERE nglid=?"), {id}).toInt() == 0)
            out.unmatchedNominated << QStringLiteral("%1 (id %2)").arg(QString::fromLatin1(what)).arg(id);
    }
    tx.commit();
    return out;
}

int writeNonEnterpriseLines(store::Database& db, const Template& t, int baseYear)
{
    QList<store::BudgetLine> lines;
    for (const QVariantMap& row : db.rows(QStringLiteral("SELECT nglid, nband, npr, cname FROM nominal WHERE nband >= 3 ORDER BY rid"))) {
        for (int i : t.rowsNamed(row.value(QStringLiteral("cname")).toString())) {
            const TemplateRow& tr = t.rows[i];
            for (int m = 0; m < 12; ++m) {
                if (tr.months[size_t(m)] == 0)
                    continue;
                store::BudgetLine l;
                l.nglid = row.value(QStringLiteral("nglid")).toInt();
                l.nband = row.value(QStringLiteral("nband")).toInt();
                l.npr = row.value(QStringLiteral("npr")).toDouble();
                l.nyear = baseYear;
                l.amt = tr.months[size_t(m)];
                l.nmth = m + 1;
                lines << l;
            }
        }
    }
    store::insertBudgetLines(db, lines);
    return int(lines.size());
}

int importNonEnterpriseLines(store::Database& db, const Template& t)
{
    store::Transaction tx(db);
    const int baseYear = db.scalar(QStringLiteral("SELECT firstyear FROM general LIMIT 1")).toInt();
    db.exec(QStringLiteral("DELETE FROM items"));
    const int n = writeNonEnterpriseLines(db, t, baseYear);
    tx.commit();
    return n;
}

} // namespace tv::imports

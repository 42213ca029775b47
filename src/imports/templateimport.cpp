/*
 * Replaces the stored chart or the stored budget lines with what a checked template holds, and
 * words the question to put before each. The chart import writes the template's coded rows under
 * the ids the template carries. The budget import goes the other way: it walks the chart as stored
 * at that moment and takes the sheet rows of the same name, so a chart imported first decides
 * which amounts are found. Each import deletes and writes inside one transaction, and refuses an
 * empty result before opening it.
 */
#include "imports/templateimport.h"

#include "fixedassets/assetrecord.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"

#include <QVariantMap>

#include <algorithm>

namespace tv::imports {

namespace {

// The rows general nominates by id: GST, the interest rows, tax paid and
// refunded, the replacement row.
const char* const kNominated[][2] = {{"num1", "the GST row"},          {"num3", "the overdraft interest row"},
                                     {"num4", "the farm loan interest row"}, {"num5", "the bank interest row"},
                                     {"num6", "the tax paid row"},      {"num7", "the tax refund row"},
                                     {"num9", "the replacement row"}};

int countOf(store::Database& db, const QString& sql) { return db.scalar(sql).toInt(); }
// Words a count for the questions: only 1 takes the singular, so 0 assets reads "0 assets" and 1
// reads "1 asset".
QString some(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}
// The lines step B writes; none at all is refused, as it would only delete.
QList<store::BudgetLine> linesToRetrieve(store::Database& db, const Template& t)
{
    const int baseYear = db.scalar(QStringLiteral("SELECT firstyear FROM general LIMIT 1")).toInt();
    // The refusal sits in this shared step so that the question and the import refuse the same
    // templates, the import before it has deleted anything.
    QList<store::BudgetLine> lines = nonEnterpriseLines(db, t, baseYear);
    if (lines.isEmpty())
        throw Error(QStringLiteral("The workbook %1 gives no amount to any cashflow row of band 3 and above, so there are no "
                                   "non-enterprise records to retrieve. Nothing was changed.")
                        .arg(t.file));
    return lines;
}
} // namespace

QString chartImportQuestion(store::Database& db, const Template& t)
{
    // A bool adds 1 or 0, so this is the number of rows importTemplateChart will insert.
    int coded = 0;
    for (const TemplateRow& r : t.rows)
        coded += r.coded;
    // The same condition as the import's DELETE; the two must stay alike for the question to tell
    // the truth.
    const int rows = countOf(db, QStringLiteral("SELECT count(*) FROM nominal WHERE nglid > 2"));
    const int trading = countOf(db, QStringLiteral("SELECT (SELECT count(*) FROM trad) + (SELECT count(*) FROM tradpl)"));
    const int assets = countOf(db, QStringLiteral("SELECT count(*) FROM assets"));
    // All five texts go into one arg call, which fills the places in a single pass: a "%1" inside
    // the file name is then not taken for a place to fill.
    return QStringLiteral("Importing the chart of accounts replaces the %1 other than rows 1 and 2 with the %2 of %3, "
                          "empties the trading accounts of every plan year (%4) and removes every asset (%5). Go ahead?")
        .arg(some(rows, "cashflow row", "cashflow rows"), some(coded, "coded row", "coded rows"), t.file,
             some(trading, "row", "rows"), some(assets, "asset", "assets"));
}

QString nonEnterpriseQuestion(store::Database& db, const Template& t)
{
    // The lines are built in full just to be counted, so a month cell that does not read is
    // reported before the question is asked.
    const qsizetype coming = linesToRetrieve(db, t).size();
    const int going = countOf(db, QStringLiteral("SELECT count(*) FROM items"));
    return QStringLiteral("Retrieving the non-enterprise records replaces the %1 of every plan year (gross-margin, "
                          "interest and capital lines included) with the %2 of %3. Go ahead?")
        .arg(some(going, "budget line", "budget lines"), some(int(coming), "base-year line", "base-year lines"), t.file);
}

ChartImportResult importTemplateChart(store::Database& db, const Template& t)
{
    ChartImportResult out;
    if (std::none_of(t.rows.begin(), t.rows.end(), [](const TemplateRow& r) { return r.coded; }))
        throw Error(QStringLiteral("The workbook %1 holds no coded rows on the first sheet. Nothing was imported.").arg(t.file));
    // From here to the commit every statement belongs to tx; an exception on the way leaves
    // without reaching the commit.
    store::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM nominal WHERE nglid > 2"));
    db.exec(QStringLiteral("DELETE FROM trad"));
    db.exec(QStringLiteral("DELETE FROM tradpl"));
    // Every asset is marked first, so that the removal that follows takes the whole table.
    db.exec(QStringLiteral("UPDATE assets SET ldelete=1"));
    fixedassets::removeMarkedAssets(db);
    // Read after the DELETE, so only the kept rows count, and 0 when none is left. The loop then
    // raises it to the largest id inserted.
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
    // With rows 1 and 2 kept and template ids up to 140, next is 141: a sequence at 90 rises to
    // 141, one at 200 stays, and a missing one is created at 141.
    const int next = largest + 1;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM counter WHERE cfilename='nominal'")).toInt() > 0)
        db.exec(QStringLiteral("UPDATE counter SET nprevno=max(nprevno, ?) WHERE cfilename='nominal'"), {next});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', ?)"), {next});
    // Without a general row the map is empty, each id below reads 0 and nothing is reported.
    const QVariantMap g = db.rows(QStringLiteral("SELECT * FROM general LIMIT 1")).value(0);
    for (const auto& [field, what] : kNominated) {
        const int id = g.value(QString::fromLatin1(field)).toInt();
        // Asked after the inserts, so it is the new chart that is searched. A nomination of 0 is
        // no nomination; one whose row is missing is reported and does not stop the import.
        if (id > 0 && db.scalar(QStringLiteral("SELECT count(*) FROM nominal WHERE nglid=?"), {id}).toInt() == 0)
            out.unmatchedNominated << QStringLiteral("%1 (id %2)").arg(QString::fromLatin1(what)).arg(id);
    }
    tx.commit();
    return out;
}

QList<store::BudgetLine> nonEnterpriseLines(store::Database& db, const Template& t, int baseYear)
{
    QList<store::BudgetLine> lines;
    for (const QVariantMap& row : db.rows(QStringLiteral("SELECT nglid, nband, npr, cname FROM nominal WHERE nband >= 3 ORDER BY rid"))) {
        // Sheet rows that share a name each give their own lines: two rows with amounts in months
        // 1 and 2 make four lines, not two summed ones.
        for (int i : t.rowsNamed(row.value(QStringLiteral("cname")).toString())) {
            const std::array<double, 12>& months = t.rows[i].amounts();
            for (int m = 0; m < 12; ++m) {
                // An empty month makes no line; a negative amount does, with its sign kept.
                if (months[size_t(m)] == 0)
                    continue;
                store::BudgetLine l;
                // Row, band and sign come from the chart, not from the sheet row's band code,
                // which may be blank here.
                l.nglid = row.value(QStringLiteral("nglid")).toInt();
                l.nband = row.value(QStringLiteral("nband")).toInt();
                l.npr = row.value(QStringLiteral("npr")).toDouble();
                l.nyear = baseYear;
                l.amt = months[size_t(m)];
                l.nmth = m + 1;
                lines << l;
            }
        }
    }
    return lines;
}

int importNonEnterpriseLines(store::Database& db, const Template& t)
{
    // Built before the transaction opens, so a refused template or an unreadable month leaves
    // items untouched.
    QList<store::BudgetLine> lines = linesToRetrieve(db, t);
    store::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM items"));
    store::insertBudgetLines(db, lines);
    tx.commit();
    return int(lines.size());
}

} // namespace tv::imports

/*
 * Decides which chart rows are still referred to, and brings the chart and its dependent tables
 * into step when the chart screen is left. One list of table references and one list of settings
 * in `general` feed both usesOf, which explains a single row, and rowsInUse, which collects the
 * ids for the whole chart. checkUsed stores that result as marks on the rows. processChartExit
 * works in a fixed order: id counter, numbering, removals, then the `cashflow` and `tradpl` rows,
 * which are built from what the removals left.
 */
#include "businesssetup/chart.h"

#include "businesssetup/business.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/sequence.h"

#include <QHash>
#include <QVariantMap>

#include <algorithm>

namespace tv::businesssetup {

using store::Database;
using store::Transaction;

namespace {

// The aggregate returns a row even when `general` is empty, and coalesce turns its null into 0.
int baseYear(Database& db) { return db.scalar(QStringLiteral("SELECT coalesce(max(firstyear),0) FROM general")).toInt(); }

// A table that points to chart rows: `where` selects its rows that point to
// the row bound as every "?" ; `ids` lists the ids it points to.
struct Reference {
    QString table;
    // usesOf binds the same id to each "?", so a condition may test several columns but can't take
    // a second value.
    QString where;
    // Must follow the same rule as `where`; if the two drift apart, the stored marks and the
    // reasons given to the user disagree. The query has to return a single column, because
    // rowsInUse takes the first value of each row.
    QString ids;
    QString phrase;
};

// Takes the columns from the schema, so a figure column of type B added to `tradpl` is covered
// without a change here. The outer brackets matter: the result is joined to other conditions with
// AND, which binds tighter than OR.
QString figuresNonZero()
{
    QStringList parts;
    for (const store::Column& c : store::businessTable(QStringLiteral("tradpl")).columns)
        if (c.type == store::ColType::B)
            parts << c.name + QStringLiteral("<>0");
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

const QList<Reference>& references()
{
    // A year row of a trading account that holds no figure is only the
    // placeholder the chart gives every account; the year-row rebuild drops it
    // once the account has no subclasses, so it does not hold the row.
    static const QString figures = figuresNonZero();
    // A table may appear more than once when its columns need different phrases, and entries may
    // share a phrase, which usesOf then lists once. To make a new table hold chart rows, add an
    // entry here; both usesOf and rowsInUse pick it up.
    static const QList<Reference> refs{
        {"items", "nglid=?", "SELECT nglid FROM items", "budget lines"},
        {"ltradmov", "(nglid>0 AND nglid=?) OR ratid=? OR trad=?",
         "SELECT nglid FROM ltradmov WHERE nglid>0 UNION SELECT ratid FROM ltradmov UNION SELECT trad FROM ltradmov",
         "trading movements"},
        {"trad", "ldelete=0 AND (nglid=? OR nsc=? OR npc=?)",
         "SELECT nglid FROM trad WHERE ldelete=0 UNION SELECT nsc FROM trad WHERE ldelete=0 UNION SELECT npc FROM trad WHERE ldelete=0",
         "trading subclasses"},
        {"tradpl", "(nglid=? OR nsc=? OR npc=?) AND " + figures,
         "SELECT nglid FROM tradpl WHERE " + figures + " UNION SELECT nsc FROM tradpl WHERE " + figures
             + " UNION SELECT npc FROM tradpl WHERE " + figures,
         "trading-account figures"},
        {"transfers", "tradfrom=? OR tradto=?", "SELECT tradfrom FROM transfers UNION SELECT tradto FROM transfers",
         "transfers between trading accounts"},
        {"entone", "nglid=?", "SELECT nglid FROM entone", "an enterprise's trading account"},
        {"ent", "nglid=?", "SELECT nglid FROM ent", "an enterprise's trading account"},
        {"entone", "otherincome=?", "SELECT otherincome FROM entone", "an enterprise's other income"},
        {"assets", "nglid=?", "SELECT nglid FROM assets", "land or assets"},
        {"adjustyear", "nglid=?", "SELECT nglid FROM adjustyear", "adjustment values"},
        {"allocs", "ntype IN (2,3) AND nglid=?", "SELECT nglid FROM allocs WHERE ntype IN (2,3)",
         "allocations to net margins"},
        {"loan", "nglid=?", "SELECT nglid FROM loan", "a loan"},
        // A trading account and the sales and purchase rows it owns hold each other.
        {"nominal", "ldelete=0 AND nglid<>? AND (nsc=? OR npc=?)",
         "SELECT nsc FROM nominal WHERE ldelete=0 AND nsc<>nglid UNION SELECT npc FROM nominal WHERE ldelete=0 AND npc<>nglid",
         "a trading-account link"},
    };
    return refs;
}

// The settings of general that nominate a chart row.
const QList<QPair<QString, QString>>& nominated()
{
    // Each field holds the nglid of a chart row; rowsInUse ignores values of 0 or less as naming
    // no row.
    static const QList<QPair<QString, QString>> n{
        {"num1", "the GST account setting"},
        {"num3", "the overdraft interest setting"},
        {"num4", "the farm loan interest setting"},
        {"num5", "the interest received setting"},
        {"num6", "the tax paid setting"},
        {"num7", "the tax refund setting"},
        {"num8", "the capital row setting"},
        {"num9", "the replacement costs setting"},
        {"num23", "the financial interest # 3 setting"},
        {"num24", "the financial interest # 4 setting"},
        {"num25", "the financial interest # 5 setting"},
    };
    return n;
}

// Without a record the map is empty, and each setting looked up in it then reads as 0.
QVariantMap generalRow(Database& db)
{
    const auto rows = db.rows(QStringLiteral("SELECT * FROM general LIMIT 1"));
    return rows.isEmpty() ? QVariantMap() : rows.first();
}


} // namespace

// The default branch serves band 6, bands 9 to 12 and any number outside the chart. Band 5 is the
// only one whose cells are closed to input and whose new rows start with quantity flag "Y".
BandRule bandRule(int band)
{
    switch (band) {
    case 1:
    case 2:
    case 3:
    case 4:
        return {1, "S", "N", true};
    case 5:
        return {2, "E", "Y", false};
    case 7:
        return {3, "S", "N", true};
    case 8:
        return {4, "E", "N", true};
    default:
        return {2, "E", "N", true};
    }
}

// Duplicate band numbers are kept here in table order; processChartExit settles them by taking the
// first.
QList<Band> loadBands(Database& db)
{
    QList<Band> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nbandno, cbandname, npr, level1 FROM bands ORDER BY rid")))
        out << Band{r["nbandno"].toInt(), r["cbandname"].toString().trimmed(), r["npr"].toInt(), r["level1"].toInt()};
    return out;
}

QStringList countryTaxTypes(Database& sys, const QString& country)
{
    QStringList out;
    // Without a rate table both types are offered. When the table exists but has no "S" or "E"
    // type for the country, the result is an empty list instead.
    if (!sys.isOpen() || !sys.tableExists(QStringLiteral("vatrate")))
        return {QStringLiteral("S"), QStringLiteral("E")};
    for (const QVariantMap& r : sys.rows(QStringLiteral("SELECT country, type FROM vatrate ORDER BY rid"))) {
        // Only the first letter counts, whatever its case: " std" is read as "S".
        const QString t = r["type"].toString().trimmed().left(1).toUpper();
        if (store::sameText(r["country"].toString(), country) && (t == QLatin1String("S") || t == QLatin1String("E")) && !out.contains(t))
            out << t;
    }
    return out;
}

// Expects the id of a stored row. An id of 0 would match each setting that is unset, since those
// read as 0 as well.
QStringList usesOf(Database& db, int nglid)
{
    QStringList out;
    if (nglid == 1)
        out << QStringLiteral("the business capital (a fixed row)");
    if (nglid == 2)
        out << QStringLiteral("the tax account (a fixed row)");
    for (const Reference& r : references()) {
        if (!db.tableExists(r.table))
            continue;
        // One copy of the id for each "?": the `trad` condition has three, so row 40 binds 40, 40,
        // 40.
        const QVariantList binds(r.where.count(QLatin1Char('?')), nglid);
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(r.table, r.where), binds).toInt() > 0
            && !out.contains(r.phrase))
            out << r.phrase;
    }
    const QVariantMap g = generalRow(db);
    for (const auto& [field, phrase] : nominated())
        if (g.value(field).toInt() == nglid)
            out << phrase;
    return out;
}

// Runs each id query once for the whole chart, where calling usesOf for each row would repeat
// every count per row.
QSet<int> rowsInUse(Database& db)
{
    // Rows 1 and 2 are fixed and count as used even when nothing refers to them.
    QSet<int> used{1, 2};
    for (const Reference& r : references()) {
        if (!db.tableExists(r.table))
            continue;
        for (const QVariantMap& row : db.rows(r.ids)) {
            const int id = row.first().toInt();
            // Null and 0 both arrive as 0 and mean that no row is named.
            if (id > 0)
                used.insert(id);
        }
    }
    const QVariantMap g = generalRow(db);
    for (const auto& n : nominated()) {
        const int id = g.value(n.first).toInt();
        if (id > 0)
            used.insert(id);
    }
    return used;
}

void checkUsed(Database& db)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM general WHERE num8=0")).toInt() > 0)
        db.exec(QStringLiteral("UPDATE general SET num8=1"));
    db.exec(QStringLiteral("UPDATE nominal SET cvatcode='E' WHERE cvatcode NOT IN ('S','E')"));
    // Only the marks that change are written.
    const QSet<int> used = rowsInUse(db);
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT rid, nglid, lused FROM nominal")))
        if (r["lused"].toInt() != (used.contains(r["nglid"].toInt()) ? 1 : 0))
            db.exec(QStringLiteral("UPDATE nominal SET lused=? WHERE rid=?"), {used.contains(r["nglid"].toInt()) ? 1 : 0, r["rid"]});
}

// `changed` records whether the chart, its trading subclasses or its account rows were altered.
// Updates to the `cashflow` mirror and to the id counter don't set it, so leaving an unaltered
// chart doesn't ask for a backup.
void processChartExit(Database& db, bool dropImportTable)
{
    Transaction t(db, Transaction::LeavesChangeFlag);
    const int base = baseYear(db);
    bool changed = false;

    // A removed row's id is never handed out again, whatever else moved the
    // sequence: it may still be named in a file or a table outside the chart.
    {
        // Has to run before the removals below, while the rows about to go still count towards the
        // highest id. If that is 57, the counter is raised to at least 58; a higher value is left
        // alone.
        const int top = db.scalar(QStringLiteral("SELECT coalesce(max(nglid),0) FROM nominal")).toInt();
        const QVariant next = db.scalar(QStringLiteral("SELECT nprevno FROM counter WHERE cfilename='nominal'"));
        if (!next.isValid())
            db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', ?)"), {top + 1});
        else if (next.toInt() < top + 1)
            db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename='nominal'"), {top + 1});
    }

    // Renumber band after band; ties keep their stored order.
    int n = 0;
    // The count runs on across bands: three rows in band 1 take 1 to 3, and band 2 starts at 4.
    // Rows marked for removal are still present and take a number, so their removal leaves gaps
    // but keeps the order.
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT rid, norder FROM nominal WHERE nband BETWEEN 1 AND 12 ORDER BY nband, norder, rid"))) {
        ++n;
        if (r["norder"].toInt() != n) {
            db.exec(QStringLiteral("UPDATE nominal SET norder=? WHERE rid=?"), {n, r["rid"]});
            changed = true;
        }
    }

    // Only a statement that really deleted something counts as a change.
    auto remove = [&](const QString& sql) {
        if (db.exec(sql).numRowsAffected() > 0)
            changed = true;
    };
    remove(QStringLiteral("DELETE FROM nominal WHERE ldelete<>0 OR trim(cname)='' OR nband<1"));
    remove(QStringLiteral("DELETE FROM trad WHERE ldelete<>0"));
    remove(QStringLiteral("DELETE FROM tradpl WHERE nglid=0"));

    QHash<int, Band> bands;
    // When a band number occurs twice, the first row in table order wins.
    for (const Band& b : loadBands(db))
        if (!bands.contains(b.nbandno))
            bands.insert(b.nbandno, b);

    // The base-year rows of the cashflow table follow the chart: those of
    // rows that are gone go, the others take the row's band and name where
    // they differ.
    db.exec(QStringLiteral("DELETE FROM cashflow WHERE nyear=? AND nglid NOT IN (SELECT nglid FROM nominal)"), {base});
    // Read after the removals, so no mirror row is made for a chart row that has just gone.
    const auto chart = db.rows(QStringLiteral("SELECT nglid, nband, cname FROM nominal ORDER BY norder, rid"));
    for (const QVariantMap& r : chart) {
        const int id = r["nglid"].toInt();
        const int band = r["nband"].toInt();
        const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM cashflow WHERE nyear=? AND nglid=?"), {base, id}).toInt();
        if (rows > 0) {
            // IS treats two nulls as equal, where "=" would give null and could leave a differing
            // row without its update. Rows already in step are not written.
            db.exec(QStringLiteral("UPDATE cashflow SET band=?, cname=? WHERE nyear=? AND nglid=? AND NOT (band IS ? AND cname IS ?)"),
                    {band, r["cname"], base, id, band, r["cname"]});
            continue;
        }
        // A band number missing from `bands` yields a default Band whose npr is 1, hence the
        // factor that turns it into 0. Such a row is inserted with band 0 and removed again by the
        // delete further down.
        const Band b = bands.value(band);
        QVariantMap row{{"nglid", id}, {"npr", b.npr * (bands.contains(band) ? 1 : 0)}, {"nyear", base},
                        {"band", bands.contains(band) ? b.nbandno : 0}, {"level1", b.level1}, {"cname", r["cname"]}};
        db.insert(QStringLiteral("cashflow"), row);
    }

    // Every trading account has at least a base-year row.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid FROM nominal WHERE nband=5 ORDER BY norder, rid"))) {
        const int id = r["nglid"].toInt();
        if (db.scalar(QStringLiteral("SELECT count(*) FROM tradpl WHERE nglid=?"), {id}).toInt() == 0) {
            // nglidno is derived from the account's id: account 37 gets 10037.
            db.insert(QStringLiteral("tradpl"), {{"nglid", id}, {"nyear", base}, {"nglidno", 10000 + id}});
            changed = true;
        }
    }

    // Not limited to the base year: rows with band 0 go from every year.
    db.exec(QStringLiteral("DELETE FROM cashflow WHERE band=0"));

    if (dropImportTable) {
        db.dropTable(QStringLiteral("expledger"));
        // The import table may also exist in the `work` database, which is addressed only when
        // hasWork() says there is one.
        if (db.hasWork())
            db.dropTable(QStringLiteral("expledger"), QStringLiteral("work"));
    }
    // Written inside the transaction, so the mark and the changes it reports are stored together
    // or not at all.
    if (changed)
        setGeneralValue(db, QStringLiteral("num46"), 1); // the chart changed: a backup is due
    // An exception from any step above skips this line, and the work done so far is then not kept.
    t.commit();
}

} // namespace tv::businesssetup

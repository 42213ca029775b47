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

// Ids are combined with the plan year as year x 10000 + id elsewhere, so a
// chart row id must stay below 10000.
constexpr int kIdLimit = 10000;

int baseYear(Database& db) { return db.scalar(QStringLiteral("SELECT coalesce(max(firstyear),0) FROM general")).toInt(); }

// A table that points to chart rows: `where` selects its rows that point to
// the row bound as every "?" ; `ids` lists the ids it points to.
struct Reference {
    QString table;
    QString where;
    QString ids;
    QString phrase;
};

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

QVariantMap generalRow(Database& db)
{
    const auto rows = db.rows(QStringLiteral("SELECT * FROM general LIMIT 1"));
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString shownType(const QString& code) { return code == QLatin1String("S") || code == QLatin1String("E") ? code : QStringLiteral("E"); }

} // namespace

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
    if (!sys.isOpen() || !sys.tableExists(QStringLiteral("vatrate")))
        return {QStringLiteral("S"), QStringLiteral("E")};
    for (const QVariantMap& r : sys.rows(QStringLiteral("SELECT country, type FROM vatrate ORDER BY rid"))) {
        const QString t = r["type"].toString().trimmed().left(1).toUpper();
        if (store::sameText(r["country"].toString(), country) && (t == QLatin1String("S") || t == QLatin1String("E")) && !out.contains(t))
            out << t;
    }
    return out;
}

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

QSet<int> rowsInUse(Database& db)
{
    QSet<int> used{1, 2};
    for (const Reference& r : references()) {
        if (!db.tableExists(r.table))
            continue;
        for (const QVariantMap& row : db.rows(r.ids)) {
            const int id = row.first().toInt();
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

void processChartExit(Database& db, bool dropImportTable)
{
    Transaction t(db, Transaction::LeavesChangeFlag);
    const int base = baseYear(db);
    bool changed = false;

    // A removed row's id is never handed out again, whatever else moved the
    // sequence: it may still be named in a file or a table outside the chart.
    {
        const int top = db.scalar(QStringLiteral("SELECT coalesce(max(nglid),0) FROM nominal")).toInt();
        const QVariant next = db.scalar(QStringLiteral("SELECT nprevno FROM counter WHERE cfilename='nominal'"));
        if (!next.isValid())
            db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', ?)"), {top + 1});
        else if (next.toInt() < top + 1)
            db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename='nominal'"), {top + 1});
    }

    // Renumber band after band; ties keep their stored order.
    int n = 0;
    for (const QVariantMap& r :
         db.rows(QStringLiteral("SELECT rid, norder FROM nominal WHERE nband BETWEEN 1 AND 12 ORDER BY nband, norder, rid"))) {
        ++n;
        if (r["norder"].toInt() != n) {
            db.exec(QStringLiteral("UPDATE nominal SET norder=? WHERE rid=?"), {n, r["rid"]});
            changed = true;
        }
    }

    auto remove = [&](const QString& sql) {
        if (db.exec(sql).numRowsAffected() > 0)
            changed = true;
    };
    remove(QStringLiteral("DELETE FROM nominal WHERE ldelete<>0 OR trim(cname)='' OR nband<1"));
    remove(QStringLiteral("DELETE FROM trad WHERE ldelete<>0"));
    remove(QStringLiteral("DELETE FROM tradpl WHERE nglid=0"));

    QHash<int, Band> bands;
    for (const Band& b : loadBands(db))
        if (!bands.contains(b.nbandno))
            bands.insert(b.nbandno, b);

    // The base-year rows of the cashflow table follow the chart: those of
    // rows that are gone go, the others take the row's band and name where
    // they differ.
    db.exec(QStringLiteral("DELETE FROM cashflow WHERE nyear=? AND nglid NOT IN (SELECT nglid FROM nominal)"), {base});
    const auto chart = db.rows(QStringLiteral("SELECT nglid, nband, cname FROM nominal ORDER BY norder, rid"));
    for (const QVariantMap& r : chart) {
        const int id = r["nglid"].toInt();
        const int band = r["nband"].toInt();
        const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM cashflow WHERE nyear=? AND nglid=?"), {base, id}).toInt();
        if (rows > 0) {
            db.exec(QStringLiteral("UPDATE cashflow SET band=?, cname=? WHERE nyear=? AND nglid=? AND NOT (band IS ? AND cname IS ?)"),
                    {band, r["cname"], base, id, band, r["cname"]});
            continue;
        }
        const Band b = bands.value(band);
        QVariantMap row{{"nglid", id}, {"npr", b.npr * (bands.contains(band) ? 1 : 0)}, {"nyear", base},
                        {"band", bands.contains(band) ? b.nbandno : 0}, {"level1", b.level1}, {"cname", r["cname"]}};
        db.insert(QStringLiteral("cashflow"), row);
    }

    // Every trading account has at least a base-year row.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid FROM nominal WHERE nband=5 ORDER BY norder, rid"))) {
        const int id = r["nglid"].toInt();
        if (db.scalar(QStringLiteral("SELECT count(*) FROM tradpl WHERE nglid=?"), {id}).toInt() == 0) {
            db.insert(QStringLiteral("tradpl"), {{"nglid", id}, {"nyear", base}, {"nglidno", 10000 + id}});
            changed = true;
        }
    }

    db.exec(QStringLiteral("DELETE FROM cashflow WHERE band=0"));

    if (dropImportTable) {
        db.dropTable(QStringLiteral("expledger"));
        if (db.hasWork())
            db.dropTable(QStringLiteral("expledger"), QStringLiteral("work"));
    }
    if (changed)
        setGeneralValue(db, QStringLiteral("num46"), 1); // the chart changed: a backup is due
    t.commit();
}

// ---------------------------------------------------------------------------

ChartEditor::ChartEditor(Database& db, Database& sys, const QString& country) : db_(db), sys_(sys), country_(country) {}

void ChartEditor::open()
{
    {
        Transaction t(db_, Transaction::LeavesChangeFlag);
        checkUsed(db_);
        t.commit();
    }
    bands_ = loadBands(db_);
    taxTypes_ = countryTaxTypes(sys_, country_);
    rows_.clear();
    lastNum_ = 0;
    for (const QVariantMap& r : db_.rows(QStringLiteral(
             "SELECT nglid, nband, norder, cname, sht, cvatcode, cqnt, lused FROM nominal WHERE ldelete=0 ORDER BY norder, rid"))) {
        ChartRow c;
        c.nglid = r["nglid"].toInt();
        c.nband = r["nband"].toInt();
        c.norder = r["norder"].toInt();
        c.name = r["cname"].toString();
        c.sc = r["sht"].toString();
        c.gst = shownType(r["cvatcode"].toString());
        c.yn = r["cqnt"].toString();
        c.used = r["lused"].toInt() != 0;
        c.num = nextNum();
        rows_ << c;
    }
    loaded_ = rows_.size();
    chooseBand(1);
    // Right after opening the tax and quantity cells wait for a band button.
    columnsOpen_ = false;
}

QString ChartEditor::bandName(int band) const
{
    for (const Band& b : bands_)
        if (b.nbandno == band)
            return b.name;
    return {};
}

void ChartEditor::chooseBand(int band)
{
    band_ = band;
    rule_ = bandRule(band);
    bandSign_ = 1;
    for (const Band& b : bands_)
        if (b.nbandno == band) {
            bandSign_ = b.npr;
            break;
        }
    columnsOpen_ = rule_.columnsEditable;
    const bool shown = std::any_of(rows_.cbegin(), rows_.cend(),
                                   [band](const ChartRow& r) { return r.nband == band && !r.deleted && r.norder > 0; });
    if (!shown)
        addRow();
    for (ChartRow& r : rows_)
        if (r.nband == band)
            r.highlight = false;
}

QList<int> ChartEditor::bandRows() const
{
    QList<const ChartRow*> in;
    for (const ChartRow& r : rows_)
        if (r.nband == band_ && !r.deleted)
            in << &r;
    std::stable_sort(in.begin(), in.end(), [](const ChartRow* a, const ChartRow* b) { return a->norder < b->norder; });
    QList<int> out;
    for (const ChartRow* r : in)
        out << r->num;
    return out;
}

int ChartEditor::index(int num) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].num == num)
            return i;
    return -1;
}

bool ChartEditor::hasRow(int num) const { return index(num) >= 0; }

ChartRow& ChartEditor::row(int num)
{
    const int i = index(num);
    if (i < 0)
        throw Error(QStringLiteral("Internal error: no chart row %1 on the screen.").arg(num));
    return rows_[i];
}

const ChartRow& ChartEditor::row(int num) const { return const_cast<ChartEditor*>(this)->row(num); }

int ChartEditor::addRow()
{
    int top = 0;
    for (const ChartRow& r : rows_)
        if (r.nband == band_)
            top = std::max(top, r.norder);
    ChartRow c;
    c.nband = band_;
    c.norder = top + 1;
    c.name = QString::fromLatin1(kNewRowName);
    c.gst = rule_.gstdef;
    c.yn = rule_.qntdef;
    c.num = nextNum();
    rows_ << c;
    return c.num;
}

Refusal ChartEditor::setName(int num, const QString& typed)
{
    ChartRow& r = row(num);
    if (r.nglid == 1 || r.nglid == 2)
        return {}; // the fixed rows keep their names
    const QString name = typed.left(20);
    if (name.trimmed().isEmpty()) {
        if (r.name.trimmed().isEmpty())
            r.name = QString::fromLatin1(kNewRowName);
        return {QStringLiteral("Checking ledger name"), QStringLiteral("A ledger must have a name")};
    }
    for (const ChartRow& o : rows_)
        if (o.num != num && !o.deleted && o.name.trimmed() == name.trimmed())
            return {QStringLiteral("Checking ledger"), QStringLiteral("This ledger has already been used")};
    r.name = name;
    return {};
}

Refusal ChartEditor::setShortcut(int num, const QString& typed)
{
    ChartRow& r = row(num);
    const QString sc = typed.left(6).toUpper();
    if (sc.trimmed().isEmpty()) {
        r.sc.clear();
        return {};
    }
    for (const ChartRow& o : rows_)
        if (o.num != num && !o.deleted && o.sc.trimmed() == sc.trimmed())
            return {QStringLiteral("Checking short cut"), QStringLiteral("This short cut has already been used")};
    r.sc = sc;
    return {};
}

void ChartEditor::toggleTax(int num)
{
    ChartRow& r = row(num);
    r.gst = r.gst == QLatin1String("S") ? QStringLiteral("E") : QStringLiteral("S");
}

Refusal ChartEditor::checkTax(int num, const QString& entered, const QString& before)
{
    ChartRow& r = row(num);
    const QString t = entered.trimmed().left(1).toUpper();
    bool ok = false;
    switch (rule_.wh2) {
    case 1:
        ok = !t.isEmpty() && taxTypes_.contains(t);
        break;
    case 2:
        if (t != QLatin1String("E")) {
            r.gst = QStringLiteral("E");
            return {QStringLiteral("Checking type"), QStringLiteral("This is is not a valid type")};
        }
        ok = true;
        break;
    case 3:
        ok = t == QLatin1String("S") || t == QLatin1String("E");
        break;
    default:
        ok = t == QLatin1String("E");
        break;
    }
    if (!ok) {
        r.gst = before;
        return {QStringLiteral("Checking type"), QStringLiteral("This is not a valid type")};
    }
    r.gst = t;
    return {};
}

Refusal ChartEditor::checkQuantity(int num, const QString& entered)
{
    ChartRow& r = row(num);
    const QString t = entered.trimmed().toUpper();
    if (t != QLatin1String("Y") && t != QLatin1String("N")) {
        r.yn = QStringLiteral("N");
        return {QStringLiteral("Checking quantity"), QStringLiteral("This is not a valid quantity")};
    }
    r.yn = t;
    return {};
}

void ChartEditor::highlight(int num)
{
    if (row(num).nglid == 0)
        return;
    for (ChartRow& r : rows_)
        if (r.nband == band_)
            r.highlight = r.num == num;
}

void ChartEditor::saveBand()
{
    const int base = baseYear(db_);
    QHash<int, int> given; // running number -> new id
    {
        Transaction t(db_);
        for (int num : bandRows()) {
            const ChartRow& r = row(num);
            if (r.nglid == 0) {
                const int id = store::nextId(db_, QStringLiteral("nominal"), QStringLiteral("nominal"), QStringLiteral("nglid"));
                if (id >= kIdLimit)
                    throw Error(QStringLiteral("The chart cannot take more rows: row numbers must stay below %1.").arg(kIdLimit));
                db_.insert(QStringLiteral("nominal"),
                           {{"nglid", id}, {"cname", r.name}, {"sht", r.sc}, {"cvatcode", r.gst}, {"cqnt", r.yn},
                            {"norder", r.norder}, {"nband", band_}, {"npr", bandSign_}, {"nyear", base}, {"nsc", 0},
                            {"npc", 0}, {"ldelete", false}, {"lused", false}});
                given.insert(num, id);
                continue;
            }
            const auto found = db_.rows(QStringLiteral("SELECT rid, nsc, npc FROM nominal WHERE nglid=?"), {r.nglid});
            if (found.isEmpty())
                throw Error(QStringLiteral("The cashflow row \"%1\" is no longer in the chart. Leave the screen and open it again.")
                                .arg(r.name.trimmed()));
            const QVariantMap& c = found.first();
            const bool linked = c["nsc"].toInt() > 0 || c["npc"].toInt() > 0;
            db_.update(QStringLiteral("nominal"), c["rid"].toLongLong(),
                       {{"cname", r.name}, {"sht", r.sc}, {"cvatcode", r.gst}, {"norder", r.norder}, {"nyear", base},
                        {"ldelete", false}, {"cqnt", linked ? QStringLiteral("Y") : r.yn}});
        }
        db_.exec(QStringLiteral("UPDATE nominal SET lused=1 WHERE nglid IN (1,2)"));
        t.commit();
    }
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        row(it.key()).nglid = it.value();
    for (int num : bandRows()) {
        ChartRow& r = row(num);
        const auto c = db_.rows(QStringLiteral("SELECT cqnt FROM nominal WHERE nglid=?"), {r.nglid});
        if (!c.isEmpty())
            r.yn = c.first()["cqnt"].toString();
    }
}

void ChartEditor::rejectBand()
{
    for (int num : bandRows()) {
        ChartRow& r = row(num);
        if (r.norder <= 0 || r.nglid == 0) {
            r.deleted = true;
            continue;
        }
        const auto found = db_.rows(QStringLiteral("SELECT nband, norder, cname, sht, cvatcode, cqnt, lused FROM nominal WHERE nglid=?"),
                                    {r.nglid});
        if (found.isEmpty()) {
            r.deleted = true;
            continue;
        }
        const QVariantMap& c = found.first();
        r.nband = c["nband"].toInt();
        r.norder = c["norder"].toInt();
        r.name = c["cname"].toString();
        r.sc = c["sht"].toString();
        r.gst = shownType(c["cvatcode"].toString());
        r.yn = c["cqnt"].toString();
        r.used = c["lused"].toInt() != 0;
    }
    // A band left without rows shows its placeholder again, so a row can be added.
    if (bandRows().isEmpty())
        addRow();
}

void ChartEditor::deleteRow(int num)
{
    ChartRow& r = row(num);
    if (r.nglid > 0) {
        const QStringList uses = usesOf(db_, r.nglid);
        if (!uses.isEmpty())
            throw Error(QStringLiteral("The ledger \"%1\" cannot be deleted: it is used by %2.")
                            .arg(r.name.trimmed(), uses.join(QStringLiteral(", "))));
        Transaction t(db_);
        db_.exec(QStringLiteral("UPDATE nominal SET ldelete=1 WHERE nglid=?"), {r.nglid});
        t.commit();
    }
    r.deleted = true;
}

bool ChartEditor::exchange(int num, bool up)
{
    ChartRow& r = row(num);
    int other = -1;
    for (int o : bandRows()) {
        const ChartRow& c = row(o);
        if (o == num)
            continue;
        if (up && c.norder < r.norder && (other < 0 || c.norder > row(other).norder))
            other = o;
        if (!up && c.norder > r.norder && (other < 0 || c.norder < row(other).norder))
            other = o;
    }
    if (other < 0)
        return false;
    ChartRow& o = row(other);
    std::swap(r.norder, o.norder);
    try {
        saveBand();
    } catch (...) {
        std::swap(r.norder, o.norder);
        throw;
    }
    return true;
}

bool ChartEditor::moveUp(int num) { return exchange(num, true); }
bool ChartEditor::moveDown(int num) { return exchange(num, false); }

} // namespace tv::businesssetup

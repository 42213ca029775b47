/*
 * Moves asset rows between the `assets` table and the Asset struct. Reading goes through load(),
 * which selects rid, the entered columns and the engine's figure columns in a fixed order that
 * fromRow() takes apart by position. Writing is split: addAsset and saveAsset store the entered
 * fields after validationError() and a check of the number, while writeFigures and
 * writeChangedFigures store the figures alone. Neither side can thus overwrite the other's
 * columns. The column lists and the functions that read or fill them must be changed together.
 */
#include "fixedassets/assetrecord.h"

#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/messagetext.h"
#include "store/rowcursor.h"
#include "store/schema.h"
#include "store/sequence.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include <algorithm>

namespace tv::fixedassets {

using store::Database;

namespace {

// The order is that in which fromRow() reads; a column added here needs its read at the same place
// there and its entry in enteredValues(), which goes by name.
const QStringList& enteredColumns()
{
    static const QStringList c{
        "nnom",     "nglid",    "nglidname", "cname",      "cserial",  "bp",       "bpurvalue", "dpurdate", "purnum",
        "ctypeman", "nyrman",   "nrateman",  "ctypetax",   "nyrtax",   "nratetax", "bsalevalue", "dsaledate", "saleyear",
        "salnum",   "ha",       "purperha",  "salperha",   "revperha", "drevalue", "brevalman", "brevaltax", "nyear",
        "lused",    "ldelete"};
    return c;
}

// NULL, blank text and text that is not an ISO date all come back as an invalid QDate, which the
// rest of the code takes as "no date".
QDate dateOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().trimmed(), Qt::ISODate);
}

// An empty date is stored as NULL and not as blank text; the ordering in loadAssetsByPurchaseDate
// relies on that to put undated rows first.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

// Leaves out rid and the engine's figures, so an update with this map keeps the figures stored on
// the row.
QVariantMap enteredValues(const Asset& a)
{
    return {{"nnom", a.nnom},           {"nglid", a.nglid},         {"nglidname", a.nglidname}, {"cname", a.cname},
            {"cserial", a.cserial},     {"bp", a.bp},               {"bpurvalue", a.bpurvalue}, {"dpurdate", dateValue(a.dpurdate)},
            {"purnum", a.purnum},       {"ctypeman", a.ctypeman},   {"nyrman", a.nyrman},       {"nrateman", a.nrateman},
            {"ctypetax", a.ctypetax},   {"nyrtax", a.nyrtax},       {"nratetax", a.nratetax},   {"bsalevalue", a.bsalevalue},
            {"dsaledate", dateValue(a.dsaledate)}, {"saleyear", a.saleyear}, {"salnum", a.salnum}, {"ha", a.ha},
            {"purperha", a.purperha},   {"salperha", a.salperha},   {"revperha", a.revperha},   {"drevalue", dateValue(a.drevalue)},
            {"brevalman", a.brevalman}, {"brevaltax", a.brevaltax}, {"nyear", a.nyear},         {"lused", a.lused},
            {"ldelete", a.ldelete}};
}

// Matched to figureColumns() by position alone, management before taxation in each pair. Swapping
// two values would store them in each other's columns with no error, since nearly all are plain
// numbers.
QVariantList figureValues(const AssetFigures& f)
{
    return {f.man.wdv,     f.tax.wdv,     f.man.dep,     f.tax.dep,     f.man.acc,          f.tax.acc,
            f.man.profit,  f.tax.profit,  f.saleValueInPeriod, dateValue(f.saleDateInPeriod), f.man.end, f.tax.end,
            f.man.opening, f.tax.opening, f.man.prevWdv, f.tax.prevWdv, f.man.prevDep,      f.tax.prevDep,
            f.replacement, f.endValueNext, f.replaceNext};
}

// Each call of next() takes the following column, so the statements must stay in the order of the
// SELECT in load(): rid, then enteredColumns(), then figureColumns(). One read left out would
// shift every field after it.
Asset fromRow(const store::RowCursor& c)
{
    int i = 0;
    auto next = [&]() { return c.value(i++); };
    Asset a;
    a.rid = next().toLongLong();
    a.nnom = next().toInt();
    a.nglid = next().toInt();
    a.nglidname = next().toString();
    a.cname = next().toString();
    a.cserial = next().toString();
    a.bp = next().toDouble();
    a.bpurvalue = next().toDouble();
    a.dpurdate = dateOf(next());
    a.purnum = next().toInt();
    a.ctypeman = next().toString();
    a.nyrman = next().toDouble();
    a.nrateman = next().toDouble();
    a.ctypetax = next().toString();
    a.nyrtax = next().toDouble();
    a.nratetax = next().toDouble();
    a.bsalevalue = next().toDouble();
    a.dsaledate = dateOf(next());
    a.saleyear = next().toInt();
    a.salnum = next().toInt();
    a.ha = next().toInt();
    a.purperha = next().toInt();
    a.salperha = next().toInt();
    a.revperha = next().toInt();
    a.drevalue = dateOf(next());
    a.brevalman = next().toDouble();
    a.brevaltax = next().toDouble();
    a.nyear = next().toInt();
    a.lused = next().toInt() != 0;
    a.ldelete = next().toInt() != 0;
    AssetFigures& f = a.figures;
    f.man.wdv = next().toDouble();
    f.tax.wdv = next().toDouble();
    f.man.dep = next().toDouble();
    f.tax.dep = next().toDouble();
    f.man.acc = next().toDouble();
    f.tax.acc = next().toDouble();
    f.man.profit = next().toDouble();
    f.tax.profit = next().toDouble();
    f.saleValueInPeriod = next().toDouble();
    f.saleDateInPeriod = dateOf(next());
    f.man.end = next().toDouble();
    f.tax.end = next().toDouble();
    f.man.opening = next().toDouble();
    f.tax.opening = next().toDouble();
    f.man.prevWdv = next().toDouble();
    f.tax.prevWdv = next().toDouble();
    f.man.prevDep = next().toDouble();
    f.tax.prevDep = next().toDouble();
    f.replacement = next().toDouble();
    f.endValueNext = next().toDouble();
    f.replaceNext = next().toDouble();
    return a;
}

// The tail goes into the SQL text as it is, so values belong in binds, as findAsset does with the
// number.
QList<Asset> load(Database& db, const QString& tail, const QVariantList& binds = {})
{
    const QString sql = QStringLiteral("SELECT rid, %1, %2 FROM assets %3")
                            .arg(enteredColumns().join(','), figureColumns().join(','), tail);
    store::RowCursor c(db, sql, binds);
    QList<Asset> out;
    while (c.next())
        out << fromRow(c);
    return out;
}

// Rows marked for removal still hold their numbers here. The exceptRid lets a stored row keep its
// own number; addAsset passes 0, the rid of an asset not yet stored.
void checkNumberFree(Database& db, int nnom, qint64 exceptRid)
{
    const int n = db.scalar(QStringLiteral("SELECT count(*) FROM assets WHERE nnom=? AND rid<>?"), {nnom, exceptRid}).toInt();
    if (n > 0)
        throw Error(QStringLiteral("Asset number %1 is already in use by another asset.").arg(nnom));
}

} // namespace

// Shared by the SELECT in load() and by both figure writers, so reading and writing follow one
// order.
const QStringList& figureColumns()
{
    static const QStringList c{"bwdvman",    "bwdvtax",     "btdepman",    "btdeptax",    "baccman",     "bacctax",  "bplmsold",
                               "bpltsold",   "bsalevalue2", "dsaledate2",  "endvaluem",   "endvaluet",   "openingman", "openingtax",
                               "openingwdvm", "openingwdvt", "openingdepm", "openingdept", "replacement", "endvalmnext", "replacenext"};
    return c;
}

// Returns the code in the form to store: " d " gives "D", and blank stays blank instead of
// becoming "S". Whole words are refused, so "Straight" throws here, whereas the register import
// cuts it to its first letter beforehand.
QString checkedMethod(const QString& code, const QString& basisName)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty() || c == QLatin1String("S") || c == QLatin1String("D"))
        return c;
    throw Error(QStringLiteral("The %1 depreciation method must be S (straight line) or D (diminishing value), not \"%2\".")
                    .arg(basisName, code.trimmed()));
}

// Stops at the first rule broken, so the text names one problem at a time. The sale comparison
// comes after the purchase date is known to be valid.
QString validationError(const Asset& a)
{
    const QString who = a.cname.trimmed().isEmpty() ? QStringLiteral("The asset") : quoteField(a.cname);
    if (!a.dpurdate.isValid())
        return who + QStringLiteral(" has no purchase date. Enter the date it was bought.");
    if (a.bsalevalue != 0 && !a.dsaledate.isValid())
        return who + QStringLiteral(" has a sale value but no sale date. Enter the date it was sold.");
    // A sale on the day of purchase passes.
    if (a.dsaledate.isValid() && a.dsaledate < a.dpurdate)
        return who + QStringLiteral(" is sold before it was bought. Check the sale date.");
    // checkedMethod reports by throwing; catching it here lets callers get every problem as text.
    // The cleaned code it returns is dropped, so addAsset and saveAsset call it again for the
    // value to store.
    try {
        checkedMethod(a.ctypeman, QStringLiteral("management"));
        checkedMethod(a.ctypetax, QStringLiteral("taxation"));
    } catch (const Error& e) {
        return who + QStringLiteral(": ") + e.text();
    }
    if (a.nrateman < 0 || a.nratetax < 0 || a.nyrman < 0 || a.nyrtax < 0)
        return who + QStringLiteral(" has a negative depreciation rate or number of years.");
    if (a.ha < 0)
        return who + QStringLiteral(" has a negative area. Enter its area in hectares, 0 or more.");
    return {};
}

QList<Asset> loadAssets(Database& db) { return load(db, QStringLiteral("ORDER BY rid")); }

// Dates are stored as ISO text, which sorts in date order without conversion; rid settles the
// order of purchases on the same day.
QList<Asset> loadAssetsByPurchaseDate(Database& db)
{
    // An empty date is earlier than every date.
    return load(db, QStringLiteral("ORDER BY dpurdate IS NOT NULL, dpurdate, rid"));
}

// Should a number occur twice, the row with the lowest rid is returned.
std::optional<Asset> findAsset(Database& db, int nnom)
{
    const QList<Asset> r = load(db, QStringLiteral("WHERE nnom=? ORDER BY rid LIMIT 1"), {nnom});
    if (r.isEmpty())
        return std::nullopt;
    return r.front();
}

// Writes the number and rid back into the caller's asset, so a following save finds the row.
void addAsset(Database& db, Asset& a)
{
    const QString err = validationError(a);
    if (!err.isEmpty())
        throw Error(err);
    // Covers both the choice of the number and the insert, so the two belong to one unit of work.
    store::Transaction t(db);
    if (a.nnom <= 0)
        a.nnom = store::nextId(db, QStringLiteral("assets"), QStringLiteral("assets"), QStringLiteral("nnom"));
    else
        checkNumberFree(db, a.nnom, 0);
    QVariantMap v = enteredValues(a);
    // The row gets the cleaned codes while the asset in memory keeps them as typed.
    v["ctypeman"] = checkedMethod(a.ctypeman, QStringLiteral("management"));
    v["ctypetax"] = checkedMethod(a.ctypetax, QStringLiteral("taxation"));
    a.rid = db.insert(QStringLiteral("assets"), v);
    t.commit();
}

// The row is found by rid, so the asset number itself may be changed, as long as no other row has
// it.
void saveAsset(Database& db, const Asset& a)
{
    if (a.rid <= 0)
        throw Error(QStringLiteral("Internal error: the asset \"%1\" has not been stored yet.").arg(a.cname));
    const QString err = validationError(a);
    if (!err.isEmpty())
        throw Error(err);
    store::Transaction t(db);
    checkNumberFree(db, a.nnom, a.rid);
    QVariantMap v = enteredValues(a);
    v["ctypeman"] = checkedMethod(a.ctypeman, QStringLiteral("management"));
    v["ctypetax"] = checkedMethod(a.ctypetax, QStringLiteral("taxation"));
    db.update(QStringLiteral("assets"), a.rid, v);
    t.commit();
}

// Writes without comparing or validating; writeChangedFigures is the one that passes over
// unchanged rows.
void writeFigures(Database& db, qint64 rid, const AssetFigures& f)
{
    const QVariantList vals = figureValues(f);
    QVariantMap m;
    for (int i = 0; i < figureColumns().size(); ++i)
        m.insert(figureColumns()[i], vals[i]);
    db.update(QStringLiteral("assets"), rid, m);
}

// Removal must come before the highest number is read, or the numbers of the removed rows would
// still count.
void removeMarkedAssets(Database& db)
{
    store::Transaction t(db);
    db.pack(QStringLiteral("assets"));
    int highest = db.scalar(QStringLiteral("SELECT coalesce(max(nnom),0) FROM assets")).toInt();
    // A removed number that an enterprise allocation still names is not handed
    // out again, or the allocation would pass to an unrelated asset.
    if (db.tableExists(QStringLiteral("allocs")))
        highest = std::max(highest, db.scalar(QStringLiteral("SELECT coalesce(max(nglid),0) FROM allocs WHERE ntype=1")).toInt());
    // IS NOT also compares NULL, so a counter row without a value is filled, while one already
    // right is left untouched. With 12 the highest number left and an allocation naming 15, the
    // counter becomes 16.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM counter WHERE cfilename='assets'")).toInt() > 0)
        db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename='assets' AND nprevno IS NOT ?"), {highest + 1, highest + 1});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('assets', ?)"), {highest + 1});
    t.commit();
}

// Both lists go by the same index, so computed needs an entry for every stored asset. The figures
// in stored must still be those read from the table: if a caller had already put the new ones
// there, the rows would look unchanged and not be written. The comparison is exact, so the
// smallest difference in a number causes a write.
void writeChangedFigures(Database& db, const QList<Asset>& stored, const QList<AssetFigures>& computed)
{
    store::BulkUpdate write(db, store::businessTable(QStringLiteral("assets")), figureColumns());
    for (int i = 0; i < stored.size(); ++i)
        if (!(stored[i].figures == computed[i]))
            write.set(stored[i].rid, figureValues(computed[i]));
}

} // namespace tv::fixedassets

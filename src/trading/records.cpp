/*
 * Turns the rows of the four trading tables into structs and back. Each table has one field list
 * that fixes its column order: the reader functions take a query's columns by position in that
 * order, and the valuesOf functions return the values in the same order, so a list, its reader and
 * its valuesOf must change together. Loading selects rid first, then the listed fields. Writing
 * goes through RowWriter, which prepares a statement on first use, binds by position and passes
 * the values through the column rules. The single-row functions at the end build a RowWriter for
 * each call.
 */
#include "trading/records.h"

#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"
#include "store/tabledef.h"
#include "trading/recordio.h"

#include <QSqlError>

namespace tv::trading {

namespace io {

namespace {
// Field lists, one per table, in the order of the structs.
const QStringList kSubclassYear{
    "ntradno", "nglid", "nyear", "yrno", "cname", "calloc", "clps", "nsc", "npc", "entid", "lused", "ldelete",
    "bopenn", "bopenvm", "bopenvt", "bpurchn", "bpurchv", "bsalen", "bsalev", "bdeathn", "bratn", "bratv",
    "btinn", "btinv", "btoutn", "btoutv", "bclosn", "bclosavem", "bclosavet"};
// The first nine names are the identity part that kAccountYearIdentity counts, so adding or
// removing a name before bopenn changes that number too.
const QStringList kAccountYear{
    "nglid", "nyear", "nglidno", "alloc", "clps", "entid", "nsc", "npc", "ldelete",
    "bopenn", "bopenvm", "bopenvt", "bpurchn", "bpurchv", "bsalen", "bsalev", "bdeathn", "bratn", "bratv",
    "btinn", "btinv", "btoutn", "btoutv", "bbthn", "bbthnout", "bbthavem", "bbthavet",
    "bclosn", "bclosavem", "bclosavet", "bclosvman", "bclosvtax", "bplman", "bpltax"};
// In this table nglid is the movement code and trad the account, whereas in the two lists above
// nglid is the account itself.
const QStringList kMovement{
    "num", "nglid", "descp", "npr", "ntradno", "qnt", "avev", "amt", "mth", "entid", "trad", "nyear", "lorp",
    "yrno", "ratid", "ldelete", "nsize", "areaperc", "paddid", "avevalue"};
const QStringList kTransfer{
    "num", "within", "tradfrom", "tradto", "subfrom", "subto", "qnt", "amount", "lorp", "entfrom", "entto",
    "nyear", "ldelete", "yrnof", "yrnot", "npr"};

// Column readers that tolerate NULLs and keep the column index moving.
struct Reader {
    const QSqlQuery& q;
    // Starts at 1 because column 0 is the rid, which the row functions read themselves.
    int i = 1;
    // Each read moves on to the next column, so the calls must follow the field list one for one;
    // a skipped or swapped read shifts the fields after it without any error. A NULL becomes 0
    // here and an empty text in text().
    int integer() { return q.value(i++).toInt(); }
    double number() { return q.value(i++).toDouble(); }
    bool flag() { return q.value(i++).toInt() != 0; }
    QString text() { return q.value(i++).toString(); }
};

template <class Row>
QList<Row> loadAll(store::Database& db, const QString& table, const QStringList& fields, Row (*from)(const QSqlQuery&))
{
    // Table and field names are put into the SQL text because placeholders cannot stand for names;
    // they come from the constants in this file. Rows marked deleted are loaded too, so callers
    // must test ldelete.
    QSqlQuery q = db.exec(QStringLiteral("SELECT rid, %1 FROM %2 ORDER BY rid").arg(fields.join(','), table));
    QList<Row> out;
    while (q.next())
        out.append(from(q));
    return out;
}
} // namespace

const QStringList& subclassYearFields() { return kSubclassYear; }
const QStringList& accountYearFields() { return kAccountYear; }
const QStringList& movementFields() { return kMovement; }
const QStringList& transferFields() { return kTransfer; }

SubclassYear subclassYearFrom(const QSqlQuery& q)
{
    Reader r{q};
    SubclassYear s;
    s.rid = q.value(0).toLongLong();
    s.ntradno = SubclassId(r.integer());
    s.nglid = AccountId(r.integer());
    s.nyear = r.integer();
    s.yrno = r.integer();
    s.cname = r.text();
    s.calloc = r.text();
    s.clps = r.text();
    s.nsc = r.integer();
    s.npc = r.integer();
    s.entid = EnterpriseId(r.integer());
    s.lused = r.flag();
    s.ldelete = r.flag();
    // The seventeen figures follow the twelve identity fields. The loop reads them in the order
    // written here, which must be that of kSubclassYear from bopenn on.
    for (double* f : {&s.bopenn, &s.bopenvm, &s.bopenvt, &s.bpurchn, &s.bpurchv, &s.bsalen, &s.bsalev, &s.bdeathn, &s.bratn,
                      &s.bratv, &s.btinn, &s.btinv, &s.btoutn, &s.btoutv, &s.bclosn, &s.bclosavem, &s.bclosavet})
        *f = r.number();
    return s;
}

AccountYear accountYearFrom(const QSqlQuery& q)
{
    Reader r{q};
    AccountYear a;
    a.rid = q.value(0).toLongLong();
    a.nglid = AccountId(r.integer());
    a.nyear = r.integer();
    a.nglidno = r.integer();
    a.alloc = r.text();
    a.clps = r.text();
    a.entid = EnterpriseId(r.integer());
    a.nsc = r.integer();
    a.npc = r.integer();
    a.ldelete = r.flag();
    // Columns 10 to 34: the twenty-five figures after the nine identity fields, in the order of
    // kAccountYear.
    for (double* f : {&a.bopenn, &a.bopenvm, &a.bopenvt, &a.bpurchn, &a.bpurchv, &a.bsalen, &a.bsalev, &a.bdeathn, &a.bratn,
                      &a.bratv, &a.btinn, &a.btinv, &a.btoutn, &a.btoutv, &a.bbthn, &a.bbthnout, &a.bbthavem, &a.bbthavet,
                      &a.bclosn, &a.bclosavem, &a.bclosavet, &a.bclosvman, &a.bclosvtax, &a.bplman, &a.bpltax})
        *f = r.number();
    return a;
}

// Ids, texts and figures alternate in this table, so each field has its own read, and the order of
// these lines is the order of kMovement.
Movement movementFrom(const QSqlQuery& q)
{
    Reader r{q};
    Movement m;
    m.rid = q.value(0).toLongLong();
    m.num = r.integer();
    m.nglid = r.integer();
    m.descp = r.text();
    m.npr = r.integer();
    m.ntradno = SubclassId(r.integer());
    m.qnt = r.number();
    m.avev = r.number();
    m.amt = r.number();
    m.mth = r.integer();
    m.entid = EntYearId(r.integer());
    m.trad = AccountId(r.integer());
    m.nyear = r.integer();
    m.lorp = r.text();
    m.yrno = r.integer();
    m.ratid = r.integer();
    m.ldelete = r.flag();
    m.nsize = r.number();
    m.areaperc = r.number();
    m.paddid = r.integer();
    m.avevalue = r.number();
    return m;
}

Transfer transferFrom(const QSqlQuery& q)
{
    Reader r{q};
    Transfer t;
    t.rid = q.value(0).toLongLong();
    t.num = r.integer();
    t.within = r.flag();
    t.tradfrom = AccountId(r.integer());
    t.tradto = AccountId(r.integer());
    t.subfrom = SubclassId(r.integer());
    t.subto = SubclassId(r.integer());
    t.qnt = r.number();
    t.amount = r.number();
    t.lorp = r.text();
    t.entfrom = EntYearId(r.integer());
    t.entto = EntYearId(r.integer());
    t.nyear = r.integer();
    t.ldelete = r.flag();
    t.yrnof = r.integer();
    t.yrnot = r.integer();
    t.npr = r.integer();
    return t;
}

// Leaves the rid out: an insert has none yet, and RowWriter::update binds it separately.
QVariantList valuesOf(const SubclassYear& s)
{
    return {s.ntradno.value, s.nglid.value, s.nyear, s.yrno, s.cname, s.calloc, s.clps, s.nsc, s.npc, s.entid.value,
            s.lused, s.ldelete, s.bopenn, s.bopenvm, s.bopenvt, s.bpurchn, s.bpurchv, s.bsalen, s.bsalev, s.bdeathn,
            s.bratn, s.bratv, s.btinn, s.btinv, s.btoutn, s.btoutv, s.bclosn, s.bclosavem, s.bclosavet};
}

QVariantList valuesOf(const AccountYear& a)
{
    return {a.nglid.value, a.nyear, a.nglidno, a.alloc, a.clps, a.entid.value, a.nsc, a.npc, a.ldelete,
            a.bopenn, a.bopenvm, a.bopenvt, a.bpurchn, a.bpurchv, a.bsalen, a.bsalev, a.bdeathn, a.bratn, a.bratv,
            a.btinn, a.btinv, a.btoutn, a.btoutv, a.bbthn, a.bbthnout, a.bbthavem, a.bbthavet,
            a.bclosn, a.bclosavem, a.bclosavet, a.bclosvman, a.bclosvtax, a.bplman, a.bpltax};
}

QVariantList valuesOf(const Movement& m)
{
    return {m.num, m.nglid, m.descp, m.npr, m.ntradno.value, m.qnt, m.avev, m.amt, m.mth, m.entid.value, m.trad.value,
            m.nyear, m.lorp, m.yrno, m.ratid, m.ldelete, m.nsize, m.areaperc, m.paddid, m.avevalue};
}

QVariantList valuesOf(const Transfer& t)
{
    return {t.num, t.within, t.tradfrom.value, t.tradto.value, t.subfrom.value, t.subto.value, t.qnt, t.amount, t.lorp,
            t.entfrom.value, t.entto.value, t.nyear, t.ldelete, t.yrnof, t.yrnot, t.npr};
}

// Looks up the column rule of each field once, so that bind can go by index. The writer keeps a
// reference to the database and pointers into the table definition, so both must outlive it.
RowWriter::RowWriter(store::Database& db, const QString& table, const QStringList& fields)
    : db_(db), table_(table), fields_(fields)
{
    const store::TableDef& def = store::businessTable(table);
    for (const QString& f : fields) {
        const store::Column* c = def.column(f);
        // An unknown field name stops here, before any statement is built from it.
        if (!c)
            throw Error(QStringLiteral("Internal error: table %1 has no field %2.").arg(table, f));
        columns_ << c;
    }
}

// The list must hold a value for each field, in field order, as only the position links a value to
// its column.
void RowWriter::bind(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < columns_.size(); ++i)
        q.bindValue(i, store::normalise(*columns_[i], values[i]));
}

// The word passed in opens the error text: a failed insert into trad reads "adding to trad: INSERT
// INTO trad ...".
void RowWriter::run(QSqlQuery& q, const QString& what)
{
    // The store's reading of the driver's error: a full disk or a read-only
    // file in plain words, the driver's own text under the details.
    if (!q.exec())
        throw store::databaseError(db_.path(), q.lastError(), QStringLiteral("%1 %2: %3").arg(what, table_, q.lastQuery()));
}

qint64 RowWriter::insert(const QVariantList& values)
{
    // The statement is prepared by the first call and reused by later ones. The flag is set only
    // after prepare succeeds, so a failed prepare is tried again on the next call.
    if (!insertReady_) {
        // The member was default-made and is not tied to this database's connection, so it is
        // replaced before preparing.
        insert_ = QSqlQuery(db_.handle());
        QStringList marks;
        for (int i = 0; i < fields_.size(); ++i)
            marks << QStringLiteral("?");
        if (!insert_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, fields_.join(','), marks.join(','))))
            throw store::databaseError(db_.path(), insert_.lastError(), insert_.lastQuery());
        insertReady_ = true;
    }
    bind(insert_, values);
    run(insert_, QStringLiteral("adding to"));
    return insert_.lastInsertId().toLongLong();
}

// Sets only the writer's own fields. With the fields nsc, npc and clps the statement is "UPDATE
// tradpl SET nsc=?,npc=?,clps=? WHERE rid=?", and the other columns keep their values. A rid that
// matches no row changes nothing and raises no error.
void RowWriter::update(qint64 rid, const QVariantList& values)
{
    if (!updateReady_) {
        update_ = QSqlQuery(db_.handle());
        QStringList sets;
        for (const QString& f : fields_)
            sets << f + QStringLiteral("=?");
        if (!update_.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rid=?").arg(table_, sets.join(','))))
            throw store::databaseError(db_.path(), update_.lastError(), update_.lastQuery());
        updateReady_ = true;
    }
    bind(update_, values);
    // The rid takes the placeholder after the last field: with three fields at 0 to 2 it is number
    // 3.
    update_.bindValue(columns_.size(), rid);
    run(update_, QStringLiteral("writing"));
}

void RowWriter::remove(qint64 rid)
{
    if (!removeReady_) {
        remove_ = QSqlQuery(db_.handle());
        if (!remove_.prepare(QStringLiteral("DELETE FROM %1 WHERE rid=?").arg(table_)))
            throw store::databaseError(db_.path(), remove_.lastError(), remove_.lastQuery());
        removeReady_ = true;
    }
    remove_.bindValue(0, rid);
    run(remove_, QStringLiteral("removing from"));
}

} // namespace io

QList<SubclassYear> loadSubclassYears(store::Database& db) { return io::loadAll(db, "trad", io::kSubclassYear, io::subclassYearFrom); }
QList<AccountYear> loadAccountYears(store::Database& db) { return io::loadAll(db, "tradpl", io::kAccountYear, io::accountYearFrom); }
QList<Movement> loadMovements(store::Database& db) { return io::loadAll(db, "ltradmov", io::kMovement, io::movementFrom); }
QList<Transfer> loadTransfers(store::Database& db) { return io::loadAll(db, "transfers", io::kTransfer, io::transferFrom); }

namespace {
// Ignores the rid in the row and returns the new one without storing it in the row, so the caller
// must set it before a later update. For many rows, one RowWriter kept by the caller saves
// preparing the statement each time.
template <class Row>
qint64 insertOne(store::Database& db, const QString& table, const QStringList& fields, const Row& row)
{
    io::RowWriter w(db, table, fields);
    return w.insert(io::valuesOf(row));
}

template <class Row>
void updateOne(store::Database& db, const QString& table, const QStringList& fields, const Row& row)
{
    // A row not yet written has rid 0; the UPDATE would match nothing and the change would be lost
    // silently.
    if (row.rid <= 0)
        throw Error(QStringLiteral("Internal error: a %1 row without its stored row cannot be updated.").arg(table));
    io::RowWriter w(db, table, fields);
    w.update(row.rid, io::valuesOf(row));
}
} // namespace

qint64 insertSubclassYear(store::Database& db, const SubclassYear& r) { return insertOne(db, "trad", io::kSubclassYear, r); }
qint64 insertAccountYear(store::Database& db, const AccountYear& r) { return insertOne(db, "tradpl", io::kAccountYear, r); }
qint64 insertMovement(store::Database& db, const Movement& r) { return insertOne(db, "ltradmov", io::kMovement, r); }
qint64 insertTransfer(store::Database& db, const Transfer& r) { return insertOne(db, "transfers", io::kTransfer, r); }
void updateSubclassYear(store::Database& db, const SubclassYear& r) { updateOne(db, "trad", io::kSubclassYear, r); }
void updateAccountYear(store::Database& db, const AccountYear& r) { updateOne(db, "tradpl", io::kAccountYear, r); }
void updateMovement(store::Database& db, const Movement& r) { updateOne(db, "ltradmov", io::kMovement, r); }
void updateTransfer(store::Database& db, const Transfer& r) { updateOne(db, "transfers", io::kTransfer, r); }

// An empty table gives max NULL, which coalesce turns into 0, so the first number is 1; with 7 as
// the largest the result is 8. Rows marked deleted count as well. Nothing is reserved: two calls
// with no insert between them return the same number.
int nextMovementNum(store::Database& db) { return db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) + 1 FROM ltradmov")).toInt(); }
int nextTransferNum(store::Database& db) { return db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) + 1 FROM transfers")).toInt(); }

} // namespace tv::trading

/*
 * Keeps the paddock register: loads it for editing, stores the edited rows and tidies it when the
 * user leaves. Whether a paddock is in use is worked out from the tables that refer to it, and the
 * stored `lused` flag is only a copy of that answer. Ids come from a counter that is raised past
 * the largest stored id before paddocks are removed, so that old ids do not come back. The writing
 * functions open no transaction of their own and rely on the caller's.
 */
#include "businesssetup/paddocks.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/sequence.h"

#include <QVariantMap>

namespace tv::businesssetup {

namespace {

// Tables whose rows point to a paddock, and the column that holds its id.
struct PaddockReference {
    const char* table;
    const char* column;
};
// The checks for use and the refusal to delete all rest on this list. A new table that stores
// paddock ids has to be added here, or its paddocks would count as free to delete. The rotation
// rows keep the id in `num`.
constexpr PaddockReference kReferences[] = {
    {"padd", "paddid"}, {"items", "paddid"}, {"ltradmov", "paddid"}, {"rotations", "num"}};

constexpr double kMaxArea = 9999999.99;
constexpr double kMaxRating = 999.99;

QString paddockLabel(const Paddock& p)
{
    const QString name = p.cname.trimmed();
    return name.isEmpty() ? QStringLiteral("a paddock without a name") : QStringLiteral("paddock \"%1\"").arg(name);
}

// The negated comparisons refuse NaN as well as negative numbers, and the limits themselves are
// allowed. Usable area is not compared with size here; capUsable handles that.
void check(const Paddock& p)
{
    if (!(p.size >= 0) || p.size > kMaxArea)
        throw Error(QStringLiteral("The size of %1 must be a number of 0 or more.").arg(paddockLabel(p)));
    if (!(p.usable >= 0) || p.usable > kMaxArea)
        throw Error(QStringLiteral("The usable area of %1 must be a number of 0 or more.").arg(paddockLabel(p)));
    if (!(p.dserating >= 0) || p.dserating > kMaxRating)
        throw Error(QStringLiteral("The DSE rating of %1 must be a number from 0 to 999.99.").arg(paddockLabel(p)));
}

// Keeps the sequence past every id in use, so that removing the paddock with
// the largest id does not hand that id out again.
void raiseSequence(store::Database& db)
{
    // The counter is kept above the largest id and is never lowered. With 12 as the top id, a
    // counter of 9 or 12 becomes 13, while 20 stays. This must run before a deletion: once paddock
    // 12 is gone the largest id reads 11, and a lagging counter could give out 12 again.
    const int top = db.scalar(QStringLiteral("SELECT coalesce(max(paddid), 0) FROM paddock")).toInt();
    const QVariant counted = db.scalar(QStringLiteral("SELECT nprevno FROM counter WHERE cfilename = 'paddock'"));
    if (!counted.isValid())
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('paddock', ?)"), {top + 1});
    else if (counted.toInt() <= top)
        db.exec(QStringLiteral("UPDATE counter SET nprevno = ? WHERE cfilename = 'paddock'"), {top + 1});
}

// Text columns hold empty text, never NULL.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Makes no check for use, so callers have to do that first.
void removePaddock(store::Database& db, int paddid)
{
    db.exec(QStringLiteral("DELETE FROM paddock WHERE paddid = ?"), {paddid});
}

} // namespace

// Queries the tables afresh on each call, so the result is only as current as the moment it was
// taken. Callers that test many paddocks fetch the set once.
QSet<int> paddocksInUse(store::Database& db)
{
    QSet<int> out;
    for (const PaddockReference& r : kReferences) {
        const QString table = QString::fromLatin1(r.table);
        // A data set without one of these tables simply has no references from it.
        if (!db.tableExists(table))
            continue;
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the fixed list above. An id of 0 means no paddock, and NULL fails the comparison too.
        for (const QVariantMap& row : db.rows(
                 QStringLiteral("SELECT DISTINCT %1 AS id FROM %2 WHERE %1 <> 0").arg(QString::fromLatin1(r.column), table)))
            out.insert(row.value("id").toInt());
    }
    return out;
}

bool paddockInUse(store::Database& db, int paddid) { return paddid != 0 && paddocksInUse(db).contains(paddid); }

void refreshPaddockUse(store::Database& db)
{
    const QSet<int> used = paddocksInUse(db);
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT rid, paddid, lused FROM paddock"))) {
        const bool u = used.contains(r.value("paddid").toInt());
        // Writes only where the stored flag differs from the real state, which spares needless
        // updates.
        if ((r.value("lused").toInt() != 0) != u)
            db.update(QStringLiteral("paddock"), r.value("rid").toLongLong(), {{"lused", u}});
    }
}

// Rows flagged as deleted are left out. The in-use mark comes from the references themselves, not
// from the stored `lused`, which may be out of date.
QList<Paddock> loadPaddocks(store::Database& db)
{
    const QSet<int> used = paddocksInUse(db);
    QList<Paddock> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT paddid, cname, size, usable, dserating, soil, notes "
                                                       "FROM paddock WHERE ldelete = 0 ORDER BY rid"))) {
        Paddock p;
        p.paddid = r.value("paddid").toInt();
        p.cname = r.value("cname").toString();
        p.size = r.value("size").toDouble();
        p.usable = r.value("usable").toDouble();
        p.dserating = r.value("dserating").toDouble();
        p.soil = r.value("soil").toString();
        p.notes = r.value("notes").toString();
        p.inUse = used.contains(p.paddid);
        out << p;
    }
    return out;
}

Paddock newPaddock()
{
    Paddock p;
    p.cname = kNewPaddockName;
    return p;
}

// Saving does not apply this cap, so a caller that wants it has to use it beforehand. A usable
// area of 120 on a size of 100 becomes 100.
double capUsable(double usable, double size) { return usable > size ? size : usable; }

QList<Paddock> savePaddocks(store::Database& db, const QList<Paddock>& rows, const QList<int>& deleted)
{
    // All rows and all deletions are checked before the first write, so a refusal leaves the
    // register as it was.
    for (const Paddock& p : rows)
        check(p);
    const QSet<int> used = paddocksInUse(db);
    for (int id : deleted) {
        if (used.contains(id))
            throw Error(QStringLiteral("Paddock %1 is in use and cannot be deleted.")
                            .arg(db.scalar(QStringLiteral("SELECT cname FROM paddock WHERE paddid = ?"), {id}).toString().trimmed()));
    }
    // Has to come before the removals, while the largest id can still be read from the table.
    raiseSequence(db);
    for (int id : deleted)
        removePaddock(db, id);

    QList<Paddock> out;
    // Works on a copy of each row so that a new id can be filled in for the result. The `inUse`
    // mark is returned as the caller passed it.
    for (Paddock p : rows) {
        const QVariantMap values{{"cname", p.cname}, {"size", p.size},        {"usable", p.usable}, {"dserating", p.dserating},
                                 {"soil", text(p.soil)}, {"notes", text(p.notes)}};
        // A row with an id whose paddock no longer exists, including one removed just above, finds
        // no rid and is added again under a new id.
        const QVariant rid =
            p.paddid ? db.scalar(QStringLiteral("SELECT rid FROM paddock WHERE paddid = ? ORDER BY rid LIMIT 1"), {p.paddid})
                     : QVariant();
        if (rid.isValid()) {
            db.update(QStringLiteral("paddock"), rid.toLongLong(), values);
        } else {
            QVariantMap add = values;
            p.paddid = store::nextId(db, QStringLiteral("paddock"), QStringLiteral("paddock"), QStringLiteral("paddid"));
            add.insert("paddid", p.paddid);
            add.insert("prop", 0);
            add.insert("lused", false);
            add.insert("ldelete", false);
            db.insert(QStringLiteral("paddock"), add);
        }
        out << p;
    }
    // Runs last so that the added rows get their flag as well.
    refreshPaddockUse(db);
    return out;
}

namespace {
QString checkedName(const QString& name)
{
    // Trimming serves only the test; the name is returned with its outer spaces intact.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A paddock name can not be blank"));
    return name;
}
} // namespace

int addPaddockNamed(store::Database& db, const QString& name)
{
    Paddock p = newPaddock();
    p.cname = checkedName(name);
    raiseSequence(db);
    // One row goes in, so exactly one comes back, and it carries the new id.
    return savePaddocks(db, {p}, {}).first().paddid;
}

void renamePaddock(store::Database& db, int paddid, const QString& name)
{
    // The paddock is looked up before the name is checked, so a vanished paddock is reported even
    // when the name is blank.
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM paddock WHERE paddid = ? ORDER BY rid LIMIT 1"), {paddid});
    if (!rid.isValid())
        throw Error(QStringLiteral("The paddock is no longer in the register."));
    db.update(QStringLiteral("paddock"), rid.toLongLong(), {{"cname", checkedName(name)}});
}

double averageUsable(const QList<Paddock>& rows)
{
    // Avoids dividing by zero for an empty register.
    if (rows.isEmpty())
        return 0;
    double sum = 0;
    for (const Paddock& p : rows)
        sum += p.usable;
    // For usable areas of 10, 20 and 25 the mean 55 / 3 is stored as 18.33.
    return roundTo(sum / rows.size(), 2);
}

void leavePaddocks(store::Database& db)
{
    // Placeholder paddocks may hold the largest ids, so the counter is raised before they are
    // removed.
    raiseSequence(db);
    const QSet<int> used = paddocksInUse(db);
    for (const Paddock& p : loadPaddocks(db)) {
        // The name must match the placeholder exactly. A placeholder that something already points
        // to is kept, because removing it would leave those references without a paddock.
        if (p.cname == kNewPaddockName && !used.contains(p.paddid))
            removePaddock(db, p.paddid);
    }
    db.exec(QStringLiteral("DELETE FROM paddock WHERE ldelete <> 0"));
    // The register is loaded again so that the removed placeholders, usually without an area, do
    // not pull the average down. Flagged rows are gone by now, so the update needs no filter for
    // them.
    const double ave = averageUsable(loadPaddocks(db));
    db.exec(QStringLiteral("UPDATE paddock SET avesize = ? WHERE avesize <> ?"), {ave, ave});
}

} // namespace tv::businesssetup

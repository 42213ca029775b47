#include "store/budgetlines.h"

#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "store/sequence.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace tv::store {

namespace {
const QString kFields = QStringLiteral("num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete");

BudgetLine lineFrom(const QSqlQuery& q)
{
    BudgetLine l;
    l.rid = q.value(0).toLongLong();
    l.num = q.value(1).toInt();
    l.nglid = q.value(2).toInt();
    l.npr = q.value(3).toDouble();
    l.nyear = q.value(4).toInt();
    l.entid = q.value(5).toInt();
    l.nband = q.value(6).toInt();
    l.descp = q.value(7).toString();
    l.qnt = q.value(8).toDouble();
    l.amt = q.value(9).toDouble();
    l.nmth = q.value(10).toInt();
    l.paddid = q.value(11).toInt();
    l.nca = q.value(12).toInt();
    l.ldelete = q.value(13).toInt() != 0;
    return l;
}

QList<BudgetLine> load(Database& db, const QString& where, const QVariantList& binds)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT rid, %1 FROM items %2 ORDER BY rid").arg(kFields, where), binds);
    QList<BudgetLine> out;
    while (q.next())
        out.append(lineFrom(q));
    return out;
}

QVariantMap valuesOf(const BudgetLine& l)
{
    return {{"num", l.num},       {"nglid", l.nglid}, {"npr", l.npr},   {"nyear", l.nyear},
            {"entid", l.entid},   {"nband", l.nband}, {"descp", l.descp}, {"qnt", l.qnt},
            {"amt", l.amt},       {"nmth", storedTimingCode(l.nmth)}, {"paddid", l.paddid},
            {"nca", l.nca},       {"ldelete", l.ldelete}};
}
} // namespace

QList<int> BudgetLine::months() const { return timingMonths(nmth); }
double BudgetLine::yearAmount() const { return amt * timingMultiplier(nmth); }

bool isTimingCode(int code) { return code >= 1 && code <= 16; }
int storedTimingCode(int code) { return isTimingCode(code) ? code : 1; }

QList<BudgetLine> loadBudgetLines(Database& db) { return load(db, QString(), {}); }

QList<BudgetLine> loadBudgetLines(Database& db, int year)
{
    return load(db, QStringLiteral("WHERE nyear=? AND coalesce(ldelete,0)=0"), {year});
}

std::optional<BudgetLine> findBudgetLine(Database& db, int num)
{
    const QList<BudgetLine> found = load(db, QStringLiteral("WHERE num=?"), {num});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

int nextBudgetLineNum(Database& db) { return nextId(db, QStringLiteral("items"), QStringLiteral("items"), QStringLiteral("num")); }

qint64 insertBudgetLine(Database& db, BudgetLine& line)
{
    if (line.num <= 0)
        line.num = nextBudgetLineNum(db);
    line.nmth = storedTimingCode(line.nmth);
    line.rid = db.insert(QStringLiteral("items"), valuesOf(line));
    return line.rid;
}

void updateBudgetLine(Database& db, const BudgetLine& line)
{
    qint64 rid = line.rid;
    if (rid <= 0) {
        const QVariant found = db.scalar(QStringLiteral("SELECT rid FROM items WHERE num=?"), {line.num});
        if (!found.isValid())
            throw Error(QStringLiteral("Budget line %1 is no longer stored.").arg(line.num));
        rid = found.toLongLong();
    }
    db.update(QStringLiteral("items"), rid, valuesOf(line));
}

bool markBudgetLineDeleted(Database& db, int num)
{
    QSqlQuery q = db.exec(QStringLiteral("UPDATE items SET ldelete=1 WHERE num=?"), {num});
    return q.numRowsAffected() > 0;
}

void removeDeletedBudgetLines(Database& db) { db.pack(QStringLiteral("items")); }

} // namespace tv::store

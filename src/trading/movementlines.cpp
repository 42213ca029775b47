/*
 * Moves movement and transfer lines between the ltradmov and transfers tables and the structs a
 * screen edits. The load functions fill the structs, the cells functions bring quantity, price and
 * total back into step after one is edited, and the save functions write the structs back by num.
 * Nothing is kept in memory between calls: names, cash signs and the first year are read from the
 * database when needed. The save functions open no transaction themselves, whereas the delete
 * marks and the exit do. The exit works on the database, so edited lines have to be saved before
 * it runs.
 */
#include "trading/movementlines.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "trading/recalc.h"
#include "trading/recordio.h"
#include "trading/records.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace tv::trading {

// The rest of the code treats a type other than C or P as livestock, an unknown one included.
bool isProduceType(QChar type) { return type == QLatin1Char('C') || type == QLatin1Char('P'); }

QString ledgerWord(QChar type, int code, bool receipt, const QString& rationsWord)
{
    // A positive code is a chart row, so its word depends on the cash sign the caller looked up
    // and not on the type.
    if (code > 0)
        return receipt ? QStringLiteral("Sales") : QStringLiteral("Purchases");
    // The codes left are zero or negative. FedOut has no word here and falls through to the empty
    // string; loadMoveLines leaves those rows out.
    const bool produce = isProduceType(type);
    if (code == Deaths)
        return produce ? QStringLiteral("Wastage") : QStringLiteral("Deaths");
    if (code == Rations)
        return produce ? QStringLiteral("Seed used") : rationsWord;
    return QString(); // a line saved before a ledger entry was picked
}

namespace cells {

double lineTotal(QChar type, double qnt, double price, double hectares)
{
    // Produce of 2.5 per hectare at 300 over 40 hectares gives 30000.00. For livestock the area is
    // ignored and the total is whole: 12 head at 45.30 make 543.60, stored as 544.
    return isProduceType(type) ? roundTo(qnt * price * hectares, 2) : roundTo(qnt * price, 0);
}

double priceFromTotal(double total, double qnt) { return qnt == 0 ? 0 : roundTo(total / qnt, 2); }

void pickLedger(MoveLine& l, int code, const QString& word, AccountId shownAccount)
{
    l.code = code;
    l.word = word;
    l.account = shownAccount;
    // A death or wastage has no value. With the price cleared here, a quantity entered later
    // multiplies by 0 and the total stays 0, so leaveQuantity needs no test of the code.
    if (code == Deaths)
        l.price = l.total = 0;
}

void leaveQuantity(MoveLine& l, QChar type, double hectares)
{
    l.qnt = std::abs(l.qnt);
    // The price goes too, so a quantity typed afterwards has a total of 0 until a price or total
    // is entered again.
    if (l.qnt == 0)
        l.price = l.total = 0;
    else
        l.total = lineTotal(type, l.qnt, l.price, hectares);
}

void leavePrice(MoveLine& l, QChar type, double hectares)
{
    // A price typed on a deaths line is dropped silently instead of being refused.
    if (l.code == Deaths) {
        l.price = l.total = 0;
        return;
    }
    l.price = std::abs(l.price);
    l.total = lineTotal(type, l.qnt, l.price, hectares);
}

void leaveTotal(MoveLine& l, QChar type)
{
    if (l.code == Deaths) {
        l.price = l.total = 0;
        return;
    }
    // The typed total is the figure that stands and the price is fitted to it. For 3 head and a
    // total of 1000 the price becomes 333.33, and the total is not multiplied back to 999.99.
    l.total = std::abs(l.total);
    if (l.qnt == 0)
        l.total = 0; // the price stays
    else if (!isProduceType(type))
        l.price = priceFromTotal(l.total, l.qnt);
    // A produce total typed over a yield stands as typed; the price is left.
}

void leaveFedQuantity(FedLine& l)
{
    l.qnt = std::abs(l.qnt);
    if (l.qnt == 0)
        l.perUnit = l.total = 0;
    else
        l.total = roundTo(l.qnt * l.perUnit, 2);
}

void leaveFedPerUnit(FedLine& l)
{
    l.perUnit = std::abs(l.perUnit);
    // No test for an empty quantity is needed: the product is then 0, and the typed value per unit
    // is kept.
    l.total = roundTo(l.perUnit * l.qnt, 2);
}

void leaveFedTotal(FedLine& l)
{
    l.total = std::abs(l.total);
    // Without a quantity the total cannot be spread, so it is cleared while the value per unit is
    // left as it was.
    if (l.qnt == 0)
        l.total = 0;
    else
        l.perUnit = priceFromTotal(l.total, l.qnt);
}

void leaveTransferQuantity(TransferLine& l, QChar type)
{
    l.qnt = std::abs(l.qnt);
    if (l.qnt == 0)
        l.perUnit = l.total = 0;
    else
        l.total = isProduceType(type) ? roundTo(l.qnt * l.perUnit, 2) : roundTo(l.qnt * l.perUnit, 0);
}

void leaveTransferPerUnit(TransferLine& l)
{
    // A source below 0 is the births or harvest pool, whose lines carry no value. An unchosen
    // source is 0 and passes this test, so such a line can be priced before its source is picked.
    if (l.from.value < 0) {
        l.perUnit = l.total = 0;
        return;
    }
    l.perUnit = std::abs(l.perUnit);
    l.total = roundTo(l.perUnit * l.qnt, 0);
}

void leaveTransferTotal(TransferLine& l)
{
    if (l.from.value < 0) {
        l.perUnit = l.total = 0;
        return;
    }
    l.total = std::abs(l.total);
    if (l.qnt == 0)
        l.total = 0;
    else
        l.perUnit = priceFromTotal(l.total, l.qnt);
}

} // namespace cells

namespace {

QString typeText(QChar type) { return QString(type); }

// The name of each subclass, from its first stored subclass-year.
QHash<int, QString> subclassNames(store::Database& db)
{
    QHash<int, QString> names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ntradno, cname FROM trad ORDER BY rid"));
    while (q.next())
        if (!names.contains(q.value(0).toInt()))
            names.insert(q.value(0).toInt(), q.value(1).toString());
    return names;
}

// Cash sign of each chart row (the first stored row of an id).
QHash<int, int> cashSigns(store::Database& db)
{
    QHash<int, int> signs;
    QSqlQuery q = db.exec(QStringLiteral("SELECT nglid, npr FROM nominal ORDER BY rid"));
    while (q.next())
        if (!signs.contains(q.value(0).toInt()))
            signs.insert(q.value(0).toInt(), q.value(1).toInt());
    return signs;
}

int firstYear(store::Database& db)
{
    // The year returned here is index 1 in the per-year keys that the save functions build, so the
    // calendar and the fallback in general have to mean the same base year.
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    if (cal.isValid())
        return cal.firstYear();
    return db.scalar(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1")).toInt();
}

// The stored row of an id, or a fresh one carrying it.
template <class Row, class From>
Row storedRow(store::Database& db, const QString& table, const QStringList& fields, int num, From from)
{
    // The table and field names are put into the statement as text and only num is bound, so
    // callers must pass fixed names. The result has rid in column 0 and the fields after it, in
    // the order given.
    QSqlQuery q = db.exec(QStringLiteral("SELECT rid, %1 FROM %2 WHERE num = ? ORDER BY rid LIMIT 1").arg(fields.join(", "), table),
                          {num});
    if (q.next())
        return from(q);
    // A fresh row keeps its default rid, which the callers test to choose between insert and
    // update.
    Row r;
    r.num = num;
    return r;
}

Movement storedMovement(store::Database& db, int num)
{
    // The stored row is read before a save overwrites it, so columns the caller does not set keep
    // their values. saveFedLines, for one, sets neither avev nor nsize.
    return storedRow<Movement>(db, QStringLiteral("ltradmov"), io::movementFields(), num, io::movementFrom);
}

void writeMovement(store::Database& db, const Movement& m)
{
    if (m.rid)
        updateMovement(db, m);
    else
        insertMovement(db, m);
}

void markDeleted(store::Database& db, const QString& table, int num)
{
    // Only the flag in the table changes. A line struct still held in memory keeps its own deleted
    // value, and a later save of it writes that value over this mark.
    store::Transaction t(db);
    db.exec(QStringLiteral("UPDATE %1 SET ldelete = 1 WHERE num = ?").arg(table), {num});
    t.commit();
}

} // namespace

QList<MoveLine> loadMoveLines(store::Database& db, QChar type, const QString& rationsWord)
{
    const QHash<int, QString> names = subclassNames(db);
    const QHash<int, int> signs = cashSigns(db);
    QList<MoveLine> lines;
    // Fed-out rows are left out because they use the same columns differently: their mth holds an
    // enterprise-year id, which would be read here as a month.
    QSqlQuery q = db.exec(QStringLiteral("SELECT num, nglid, ntradno, descp, qnt, amt, avev, mth, trad, entid, nyear, ratid, ldelete "
                                         "FROM ltradmov WHERE lorp = ? AND nglid <> ? ORDER BY rid"),
                          {typeText(type), int(FedOut)});
    while (q.next()) {
        MoveLine l;
        l.num = q.value(0).toInt();
        l.code = q.value(1).toInt();
        // A code without a chart row has no sign, value() returns 0 for it, and the line reads as
        // a purchase.
        l.word = ledgerWord(type, l.code, signs.value(l.code) == 1, rationsWord);
        l.sub = SubclassId(q.value(2).toInt());
        l.subName = names.value(l.sub.value);
        l.descp = q.value(3).toString();
        l.qnt = q.value(4).toDouble();
        // The total is taken as stored and not worked out from the price, so a produce total typed
        // over a yield survives reloading.
        l.total = q.value(5).toDouble();
        l.price = q.value(6).toDouble();
        l.month = q.value(7).toInt();
        l.account = AccountId(q.value(8).toInt());
        l.entYear = EntYearId(q.value(9).toInt());
        l.year = q.value(10).toInt();
        l.ratid = q.value(11).toInt();
        l.deleted = q.value(12).toBool();
        lines << l;
    }
    return lines;
}

QList<FedLine> loadFedLines(store::Database& db)
{
    const QHash<int, QString> names = subclassNames(db);
    QHash<int, QString> entNames;
    QSqlQuery e = db.exec(QStringLiteral("SELECT entid, cname FROM ent ORDER BY rid"));
    while (e.next())
        if (!entNames.contains(e.value(0).toInt()))
            entNames.insert(e.value(0).toInt(), e.value(1).toString());
    QList<FedLine> lines;
    // The fed-out grid lists its lines by the receiving enterprise-year (mth).
    QSqlQuery q = db.exec(QStringLiteral("SELECT num, entid, ntradno, mth, trad, qnt, amt, nyear, ldelete FROM ltradmov "
                                         "WHERE nglid = ? ORDER BY mth, rid"),
                          {int(FedOut)});
    while (q.next()) {
        FedLine l;
        l.num = q.value(0).toInt();
        l.feeder = EntYearId(q.value(1).toInt());
        l.source = SubclassId(q.value(2).toInt());
        l.sourceName = names.value(l.source.value);
        l.receiver = EntYearId(q.value(3).toInt());
        l.receiverName = entNames.value(l.receiver.value);
        l.receiverAccount = AccountId(q.value(4).toInt());
        l.qnt = q.value(5).toDouble();
        l.total = q.value(6).toDouble();
        // The value per unit is derived for display, since saveFedLines stores only the quantity
        // and the total. A total of 500 over 150 shows 3.33, while the total itself stays 500.
        l.perUnit = l.qnt > 0 ? roundTo(l.total / l.qnt, 2) : 0;
        l.year = q.value(7).toInt();
        l.deleted = q.value(8).toBool();
        lines << l;
    }
    return lines;
}

QList<TransferLine> loadTransferLines(store::Database& db, QChar type)
{
    const QHash<int, QString> names = subclassNames(db);
    const QString pool = isProduceType(type) ? QStringLiteral("Harvest") : QStringLiteral("Births");
    QList<TransferLine> lines;
    QSqlQuery q = db.exec(QStringLiteral("SELECT num, tradfrom, subfrom, subto, qnt, amount, entfrom, nyear, ldelete FROM transfers "
                                         "WHERE within = 1 AND lorp = ? ORDER BY rid"),
                          {typeText(type)});
    while (q.next()) {
        TransferLine l;
        l.num = q.value(0).toInt();
        l.account = AccountId(q.value(1).toInt());
        l.from = SubclassId(q.value(2).toInt());
        l.fromName = l.from.value > 0 ? names.value(l.from.value) : pool;
        l.to = SubclassId(q.value(3).toInt());
        l.toName = l.to.value < 0 && !isProduceType(type) ? pool : names.value(l.to.value);
        l.qnt = q.value(4).toDouble();
        l.total = q.value(5).toDouble();
        l.perUnit = l.qnt > 0 ? roundTo(l.total / l.qnt, 2) : 0;
        l.entYear = EntYearId(q.value(6).toInt());
        l.year = q.value(7).toInt();
        l.deleted = q.value(8).toBool();
        lines << l;
    }
    return lines;
}

void saveMoveLines(store::Database& db, QChar type, const QList<MoveLine>& lines, double hectares)
{
    // The lines are checked in a pass of their own before the first write, so a refusal cannot
    // leave some of them saved. Deleted lines may lack a subclass.
    for (const MoveLine& l : lines)
        if (!l.sub.isSet() && !l.deleted)
            throw Refusal(QStringLiteral("Checking data entry"), QStringLiteral("Subclasses for each line must be entered"));
    const QHash<int, int> signs = cashSigns(db);
    const int first = firstYear(db);
    const bool produce = isProduceType(type);
    for (const MoveLine& l : lines) {
        Movement m = storedMovement(db, l.num);
        m.nglid = l.code;
        m.descp = l.descp;
        // The sign comes from the chart row that bears the amount: the code itself for sales and
        // purchases, the charged row for rations. Deaths and lines without a ledger entry get 0.
        m.npr = l.code > 0 ? signs.value(l.code) : l.code == Rations ? signs.value(l.ratid) : 0;
        m.ntradno = l.sub;
        m.qnt = l.qnt;
        m.avev = l.price;
        m.amt = l.total;
        // A month outside 1 to 12 is stored as 1, so 0 and 13 both become 1.
        m.mth = l.month < 1 || l.month > 12 ? 1 : l.month;
        m.entid = l.entYear;
        m.trad = l.account;
        m.nyear = l.year;
        m.ldelete = l.deleted;
        m.lorp = typeText(type);
        // With a first year of 2020, a 2021 line of subclass 37 has year index 2 and key 20037.
        m.yrno = subclassYearKey(l.year - first + 1, l.sub);
        m.ratid = l.ratid;
        m.areaperc = 0;
        m.nsize = produce ? roundTo(hectares, 2) : 1;
        writeMovement(db, m);
    }
}

namespace {

// A line that would move a quantity out of one place and into none.
[[noreturn]] void refuseLine(int position, const QString& what)
{
    // Position 0 means the caller gave no numbering, and the message then carries no row prefix.
    const QString row = position > 0 ? QStringLiteral("Row %1: ").arg(position) : QString();
    throw Refusal(QStringLiteral("Checking data entry"), row + what);
}

} // namespace

void saveFedLines(store::Database& db, const QList<FedLine>& lines, const std::function<int(int num)>& position)
{
    // A line without a quantity may be saved unfinished, with either side still unchosen, because
    // it moves nothing.
    for (const FedLine& l : lines)
        if (!l.deleted && l.qnt > 0 && (!l.source.isSet() || !l.receiver.isSet()))
            refuseLine(position ? position(l.num) : 0,
                       QStringLiteral("choose the subclass the produce is fed from and the livestock enterprise it is fed to."));
    const int first = firstYear(db);
    for (const FedLine& l : lines) {
        Movement m = storedMovement(db, l.num);
        m.nglid = FedOut;
        m.ntradno = l.source;
        m.qnt = l.qnt;
        m.amt = l.total;
        // This is an enterprise-year id, so the 1 to 12 limit that saveMoveLines puts on mth must
        // not be applied here.
        m.mth = l.receiver.value;
        m.entid = l.feeder;
        m.trad = l.receiverAccount;
        m.nyear = l.year;
        m.ldelete = l.deleted;
        m.lorp = QStringLiteral("C");
        m.yrno = subclassYearKey(l.year - first + 1, l.source);
        m.npr = -1;
        m.descp = l.source.isSet() ? l.sourceName : QString::fromLatin1(kNewSubclass);
        m.ratid = 0;
        m.paddid = 0;
        writeMovement(db, m);
    }
}

void saveTransferLines(store::Database& db, QChar type, const QList<TransferLine>& lines, const std::function<int(int num)>& position)
{
    // Births or harvest count as a source; an unchosen side does not.
    for (const TransferLine& l : lines)
        if (!l.deleted && l.qnt > 0 && (l.from.value == 0 || l.to.value == 0))
            refuseLine(position ? position(l.num) : 0,
                       isProduceType(type) ? QStringLiteral("choose where the produce comes from and the subclass it goes to.")
                                           : QStringLiteral("choose where the head come from and the subclass they go to."));
    const int first = firstYear(db);
    for (const TransferLine& l : lines) {
        Transfer t = storedRow<Transfer>(db, QStringLiteral("transfers"), io::transferFields(), l.num, io::transferFrom);
        const int q = l.year - first + 1;
        t.within = true;
        // The transfer stays inside one account and one enterprise-year, so both sides get the
        // same ids.
        t.tradfrom = t.tradto = l.account;
        t.subfrom = l.from;
        t.subto = l.to;
        t.qnt = l.qnt;
        t.amount = l.total;
        t.lorp = typeText(type);
        t.entfrom = t.entto = l.entYear;
        t.nyear = l.year;
        t.ldelete = l.deleted;
        // Every negative id maps to the one pool key of the year. For year index 2 the pool is
        // 19999, while subclass 37 is 20037.
        t.yrnof = l.from.value < 0 ? poolKey(q) : subclassYearKey(q, l.from);
        t.yrnot = l.to.value < 0 ? poolKey(q) : subclassYearKey(q, l.to);
        if (t.rid)
            updateTransfer(db, t);
        else
            insertTransfer(db, t);
    }
}

void markMovementDeleted(store::Database& db, int num) { markDeleted(db, QStringLiteral("ltradmov"), num); }
void markTransferDeleted(store::Database& db, int num) { markDeleted(db, QStringLiteral("transfers"), num); }

bool exitRecalculates(store::Database& db, QChar type)
{
    // Produce enterprises count only when marked as used, while one livestock enterprise-year in
    // the base year is enough.
    const QString used = isProduceType(type) ? QStringLiteral(" AND lused = 1") : QString();
    return db.scalar(QStringLiteral("SELECT count(*) FROM ent WHERE lorp = ? AND nyear = ?%1").arg(used), {typeText(type), firstYear(db)})
               .toInt() > 0;
}

void leaveMovementScreen(store::Database& db, QChar type)
{
    store::Transaction t(db);
    recalculateTrading(db, isProduceType(type) ? RecalcOptions::cropMovementsExit() : RecalcOptions::livestockMovementsExit());
    t.commit();
}

} // namespace tv::trading

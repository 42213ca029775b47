/*
 * Loads between-account transfers as screen lines, keeps head, average and total of a line in step
 * as they are typed, and writes the lines back. The average is not stored: loading derives it from
 * the amount and the head. saveAccountTransfers opens no transaction of its own, while
 * leaveAccountTransfers runs the recalculation inside one.
 */
#include "trading/accounttransfers.h"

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

bool AccountTransferLine::isEmpty() const
{
    // The id, year, names and average do not count, so a line holding only those is still empty.
    return !tradf.isSet() && !tradt.isSet() && !subf.isSet() && !subt.isSet() && qnt == 0 && amt == 0;
}

namespace cells {

// The average is kept and the total follows it: -12 head at 25.30 becomes 12 head and a total of
// 304.
void leaveAccountTransferNumber(AccountTransferLine& l)
{
    l.qnt = std::abs(l.qnt);
    if (l.qnt == 0)
        l.ave = l.amt = 0;
    else
        l.amt = roundTo(l.qnt * l.ave, 0);
}

void leaveAccountTransferValue(AccountTransferLine& l)
{
    l.ave = std::abs(l.ave);
    if (l.qnt == 0)
        l.ave = l.amt = 0;
    else
        l.amt = roundTo(l.ave * l.qnt, 0);
}

// Here the total is kept and the average follows, rounded to 2 decimals: 100 over 3 head gives
// 33.33, and the total stays 100 although 3 x 33.33 is 99.99.
void leaveAccountTransferTotal(AccountTransferLine& l)
{
    l.amt = std::abs(l.amt);
    if (l.qnt == 0)
        l.ave = l.amt = 0;
    else
        l.ave = roundTo(l.amt / l.qnt, 2);
}

} // namespace cells

QList<AccountTransferLine> loadAccountTransfers(store::Database& db)
{
    QHash<int, QString> enterprises; // trading account -> the enterprise's name
    QSqlQuery e = db.exec(QStringLiteral("SELECT nglid, cname FROM entone WHERE nglid > 0 ORDER BY rid"));
    // Where several enterprises share a trading account, the one with the lowest rid gives the
    // name; without this test the last would replace it.
    while (e.next())
        if (!enterprises.contains(e.value(0).toInt()))
            enterprises.insert(e.value(0).toInt(), e.value(1).toString());
    QHash<int, QString> subclasses;
    QSqlQuery s = db.exec(QStringLiteral("SELECT ntradno, cname FROM trad ORDER BY rid"));
    while (s.next())
        if (!subclasses.contains(s.value(0).toInt()))
            subclasses.insert(s.value(0).toInt(), s.value(1).toString());
    QList<AccountTransferLine> lines;
    QSqlQuery q = db.exec(QStringLiteral("SELECT num, tradfrom, tradto, subfrom, subto, qnt, amount, entfrom, entto, nyear, ldelete "
                                         "FROM transfers WHERE within = 0 ORDER BY rid"));
    while (q.next()) {
        AccountTransferLine l;
        l.num = q.value(0).toInt();
        l.tradf = AccountId(q.value(1).toInt());
        l.tradt = AccountId(q.value(2).toInt());
        l.subf = SubclassId(q.value(3).toInt());
        l.subt = SubclassId(q.value(4).toInt());
        l.qnt = q.value(5).toDouble();
        l.amt = q.value(6).toDouble();
        // The test for head also avoids dividing by zero.
        l.ave = l.qnt > 0 ? roundTo(l.amt / l.qnt, 2) : 0;
        l.entfrom = EntYearId(q.value(7).toInt());
        l.entto = EntYearId(q.value(8).toInt());
        l.year = q.value(9).toInt();
        l.deleted = q.value(10).toBool();
        l.tfname = enterprises.value(l.tradf.value);
        l.ttname = enterprises.value(l.tradt.value);
        l.fname = subclasses.value(l.subf.value);
        l.tname = subclasses.value(l.subt.value);
        lines << l;
    }
    return lines;
}

void saveAccountTransfers(store::Database& db, const QList<AccountTransferLine>& lines,
                          const std::function<int(const AccountTransferLine&)>& position)
{
    // The checks have a loop of their own so that a refusal on a late line comes before the first
    // write. Deleted lines and lines without head pass unchecked.
    for (const AccountTransferLine& l : lines) {
        if (l.deleted || l.isEmpty() || l.qnt <= 0)
            continue;
        const QString row = position ? QStringLiteral("Row %1: ").arg(position(l)) : QString();
        const QString title = QStringLiteral("Checking data entry");
        if (!l.subf.isSet() || !l.subt.isSet())
            throw Refusal(title, row + QStringLiteral("choose the subclass the head come from and the subclass they go to."));
        if (l.subf == l.subt)
            throw Refusal(title, row + QStringLiteral("the head cannot go from a subclass to the same subclass."));
    }
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    // Without a valid calendar the first plan year comes from the general table.
    const int first = cal.isValid() ? cal.firstYear() : db.scalar(QStringLiteral("SELECT firstyear FROM general")).toInt();
    const QStringList& fields = io::transferFields();
    for (const AccountTransferLine& l : lines) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT rid, %1 FROM transfers WHERE num = ? ORDER BY rid LIMIT 1").arg(fields.join(", ")),
                              {l.num});
        Transfer t;
        // Starting from the stored row keeps any field not assigned below, and its rid selects the
        // update. A deleted or emptied line that has a stored row is therefore written to that
        // row; only one without a row is skipped.
        if (q.next())
            t = io::transferFrom(q);
        else if (l.deleted || l.isEmpty())
            continue;
        // Plan years count from 1: with a first year of 2020, 2022 gives 3. Both subclass keys
        // below are built on this position, not on the calendar year.
        const int yq = l.year - first + 1;
        t.num = l.num;
        t.within = false;
        t.tradfrom = l.tradf;
        t.tradto = l.tradt;
        t.subfrom = l.subf;
        t.subto = l.subt;
        t.qnt = l.qnt;
        t.amount = l.amt;
        t.lorp = QString();
        t.entfrom = l.entfrom;
        t.entto = l.entto;
        t.ldelete = l.deleted;
        t.nyear = l.year;
        t.yrnof = subclassYearKey(yq, l.subf);
        t.yrnot = subclassYearKey(yq, l.subt);
        if (t.rid)
            updateTransfer(db, t);
        else
            insertTransfer(db, t);
    }
}

void leaveAccountTransfers(store::Database& db)
{
    store::Transaction t(db);
    // An exception here leaves before the commit is reached.
    recalculateTrading(db, RecalcOptions::transfersExit());
    t.commit();
}

} // namespace tv::trading

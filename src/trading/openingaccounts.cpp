/*
 * Keeps the base-year opening position of trading accounts: the sales row, purchase row and
 * enterprise tied to an account, and the number and value of its subclasses. Lines are loaded for
 * all accounts, recalculated in memory cell by cell, and written for one account at a time by
 * saveOpeningAccount, which opens no transaction itself. leaveOpeningAccounts follows the saves
 * and, in one transaction, brings the chart links, the trad and tradpl figures and the movement
 * codes into line with them. Its steps depend on their order, since later ones read what earlier
 * ones wrote.
 */
#include "trading/openingaccounts.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "store/sequence.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace tv::trading {

namespace {

int baseYear(store::Database& db)
{
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    return cal.isValid() ? cal.firstYear() : db.scalar(QStringLiteral("SELECT firstyear FROM general ORDER BY rid LIMIT 1")).toInt();
}

// A total of 1000 over 3 gives 333.33; a quantity of 0 gives 0 and avoids the division.
double per(double total, double qty) { return qty == 0 ? 0 : roundTo(total / qty, 2); }

// Releases a sales or purchase row from its account.
void release(store::Database& db, int row)
{
    // A row number of 0 means that nothing is linked, so there is nothing to release.
    if (row > 0)
        db.exec(QStringLiteral("UPDATE nominal SET nsc = 0, npc = 0, clps = '' WHERE nglid = ?"), {row});
}

} // namespace

AccountLinks loadAccountLinks(store::Database& db, int account)
{
    AccountLinks l;
    l.account = account;
    QSqlQuery q = db.exec(QStringLiteral("SELECT cname, clps, nsc, npc, entid FROM nominal WHERE nglid = ? ORDER BY rid LIMIT 1"), {account});
    // For an unknown account only the account number is filled in and the other members keep their
    // defaults.
    if (!q.next())
        return l;
    l.name = q.value(0).toString();
    // The blanks are trimmed because saveOpeningAccount compares the type with exactly L or P and
    // would refuse a padded value.
    l.type = q.value(1).toString().trimmed();
    l.sales = q.value(2).toInt();
    l.purchases = q.value(3).toInt();
    l.enterprise = q.value(4).toInt();
    if (l.enterprise > 0)
        l.otherIncome = db.scalar(QStringLiteral("SELECT otherincome FROM entone WHERE entid = ? ORDER BY rid LIMIT 1"), {l.enterprise}).toInt();
    return l;
}

QList<OpeningSubclass> loadOpeningSubclasses(store::Database& db)
{
    QList<OpeningSubclass> list;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ntradno, nglid, cname, bopenn, bopenvm, bopenvt, lused FROM trad "
                                         "WHERE nyear = ? AND ldelete = 0 ORDER BY ntradno, rid"),
                          {baseYear(db)});
    while (q.next()) {
        OpeningSubclass s;
        s.id = q.value(0).toInt();
        s.account = q.value(1).toInt();
        s.name = q.value(2).toString();
        s.qty = q.value(3).toDouble();
        s.mv = q.value(4).toDouble();
        s.tv = q.value(5).toDouble();
        // The averages are derived from the stored totals, which stay exact: 3 head worth 1000
        // show 333.33 each and still total 1000.
        s.ma = per(s.mv, s.qty);
        s.ta = per(s.tv, s.qty);
        s.protectedRow = q.value(6).toBool();
        list << s;
    }
    return list;
}

namespace cells {

void leaveOpeningQuantity(OpeningSubclass& s)
{
    s.qty = std::abs(s.qty);
    if (s.qty == 0) {
        s.ma = s.mv = s.ta = s.tv = 0;
        return;
    }
    // The averages are held and the totals follow. At 333.33 each, changing 3 head to 4 gives
    // 1333.32, rounded to 1333.
    s.mv = roundTo(s.ma * s.qty, 0);
    s.tv = roundTo(s.ta * s.qty, 0);
}

void leaveOpeningAverage(OpeningSubclass& s, bool taxation)
{
    // An average without a quantity has nothing to value, so both bases are cleared and the typed
    // figure is lost.
    if (s.qty == 0) {
        s.ma = s.mv = s.ta = s.tv = 0;
        return;
    }
    // Only the basis typed into: the other basis keeps the total it holds,
    // which its rounded value per unit need not give back.
    double& average = taxation ? s.ta : s.ma;
    average = std::abs(average);
    (taxation ? s.tv : s.mv) = roundTo(average * s.qty, 0);
}

void leaveOpeningTotal(OpeningSubclass& s, bool taxation)
{
    if (s.qty == 0) {
        s.ma = s.mv = s.ta = s.tv = 0;
        return;
    }
    // The reference picks the basis that was typed into, so the other basis is left alone. The
    // average is fitted to the typed total, which is not multiplied back.
    double& total = taxation ? s.tv : s.mv;
    total = std::abs(total);
    (taxation ? s.ta : s.ma) = per(total, s.qty);
}

} // namespace cells

int takeSubclassId(store::Database& db)
{
    // The id is taken and committed at once, apart from the later save of the subclass; no trad
    // row is written here.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    const int id = store::nextId(db, QStringLiteral("trad"), QStringLiteral("trad"), QStringLiteral("ntradno"));
    t.commit();
    return id;
}

void removeSalesRow(store::Database& db, int account)
{
    store::Transaction t(db);
    // The linked row is released first because its number is read from the account. Once the next
    // statement has set nsc to 0, the row could no longer be found.
    release(db, loadAccountLinks(db, account).sales);
    db.exec(QStringLiteral("UPDATE nominal SET nsc = 0 WHERE nglid = ?"), {account});
    t.commit();
}

void removePurchaseRow(store::Database& db, int account)
{
    store::Transaction t(db);
    // As for sales, npc has to be read before it is cleared below.
    release(db, loadAccountLinks(db, account).purchases);
    db.exec(QStringLiteral("UPDATE nominal SET npc = 0 WHERE nglid = ?"), {account});
    t.commit();
}

void saveOpeningAccount(store::Database& db, const AccountLinks& l, const QList<OpeningSubclass>& subclasses)
{
    // The type is checked before the first write, so a refusal changes nothing.
    if (l.type != QLatin1String("L") && l.type != QLatin1String("P"))
        throw Refusal(QStringLiteral("Checking type"), QStringLiteral("The type must be L or P"));
    db.exec(QStringLiteral("UPDATE nominal SET nsc = ?, npc = ?, entid = ?, clps = ? WHERE nglid = ?"),
            {l.sales, l.purchases, l.enterprise, l.type, l.account});
    // The links run both ways. Each linked row gets the account in both nsc and npc, and
    // leaveOpeningAccounts later follows nsc back to see whether the account still names the row.
    for (int row : {l.sales, l.purchases})
        if (row > 0)
            db.exec(QStringLiteral("UPDATE nominal SET nsc = ?, npc = ?, clps = ?, notav = 1 WHERE nglid = ?"), {l.account, l.account, l.type, row});
    // The enterprise master and each of its enterprise-years are pointed at the account, so the
    // years do not differ from their master.
    if (l.enterprise > 0) {
        db.exec(QStringLiteral("UPDATE entone SET nglid = ?, otherincome = ? WHERE entid = ?"), {l.account, l.otherIncome, l.enterprise});
        db.exec(QStringLiteral("UPDATE ent SET nglid = ? WHERE entone = ?"), {l.account, l.enterprise});
    }
    const int first = baseYear(db);
    int highest = 0;
    for (const OpeningSubclass& s : subclasses) {
        // The list may hold the subclasses of several accounts, as loadOpeningSubclasses returns
        // them; the others are passed over.
        if (s.account != l.account)
            continue;
        // The yrno value is the key of year index 1, so subclass 37 gets 10037. It has to agree
        // with subclassYearKey, which movement lines use for the same subclass-year.
        QVariantMap v{{"ntradno", s.id},
                      {"nyear", first},
                      {"yrno", 10000 + s.id},
                      {"nglid", l.account},
                      {"cname", s.name},
                      {"bopenn", s.qty},
                      {"bopenvm", s.mv},
                      {"bopenvt", s.tv},
                      {"lused", s.protectedRow},
                      {"ldelete", s.deleted},
                      {"nsc", l.sales},
                      {"npc", l.purchases},
                      {"entid", l.enterprise},
                      {"clps", l.type}};
        // The lookup does not test ldelete, so a row marked deleted is updated in place and no
        // second row is added for the same subclass and year.
        QSqlQuery q = db.exec(QStringLiteral("SELECT rid, bclosavem, bclosavet FROM trad WHERE ntradno = ? AND nyear = ? ORDER BY rid LIMIT 1"),
                              {s.id, first});
        // A closing average entered on the closing-values screen is kept.
        if (q.next()) {
            v["bclosavem"] = q.value(1).toDouble() != 0 ? q.value(1).toDouble() : s.ma;
            v["bclosavet"] = q.value(2).toDouble() != 0 ? q.value(2).toDouble() : s.ta;
            db.update(QStringLiteral("trad"), q.value(0).toLongLong(), v);
        } else {
            v["bclosavem"] = s.ma;
            v["bclosavet"] = s.ta;
            db.insert(QStringLiteral("trad"), v);
        }
        // The highest id in use lifts the counter below. With 57 as the highest it is raised to
        // 58, and a counter already at 58 or above is left alone. Deleted lines do not count.
        if (!s.deleted)
            highest = std::max(highest, s.id);
    }
    if (highest > 0)
        db.exec(QStringLiteral("UPDATE counter SET nprevno = ? WHERE cfilename = 'trad' AND nprevno < ?"), {highest + 1, highest + 1});
}

LeaveReport leaveOpeningAccounts(store::Database& db, const QList<int>& deletedSubclasses)
{
    store::Transaction t(db);
    const int first = baseYear(db);
    // The deletions are marked first because the sums below read only rows with ldelete = 0; a
    // subclass marked later would still count in its account's opening.
    for (int id : deletedSubclasses)
        db.exec(QStringLiteral("UPDATE trad SET ldelete = 1 WHERE ntradno = ? AND nyear = ?"), {id, first});

    // Sales and purchase rows whose account no longer names them are released.
    db.exec(QStringLiteral("UPDATE nominal SET nsc = 0, npc = 0, clps = '' WHERE nband IN (1, 2) AND nsc > 0 AND NOT EXISTS "
                           "(SELECT 1 FROM nominal a WHERE a.nglid = nominal.nsc AND (a.nsc = nominal.nglid OR a.npc = nominal.nglid))"));
    // Account-years of chart rows that are gone are removed; the others kept.
    db.assign(QStringLiteral("tradpl"), QStringLiteral("ldelete"),
              QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM nominal n WHERE n.nglid = tradpl.nglid) THEN 0 ELSE 1 END"));

    // Base-year closing numbers, and the openings of the account-years.
    struct Sums {
        double n = 0, vm = 0, vt = 0;
        int entid = 0;
    };
    QHash<int, Sums> byAccount;
    QSqlQuery subs = db.exec(QStringLiteral("SELECT rid, nglid, bopenn, bopenvm, bopenvt, bpurchn, btinn, bsalen, bdeathn, bratn, btoutn, "
                                            "bclosavem, entid FROM trad WHERE nyear = ? AND ldelete = 0 ORDER BY rid"),
                             {first});
    // The updates are gathered here and run after the loop, so trad is not changed while the query
    // is still reading it.
    QList<std::pair<qint64, QVariantMap>> subWrites;
    while (subs.next()) {
        auto v = [&subs](int i) { return subs.value(i).toDouble(); };
        const double open = v(2);
        // Opening 100, purchases 20, transfers in 5, sales 30, deaths 2, rations 1 and transfers
        // out 10 close at 82.
        QVariantMap w{{"bclosn", open + v(5) + v(6) - v(7) - v(8) - v(9) - v(10)}};
        // An average already stored is kept; only a zero one is filled from the opening value, and
        // the test for an empty opening avoids dividing by 0.
        if (v(11) == 0)
            w["bclosavem"] = open == 0 ? 0.0 : v(3) / open;
        subWrites.append({subs.value(0).toLongLong(), w});
        // The first use of an account creates its sums at 0. The enterprise is not summed: the
        // last subclass by rid decides it.
        Sums& s = byAccount[subs.value(1).toInt()];
        s.n += open;
        s.vm += v(3);
        s.vt += v(4);
        s.entid = subs.value(12).toInt();
    }
    for (const auto& [rid, w] : subWrites)
        db.update(QStringLiteral("trad"), rid, w);
    QSqlQuery accts = db.exec(QStringLiteral("SELECT rid, nglid, bpurchn, btinn, bbthn, bbthnout, bsalen, bdeathn, bratn, btoutn, "
                                             "bclosavem, bclosavet FROM tradpl WHERE nyear = ? AND ldelete = 0 ORDER BY rid"),
                              {first});
    QList<std::pair<qint64, QVariantMap>> accountWrites;
    while (accts.next()) {
        auto v = [&accts](int i) { return accts.value(i).toDouble(); };
        // An account without subclasses in the base year gets sums of 0, so its openings are reset
        // and not left at old figures.
        const Sums s = byAccount.value(accts.value(1).toInt());
        // Births are added and the part allocated to subclasses is taken off again, because the
        // subclasses receive it as transfers in. The fallback average is weighted by number: 10
        // head worth 1000 and 30 worth 1500 give 2500 / 40 = 62.50.
        accountWrites.append({accts.value(0).toLongLong(),
                              {{"bopenn", s.n},
                               {"bopenvm", s.vm},
                               {"bopenvt", s.vt},
                               {"bclosn", s.n + v(2) + v(3) + v(4) - v(5) - v(6) - v(7) - v(8) - v(9)},
                               {"bclosavem", v(10) > 0 ? v(10) : per(s.vm, s.n)},
                               {"bclosavet", v(11) > 0 ? v(11) : per(s.vt, s.n)},
                               {"entid", s.entid}}});
    }
    for (const auto& [rid, w] : accountWrites)
        db.update(QStringLiteral("tradpl"), rid, w);
    // Packing comes after the closing figures are written and before the movement codes are looked
    // up, as the lookup below reads trad without a test of ldelete.
    db.pack(QStringLiteral("trad"));
    db.pack(QStringLiteral("tradpl"));

    // Sales and purchases follow their account's present rows; one whose
    // account has no row of its kind keeps its code and is reported.
    const QString target = QStringLiteral("(SELECT CASE WHEN ltradmov.npr > 0 THEN t.nsc ELSE t.npc END FROM trad t "
                                          "WHERE t.ntradno = ltradmov.ntradno AND t.nglid = ltradmov.trad AND t.nyear = %1 ORDER BY t.rid LIMIT 1)")
                               .arg(first);
    LeaveReport report;
    // These are counted before the update below. A target of 0 means the account has no row of
    // that kind. Where no trad row matches, the target is null, so the movement is neither counted
    // here nor changed there.
    QSqlQuery kept = db.exec(QStringLiteral("SELECT n.cname, count(*) FROM ltradmov LEFT JOIN nominal n ON n.nglid = ltradmov.trad "
                                            "WHERE ltradmov.nglid > 0 AND %1 = 0 GROUP BY ltradmov.trad ORDER BY ltradmov.trad")
                                 .arg(target));
    while (kept.next()) {
        report.keptMovements += kept.value(1).toInt();
        report.accounts << kept.value(0).toString();
    }
    // Only codes that differ are written, and the test for a target above 0 keeps a sale or
    // purchase from losing its code.
    db.exec(QStringLiteral("UPDATE ltradmov SET nglid = %1 WHERE nglid > 0 AND %1 > 0 AND %1 <> nglid").arg(target));
    // The account-years copy their type and links from the chart last, after the release at the
    // top has cleared the rows that no account names.
    for (const char* field : {"clps", "nsc", "npc"})
        db.assign(QStringLiteral("tradpl"), QLatin1String(field),
                  QStringLiteral("(SELECT n.%1 FROM nominal n WHERE n.nglid = tradpl.nglid ORDER BY n.rid LIMIT 1)").arg(QLatin1String(field)));
    t.commit();
    return report;
}

} // namespace tv::trading

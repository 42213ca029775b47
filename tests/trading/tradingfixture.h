#pragma once
// A small business for the trading tests: the business record, chart rows for
// each trading account (the account, its sales row and its purchase row), base-year
// subclasses and the movements and transfers of each case.
#include "store/database.h"
#include "store/schema.h"
#include "trading/records.h"

#include <QTemporaryDir>
#include <QVariant>

namespace tv::test {

// Every row of a table as text, for before/after comparisons.
inline QString dumpTable(store::Database& db, const QString& table)
{
    QString out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(table))) {
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            out += it.key() + '=' + it.value().toString() + ' ';
        out += '\n';
    }
    return out;
}

class TradingBusiness {
public:
    static constexpr int kBaseYear = 2026;

    explicit TradingBusiness(int lastYear = 2028)
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        // A scratch file: no need to wait for the disk after every statement.
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        store::createBusinessSchema(db);
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear) VALUES ('Test farm', '2026-07-01', 2026, ?)"),
                {lastYear});
    }

    void setLastYear(int y) { db.exec(QStringLiteral("UPDATE general SET lastyear = ?"), {y}); }

    // A trading account `id` of type clps ("L" or "P") with its sales row id+1
    // (a receipt) and its purchase row id+2 (a payment).
    void account(int id, const QString& clps = QStringLiteral("L"))
    {
        chartRow(id, 5, 1, QStringLiteral("Account %1").arg(id), clps, id + 1, id + 2);
        chartRow(id + 1, 1, 1, QStringLiteral("Sales %1").arg(id), clps, id, id);
        chartRow(id + 2, 2, -1, QStringLiteral("Purchases %1").arg(id), clps, id, id);
    }
    void chartRow(int nglid, int band, int npr, const QString& name, const QString& clps = {}, int nsc = 0, int npc = 0)
    {
        db.insert(QStringLiteral("nominal"), {{"nglid", nglid}, {"norder", nglid}, {"nband", band}, {"npr", npr}, {"cname", name},
                                              {"clps", clps}, {"nsc", nsc}, {"npc", npc}});
    }

    // A base-year subclass with its opening number, opening value and averages.
    void subclass(int id, int accountId, double openN, double openV, double aveM, double aveT = 0, const QString& clps = QStringLiteral("L"),
                  int entid = 0)
    {
        trading::SubclassYear s;
        s.ntradno = trading::SubclassId(id);
        s.nglid = trading::AccountId(accountId);
        s.nyear = kBaseYear;
        s.yrno = 10000 + id;
        s.cname = QStringLiteral("Class %1").arg(id);
        s.clps = clps;
        s.nsc = accountId + 1;
        s.npc = accountId + 2;
        s.entid = trading::EnterpriseId(entid);
        s.bopenn = openN;
        s.bopenvm = openV;
        s.bclosavem = aveM;
        s.bclosavet = aveT;
        trading::insertSubclassYear(db, s);
    }

    // An account-year as the chart screen and the closing-values screen leave it.
    void accountYear(int accountId, int year, double aveM, double aveT = 0, double births = 0)
    {
        trading::AccountYear a;
        a.nglid = trading::AccountId(accountId);
        a.nyear = year;
        a.nglidno = (year - kBaseYear + 1) * 10000 + accountId;
        a.bclosavem = aveM;
        a.bclosavet = aveT;
        a.bbthn = births;
        trading::insertAccountYear(db, a);
    }

    // An enterprise-year `entYear` of master `master` in `year`, with its size
    // for that year when size is above 0.
    void enterprise(int entYear, int master, int year, const QString& lorp, int size = 0)
    {
        db.insert(QStringLiteral("ent"), {{"entid", entYear}, {"entone", master}, {"nyear", year}, {"lorp", lorp}, {"lused", true}});
        if (size > 0)
            db.insert(QStringLiteral("entsize"), {{"entid", master}, {"nyear", year}, {"nsize", size}});
    }
    void paddock(int paddid, double usable, int entYear, int year)
    {
        db.insert(QStringLiteral("paddock"), {{"paddid", paddid}, {"usable", usable}});
        db.insert(QStringLiteral("padd"), {{"paddid", paddid}, {"entid", entYear}, {"nyear", year}});
    }

    // A movement of subclass `sub` in plan year `year`; code as in ltradmov.nglid.
    void move(int year, int sub, int accountId, int code, double qnt, double amt, const QString& lorp = QStringLiteral("B"),
              int entYear = 0, double nsize = 0)
    {
        trading::Movement m;
        m.num = trading::nextMovementNum(db);
        m.nglid = code;
        m.npr = code > 0 ? db.scalar(QStringLiteral("SELECT npr FROM nominal WHERE nglid = ?"), {code}).toInt() : (code == -3 ? -1 : 0);
        m.ntradno = trading::SubclassId(sub);
        m.qnt = qnt;
        m.amt = amt;
        m.mth = 3;
        m.entid = trading::EntYearId(entYear);
        m.trad = trading::AccountId(accountId);
        m.nyear = year;
        m.lorp = lorp;
        m.yrno = (year - kBaseYear + 1) * 10000 + sub;
        m.nsize = nsize;
        trading::insertMovement(db, m);
    }

    // A transfer of `qnt` head from subclass `from` (-1 = the births or
    // harvest pool of account `fromAccount`) to subclass `to`.
    void transfer(int year, int from, int to, double qnt, double amount, int fromAccount, int toAccount = 0, bool within = true)
    {
        const int q = year - kBaseYear + 1;
        trading::Transfer t;
        t.num = trading::nextTransferNum(db);
        t.within = within;
        t.tradfrom = trading::AccountId(fromAccount);
        t.tradto = trading::AccountId(toAccount ? toAccount : fromAccount);
        t.subfrom = trading::SubclassId(from);
        t.subto = trading::SubclassId(to);
        t.qnt = qnt;
        t.amount = amount;
        t.lorp = within ? QStringLiteral("B") : QString();
        t.nyear = year;
        t.yrnof = from < 0 ? q * 10000 - 1 : q * 10000 + from;
        t.yrnot = to < 0 ? q * 10000 - 1 : q * 10000 + to;
        trading::insertTransfer(db, t);
    }

    // One stored figure of a subclass-year (by yrno) or an account-year (by nglidno).
    double sub(int yrno, const char* field) { return figure("trad", "yrno", yrno, field); }
    double acct(int nglidno, const char* field) { return figure("tradpl", "nglidno", nglidno, field); }
    void setSub(int yrno, const char* field, double v) { set("trad", "yrno", yrno, field, v); }
    void setAcct(int nglidno, const char* field, double v) { set("tradpl", "nglidno", nglidno, field, v); }
    int count(const QString& table) { return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    QString dump(const QString& table) { return dumpTable(db, table); }

    QTemporaryDir dir;
    store::Database db;

private:
    double figure(const char* table, const char* key, int k, const char* field)
    {
        const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(field, table, key), {k});
        if (!v.isValid())
            return -999999; // no such row
        return v.toDouble();
    }
    void set(const char* table, const char* key, int k, const char* field, double v)
    {
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, field, key), {v, k});
    }
};

} // namespace tv::test

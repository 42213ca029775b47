/*
 * Builds a database in a temporary folder and gives a test short calls to fill it, recalculate it
 * and read the totals back. The constructor creates the schema and the base rows through the same
 * put, ledger and bank calls that tests use for their own. A test then adds transactions with
 * their lines, calls run, and reads the results through num, value or rows. Comparing a snapshot
 * from before a run with one from after shows whether it changed anything.
 */
#pragma once
// A small accounting data set for the recalculation tests: the year starts
// 1 July 2025 (year 2), the books on 1 July 2024, quarterly GST on the cash
// method, the ledger rows each case needs, and builders for transactions,
// lines and the other records.
#include "accounting/recalc.h"
#include "accounting/schema.h"
#include "store/database.h"

#include <QTemporaryDir>
#include <QVariantMap>

namespace tv::test {

// Every row of every table of the data set, as text, to show that a failed
// or refused run left everything as it was.
inline QString demoSnapshot(store::Database& db)
{
    QString out;
    // Reading in rid order keeps two snapshots of the same data identical, so they can be compared
    // as plain strings.
    for (const store::TableDef& t : accounting::demoTables())
        for (const QVariantMap& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rid").arg(t.name))) {
            out += t.name + ':';
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                out += it.key() + '=' + it.value().toString() + ';';
            out += '\n';
        }
    return out;
}

class DemoBooks {
public:
    static constexpr int kYear = 2;

    DemoBooks()
    {
        path = dir.filePath(QStringLiteral("data.db"));
        db.open(path);
        // SQLite then does not wait for the disk on each commit; the file goes when dir does, so
        // it need not survive a power cut.
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        accounting::createDemoSchema(db);
        put("general", {{"busname", "  Test books "}, {"version", 8.1}, {"menu", 1}, {"dyearstart", "2025-07-01"},
                        {"dbooks", "2024-07-01"}, {"nyear", kYear}, {"ngst", 3}, {"cmethod", "C"}, {"cexit", 1},
                        {"liab", 81}, {"ovh", 42}});
        put("gentemp", {{"country", "AUS"}, {"ncd", 1}});
        put("country", {{"country", "AUS"}, {"gst", "GST"}});
        put("counter", {{"cfilename", "items"}, {"nprevno", 500}});
        for (int t = 1; t <= 16; ++t)
            put("type", {{"ntype", t}, {"cs", (t == 2 || t == 4 || t == 6 || t == 9 || t == 15) ? 1 : 2}});
        ledger(1, 10, 1);
        ledger(2, 8, 1);
        ledger(10, 1, 1);  // sales
        ledger(20, 2, -1); // purchases
        ledger(70, 7, -1); // plant
        bank(1, true);
    }

    qint64 put(const QString& table, const QVariantMap& v) { return db.insert(accounting::demoTable(table), v); }
    // There is no WHERE, so every row of the table gets the value; that fits a table holding one
    // row, as general does here.
    void set(const QString& table, const QString& field, const QVariant& value)
    {
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, field), {value});
    }

    void ledger(int nglid, int band, int npr, const QString& clps = {}, double openV = 0)
    {
        put("nominal", {{"nglid", nglid}, {"norder", nglid * 10}, {"nband", band}, {"npr", npr}, {"clps", clps},
                        {"active", 1}, {"bopenv", openV}});
        put("cashflow", {{"nglid", nglid}});
    }
    void bank(int id, bool budgets, double open = 0)
    {
        put("banks", {{"bankid", id}, {"active", 1}, {"bopenbal", open}, {"lbudgets", budgets ? 1 : 0}});
    }
    // A transaction and its one line (amount ex GST, GST beside it).
    void xtion(int no, int type, double amount, const QString& date, QVariantMap more = {})
    {
        QVariantMap v{{"nentryno", no}, {"ctype", type}, {"bentryamt", amount}, {"dentrydate", date}, {"nyear", kYear}, {"nperiod", month(date)},
                      {"nbankacc", (type == 7 || type == 8 || type == 11 || type == 12) ? 0 : 1}};
        // insert replaces a key already present, so a caller can override a default above, such as
        // nbankacc or nperiod, as well as add fields.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        put("xtion", v);
    }
    void line(int no, int xtionno, int type, int nglid, double amount, double gst, const QString& date, QVariantMap more = {})
    {
        QVariantMap v{{"nitemno", no}, {"niyear", kYear}, {"nitype", type}, {"xtionno", xtionno}, {"nglid", nglid},
                      {"didate", date}, {"niperiod", month(date)}, {"bamount", amount}, {"bgstamt", gst}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        put("items", v);
    }
    static int month(const QString& iso)
    {
        // July gives 7 - 7 + 1 = 1 and December 6, while January gives -5 and June 0, which the
        // next line lifts to 7 and 12.
        const int m = QDate::fromString(iso, Qt::ISODate).month() - 7 + 1;
        return m < 1 ? m + 12 : m;
    }

    accounting::RecalcResult run(const QString& to = QStringLiteral("2026-06-30"))
    {
        return accounting::recalculateTotals(db, QDate::fromString(to, Qt::ISODate));
    }

    QVariant value(const QString& sql, const QVariantList& binds = {}) { return db.scalar(sql, binds); }
    double num(const QString& sql, const QVariantList& binds = {}) { return db.scalar(sql, binds).toDouble(); }
    QList<QVariantMap> rows(const QString& sql, const QVariantList& binds = {}) { return db.rows(sql, binds); }

    QString snapshot() { return demoSnapshot(db); }

    // Members are destroyed in reverse order, so db goes before dir deletes the folder holding its
    // file; keep dir declared first.
    QTemporaryDir dir;
    QString path;
    store::Database db;
};

} // namespace tv::test

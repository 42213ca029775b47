// The recalculation of totals of the accounting data set over a year of
// 10,000 transactions with 30,000 lines (receipts, payments, invoices and
// credit notes, some cleared, some cancelled), 40 ledger rows, two bank
// accounts, 50 customers and suppliers, 10 trading accounts and 50 assets,
// on a database file.
#include "accounting/recalc.h"
#include "accounting/schema.h"
#include "store/database.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tv;

namespace {

// Builds one set of books in a temporary folder and times the recalculation of its totals in two
// states. The constructor writes the ledger rows, accounts and random transactions in one database
// transaction, then recalculates once so that stored totals exist before a clock runs. Both
// benchmarks work on this same set through books(), so what one leaves behind is what the other
// starts from. The closing date passed to the recalculation is the last day of the generated year
// in each call.
constexpr int kTransactions = 10000, kLinesEach = 3;

struct Books {
    // Declared before the database because members are destroyed in reverse order: the database
    // goes first, and only then the folder that holds its file.
    QTemporaryDir dir;
    store::Database db;

    Books()
    {
        db.open(dir.filePath(QStringLiteral("data.db")));
        accounting::createDemoSchema(db);
        store::Transaction tx(db);
        auto put = [&](const char* t, const QVariantMap& v) { db.insert(accounting::demoTable(QString::fromLatin1(t)), v); };
        put("general", {{"busname", "Bench"}, {"version", 8.1}, {"dyearstart", "2025-07-01"}, {"dbooks", "2025-07-01"},
                        {"nyear", 2}, {"ngst", 3}, {"cmethod", "C"}, {"cexit", 1}, {"liab", 81}, {"ovh", 42}});
        put("gentemp", {{"country", "AUS"}, {"ncd", 0}});
        put("country", {{"country", "AUS"}, {"gst", "GST"}});
        put("counter", {{"cfilename", "items"}, {"nprevno", 1}});
        for (int t = 1; t <= 16; ++t)
            put("type", {{"ntype", t}, {"cs", (t == 2 || t == 4 || t == 6 || t == 9 || t == 15) ? 1 : 2}});
        // Rows 1 and 2, ten sales rows 10-19, twenty payment rows 20-39, ten
        // trading accounts 50-59, the plant row 70.
        QList<int> rows{1, 2, 70};
        for (int r = 10; r < 40; ++r)
            rows << r;
        for (int r = 50; r < 60; ++r)
            rows << r;
        for (int r : rows) {
            // The chain is read left to right, so each test relies on the earlier ones having
            // failed: r < 20 means rows 10 to 19 here, since 1 and 2 are already taken. Row 35
            // gives band 2, row 55 band 5, and row 70 falls through to 7.
            const int band = r == 1 ? 10 : r == 2 ? 8 : r < 20 ? 1 : r < 40 ? 2 : r < 60 ? 5 : 7;
            put("nominal", {{"nglid", r}, {"norder", r}, {"nband", band}, {"npr", (r < 20 || (r >= 50 && r < 60)) ? 1 : -1},
                            {"active", 1}, {"clps", r == 58 ? "V" : r == 59 ? "S" : ""}});
            put("cashflow", {{"nglid", r}});
        }
        put("banks", {{"bankid", 1}, {"active", 1}, {"bopenbal", 10000}, {"lbudgets", 1}});
        put("banks", {{"bankid", 2}, {"active", 1}, {"bopenbal", 5000}, {"lbudgets", 0}});
        for (int c = 1; c <= 50; ++c)
            put("cust", {{"ncustid", c}, {"active", 1}, {"ncors", c % 2 ? 1 : 2}, {"bopenbal", c * 10}, {"prevonacc", c}});
        for (int a = 0; a < 10; ++a) {
            put("tradpl", {{"nglid", 50 + a}, {"bbthavem", 40}});
            // Numbers the movements 1 to 20 without gaps, two for each account: a = 3 gives 7 and
            // 8 on row 53. The lines below draw ntrad from the same range, so each drawn number
            // has its row.
            for (int k = 1; k <= 2; ++k)
                put("trad", {{"ntradno", 2 * a + k}, {"nglid", 50 + a}, {"bopenn", 500}, {"bopenvm", 40000}, {"bopenvt", 30000}});
        }
        for (int a = 1; a <= 50; ++a)
            put("assets", {{"nglid", a}, {"nnom", 70}, {"active", 1}, {"dpurdate", "2015-07-01"}, {"bpurvalue", 1000 * a},
                           {"bwdvman", 500 * a}, {"bwdvtax", 400 * a}, {"ctypeman", a % 2 ? "S" : "D"}, {"nrateman", 10},
                           {"ctypetax", "D"}, {"nratetax", 20}});

        // The fixed seed gives the same books on every run, which keeps timings comparable. The
        // draws share one sequence, so adding, removing or moving one changes all the data after
        // it.
        QRandomGenerator rng(20250701);
        // Repeated entries act as weights: types 1 and 2 each come up in about 3 of 13
        // transactions, the others in about 1 of 13.
        const int types[] = {1, 1, 1, 2, 2, 2, 7, 8, 9, 10, 11, 12, 5};
        int line = 1;
        const QDate start(2025, 7, 1);
        for (int x = 1; x <= kTransactions; ++x) {
            const int type = types[rng.bounded(13)];
            // Adds 0 to 364 days, so the dates run from 1 July 2025 to 30 June 2026 and stay
            // within the year.
            const QDate date = start.addDays(rng.bounded(365));
            const bool invoice = type == 7 || type == 8 || type == 11 || type == 12;
            // Invoices and credit notes carry bank 0; of the rest about one in ten goes to account
            // 2 and the others to account 1.
            const int bank = invoice ? 0 : 1 + int(rng.bounded(10) == 0);
            // The condition covers the whole left side, so about two in three invoices get a
            // number and all other types get 0. It is drawn from the full range and may name a
            // later transaction.
            const int cleared = invoice && rng.bounded(3) != 0 ? 1 + int(rng.bounded(kTransactions)) : 0;
            // Turns the calendar month into the month of a year starting in July: July gives (7 +
            // 5) % 12 + 1 = 1 and June gives 11 + 1 = 12.
            const int m = (date.month() + 5) % 12 + 1;
            double total = 0;
            for (int k = 0; k < kLinesEach; ++k) {
                const bool receipt = type == 2 || type == 7 || type == 9 || type == 11;
                const int row = receipt ? 10 + int(rng.bounded(10)) : 20 + int(rng.bounded(20));
                const double amount = 10 + rng.bounded(5000);
                const bool trading = rng.bounded(20) == 0;
                put("items", {{"nitemno", line++}, {"niyear", 2}, {"nitype", type}, {"xtionno", x}, {"nglid", row},
                              {"didate", date.toString(Qt::ISODate)}, {"niperiod", m}, {"bamount", amount},
                              {"biqnt", trading ? 1 + rng.bounded(20) : 0}, {"bgstamt", amount / 10},
                              {"ntrad", trading ? 1 + int(rng.bounded(20)) : 0}, {"cdescript", "Line"}});
                // Adds the line with its tenth of GST: an amount of 200 has bgstamt 20 and adds
                // 220. The transaction row is therefore written after its lines, when the total is
                // complete.
                total += amount * 1.1;
            }
            put("xtion", {{"nentryno", x}, {"ctype", type}, {"bentryamt", total}, {"dentrydate", date.toString(Qt::ISODate)},
                          {"nyear", 2}, {"nperiod", m}, {"nbankacc", bank}, {"nstateno", rng.bounded(2)},
                          {"ncancelno", rng.bounded(50) == 0 ? 3 : 0}, {"invpaid", cleared},
                          {"ncustno", 1 + int(rng.bounded(50))}});
            if (type == 5)
                put("wages", {{"xtion", x}, {"empid", 1 + int(rng.bounded(5))}});
        }
        tx.commit();
        accounting::recalculateTotals(db, QDate(2026, 6, 30));
    }
};

Books& books()
{
    // Built on the first call and kept until the program ends, so the costly filling happens once.
    static Books b;
    return b;
}

// Nothing changed since the last run: everything is read and worked out again.
void BM_RecalcRepeated(benchmark::State& state)
{
    Books& b = books();
    for (auto _ : state)
        benchmark::DoNotOptimize(accounting::recalculateTotals(b.db, QDate(2026, 6, 30)));
}
BENCHMARK(BM_RecalcRepeated)->Unit(benchmark::kMillisecond);

// Every line and transaction loses its GST period and counted flag first, so
// the run writes all 30,000 lines and 10,000 transactions again.
void BM_RecalcRewritingEveryLine(benchmark::State& state)
{
    Books& b = books();
    for (auto _ : state) {
        // The clock stands still while the marks are cleared. Clearing belongs inside the loop,
        // because the recalculation sets them again and the next pass would otherwise have little
        // to write.
        state.PauseTiming();
        b.db.exec(QStringLiteral("UPDATE items SET nigstpd = 0, lupdate = 0 WHERE fi < 2"));
        b.db.exec(QStringLiteral("UPDATE xtion SET ngstpd = 0"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(accounting::recalculateTotals(b.db, QDate(2026, 6, 30)));
    }
}
BENCHMARK(BM_RecalcRewritingEveryLine)->Unit(benchmark::kMillisecond);

} // namespace

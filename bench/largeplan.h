/*
 * Builds the databases that benchmarks run against, either generated or copied from shipped files,
 * and reads the process's peak memory. The generated business creates both schemas in one folder
 * and fills its data in a single transaction, chart rows before budget lines, because the lines
 * pick their row and band from the chart list. One generator with a fixed seed feeds lines,
 * movements and assets in turn, so a change to an earlier loop also shifts the values drawn in
 * later ones. Stored results can be cleared between runs without rebuilding the rest.
 */
#pragma once
// A large plan for the cashflow and statement benchmarks: 100,000 budget lines
// over ten plan years with every timing code, half of them on taxable rows,
// 20,000 trading movements, the assets asked for, both interest rows
// nominated, partnership tax and replacement costs.
#include "store/database.h"
#include "store/schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace tv::bench {

constexpr int kLines = 100000, kMovements = 20000, kYears = 10, kBase = 2026;

// On Linux ru_maxrss is in KiB, hence the division. It is the peak of the whole process and never
// falls, so a reading includes whatever ran earlier.
inline double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

struct Business {
    // Declared before the databases so that it is destroyed after them, and the folder is removed
    // only once they are gone.
    QTemporaryDir dir;
    store::Database db, sys;

    // In a folder of its own that goes with it, or in `folder`, which stays.
    explicit Business(int assets = 500, const QString& folder = {})
    {
        const QDir at(folder.isEmpty() ? dir.path() : folder);
        sys.open(at.filePath(QStringLiteral("sysdata.db")));
        store::createSysdataSchema(sys);
        sys.exec(QStringLiteral("INSERT INTO country (country, gst, gstrate) VALUES ('AUS', 'GST', 10)"));
        db.open(at.filePath(QStringLiteral("data.db")));
        store::createBusinessSchema(db);
        store::Transaction tx(db);
        // The bound last year is 2026 + 10 - 1 = 2035, the highest nyear the loops below can draw.
        db.exec(QStringLiteral("INSERT INTO general (busname, yrstartdate, firstyear, lastyear, openbal, num1, num2, num3, num5, num6, "
                               "num9, num11, num13, num14, num15, num17, num18) VALUES ('Bench', '2026-07-01', 2026, ?, -50000, 2, 3, "
                               "406, 301, 1201, 602, 9500, 1500, 3000, 2, 2, 9)"),
                {kBase + kYears - 1});
        db.exec(QStringLiteral("INSERT INTO gentemp (country) VALUES ('AUS')"));
        // The third figure is the tax built up below the bracket and the fourth the percentage
        // within it: 16% of 45000 - 18200 gives 4288, and adding 30% of 90000 gives 31288.
        const int brackets[5][4] = {{0, 18200, 0, 0}, {18201, 45000, 0, 16}, {45001, 135000, 4288, 30},
                                    {135001, 190000, 31288, 37}, {190001, 0, 51638, 45}};
        for (int k = 0; k < 5; ++k)
            db.exec(QStringLiteral("INSERT INTO taxscales (num, scalea, scaleb, scalec, scaled) VALUES (?, ?, ?, ?, ?)"),
                    {k + 1, brackets[k][0], brackets[k][1], brackets[k][2], brackets[k][3]});
        // Twenty rows in each of bands 1-4 (301 and 406 the interest rows), a
        // few more elsewhere; taxable rows even.
        QList<std::pair<int, int>> rows; // nglid, band
        // These 80 rows must stay first in the list, since the budget lines draw an index below 80
        // and so never land on the extra rows appended next.
        for (int band = 1; band <= 4; ++band)
            for (int k = 1; k <= 20; ++k)
                rows << std::pair{band * 100 + k, band};
        rows << std::pair{602, 6} << std::pair{702, 7} << std::pair{2, 8}
             << std::pair{901, 9} << std::pair{1, 10} << std::pair{1201, 12};
        for (const auto& [id, band] : rows) {
            const int npr = (band == 1 || band == 3 || id == 2 || id == 1) ? 1 : -1;
            db.exec(QStringLiteral("INSERT INTO nominal (nglid, nband, npr, cname, cvatcode, norder) VALUES (?, ?, ?, ?, ?, ?)"),
                    {id, band, npr, QStringLiteral("Row %1").arg(id), id % 2 == 0 ? "S" : "E", id});
        }
        QRandomGenerator rng(20260701);
        QSqlQuery ins(db.handle());
        ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                                   "VALUES (?, ?, ?, ?, 0, ?, 'Line', 0, ?, ?, 0, 0, 0)"));
        for (int i = 0; i < kLines; ++i) {
            const auto& [id, band] = rows[int(rng.bounded(80))];
            const int npr = (band == 1 || band == 3) ? 1 : -1;
            ins.addBindValue(i + 1);
            ins.addBindValue(id);
            ins.addBindValue(npr);
            ins.addBindValue(kBase + int(rng.bounded(kYears)));
            ins.addBindValue(band);
            ins.addBindValue(double(10 + rng.bounded(500)));
            ins.addBindValue(1 + int(rng.bounded(16)));
            ins.exec();
        }
        QSqlQuery mv(db.handle());
        mv.prepare(QStringLiteral("INSERT INTO ltradmov (num, nglid, npr, nyear, mth, amt, ratid) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Codes above 200 get npr -1 and the others, negative ones included, get 1. Only -2
        // carries a ratid, the chart row 402.
        const int codes[] = {101, 102, 201, 202, -1, -2, -3};
        for (int i = 0; i < kMovements; ++i) {
            const int code = codes[rng.bounded(7)];
            mv.addBindValue(i + 1);
            mv.addBindValue(code);
            mv.addBindValue(code > 200 ? -1 : 1);
            mv.addBindValue(kBase + int(rng.bounded(kYears)));
            mv.addBindValue(1 + int(rng.bounded(12)));
            mv.addBindValue(double(100 + rng.bounded(5000)));
            mv.addBindValue(code == -2 ? 402 : 0);
            mv.exec();
        }
        QSqlQuery as(db.handle());
        as.prepare(QStringLiteral("INSERT INTO assets (nnom, nglid, cname, bpurvalue, dpurdate, ctypeman, nyrman, nrateman, ctypetax, "
                                  "nyrtax, nratetax, bwdvman, bwdvtax) VALUES (?, 702, 'Asset', ?, ?, ?, 10, 10, 'D', 8, 15, ?, ?)"));
        // Both written-down values start at full cost. Purchase dates reach at most 5,999 days
        // past 1 January 2010, which is 5 June 2026, so every asset predates the plan's start on 1
        // July.
        for (int i = 0; i < assets; ++i) {
            const double cost = 5000 + rng.bounded(200000);
            as.addBindValue(i + 1);
            as.addBindValue(cost);
            as.addBindValue(QDate(2010, 1, 1).addDays(int(rng.bounded(6000))).toString(Qt::ISODate));
            as.addBindValue(i % 2 ? "S" : "D");
            as.addBindValue(cost);
            as.addBindValue(cost);
            as.exec();
        }
        tx.commit();
    }
    // The generated lines also draw rows 301 and 406, about 1,250 each, so the first call removes
    // those too and leaves fewer than kLines budget lines.
    void forgetStored()
    {
        store::Transaction tx(db, store::Transaction::LeavesChangeFlag);
        db.exec(QStringLiteral("DELETE FROM items WHERE nglid IN (406, 301)"));
        db.exec(QStringLiteral("DELETE FROM balyear"));
        db.exec(QStringLiteral("DELETE FROM gst"));
        tx.commit();
    }
};

// A copy of the shipped demonstration data set and sysdata, opened.
struct DemoCopy {
    // Working on copies in a temporary folder leaves the shipped files untouched. TV_SHIPPED_DIR
    // has to be a string literal, because it is joined to the file path at compile time.
    QTemporaryDir dir;
    store::Database db, sys;
    DemoCopy()
    {
        QFile::copy(QStringLiteral(TV_SHIPPED_DIR "/demobkup/data.db"), dir.filePath(QStringLiteral("data.db")));
        QFile::copy(QStringLiteral(TV_SHIPPED_DIR "/sysdata/sysdata.db"), dir.filePath(QStringLiteral("sysdata.db")));
        db.open(dir.filePath(QStringLiteral("data.db")), true);
        sys.open(dir.filePath(QStringLiteral("sysdata.db")), true);
    }
};

} // namespace tv::bench

#pragma once
// A ten-year plan of many gross-margin lines on the demonstration farm:
// twenty Other enterprises in each plan year and the lines spread evenly over
// their enterprise-years, every timing code, on sales, input and overhead rows.
#include "store/database.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace tv::bench {

constexpr int kOtherYears = 10, kOtherEnterprises = 20, kOtherBase = 2026;

// Every nonEnterpriseEvery-th line (0: none) is booked to no enterprise.
inline void addOtherLines(store::Database& db, int lines, int nonEnterpriseEvery = 0)
{
    static const int rows[] = {108, 109, 207, 208, 209, 210, 211, 401, 402, 403, 404, 405};
    static const int bands[] = {1, 1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4};
    store::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE general SET lastyear=?"), {kOtherBase + kOtherYears - 1});
    db.exec(QStringLiteral("UPDATE gentemp SET cptype='O'"));
    db.exec(QStringLiteral("DELETE FROM ent WHERE lorp='O'"));
    QSqlQuery ent(db.handle());
    ent.prepare(QStringLiteral("INSERT INTO ent (entid, entone, nyear, cname, lorp, lused) VALUES (?, ?, ?, ?, 'O', 1)"));
    for (int y = 0; y < kOtherYears; ++y)
        for (int e = 0; e < kOtherEnterprises; ++e) {
            ent.addBindValue(5000 + y * kOtherEnterprises + e);
            ent.addBindValue(900 + e);
            ent.addBindValue(kOtherBase + y);
            ent.addBindValue(QStringLiteral("Other %1").arg(e, 2, 10, QLatin1Char('0')));
            ent.exec();
        }
    QRandomGenerator rng(11);
    QSqlQuery ins(db.handle());
    ins.prepare(QStringLiteral("INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete) "
                               "VALUES (?, ?, ?, ?, ?, ?, 'Line', ?, ?, ?, 0, 0, 0)"));
    for (int i = 0; i < lines; ++i) {
        const int k = int(rng.bounded(12));
        const int ey = i % (kOtherYears * kOtherEnterprises);
        const bool enterprise = nonEnterpriseEvery == 0 || i % nonEnterpriseEvery != 0;
        ins.addBindValue(200000 + i);
        ins.addBindValue(rows[k]);
        ins.addBindValue(bands[k] == 1 ? 1 : -1);
        ins.addBindValue(kOtherBase + ey / kOtherEnterprises);
        ins.addBindValue(enterprise ? 5000 + ey : 0);
        ins.addBindValue(bands[k]);
        ins.addBindValue(double(rng.bounded(50)));
        ins.addBindValue(double(10 + rng.bounded(9000)));
        ins.addBindValue(1 + int(rng.bounded(16)));
        ins.exec();
    }
    tx.commit();
}

} // namespace tv::bench

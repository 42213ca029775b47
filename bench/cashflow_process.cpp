// The whole cashflow of the large plan (largeplan.h) as one process, to be
// timed from outside (e.g. /usr/bin/time -v):
//   bench_cashflow_process make DIR   lays the plan's data.db and sysdata.db in DIR
//   bench_cashflow_process store DIR  forgets the stored GST and walk, then reads
//                                     the plan, works out GST and the walk and stores them
//   bench_cashflow_process run DIR    the same with nothing to store
//   bench_cashflow_process sum DIR    run, then the checksum of the figures
// Each run prints the milliseconds of each step.
#include "engine/cashflow.h"
#include "figuresum.h"
#include "largeplan.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace tv;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_cashflow_process make|store|run|sum DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    try {
        if (mode == QLatin1String("make")) {
            QDir().mkpath(dir.path());
            QFile::remove(dir.filePath(QStringLiteral("data.db")));
            QFile::remove(dir.filePath(QStringLiteral("sysdata.db")));
            bench::Business b(500, dir.path());
            engine::runCashflow(b.db, b.sys);
            return 0;
        }
        if (mode != QLatin1String("store") && mode != QLatin1String("run") && mode != QLatin1String("sum"))
            return usage();
        QElapsedTimer t;
        t.start();
        auto lap = [&] {
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            return ms;
        };
        store::Database db, sys;
        db.open(dir.filePath(QStringLiteral("data.db")), true);
        sys.open(dir.filePath(QStringLiteral("sysdata.db")), true);
        const double open = lap();
        double forget = 0;
        if (mode == QLatin1String("store")) {
            store::Transaction tx(db, store::Transaction::LeavesChangeFlag);
            db.exec(QStringLiteral("DELETE FROM items WHERE nglid IN (406, 301)"));
            db.exec(QStringLiteral("DELETE FROM balyear"));
            db.exec(QStringLiteral("DELETE FROM gst"));
            tx.commit();
            forget = lap();
        }
        // The steps of engine::runCashflow, one by one.
        engine::Cashflow c;
        c.plan = engine::loadPlan(db, sys);
        const double load = lap();
        c.gst = engine::computeGst(c.plan);
        const double gst = lap();
        c.walk = engine::walkInterest(c.plan);
        const double walk = lap();
        {
            store::Transaction tx(db);
            c.wroteGst = engine::storeGst(db, c.gst);
            c.wroteWalk = engine::storeWalk(db, c.plan, c.walk);
            if (c.wroteGst || c.wroteWalk)
                tx.commit();
        }
        const double stored = lap();
        std::printf("open %.1f ms, forget %.1f ms, load %.1f ms, gst %.1f ms, walk %.1f ms (%d passes), store %.1f ms (%s)\n", open,
                    forget, load, gst, walk, c.walk.passes, stored, c.wroteGst || c.wroteWalk ? "written" : "nothing written");
        if (mode == QLatin1String("sum"))
            bench::printFigures("whole cashflow", c);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

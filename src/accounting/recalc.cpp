/*
 * Opens and checks the accounting data set, and wraps the recalculations in a transaction around a
 * Run. The entry points that write follow one path: start the transaction, load rows into the Run,
 * do the steps, write back, commit. An exception on the way leaves before commit(), so the data
 * set keeps its former contents. The year queries write nothing back and use no transaction.
 */
#include "accounting/recalc.h"

#include "accounting/run.h"
#include "accounting/schema.h"
#include "platform/files.h"
#include "store/database.h"
#include "store/error.h"

#include <QFileInfo>

namespace tv::accounting {

using store::Database;
using store::TableDef;

QString demoDatabasePath(const QString& programFolder)
{
    return platform::pathCaseless(platform::pathCaseless(programFolder, QStringLiteral("demo")), QStringLiteral("data.db"));
}

void openDemoDatabase(Database& db, const QString& path)
{
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("The accounting data set %1 is missing.").arg(QFileInfo(path).absoluteFilePath()));
    db.open(path, true);
    // From here the database is open, so a failed check closes it before the error goes on to the
    // caller.
    try {
        for (const TableDef& t : demoTables()) {
            if (!db.tableExists(t.name))
                throw Error(QStringLiteral("The accounting data set %1 is not complete: the table %2 is missing.")
                                .arg(QFileInfo(path).absoluteFilePath(), t.name));
            const QStringList have = db.columnNames(t.name);
            for (const store::Column& c : t.columns)
                if (!have.contains(c.name, Qt::CaseInsensitive))
                    throw Error(QStringLiteral("The accounting data set %1 is not complete: the table %2 has no field %3.")
                                    .arg(QFileInfo(path).absoluteFilePath(), t.name, c.name));
        }
        if (db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            throw Error(QStringLiteral("The accounting data set %1 is damaged.").arg(QFileInfo(path).absoluteFilePath()));
    } catch (...) {
        db.close();
        throw;
    }
}

RecalcResult recalculateTotals(Database& demoDb, const QDate& chosen, const std::function<void(RecalcRow)>& tick)
{
    if (!chosen.isValid())
        throw Error(QStringLiteral("The date to recalculate to is not a date."));
    store::Transaction t(demoDb, store::Transaction::LeavesChangeFlag);
    Run r(demoDb);
    r.step(QStringLiteral("Opening the data set"), [&] { r.loadAll(); });
    const RecalcResult out = r.run(chosen, tick);
    t.commit();
    return out;
}

void calcdep(Database& demoDb)
{
    store::Transaction t(demoDb, store::Transaction::LeavesChangeFlag);
    Run r(demoDb);
    r.loadSettings();
    r.assets.load(demoDb);
    r.calcdepStep();
    // Changed rows of a table reach the database only through its flush(), so both are written
    // before commit().
    r.gentemp.flush(demoDb);
    r.assets.flush(demoDb);
    t.commit();
}

void equity(Database& demoDb)
{
    store::Transaction t(demoDb, store::Transaction::LeavesChangeFlag);
    Run r(demoDb);
    r.loadAll();
    r.equityStep();
    // Of what loadAll() read, only the ledger rows are written back; a change the step made to
    // another table's rows would stay in memory.
    r.nominal.flush(demoDb);
    t.commit();
}

QDate demoYearStart(Database& demoDb)
{
    Run r(demoDb);
    r.loadSettings();
    return r.gen().dyearstart;
}

QDate demoYearEnd(Database& demoDb) { return yearEndOf(demoYearStart(demoDb)); }

} // namespace tv::accounting

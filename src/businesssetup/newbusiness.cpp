#include "businesssetup/newbusiness.h"

#include "store/database.h"
#include "store/error.h"

#include <QVariantMap>

namespace tv::businesssetup {

using store::Database;
using store::Transaction;

const QStringList& tablesEmptiedByReset()
{
    static const QStringList tables{
        // The plan of the old business.
        "assets", "ent", "entone", "items", "ltradmov", "padd", "paddock", "trad", "tradpl", "transfers", "adjustyear", "gst",
        "balyear", "allocs", "area", "rotations", "simoutput", "simprices", "yield", "sheep", "entsize",
        // Loans belong to a scenario and pay through a chart row.
        "loan", "loansched",
        // Price runs per enterprise, and the work tables that hold ids of
        // enterprises, paddocks or chart rows between visits.
        "prices", "pricesbao", "adjustarea", "nglidentid", "cashflow", "cashflow2", "plvalues", "exprotations", "transrep",
        "movements"};
    return tables;
}

namespace {

// The nominated rows and rates that go with a chart that is cut.
const char* const kChartSettings[] = {"num3", "num4", "num5", "num6", "num7", "num11", "num13", "num14", "num23", "num24", "num25"};

} // namespace

void resetBusiness(Database& db, const NewBusinessOptions& o)
{
    const auto step = [&](const char* name) {
        if (o.afterStep)
            o.afterStep(QString::fromLatin1(name));
    };
    if (!o.today.isValid())
        throw Error(QStringLiteral("The new business needs today's date."));

    Transaction t(db);

    // The business record.
    const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM general ORDER BY rid LIMIT 1"));
    if (!rid.isValid())
        throw Error(QStringLiteral("The business record is missing; no new business was created."));
    const int year = o.today.year();
    QVariantMap general{{"busname", QStringLiteral("New business")},
                        {"add1", QString()},
                        {"add2", QString()},
                        {"add3", QString()},
                        {"add4", QString()},
                        {"std", QString()},
                        {"phone", QString()},
                        {"fax", QString()},
                        {"abn", QString()},
                        {"yrstartdate", QDate(year, 7, 1)},
                        {"firstyear", year},
                        {"lastyear", year},
                        {"openbal", 0},
                        {"num8", 1},
                        {"num9", 0},
                        {"num10", 1},
                        {"num22", 0}};
    if (!o.keepChart) {
        general.insert(QStringLiteral("num2"), 3);
        for (const char* f : kChartSettings)
            general.insert(QString::fromLatin1(f), 0);
    }
    db.update(QStringLiteral("general"), rid.toLongLong(), general);
    step("general");

    // Every sequence starts again.
    db.exec(QStringLiteral("UPDATE counter SET nprevno=1"));
    step("counter");

    // The chart: cut to its fixed rows, or kept with its opening values and
    // its links to enterprises cleared (the enterprise ids start again).
    if (!o.keepChart)
        db.exec(QStringLiteral("DELETE FROM nominal WHERE nglid>2"));
    db.exec(QStringLiteral("UPDATE nominal SET lused=1 WHERE nglid IN (1, 2)"));
    db.exec(QStringLiteral("UPDATE nominal SET bopenvm=0, bopenvt=0, entid=0, entone=0"));
    const int top = db.scalar(QStringLiteral("SELECT coalesce(max(nglid),0) FROM nominal")).toInt();
    if (db.scalar(QStringLiteral("SELECT count(*) FROM counter WHERE cfilename='nominal'")).toInt() > 0)
        db.exec(QStringLiteral("UPDATE counter SET nprevno=? WHERE cfilename='nominal'"), {top + 1});
    else
        db.exec(QStringLiteral("INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', ?)"), {top + 1});
    step("nominal");

    for (const QString& table : tablesEmptiedByReset()) {
        if (db.tableExists(table))
            db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        step(table.toLatin1().constData());
    }

    // Only scenario 1 remains, and it is the current one.
    db.exec(QStringLiteral("DELETE FROM scenario WHERE scenid<>1"));
    if (db.scalar(QStringLiteral("SELECT count(*) FROM scenario WHERE scenid=1")).toInt() == 0)
        db.insert(QStringLiteral("scenario"), {{"scenid", 1}});
    db.exec(QStringLiteral("UPDATE scenario SET scenname='Original', scendesc='', ldelete=0 WHERE scenid=1"));
    step("scenario");

    t.commit();
}

} // namespace tv::businesssetup

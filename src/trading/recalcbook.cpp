/*
 * Moves the trading figures between the database and memory for the recalculation. The plan-year
 * range is settled first, then the subclass-years, the account-years and, on request, the
 * transfers are read into one Book. The recalculation changes the Book's working rows while copies
 * taken at load stay untouched. Saving compares the two and writes only the differences, so a Book
 * must be loaded before its rows are changed and saved after the last step, inside the caller's
 * transaction.
 */
#include "trading/recalcbook.h"

#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "trading/recordio.h"

#include <QSet>

#include <algorithm>

namespace tv::trading::recalcing {

// A valid calendar's first year wins over the stored one. With a first year of 2020, a last year
// of 2024 gives a count of 5, and a last year of 0 gives 1, so the base year is always covered.
PlanYears planYears(store::Database& db)
{
    QSqlQuery g = db.exec(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    if (!g.next())
        throw Error(QStringLiteral("The business record is missing, so the trading accounts cannot be recalculated."));
    const int storedFirst = g.value(0).toInt();
    const int lastYear = g.value(1).toInt();
    const store::PlanCalendar calendar = store::PlanCalendar::fromDatabase(db);
    PlanYears y;
    y.first = calendar.isValid() ? calendar.firstYear() : storedFirst;
    if (y.first <= 0)
        throw Error(QStringLiteral("The business has no start date for its base year, so the trading accounts cannot be "
                                   "recalculated. Enter the start date in the business details first."));
    // lastyear is 0 (or before the base year) when no plan year is laid out.
    y.count = std::max(1, lastYear - y.first + 1);
    return y;
}

Book load(store::Database& db, bool withTransfers)
{
    Book b;
    b.years = planYears(db);
    // Both lists start equal; the loaded one is the baseline that save compares against, so later
    // steps must leave it alone.
    b.subs = b.subsLoaded = loadSubclassYears(db);
    b.accounts = b.accountsLoaded = loadAccountYears(db);
    if (withTransfers) {
        // Rows marked deleted or without a number are left out, so they add nothing to the
        // transfer sums, not even an amount.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT subfrom, tradfrom, yrnof, yrnot, qnt, amount FROM transfers WHERE ldelete = 0 AND qnt <> 0 ORDER BY rid"));
        while (q.next())
            b.transfers.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                q.value(4).toDouble(), q.value(5).toDouble()});
    }
    b.index();
    return b;
}

namespace {

// Writes the rows that changed, added and removed. The first `identity`
// fields of a row are its key, names and links; a row whose identity is as
// loaded has only its figures written, which leaves the key indexes alone.
template <class Row>
int writeBack(store::Database& db, const QString& table, const QStringList& fields, int identity, QList<Row>& rows,
              const QList<Row>& loaded)
{
    io::RowWriter all(db, table, fields);
    io::RowWriter figures(db, table, fields.mid(identity));
    QHash<qint64, int> before;
    for (int i = 0; i < loaded.size(); ++i)
        before.insert(loaded[i].rid, i);
    // A loaded row whose rid is no longer among the working rows was dropped by the year-row
    // rebuild and is deleted from the table.
    QSet<qint64> kept;
    for (const Row& row : rows)
        if (row.rid > 0)
            kept.insert(row.rid);
    int written = 0;
    for (const Row& row : loaded)
        if (!kept.contains(row.rid)) {
            all.remove(row.rid);
            ++written;
        }
    for (Row& row : rows) {
        if (row.rid <= 0) {
            // A rid of 0 or less marks a row made in memory; it takes the rid of its insert.
            row.rid = all.insert(io::valuesOf(row));
            ++written;
            continue;
        }
        const Row& old = loaded[before.value(row.rid)];
        // Unchanged rows are neither written nor counted.
        if (row == old)
            continue;
        const QVariantList values = io::valuesOf(row);
        if (values.mid(0, identity) == io::valuesOf(old).mid(0, identity))
            figures.update(row.rid, values.mid(identity));
        else
            all.update(row.rid, values);
        ++written;
    }
    return written;
}

} // namespace

// The loaded copies are not refreshed here, so a second save would still compare with the state
// before the first.
void save(store::Database& db, Book& b, RecalcResult& r)
{
    r.rowsWritten += writeBack(db, QStringLiteral("trad"), io::subclassYearFields(), io::kSubclassYearIdentity, b.subs, b.subsLoaded);
    r.rowsWritten += writeBack(db, QStringLiteral("tradpl"), io::accountYearFields(), io::kAccountYearIdentity, b.accounts,
                               b.accountsLoaded);
}

} // namespace tv::trading::recalcing

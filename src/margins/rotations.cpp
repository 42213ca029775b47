/*
 * Turns the year-by-year paddock uses into rows that show a name only where the use changes. Names
 * are first filled in for every requested year, then changes are flagged by comparing neighbours,
 * and last the repeats are blanked. For uses A, A, none, A, B over five columns the flags become
 * 1, 0, 0, 1, 1 with an end flag in the sixth, and the names left are A, blank, blank, A, B.
 */
#include "margins/rotations.h"

#include "store/database.h"
#include "store/tabledef.h"

#include <QHash>

#include <algorithm>

namespace tv::margins {

QList<RotationRow> buildRotations(store::Database& db, int startYear, int columns)
{
    QList<RotationRow> rows;
    QHash<int, int> at;
    for (const QVariantMap& p : db.rows(QStringLiteral("SELECT paddid, cname FROM paddock ORDER BY rid"))) {
        RotationRow r;
        r.num = p.value("paddid").toInt();
        r.paddockname = store::cutText(p.value("cname").toString().trimmed(), 20);
        // A paddock id stored twice gets two rows, but its uses go to the first.
        if (!at.contains(r.num))
            at.insert(r.num, int(rows.size()));
        rows << r;
    }
    QHash<int, QString> names;
    for (const QVariantMap& e : db.rows(QStringLiteral("SELECT entid, cname FROM ent ORDER BY rid")))
        if (!names.contains(e.value("entid").toInt()))
            names.insert(e.value("entid").toInt(), store::cutText(e.value("cname").toString().trimmed(), 20));
    const int filled = std::clamp(columns, 0, kRotationColumns);
    for (int i = 0; i < filled; ++i) {
        for (const QVariantMap& u : db.rows(QStringLiteral("SELECT paddid, entid FROM padd WHERE nyear = ? ORDER BY rid"),
                                            {startYear + i})) {
            const auto it = at.constFind(u.value("paddid").toInt());
            if (it == at.cend())
                continue; // a paddock no longer in the register
            rows[*it].names[i] = names.value(u.value("entid").toInt());
            rows[*it].flags[i] = i == 0 ? 1 : 0;
        }
    }
    for (RotationRow& r : rows) {
        // Compares the cut names, not the ids, so two enterprises whose first 20 characters agree
        // count as one run.
        for (int n = 1; n < kRotationColumns; ++n)
            if (!r.names[n].isEmpty() && r.names[n] != r.names[n - 1])
                r.flags[n] = 1;
        // Needs its own loop after the flags are complete: clearing names during the comparison
        // would make the third year of an unbroken run look like a new use.
        for (int n = 1; n < kRotationColumns; ++n)
            if (r.flags[n] == 0)
                r.names[n].clear();
        // With all ten columns filled there is no following column to hold the end flag, and with
        // none filled there is no period to end.
        if (filled >= 1 && filled <= kRotationColumns - 1)
            r.flags[filled] = 1;
    }
    return rows;
}

} // namespace tv::margins

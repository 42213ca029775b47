/*
 * Describes a database's structure as text lines read from SQLite's own catalogue, so that layouts
 * can be compared without looking at rows, and builds the small sysdata file the upgrade tests
 * start from.
 */
#include "schema_support.h"

#include "store/schema.h"

namespace tv::test {

QStringList describeSchema(store::Database& db)
{
    QStringList out;
    const auto tables = db.rows("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    for (const QVariantMap& t : tables) {
        const QString name = t.value("name").toString();
        // Columns keep their table order, so the same columns in another order count as a
        // different layout.
        QStringList cols;
        for (const QVariantMap& c : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(name)))
            cols << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(c.value("name").toString(), c.value("type").toString(), c.value("notnull").toString(),
                             c.value("dflt_value").isNull() ? QStringLiteral("-") : c.value("dflt_value").toString(),
                             c.value("pk").toString());
        out << name + ": " + cols.join(", ");
        QStringList idx;
        for (const QVariantMap& i : db.rows(QStringLiteral("PRAGMA index_list(%1)").arg(name))) {
            // Origin c marks indexes made by CREATE INDEX; those SQLite makes itself for key and
            // unique constraints are left out.
            if (i.value("origin").toString() != QLatin1String("c"))
                continue;
            QStringList keys;
            for (const QVariantMap& k : db.rows(QStringLiteral("PRAGMA index_info(%1)").arg(i.value("name").toString())))
                keys << k.value("name").toString();
            idx << QStringLiteral("%1%2(%3)").arg(i.value("name").toString(), i.value("unique").toInt() ? "!" : "", keys.join(','));
        }
        idx.sort();
        out << name + " indexes: " + idx.join(' ');
    }
    return out;
}

void makeSysdata(store::Database& sys, const QString& path)
{
    sys.open(path);
    store::Transaction t(sys);
    store::createSysdataSchema(sys);
    // Three rows, the last marked deleted; the upgrade tests rely on both the number and the mark.
    sys.exec("INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (1, 'C', 1, 'Crop sale price', 0), "
             "(2, 'C', 5, 'Crop yield', 0), (3, 'B', 7, 'Deaths', 1)");
    t.commit();
}

} // namespace tv::test

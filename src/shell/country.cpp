/*
 * Copies the words of the business's country from sysdata into the settings, and names the tax row
 * of the chart after one of them. renameTaxRow uses the gblgst that loadCountry fills, so
 * loadCountry goes first.
 */
#include "shell/country.h"

#include "shell/session.h"

namespace tv::shell {

void loadCountry(Session& s)
{
    const auto rows = s.sys.rows(QStringLiteral("SELECT gst, rations, hectares, ha FROM country WHERE trim(country)=trim(?) ORDER BY rid"),
                                 {s.g.gblcountry});
    if (rows.isEmpty())
        return;
    // With duplicate rows for a country the one with the highest rid wins.
    const QVariantMap& r = rows.last();
    s.g.gblgst = r.value("gst").toString().trimmed();
    s.g.gblrations = r.value("rations").toString().trimmed();
    s.g.gblhectares = r.value("hectares").toString().trimmed();
    s.g.gblha = r.value("ha").toString().trimmed();
}

void renameTaxRow(Session& s)
{
    if (s.g.gblgst.isEmpty())
        return;
    const QVariant rid = s.db.scalar(QStringLiteral("SELECT rid FROM nominal WHERE nglid=2"));
    if (!rid.isValid())
        return;
    store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
    // A gblgst of "GST" gives "GST account" and "GST".
    s.db.update(QStringLiteral("nominal"), rid.toLongLong(),
                {{"cname", s.g.gblgst + QStringLiteral(" account")}, {"sht", s.g.gblgst}});
    t.commit();
}

} // namespace tv::shell

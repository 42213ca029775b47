/*
 * Keeps the business's country code in gentemp and turns the code in force into the words held in
 * Globals. The two are separate steps: storeCountry leaves Globals alone, and loadCountry works
 * from s.g.gblcountry, not from gentemp. renameTaxRow uses the tax word, so it has to run after
 * loadCountry.
 */
#include "session/country.h"

#include "session/session.h"

#include "store/database.h"
#include "store/error.h"

namespace tv::shell {

QString storedCountry(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT country FROM gentemp ORDER BY rid LIMIT 1")).toString().trimmed();
}

void storeCountry(store::Database& db, const QString& code)
{
    // The match is exact, so "gb" or "GB " is refused before anything is written.
    if (code != QLatin1String("AUS") && code != QLatin1String("GB") && code != QLatin1String("NZ"))
        throw Error(QStringLiteral("\"%1\" is not a country of Tillvane.").arg(code));
    store::Transaction t(db);
    db.exec(QStringLiteral("UPDATE gentemp SET country=?"), {code});
    t.commit();
}

void loadCountry(Session& s)
{
    const auto rows = s.sys.rows(QStringLiteral("SELECT gst, rations, hectares, ha FROM country WHERE trim(country)=trim(?) ORDER BY rid"),
                                 {s.g.gblcountry});
    QVariantMap r;
    if (!rows.isEmpty()) {
        // Where several rows match, the one with the highest rid wins.
        r = rows.last();
    } else {
        // Carry on with the Australian words rather than none, and say so.
        const auto fallback = s.sys.rows(QStringLiteral("SELECT gst, rations, hectares, ha FROM country WHERE country='AUS' ORDER BY rid"));
        // If the AUS row is missing too, fixed words stand in for it.
        r = fallback.isEmpty() ? QVariantMap{{"gst", "GST"}, {"rations", "Rations"}, {"hectares", "hectares"}, {"ha", "ha"}} : fallback.last();
        s.notices << QStringLiteral("The country code \"%1\" of this business has no country settings, so the Australian "
                                    "words and tax are used. Choose the country on the Utilities screen.")
                         .arg(s.g.gblcountry);
    }
    s.g.gblgst = r.value("gst").toString().trimmed();
    s.g.gblrations = r.value("rations").toString().trimmed();
    s.g.gblhectares = r.value("hectares").toString().trimmed();
    s.g.gblha = r.value("ha").toString().trimmed();
}

void renameTaxRow(Session& s)
{
    // Without a tax word the row would be named " account". With "GST" the row's cname becomes
    // "GST account" and its sht "GST".
    if (s.g.gblgst.isEmpty())
        return;
    const QVariant rid = s.db.scalar(QStringLiteral("SELECT rid FROM nominal WHERE nglid=2"));
    if (!rid.isValid())
        return;
    store::Transaction t(s.db, store::Transaction::LeavesChangeFlag);
    s.db.update(QStringLiteral("nominal"), rid.toLongLong(),
                {{"cname", s.g.gblgst + QStringLiteral(" account")}, {"sht", s.g.gblgst}});
    t.commit();
}

} // namespace tv::shell

/*
 * Checks an entered code against a salted hash in the settings table, holds a code typed into four
 * masked boxes, and shifts the plan years of a database.
 */
#include "helpdocs/utilities.h"

#include "store/database.h"
#include "store/error.h"
#include "store/planyears.h"

#include <QCryptographicHash>

namespace tv::helpdocs {

bool isAccessCode(store::Database& sys, const QString& entered)
{
    const QString stored =
        sys.tableExists(QStringLiteral("settings"))
            ? sys.scalar(QStringLiteral("SELECT value FROM settings WHERE name='utilitiescode' ORDER BY rid LIMIT 1")).toString()
            : QString();
    const QStringList parts = stored.split(u':');
    // The stored value has to split into scheme, salt and digest. A missing table or row leaves an
    // empty string, which gives one part and is refused.
    if (parts.size() != 3 || parts[0] != QLatin1String("sha256") || entered.isEmpty())
        return false;
    const QByteArray hash = QCryptographicHash::hash((parts[1] + entered).toUtf8(), QCryptographicHash::Sha256).toHex();
    // toHex writes lower-case digits, so an upper-case stored digest would not match.
    return QString::fromLatin1(hash) == parts[2];
}

QString CodeEntry::leave(int box, const QString& shown)
{
    if (box < 0 || box > 3)
        return shown;
    if (shown != QLatin1String("*"))
        chars_[box] = shown;
    return QStringLiteral("*");
}

QString CodeEntry::entry() const { return (chars_[0] + chars_[1] + chars_[2] + chars_[3]).trimmed(); }

void CodeEntry::clear()
{
    for (QString& c : chars_)
        c.clear();
}

void changeBaseYear(store::Database& db)
{
    store::Transaction t(db);
    store::shiftPlanYears(db, kBaseYearShift);
    t.commit();
}

} // namespace tv::helpdocs

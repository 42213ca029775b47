/*
 * Works out which plan years there are to choose from and fills year lists with them.
 */
#include "trading/screens/planyears.h"

#include "store/database.h"
#include "store/plancalendar.h"

#include <QComboBox>
#include <QSqlQuery>

#include <algorithm>

namespace tv::trading::screens {

PlanYearRange planYearRange(store::Database& db)
{
    PlanYearRange r;
    QSqlQuery g = db.exec(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    if (g.next()) {
        r.first = g.value(0).toInt();
        r.last = g.value(1).toInt();
    }
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(db);
    if (cal.isValid())
        r.first = cal.firstYear();
    // With a stored last year of 2022 and a calendar starting in 2023, both ends become 2023, so
    // the range holds at least one year.
    r.last = std::max(r.first, r.last);
    return r;
}

void fillYearBox(QComboBox* box, const PlanYearRange& years)
{
    box->clear();
    for (int y = years.first; y <= years.last; ++y)
        box->addItem(QString::number(y), y);
}

} // namespace tv::trading::screens

/*
 * Reports each paddock's enterprises across the plan years from a chosen starting year. Choosing a
 * year moves the depreciation period first, and fill() then reads the chosen year, has the rows
 * built and turns them into numbered report fields plus headings.
 */
#include "margins/screens/rotationsscreen.h"

#include "businesssetup/scenarioname.h"
#include "fixedassets/period.h"
#include "margins/rotations.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/registry.h"

#include <QLabel>
#include <QLineEdit>

namespace tv::margins::screens {

namespace {

const ui::TargetRegistration reg(QStringLiteral("rotations"), [](shell::Session& s, QWidget* parent) {
    RotationsScreen w(s, parent);
    w.run();
});

// An Error is dropped here, so a period that cannot be set does not keep the screen from opening
// or the year from being chosen.
void setPeriod(shell::Session& s, int q)
{
    try {
        fixedassets::setDepnPeriod(s.g, s.db, q);
    } catch (const Error&) {
    }
}

} // namespace

RotationsScreen::RotationsScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("rotations"), QStringLiteral("Crop rotations"), [&] {
          ui::ReportScreen::Options o;
          o.reuseFill = true;
          o.scenario = businesssetup::currentScenarioName(s.db);
          return o;
      }())
{
    // The label belongs to the base screen and is found by its exact text; if that wording
    // changes, the caption stays as it is.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QLatin1String("Year"))
            l->setText(QStringLiteral("Starting at year"));
    setPeriod(s, 1);
}

void RotationsScreen::yearChosen(int q) { setPeriod(s_, q); }

ui::ReportJob RotationsScreen::fill()
{
    ++builds_;
    const int start = chosenYear();
    // The years left in the plan, the starting one included. For a plan of 10 years from 2020,
    // starting at 2023, this is 2020 + 10 - 2023 = 7.
    const int columns = firstYear() + yearCount() - start;
    const QList<RotationRow> rows = buildRotations(s_.db, start, columns);
    if (rows.isEmpty())
        throw ui::ReportRefusal(QStringLiteral("Search records"), QStringLiteral("No items for this selection were found"));
    ui::ReportJob job;
    job.layout = QStringLiteral("rotations");
    for (const RotationRow& r : rows) {
        QVariantMap m{{"num", r.num}, {"paddockname", r.paddockname}};
        for (int i = 0; i < kRotationColumns; ++i) {
            m.insert(QStringLiteral("year%1").arg(i + 1), r.names[i]);
            m.insert(QStringLiteral("y%1").arg(i + 1), r.flags[i]);
        }
        job.data.rows << m;
    }
    job.data.params = {{"busname", s_.db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed()},
                       {"scenario", scenarioBox()->text()},
                       {"start", QString::number(start)}};
    // Each heading is filled in, blank beyond the plan's last year: with 7 columns from 2023, h7
    // is 2029 and h8, if there is one, is empty.
    for (int i = 0; i < kRotationColumns; ++i)
        job.data.params.insert(QStringLiteral("h%1").arg(i + 1), i < columns ? QString::number(start + i) : QString());
    return job;
}

} // namespace tv::margins::screens

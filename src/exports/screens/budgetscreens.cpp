/*
 * Offers the cashflow export in two forms: a screen where the user picks a plan year and a path
 * for a workbook, and one that writes the base year to CSV unattended. Both supply only the
 * writing step, and their base classes handle errors, closing and the export marks. The
 * registrations at the end tie each target name to a function that builds the screen on the stack
 * and runs it.
 */
#include "exports/screens/budgetscreens.h"

#include "exports/budgetexport.h"
#include "exports/exportframe.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tv::exports::screens {

BudgetExportScreen::BudgetExportScreen(shell::Session& s, QWidget* parent)
    : ExportScreen(s, parent, QStringLiteral("expexcel"), QStringLiteral("Export cashflow to Excel"),
                   QString::fromLatin1(kBudgetFile), QStringLiteral("   Export data"))
{
    years_ = new QComboBox(this);
    years_->setObjectName(QStringLiteral("year"));
    years_->setEditable(false);
    // With no row in general, both years stay 0 and the list stays empty. Years 2024 to 2026 give
    // three entries; a last year before the first gives none.
    int last = 0;
    const QList<QVariantMap> g = s.db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    if (!g.isEmpty()) {
        firstYear_ = g.front().value(QStringLiteral("firstyear")).toInt();
        last = g.front().value(QStringLiteral("lastyear")).toInt();
    }
    if (firstYear_ > 0)
        for (int y = firstYear_; y <= last; ++y)
            years_->addItem(QString::number(y), y);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Year"), this));
    row->addWidget(years_);
    row->addStretch();
    controls()->addLayout(row);
    noYear_ = new QLabel(QStringLiteral("There is no plan year to export."), this);
    controls()->addWidget(noYear_);
    const bool any = years_->count() > 0;
    noYear_->setVisible(!any);
    exportButton()->setEnabled(any);
}

// The year is read from the item's data, not its text; an empty list yields 0, which is why write
// tests the count first.
int BudgetExportScreen::chosenYear() const { return years_->currentData().toInt(); }

QString BudgetExportScreen::write(const QString& boxText)
{
    // Disabling the button does not stop a direct call of exportNow, so the empty list is refused
    // here too.
    if (years_->count() == 0)
        throw Error(QStringLiteral("There is no plan year to export."));
    shell::Session& s = session();
    return exportBudget(s.db, s.sys, chosenYear(), s.folder.root(), s.folder.exportDir(), boxText,
                        BudgetFormat::Workbook);
}

BaseYearCsvScreen::BaseYearCsvScreen(shell::Session& s, QWidget* parent)
    : UnattendedExportScreen(s, parent, QStringLiteral("expexcel2"), QStringLiteral("Export cashflow to CSV"),
                             QStringLiteral("Exporting the base year's cashflow..."))
{
}

void BaseYearCsvScreen::work()
{
    shell::Session& s = session();
    exportBaseYearCsv(s.db, s.sys, s.folder.root(), s.folder.exportDir());
}

namespace {
const ui::TargetRegistration budgetTarget(QStringLiteral("expexcel"), [](shell::Session& s, QWidget* parent) {
    BudgetExportScreen w(s, parent);
    w.run();
});
const ui::TargetRegistration csvTarget(QStringLiteral("expexcel2"), [](shell::Session& s, QWidget* parent) {
    BaseYearCsvScreen w(s, parent);
    w.run();
});
} // namespace

} // namespace tv::exports::screens

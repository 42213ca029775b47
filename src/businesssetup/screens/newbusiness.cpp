/*
 * Asks for confirmation, resets the business data through resetBusiness() and then changes the
 * screen to show that it is done. The questions come first, and a No to replacing the business, or
 * to going on without a backup, ends the attempt before the reset is called. The done_ flag is set
 * after a successful reset, so a failed attempt can be repeated but a successful one cannot.
 */
#include "businesssetup/screens/newbusiness.h"

#include "businesssetup/newbusiness.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {

const QString kTitle = QStringLiteral("New business");
constexpr int kHelpPage = 12;

const ui::TargetRegistration reg(QStringLiteral("newbusiness"), [](shell::Session& s, QWidget* parent) {
    NewBusinessScreen w(s, parent);
    w.run();
});

// A num46 other than 0 means changes are not backed up. An empty table gives 0 through coalesce,
// so no backup is then due.
bool backupDue(shell::Session& s)
{
    return s.db.scalar(QStringLiteral("SELECT coalesce(max(num46),0) FROM general")).toInt() != 0;
}

} // namespace

NewBusinessScreen::NewBusinessScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("newbusiness"), kTitle)
{
    retain_ = new QCheckBox(QStringLiteral("  Retain Chart of Accounts"), this);
    retain_->setObjectName(QStringLiteral("retain"));
    retain_->setChecked(false);
    create_ = commandButton(QStringLiteral("Create new business"), QStringLiteral("create"));
    created_ = new QLabel(QStringLiteral("New business created"), this);
    created_->setObjectName(QStringLiteral("created"));
    created_->setVisible(false);
    exit_ = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(create_, &QPushButton::clicked, this, [this] { createNewBusiness(); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);

    auto* v = new QVBoxLayout(this);
    v->addWidget(retain_);
    v->addWidget(create_);
    v->addWidget(created_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(kHelpPage));
    bottom->addStretch();
    bottom->addWidget(exit_);
    v->addLayout(bottom);
}

// Asks up to three questions and gives true when the reset may go ahead. The text about the chart
// follows the check box, so the user confirms the option that will be used.
bool NewBusinessScreen::confirm()
{
    const bool keep = retain_->isChecked();
    const QString chart = keep ? QStringLiteral("The chart of cashflow rows is kept with its opening values cleared.")
                               : QStringLiteral("The chart of cashflow rows is cut back to the capital and GST accounts.");
    if (!ui::askYesNo(this, kTitle,
                      QStringLiteral("Create a new business in place of \"%1\"?\n\nThe business details are reset, and every "
                                     "enterprise, paddock, budget line, trading account, asset, loan and adjustment is removed, "
                                     "with every scenario but \"Original\". %2\n\nThis cannot be undone.")
                          .arg(s_.db.scalar(QStringLiteral("SELECT busname FROM general LIMIT 1")).toString().trimmed(), chart)))
        return false;
    // A backup first, when one is due and the backup screen is at hand.
    if (backupDue(s_) && ui::hasTarget(QStringLiteral("backup"))
        && ui::askYesNo(this, kTitle, QStringLiteral("The current data has changes that are not backed up. Make a backup first?"))) {
        ui::openTarget(QStringLiteral("backup"), s_, this);
        // The flag is read again because nothing is returned here from the backup screen: if it is
        // still set, no backup was made and the user must agree to go on without one. Answering No
        // to the offer itself does not stop the reset.
        if (backupDue(s_)
            && !ui::askYesNo(this, kTitle, QStringLiteral("No backup was made. Create the new business all the same?")))
            return false;
    }
    return true;
}

bool NewBusinessScreen::createNewBusiness()
{
    if (done_ || !confirm())
        return false;
    NewBusinessOptions o;
    o.keepChart = retain_->isChecked();
    // Without a day set by setToday() the options keep their own default.
    if (today_.isValid())
        o.today = today_;
    try {
        resetBusiness(s_.db, o);
    } catch (const Error& e) {
        ui::showError(this, Error(QStringLiteral("No new business was created; the data is as it was.\n\n") + e.text()));
        return false;
    }
    // Reached after a reset without errors. The button is hidden and the main window, if there is
    // one, takes its title afresh from the session.
    done_ = true;
    created_->setVisible(true);
    create_->setVisible(false);
    if (QWidget* w = ui::mainWindow())
        w->setWindowTitle(s_.caption());
    return true;
}

} // namespace tv::businesssetup::screens

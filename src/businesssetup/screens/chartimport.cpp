/*
 * Offers the import of the ledger workbook into an empty chart in two forms: a panel that sits in
 * the chart screen and a function that stands alone. Both ask chartImportOffered first, then look
 * for the workbook and import it. The panel answers through its signals and notice line and leaves
 * reloading to its host, while the function tells each outcome in a message box and opens the
 * chart afterwards.
 */
#include "businesssetup/screens/chartimport.h"

#include "businesssetup/chartimport.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {

const QString kTitle = QStringLiteral("Import chart of accounts");

const ui::TargetRegistration reg(QStringLiteral("chartimport"), [](shell::Session& s, QWidget* parent) { runChartImport(s, parent); });

} // namespace

QString missingWorkbookNotice()
{
    return QStringLiteral("No ledger workbook (EXPLEDGER.xls or EXPLEDGER.xlsx) is in the EXPORT folder: these rows were not "
                          "created by an import.");
}

ChartImportPanel::ChartImportPanel(shell::Session& s, QWidget* parent) : QWidget(parent), s_(s)
{
    setObjectName(QStringLiteral("chartimport"));
    button_ = new QPushButton(QStringLiteral("  Import data"), this);
    button_->setObjectName(QStringLiteral("importdata"));
    // Qt makes push buttons inside a dialog auto-default, and Enter could then start the import
    // unasked.
    button_->setAutoDefault(false);
    const QString picture = QDir(s.folder.bmps()).filePath(QStringLiteral("excel.bmp"));
    // The picture is optional; without the file the button shows its text alone.
    if (QFileInfo::exists(picture))
        button_->setIcon(QIcon(picture));
    notice_ = new QLabel(missingWorkbookNotice(), this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->setVisible(false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(button_);
    box->addWidget(notice_);
    // If the chart cannot be examined the import is simply not offered, so the error does not stop
    // the hosting screen from being built.
    try {
        offered_ = chartImportOffered(s_.db);
    } catch (const Error&) {
        offered_ = false;
    }
    button_->setVisible(offered_);
    connect(button_, &QPushButton::clicked, this, [this] { press(); });
}

void ChartImportPanel::withdraw()
{
    offered_ = false;
    button_->setVisible(false);
}

bool ChartImportPanel::press()
{
    if (!offered_)
        return false;
    // Withdrawn before the outcome is known, so a missing or refused workbook also uses up the one
    // press. A newly built panel asks the database again.
    withdraw();
    const QString path = findLedgerWorkbook(s_.folder.root());
    if (path.isEmpty()) {
        notice_->setVisible(true);
        emit workbookMissing();
        return false;
    }
    try {
        const int n = importLedgerWorkbook(s_.db, path);
        emit imported(n);
        return true;
    } catch (const Error& e) {
        ui::showError(window(), e);
        return false;
    }
}

bool runChartImport(shell::Session& s, QWidget* parent)
{
    try {
        // Asked here because this target can be opened without the panel, whatever state the chart
        // is in.
        if (!chartImportOffered(s.db)) {
            ui::inform(parent, kTitle,
                       QStringLiteral("The chart already holds cashflow rows of its own. The ledger workbook can only fill an "
                                      "empty chart, such as that of a new business."));
            return false;
        }
        const QString path = findLedgerWorkbook(s.folder.root());
        if (path.isEmpty()) {
            ui::inform(parent, kTitle, missingWorkbookNotice());
            return false;
        }
        const int n = importLedgerWorkbook(s.db, path);
        ui::inform(parent, kTitle, QStringLiteral("%1 cashflow rows were imported from %2.").arg(n).arg(QFileInfo(path).fileName()));
    } catch (const Error& e) {
        ui::showError(parent, e);
        return false;
    }
    // Reached only after a successful import, and outside the try block, so errors from the chart
    // screen are not reported as import errors.
    ui::openTarget(QStringLiteral("ledgers"), s, parent);
    return true;
}

} // namespace tv::businesssetup::screens

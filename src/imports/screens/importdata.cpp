/*
 * Runs the import batch behind a screen that has no close box, then tells the user how it went.
 * Showing the screen queues runNow, which does the batch once, keeps its outcome or its failure
 * text in members and closes the screen. runImportData reads those members after run() returns and
 * chooses the notice from them. After a real import it also writes the base-year CSV and clears
 * the export marks before the report appears.
 */
#include "imports/screens/importdata.h"

#include "exports/budgetexport.h"
#include "exports/exportframe.h"
#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tv::imports::screens {

namespace {
const QString kTitle = QStringLiteral("Import data");
const ui::TargetRegistration reg(QStringLiteral("importdata"), [](shell::Session& s, QWidget* parent) { runImportData(s, parent); });
} // namespace

ImportDataScreen::ImportDataScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("importdata"), QStringLiteral("Retrieve data"))
{
    setCloseBox(false);
    note = new QLabel(QStringLiteral("( Files in the folder \"%1\" )").arg(QLatin1String(kAutoEntryFolder)), this);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    exitButton->setIcon(QIcon(platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"))));
    exitButton->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(note);
    v->addLayout(row);
    setMinimumWidth(360);
}

void ImportDataScreen::showEvent(QShowEvent* e)
{
    ui::Screen::showEvent(e);
    // The zero timer lets the show event finish and control return to the event loop before the
    // long batch starts.
    if (!started_)
        QTimer::singleShot(0, this, [this] { runNow(); });
}

void ImportDataScreen::runNow()
{
    // started_ is set only here, so a second show before the timer fires can queue a second run;
    // this test makes that one do nothing.
    if (started_)
        return;
    started_ = true;
    {
        BusyScope busy(*this); // no way out while it works
        ImportBatchHooks hooks;
        hooks.ask = [this](const QString& q) { return ui::askYesNo(this, kTitle, q); };
        hooks.cashflowStarts = [this] {
            setWindowTitle(QStringLiteral("Retrieve cashflow data"));
            note->setText(QStringLiteral("( File named \"cashentry.csv\" )"));
            // The batch holds the thread, so this pass lets the new caption and note be painted.
            // User input is excluded so that no click or key is handled in mid-import.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        try {
            outcome_ = importBatch(s_.db, s_.folder.root(), hooks);
        } catch (const Error& e) {
            failure_ = e.text();
            failureDetails_ = e.details();
        } catch (const std::exception& e) {
            failure_ = QString::fromLocal8Bit(e.what());
        }
    }
    exitButton->setVisible(false);
    // Accepted is returned after a failure too, so the caller has to look at failure() and not at
    // the dialog's result.
    done(QDialog::Accepted);
}

void runImportData(shell::Session& s, QWidget* parent)
{
    ImportDataScreen w(s, parent);
    w.run();
    // The notices stand over a backdrop, as the screen did, not over a hub.
    if (!w.failure().isEmpty()) {
        ui::overBackdrop(s.g, [&](QWidget* over) { ui::warn(over, kTitle, w.failure(), w.failureDetails()); });
        return;
    }
    if (!w.outcome().imported)
        return; // answered No: nothing changed, nothing to say
    // Last, the base year as now posted to EXPORT/CFFY.csv; the import stands
    // whether or not the file can be written.
    QString report = w.outcome().report();
    try {
        const QString path = exports::exportBaseYearCsv(s.db, s.sys, s.folder.root(), s.folder.exportDir());
        report += QStringLiteral("\nThe base year has been written to %1.").arg(QDir::toNativeSeparators(path));
    } catch (const Error& e) {
        report += QStringLiteral("\n") + e.text();
    }
    try {
        exports::clearExportMarks(s.db);
    } catch (const Error&) {
    }
    ui::overBackdrop(s.g, [&](QWidget* over) { ui::inform(over, kTitle, report); });
}

} // namespace tv::imports::screens

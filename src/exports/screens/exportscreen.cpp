/*
 * Runs the common course of an export screen, leaving the writing itself to a subclass.
 * ExportScreen waits for the button, passes the box's text to write, and shows either the notice
 * or the error; it can export many times before it is left. UnattendedExportScreen does its work
 * once, started by its first showing, and then closes itself. Both clear the export marks on the
 * way out, whether or not an export succeeded.
 */
#include "exports/screens/exportscreen.h"

#include "exports/exportframe.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::exports::screens {

ExportScreen::ExportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title,
                           const QString& defaultFile, const QString& buttonCaption)
    : ui::Screen(s, parent, name, title)
{
    path_ = new QLineEdit(QDir::toNativeSeparators(s.folder.exportDir() + u'/' + defaultFile), this);
    path_->setObjectName(QStringLiteral("path"));
    export_ = commandButton(buttonCaption, QStringLiteral("export"));
    exit_ = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    notice_ = new QLabel(QStringLiteral("Data has been exported"), this);
    notice_->setObjectName(QStringLiteral("notice"));
    // The screen keeps the size it opens at: the notice holds its line while
    // hidden, so showing it squeezes none of the choices above.
    QSizePolicy keep = notice_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    notice_->setSizePolicy(keep);
    notice_->hide();

    auto* v = new QVBoxLayout(this);
    controls_ = new QVBoxLayout;
    // This layout is still empty here and sits above the path box, so rows that subclass
    // constructors add through controls() appear over it.
    v->addLayout(controls_);
    pathLabel_ = new QLabel(QStringLiteral("Export to directory and file name:"), this);
    v->addWidget(pathLabel_);
    v->addWidget(path_);
    auto* row = new QHBoxLayout;
    row->addWidget(export_);
    row->addStretch();
    row->addWidget(exit_);
    v->addLayout(row);
    v->addWidget(notice_);
    // Wide enough for the whole default path, so the user sees where the file
    // goes without scrolling the box; never wider than a small screen.
    const int pathWidth = path_->fontMetrics().horizontalAdvance(path_->text()) + 40;
    // A text 300 pixels wide gives 340 and is raised to 480; one of 1100 gives 1140 and is held at
    // 1000.
    setMinimumWidth(std::clamp(pathWidth, 480, 1000));

    connect(export_, &QPushButton::clicked, this, [this] { exportNow(); });
    connect(exit_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

bool ExportScreen::exportNow()
{
    // Hidden before each attempt, so a failed export does not leave the notice of an earlier
    // success on show.
    notice_->hide();
    try {
        const QString shown = write(path_->text());
        if (shown != path_->text())
            path_->setText(QDir::toNativeSeparators(shown));
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    notice_->show();
    return true;
}

void ExportScreen::done(int r)
{
    // The flag limits the clearing to the first call of done. A failure to clear is shown, but the
    // screen still closes.
    if (!left_) {
        left_ = true;
        try {
            clearExportMarks(session().db);
        } catch (const Error& e) {
            ui::showError(this, e);
        }
    }
    ui::Screen::done(r);
}

UnattendedExportScreen::UnattendedExportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title,
                                               const QString& text)
    : ui::Screen(s, parent, name, title)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(text, this));
    setMinimumWidth(320);
}

bool UnattendedExportScreen::runNow()
{
    // Set before the work begins, so a second showing or call while work or an error message is
    // running cannot start the export again. A repeat call returns false without writing.
    if (started_)
        return false;
    started_ = true;
    bool ok = true;
    try {
        work();
    } catch (const Error& e) {
        ok = false;
        ui::showError(this, e);
    }
    // A failure to clear the marks is dropped here: the result tells only whether work succeeded.
    try {
        clearExportMarks(session().db);
    } catch (const Error&) {
    }
    done(ok ? QDialog::Accepted : QDialog::Rejected);
    return ok;
}

void UnattendedExportScreen::showEvent(QShowEvent* e)
{
    ui::Screen::showEvent(e);
    // The zero timer lets the show event finish before the work starts, since runNow ends by
    // closing this screen. Having this as context cancels the call if the screen is destroyed
    // first.
    if (!started_)
        QTimer::singleShot(0, this, [this] { runNow(); });
}

} // namespace tv::exports::screens

/*
 * Shows one help page in a modal dialog and, in a maintainer run, lets its text be corrected in
 * place. The constructor takes the page number and country from the session, reads the page and
 * keeps it in page_, whose text is later the yardstick for whether anything was changed. Key
 * presses in the text box pass through eventFilter, which moves the viewer from reading to armed
 * to editing. Leaving runs through done, where a changed text is offered for saving before the
 * dialog closes. The opening function is installed at load as the program's help viewer.
 */
#include "helpdocs/screens/helpviewer.h"

#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/help.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::helpdocs::screens {

namespace {
// Splits the colour number into its parts and gives the style sheet form: red 255, green 128, blue
// 0 becomes "#ff8000".
QString css(int c) { return QColor(shell::redOf(c), shell::greenOf(c), shell::blueOf(c)).name(); }

// Control and Shift must both be down, with Alt and Meta up. The mask drops other flags, such as
// the keypad's, so they cannot spoil a match.
bool isChord(const QKeyEvent* k, int key)
{
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    return k->key() == key && mods == (Qt::ControlModifier | Qt::ShiftModifier);
}
} // namespace

HelpViewer::HelpViewer(shell::Session& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      s_(s)
{
    setObjectName(QStringLiteral("docu2"));
    setWindowTitle(QStringLiteral("Documentation"));
    setModal(true);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("cname"));
    text_->setReadOnly(true);
    // Set after setReadOnly, which replaces the interaction flags. This adds selection by
    // keyboard, so the text can be marked and copied without a mouse.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The text box holds the focus and gets the keys first, so the chords have to be caught there
    // and not in the dialog.
    text_->installEventFilter(this);

    exit_ = new QPushButton(QStringLiteral("Exit"), this);
    exit_->setObjectName(QStringLiteral("exit"));
    const QString icon = platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"));
    if (!s.folder.root().isEmpty() && QFileInfo::exists(icon))
        exit_->setIcon(QIcon(icon));
    // Keeps Enter from pressing Exit while the focus is in the text.
    exit_->setAutoDefault(false);
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);

    mark_ = new QLabel(QStringLiteral("Editing this help page: the text is saved when you leave, after a question."), this);
    mark_->setObjectName(QStringLiteral("editmark"));
    mark_->setStyleSheet(QStringLiteral("color: red;"));
    mark_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mark_);
    buttons->addStretch();
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    // A fixed size: a window manager draws a resize strip under a window it can resize.
    setFixedSize(560, 420);

    // Filled in before the read, so page_ still names the page and its table if the read throws.
    page_.docid = s.g.gbldocid;
    page_.table = screenHelpTable(s.g.gblcountry);
    paint();
    try {
        page_ = readHelpPage(s.sys, s.g.gblcountry, s.g.gbldocid);
    } catch (const Error& e) {
        // Kept rather than thrown on, so that the dialog is fully built and openHelpViewer can
        // report the reason.
        loadError_ = e.text();
    }
    text_->setPlainText(page_.text);
    text_->setFocus();
    ncount_ = 0;
    lchange_ = false;
}

void HelpViewer::paint()
{
    setStyleSheet(QStringLiteral("QDialog { background: %1; }"
                                 "QPlainTextEdit { background: %1; border: 1px solid %2; }"
                                 "QPushButton#exit { background: %3; border: 1px solid %2; padding: 4px 16px; }")
                      .arg(css(s_.g.globalcolour), css(s_.g.gblbdr), css(s_.g.gbltask)));
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* e)
{
    // The chords work only in a maintainer run (the Utilities unlocked).
    if (watched == text_ && e->type() == QEvent::KeyPress && s_.g.maintainerRun) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Nothing sets ncount_ back during the viewer's life, so armed() stays true through
        // editing as well.
        if (isChord(k, kArmKey)) {
            ncount_ = 1;
            update();
            return true;
        }
        // The chord is swallowed even when the editor is not armed or is already editing; it then
        // changes nothing.
        if (isChord(k, kEditKey)) {
            if (ncount_ == 1 && !lchange_) {
                lchange_ = true;
                text_->setReadOnly(false);
                text_->setTextInteractionFlags(Qt::TextEditorInteraction);
                mark_->show();
                setWindowTitle(QStringLiteral("Documentation - editing"));
                update();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void HelpViewer::done(int r)
{
    // Exit, the close box and Escape all leave through here.
    if (leaving_)
        return;
    leaving_ = true;
    // Compares whole texts, so typing something and taking it out again raises no question. A page
    // that does not exist in the table is not offered for saving.
    const bool changed = lchange_ && page_.exists() && text_->toPlainText() != page_.text;
    if (changed && ui::askYesNo(this, QStringLiteral("Documentation"), QStringLiteral("Save the changes to this help page?"))) {
        QString problem;
        try {
            const QString text = text_->toPlainText();
            // page_ still carries the text as it was read, alongside the new one. This r hides the
            // dialog's result code only inside the block; QDialog::done below gets the outer one.
            const SaveResult r = saveHelpPageText(s_.sys, page_, text);
            if (r == SaveResult::Saved)
                page_.text = text;
            else if (r == SaveResult::Conflict)
                problem = QStringLiteral("The help page was changed elsewhere while it was open, so your changes were not saved.");
        } catch (const Error& e) {
            problem = QStringLiteral("The help page could not be saved; it keeps its stored text.\n%1").arg(e.text());
        }
        // A failed or refused save is reported but does not hold the viewer open: it closes after
        // the message and the typed text goes with it.
        if (!problem.isEmpty())
            QMessageBox::warning(this, QStringLiteral("Documentation"), problem);
    }
    QDialog::done(r);
    leaving_ = false;
}

void openHelpViewer(shell::Session& s, QWidget* parent)
{
    HelpViewer v(s, parent);
    // On a read error the viewer is never shown, so the warning is placed over the parent.
    if (!v.loadError().isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Documentation"),
                             QStringLiteral("The help pages cannot be read.\n%1").arg(v.loadError()));
        return;
    }
    v.exec();
}

namespace {
// The program links every screens library whole, so these run at load.
struct InstallViewer {
    // The object exists for this call alone, made while the program loads.
    InstallViewer() { ui::setHelpViewer(&openHelpViewer); }
};
const InstallViewer installViewer;
const ui::TargetRegistration docu2Target(QStringLiteral("docu2"), &openHelpViewer);
} // namespace

} // namespace tv::helpdocs::screens

/*
 * Asks about a backup when one is due and then ends the program. The bkupcheck target runs
 * askToEnd, which shows BackupCheck only if the data set calls for it, and goes on to endProgram
 * when the answer is to end. The dialog reports its outcome through ending_, which stays false
 * unless Yes or No sets it, so closing it in another way returns the user to work.
 */
#include "shell/screens/exit.h"

#include "platform/files.h"
#include "shell/screens/mainwindow.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::shell::screens {

namespace {
// The function is kept in a local static, so it is constructed on first use, whatever the order in
// which other static objects are set up.
std::function<void(Session&)>& programEnd()
{
    static std::function<void(Session&)> end;
    return end;
}

const ui::TargetRegistration registration(QStringLiteral("bkupcheck"), [](Session& s, QWidget* parent) {
    if (askToEnd(s, parent))
        endProgram(s);
});
} // namespace

BackupCheck::BackupCheck(Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("bkupcheck"), QStringLiteral("Security check"))
{
    question = new QLabel(QStringLiteral("Have you backed up your data ?"), this);
    question->setWordWrap(true);
    yes = commandButton(QStringLiteral("Yes"), QStringLiteral("yes"));
    no = commandButton(QStringLiteral("No"), QStringLiteral("no"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    const QString closePicture = platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"));
    // Without the picture the button shows its caption alone.
    if (QFileInfo::exists(closePicture))
        exitButton->setIcon(QIcon(closePicture));
    // Only No is reached with the Tab key.
    yes->setFocusPolicy(Qt::NoFocus);
    exitButton->setFocusPolicy(Qt::NoFocus);
    no->setFocusPolicy(Qt::StrongFocus);
    const QString own = QStringLiteral("background: %1;");
    // A colour setting is a single integer; its three parts are put together into the "#rrggbb"
    // form a style sheet takes.
    auto colour = [](int c) { return QColor(redOf(c), greenOf(c), blueOf(c)).name(); };
    yes->setStyleSheet(own.arg(colour(s.g.globalcolour)));
    no->setStyleSheet(own.arg(colour(s.g.globalcolour)));
    exitButton->setStyleSheet(own.arg(colour(s.g.gbltask)));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(question);
    v->addLayout(buttons);
    setMinimumWidth(320);

    connect(yes, &QPushButton::clicked, this, [this] {
        ending_ = true;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        // The program ends when the backup screen closes, with or without a
        // backup; only a backup screen that cannot open keeps the question up.
        try {
            // If this throws, the handler returns before ending_ is set, and the dialog stays open
            // for another answer.
            ui::openTarget(QStringLiteral("backup"), s_, this);
        } catch (const Error& e) {
            ui::showError(this, e);
            return;
        }
        ending_ = true;
        accept();
    });
    connect(exitButton, &QPushButton::clicked, this, [this] { reject(); });
    no->setFocus();
}

bool backupDue(Session& s) { return s.db.scalar(QStringLiteral("SELECT num46 FROM general LIMIT 1")).toDouble() != 0; }

bool askToEnd(Session& s, QWidget* parent)
{
    // A null num46 reads as 0, so no question is asked.
    if (!backupDue(s))
        return true;
    BackupCheck w(s, parent);
    w.run();
    return w.ending();
}

void setProgramEnd(std::function<void(Session&)> end) { programEnd() = std::move(end); }

void endProgram(Session& s)
{
    // The replacement set for tests comes first and shuts out the real end.
    if (programEnd()) {
        programEnd()(s);
        return;
    }
    // The cast gives null when there is no main window or it is of another class. The settings
    // then have to be written here, before the event loop is told to stop.
    if (auto* w = qobject_cast<MainWindow*>(ui::mainWindow())) {
        w->endProgram();
        return;
    }
    writeKeptSettings(s);
    QApplication::exit(0);
}

} // namespace tv::shell::screens

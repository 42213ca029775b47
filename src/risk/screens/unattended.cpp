/*
 * Runs each risk-data import job inside a small dialog that starts by itself and closes when the
 * job ends. makeUnattended picks the captions and the work callback by name. openUnattended shows
 * the dialog, and a timer set in showEvent calls runNow, which runs the callback, keeps its
 * outcome and closes. The flags started_ and finished_ hold this together: the first lets the work
 * run once, the second blocks closing until it is over. runImportsheep opens three such screens in
 * turn and gathers their texts, and the registrations at the end make the jobs reachable as
 * targets.
 */
#include "risk/screens/unattended.h"

#include "platform/files.h"
#include "risk/randomsource.h"
#include "risk/sheepbooks.h"
#include "risk/sheepdata.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tv::risk::screens {

UnattendedScreen::UnattendedScreen(shell::Session& s, const QString& name, const QString& caption, const QString& text,
                                   Work work, QWidget* parent)
    : ui::Screen(s, parent, name, caption), work_(std::move(work))
{
    // No close box, no minimise or maximise: the screen closes itself.
    setCloseBox(false);
    label = new QLabel(text, this);
    progress = new QLineEdit(QStringLiteral("0"), this);
    progress->setReadOnly(true);
    progress->setFocusPolicy(Qt::NoFocus);
    progress->setMaximumWidth(120);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    exitButton->setIcon(QIcon(platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"))));
    // The run starts when the screen is shown and ends with it closing.
    exitButton->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(progress);
    row->addStretch();
    row->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(label);
    v->addLayout(row);
    setMinimumWidth(360);
}

void UnattendedScreen::setProgress(int n)
{
    progress->setText(QString::number(n));
    // The work runs inside runNow without going back to the event loop, so an ordinary queued
    // paint would wait until the end. repaint draws the new number at once.
    progress->repaint();
}

void UnattendedScreen::showEvent(QShowEvent* e)
{
    ui::Screen::showEvent(e);
    // The zero delay lets showEvent return first, and the work then starts from the event loop.
    // Passing this as context drops the call if the screen is destroyed before it fires.
    if (!started_)
        QTimer::singleShot(0, this, [this] { runNow(); });
}

void UnattendedScreen::runNow()
{
    // Both the timer and openUnattended call this, so whichever comes second must find nothing to
    // do.
    if (started_)
        return;
    // Set before the work, so that a call arriving while it runs returns at once and a failed run
    // is not repeated.
    started_ = true;
    try {
        outcome_ = work_(*this);
    } catch (const Error& e) {
        // A failure becomes an outcome with false and its message, so it does not escape into the
        // event loop and the screen still closes below.
        outcome_ = {false, e.text()};
    } catch (const std::exception& e) {
        outcome_ = {false, QString::fromLocal8Bit(e.what())};
    }
    // Must precede done: closeEvent and reject let the screen go only when this is set.
    finished_ = true;
    done(QDialog::Accepted);
}

// Refusing the close keeps the screen alive while its callback still holds a reference to it.
void UnattendedScreen::closeEvent(QCloseEvent* e)
{
    if (finished_)
        e->accept();
    else
        e->ignore();
}

// Escape reaches a dialog through reject, not closeEvent, so it needs the same guard.
void UnattendedScreen::reject()
{
    if (finished_)
        ui::Screen::reject();
}

// The callbacks run after this function has returned. They therefore copy folder, a local, but
// hold the session by reference, so the session must outlive the screen.
std::unique_ptr<UnattendedScreen> makeUnattended(shell::Session& s, const QString& name, QWidget* parent)
{
    const QString folder = s.folder.root();
    auto make = [&](const QString& caption, const QString& text, UnattendedScreen::Work work) {
        return std::make_unique<UnattendedScreen>(s, name, caption, text, std::move(work), parent);
    };
    if (name == QLatin1String("getsheep5"))
        // The derived values are made with the load and stored in the same
        // transaction, so a failure never leaves a load without them.
        return make(QStringLiteral("Retrieve sheep data"), QStringLiteral("( File named \"importsheep.txt\" )"),
                    [&s, folder](UnattendedScreen& w) {
                        return loadSheepFile(s.db, folder, [&w](int n) { w.setProgress(n); });
                    });
    if (name == QLatin1String("getsheep4"))
        return make(QStringLiteral("Get Sheep data"), QStringLiteral("Combining numbers and weights"), [&s](UnattendedScreen& w) {
            const int n = appendDerivedValues(s.db, fixedDerivedPairs());
            // Integer division, so the box shows at least 1: 0 values give 1, and 250 give 3.
            w.setProgress(n / 100 + 1);
            return StepOutcome{true, QStringLiteral("Sheep data: %1 derived values added.").arg(n)};
        });
    if (name == QLatin1String("getsheep2")) {
        auto w = make(QStringLiteral("Get Sheep data"), QStringLiteral("Combining numbers and weights"), [&s](UnattendedScreen&) {
            const int n = appendDerivedValues(s.db, selfDescribingDerivedPairs());
            return StepOutcome{true, QStringLiteral("Sheep data: %1 derived values added.").arg(n)};
        });
        // This one has a close box, which closes it only once its work is done.
        w->setCloseBox(true);
        return w;
    }
    if (name == QLatin1String("getyields2"))
        return make(QStringLiteral("Retrieve yield data"), QString(), [&s, folder](UnattendedScreen& w) {
            return loadYieldFile(s.db, folder, [&w](int n) { w.setProgress(n); });
        });
    if (name == QLatin1String("getprices3"))
        return make(QStringLiteral("Retrieve historic prices"), QString(), [&s, folder](UnattendedScreen& w) {
            // Lives as long as this callback, so each run draws from a generator of its own.
            ClockRandom random;
            return priceYieldFileCrops(s.db, s.sys, folder, random, [&w](int n) { w.setProgress(n); });
        });
    // Thrown while the screen is being made, outside runNow's handlers, so an unknown name reaches
    // the caller as an exception and not as an outcome.
    throw Error(QStringLiteral("Internal error: no unattended screen %1.").arg(name));
}

StepOutcome openUnattended(shell::Session& s, const QString& name, QWidget* parent)
{
    const std::unique_ptr<UnattendedScreen> w = makeUnattended(s, name, parent);
    w->run();
    // A screen that was never shown still does its work.
    w->runNow();
    // The outcome is copied into the return value before w destroys the screen that holds it.
    return w->outcome();
}

// A step that fails does not stop the chain: its text joins the summary and the next step still
// runs.
QStringList runImportsheep(shell::Session& s, QWidget* parent)
{
    QStringList summary;
    // An empty or null value converts to 0, so it skips the sheep step just as a stored 0 does.
    if (s.db.scalar(QStringLiteral("SELECT num37 FROM general ORDER BY rid LIMIT 1")).toDouble() > 0)
        summary << openUnattended(s, QStringLiteral("getsheep5"), parent).text;
    else
        summary << QStringLiteral("Sheep data skipped: no wool fibre diameter is set.");
    summary << openUnattended(s, QStringLiteral("getyields2"), parent).text;
    summary << openUnattended(s, QStringLiteral("getprices3"), parent).text;
    return summary;
}

namespace {
const ui::TargetRegistration importsheep(QStringLiteral("importsheep"), [](shell::Session& s, QWidget* parent) {
    const QStringList summary = runImportsheep(s, parent);
    // The summary stands over a backdrop, as the chain's screens did.
    ui::overBackdrop(s.g, [&](QWidget* over) { ui::inform(over, QStringLiteral("Import risk data"), summary.join(QLatin1Char('\n'))); });
});
const ui::TargetRegistration getsheep5(QStringLiteral("getsheep5"), [](shell::Session& s, QWidget* p) { openUnattended(s, QStringLiteral("getsheep5"), p); });
// The chain runs neither getsheep4 nor getsheep2; these two targets open them on their own.
const ui::TargetRegistration getsheep4(QStringLiteral("getsheep4"), [](shell::Session& s, QWidget* p) { openUnattended(s, QStringLiteral("getsheep4"), p); });
const ui::TargetRegistration getsheep2(QStringLiteral("getsheep2"), [](shell::Session& s, QWidget* p) { openUnattended(s, QStringLiteral("getsheep2"), p); });
const ui::TargetRegistration getyields2(QStringLiteral("getyields2"), [](shell::Session& s, QWidget* p) { openUnattended(s, QStringLiteral("getyields2"), p); });
const ui::TargetRegistration getprices3(QStringLiteral("getprices3"), [](shell::Session& s, QWidget* p) { openUnattended(s, QStringLiteral("getprices3"), p); });
} // namespace

} // namespace tv::risk::screens

// Opening a screen and leaving it without typing changes nothing the user
// made: the exit does not ask for a backup afterwards, and once every screen
// has been seen a second visit to each writes not a byte of the business
// database.
#include "businesssetup/business.h"
#include "businesssetup/newbusiness.h"
#include "sessionfixture.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using namespace tv;

namespace {

// Targets that end the visit itself rather than open a screen: the exit path
// ends the program.
const QSet<QString> kNotScreens{QStringLiteral("exit"), QStringLiteral("bkupcheck")};

QByteArray sha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

double backupFlag(shell::Session& s) { return s.db.scalar(QStringLiteral("SELECT num46 FROM general LIMIT 1")).toDouble(); }

// Leaves the window on top the way a user who typed nothing leaves it: by its
// Exit button when it shows one, else by its close box. A window that will not
// go after many tries is put away, and named.
class Leaver {
public:
    explicit Leaver(QString target) : target_(std::move(target))
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { leaveTop(); });
        timer_.start();
    }
    QStringList stuck;

private:
    void leaveTop()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (w == last_ && ++tries_ > 50) {
            stuck << w->objectName() + QStringLiteral(" (") + w->windowTitle() + QStringLiteral(")");
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->hide();
            tries_ = 0;
            return;
        }
        if (w != last_)
            tries_ = 0;
        last_ = w;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if ((b->objectName() == QLatin1String("exit") || b->text() == QLatin1String("Exit")) && b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
        w->close();
    }
    QString target_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    int tries_ = 0;
};

// Opens a target and leaves every window it put up.
QStringList visit(const QString& target, shell::Session& s)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    QStringList stuck;
    {
        Leaver leaver(target);
        ui::openTarget(target, s, nullptr);
        stuck = leaver.stuck;
    }
    // Windows that stay after their opener returned (hubs, panels).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible()) {
            w->close();
            w->deleteLater();
        }
    QApplication::processEvents();
    return stuck;
}

} // namespace

TEST(UnchangedVisit, EveryScreenOpenedAndLeftLeavesTheBackupFlagAndTheDatabaseAsTheyWere)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false); // every question answered No
    ui::setPickerHook([](const QString&) { return QString(); }); // every picker cancelled
    f.s.db.exec(QStringLiteral("UPDATE general SET num46=0"));

    QStringList targets = ui::targetNames();
    targets.erase(std::remove_if(targets.begin(), targets.end(), [](const QString& t) { return kNotScreens.contains(t); }), targets.end());
    ASSERT_GT(targets.size(), 100);

    QElapsedTimer clock;
    clock.start();
    QStringList raised;
    for (const QString& t : targets) {
        const QStringList stuck = visit(t, f.s);
        EXPECT_TRUE(stuck.isEmpty()) << qPrintable(t) << " left a window that does not close: " << qPrintable(stuck.join(", "));
        if (backupFlag(f.s) != 0) {
            raised << t;
            f.s.db.exec(QStringLiteral("UPDATE general SET num46=0"));
        }
    }
    EXPECT_TRUE(raised.isEmpty()) << "a visit made a backup due: " << qPrintable(raised.join(' '));

    // Screens that share a record take over what the one before left in it
    // (the enterprise type a launcher hands over, the mapping list each price
    // screen fills its own way): a visit straight after its own writes nothing.
    const QString data = f.s.folder.dataDb();
    QStringList wrote;
    for (const QString& t : targets) {
        QByteArray before = sha256(data);
        visit(t, f.s);
        if (sha256(data) == before)
            continue;
        before = sha256(data);
        visit(t, f.s);
        if (sha256(data) != before)
            wrote << t;
    }
    EXPECT_TRUE(wrote.isEmpty()) << "a second visit wrote the business database: " << qPrintable(wrote.join(' '));
    ui::setPickerHook(nullptr);
    std::cerr << "visited " << targets.size() << " targets twice in " << clock.elapsed() << " ms\n";
}

// A new business keeping its chart, with every screen opened and left
// without typing, holds no figure: its start date can still be changed.
TEST(UnchangedVisit, EveryScreenVisitedOnANewBusinessLeavesItsStartFree)
{
    test::SessionFixture f;
    test::MessageRecorder msgs(false);
    ui::setPickerHook([](const QString&) { return QString(); });
    businesssetup::resetBusiness(f.s.db, {true, QDate(2026, 8, 1), {}});
    for (const QString& t : ui::targetNames())
        if (!kNotScreens.contains(t))
            visit(t, f.s);
    visit(QStringLiteral("ledgers"), f.s); // the chart's exit last: its empty account rows stay
    ui::setPickerHook(nullptr);
    ASSERT_GT(f.s.db.scalar(QStringLiteral("SELECT count(*) FROM tradpl")).toInt(), 0);
    EXPECT_FALSE(businesssetup::startDateLocked(f.s.db));
}

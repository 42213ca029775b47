/*
 * Shows the recalculation as a dialog with a tick or cross per stage. The constructor opens the
 * data set and lets flags in general and gentemp decide which controls appear. After the first
 * showing, activated() may close the dialog or start the run by itself; otherwise the buttons do.
 * autocalc() checks the date, runs, and then either closes through finish() or leaves Exit to the
 * user. Until finish() sets finished_, attempts to close the window are refused.
 */
#include "accounting/screens/recalcscreen.h"

#include "accounting/schema.h"
#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tv::accounting::screens {

namespace {
// Must stay in the order of the RecalcRow values, because setTick uses the value as the index.
const char* const kRowNames[kRecalcRows] = {"Items", "Transactions", "Cashflow", "Bank accounts", "Trading accounts",
                                            "Non-current assets", "Cust / Supp", "Depreciation"};

QIcon picture(const shell::Session& s, const QString& file)
{
    const QString path = platform::pathCaseless(s.folder.bmps(), file);
    return QIcon(path);
}
} // namespace

DemoRecalcScreen::DemoRecalcScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("recalc"), QStringLiteral("Recalculate totals"))
{
    // No close box, no moving, minimising or maximising.
    setCloseBox(false);
    // Loaded before the rows are built, since setTick hands them out there.
    tick_ = picture(s, QStringLiteral("tick.bmp"));
    cross_ = picture(s, QStringLiteral("cross.bmp"));

    title = new QLabel(QStringLiteral("Recalculate Totals to a specified date"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    title->setFont(f);
    dateLabel = new QLabel(QStringLiteral("Date:"), this);
    dateBox = new ui::DateEdit(this);
    // Lets eventFilter see plus and minus before the box takes them as text.
    dateBox->installEventFilter(this);
    connect(dateBox, &QLineEdit::editingFinished, this, [this] { checkDate(); });

    auto* grid = new QGridLayout;
    for (int i = 0; i < kRecalcRows; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kRowNames[i]), this);
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("progress%1").arg(i));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(32, 32);
        // Has to be stored before setTick below, which reaches the button through this array.
        pictures[i] = b;
        grid->addWidget(label, i, 0);
        grid->addWidget(b, i, 1);
        setTick(RecalcRow(i), false);
    }
    recalcButton = commandButton(QStringLiteral("Recalculate"), QStringLiteral("recalculate"));
    recalcButton->setIcon(picture(s, QStringLiteral("calc2.bmp")));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    exitButton->setIcon(picture(s, QStringLiteral("close.bmp")));
    connect(recalcButton, &QPushButton::clicked, this, [this] { autocalc(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { doExit(); });

    grid->setColumnStretch(2, 1);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dateBox);
    dateRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(recalcButton);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(dateRow);
    v->addLayout(grid);
    v->addStretch();
    v->addLayout(buttons);

    try {
        openDemoDatabase(demo_, demoDatabasePath(s.folder.root()));
        yearStart_ = demoYearStart(demo_);
        yearEnd_ = demoYearEnd(demo_);
        // A data set with no country gets AUS, so that the tax word can be looked up.
        if (demo_.scalar(QStringLiteral("SELECT country FROM gentemp ORDER BY rid LIMIT 1")).toString().trimmed().isEmpty())
            setFlags(QStringLiteral("gentemp"), {{QStringLiteral("country"), QStringLiteral("AUS")}});
    } catch (const Error& e) {
        // The error is kept instead of thrown; the registration at the end of the file shows it
        // and drops the screen. The early return is needed because the flag reads below use the
        // open data set.
        openError_ = e.text();
        demo_.close();
        recalcButton->hide();
        return;
    }

    // With ncd at 1 the user chooses the date; otherwise the run always goes to the end of the
    // year.
    const bool askDate = flag(QStringLiteral("gentemp"), QStringLiteral("ncd")) == 1;
    if (!askDate) {
        dateLabel->hide();
        dateBox->hide();
        title->setText(QStringLiteral("Recalculate Totals"));
    }
    // A pending recalculation or year end hides Exit, so the user has to run it before leaving.
    if (flag(QStringLiteral("gentemp"), QStringLiteral("recalc")) != 0 || flag(QStringLiteral("gentemp"), QStringLiteral("yearend")) != 0)
        exitButton->hide();
    cdate_ = yearEnd_;
    dateBox->setDate(cdate_);
    if (askDate)
        dateBox->setFocus();
}

// Reads one field of the first record. Table and field names cannot be bound as query values, so
// both are checked against the definitions before they go into the text. An empty field or missing
// record gives 0.
int DemoRecalcScreen::flag(const QString& table, const QString& field)
{
    const store::TableDef& def = demoTable(table);
    if (!def.has(field))
        throw Error(QStringLiteral("Internal error: %1.%2 is not defined.").arg(table, field));
    return demo_.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rid LIMIT 1").arg(field, table)).toInt();
}

void DemoRecalcScreen::setFlags(const QString& table, const QVariantMap& values)
{
    store::Transaction t(demo_, store::Transaction::LeavesChangeFlag);
    // The same first record that flag() reads, so what is written here is what is read back.
    const QVariant rid = demo_.scalar(QStringLiteral("SELECT rid FROM %1 ORDER BY rid LIMIT 1").arg(table));
    if (rid.isNull())
        throw Error(QStringLiteral("The accounting data set has no %1 record.").arg(table));
    demo_.update(demoTable(table), rid.toLongLong(), values);
    t.commit();
}

void DemoRecalcScreen::setTick(RecalcRow r, bool on)
{
    ticked_[int(r)] = on;
    pictures[int(r)]->setIcon(on ? tick_ : cross_);
    pictures[int(r)]->setToolTip(on ? QStringLiteral("Done") : QStringLiteral("Not done"));
}

void DemoRecalcScreen::showEvent(QShowEvent* e)
{
    ui::Screen::showEvent(e);
    // A show event can come again, but the automatic start must happen once. The zero timer puts
    // it off until the event loop runs, when showing is over and the dialog can be closed.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        QTimer::singleShot(0, this, [this] { activated(); });
    }
}

// Decides what happens without the user: ncd2 at 1 closes without a run and leaves num24 at 1,
// while ncd at 0 with num13 at 1 starts the run at once.
void DemoRecalcScreen::activated()
{
    if (finished_ || !demo_.isOpen())
        return;
    try {
        if (flag(QStringLiteral("gentemp"), QStringLiteral("ncd2")) == 1) {
            setFlags(QStringLiteral("general"), {{QStringLiteral("num24"), 1}});
            finish();
            return;
        }
        if (flag(QStringLiteral("gentemp"), QStringLiteral("ncd")) == 0 && flag(QStringLiteral("general"), QStringLiteral("num13")) == 1) {
            recalcButton->hide();
            exitButton->hide();
            autocalc();
        }
    } catch (const Error& e) {
        ui::showError(this, e);
        // Exit may have been hidden just above or in the constructor, and without it the window
        // could not be left.
        exitButton->show();
    }
}

// Both ends of the year are allowed: in a year to 30 June 2024 that day passes and 1 July is
// refused. An empty date is refused without a message. A refusal hides Recalculate until a good
// date is entered, and cdate_ keeps its last good value.
bool DemoRecalcScreen::checkDate()
{
    const std::optional<QDate> d = dateBox->date();
    QString refusal;
    if (d && *d < yearStart_)
        refusal = QStringLiteral("Date is before start of year");
    else if (d && *d > yearEnd_)
        refusal = QStringLiteral("Date is after end of year");
    if (!d || !refusal.isEmpty()) {
        recalcButton->hide();
        if (!refusal.isEmpty())
            ui::warn(this, QStringLiteral("Checking date"), refusal);
        return false;
    }
    cdate_ = *d;
    recalcButton->show();
    return true;
}

bool DemoRecalcScreen::eventFilter(QObject* o, QEvent* e)
{
    if (o == dateBox && e->type() == QEvent::KeyPress) {
        const QString key = static_cast<QKeyEvent*>(e)->text();
        // The equals sign counts as plus because they share a key on many keyboards, so Shift is
        // not needed.
        const int step = (key == QLatin1String("+") || key == QLatin1String("=")) ? 1 : key == QLatin1String("-") ? -1 : 0;
        if (step != 0) {
            if (const std::optional<QDate> d = dateBox->date())
                dateBox->setDate(d->addDays(step));
            // Swallows the key even when the box has no date, so the sign never lands in the text.
            // The new date is not checked against the year here; checkDate does that.
            return true;
        }
    }
    return ui::Screen::eventFilter(o, e);
}

bool DemoRecalcScreen::autocalc()
{
    if (!demo_.isOpen())
        return false;
    // The date the run counts to is checked again, whatever the box holds now.
    if (flag(QStringLiteral("gentemp"), QStringLiteral("ncd")) == 1) {
        if (!checkDate())
            return false;
    } else {
        cdate_ = yearEnd_;
    }
    // Hidden for the length of the run; each path below that keeps the window open shows it again.
    exitButton->hide();
    for (int i = 0; i < kRecalcRows; ++i)
        setTick(RecalcRow(i), false);
    RecalcResult result;
    try {
        result = recalculateTotals(demo_, cdate_, [this](RecalcRow r) { setTick(r, true); });
    } catch (const Error& e) {
        // Ticks set before the failure would stand for work that was not kept, so all go back to
        // crosses.
        for (int i = 0; i < kRecalcRows; ++i)
            setTick(RecalcRow(i), false);
        ui::showError(this, e);
        // Nothing was changed; the user must be able to leave.
        exitButton->show();
        return false;
    } catch (const std::exception& e) {
        for (int i = 0; i < kRecalcRows; ++i)
            setTick(RecalcRow(i), false);
        ui::showUnexpected(this, 0, QString::fromLocal8Bit(e.what()));
        exitButton->show();
        return false;
    }
    if (QWidget* main = ui::mainWindow())
        main->setWindowTitle(result.caption);
    // num13 at 1 closes the screen even if cexit is set. Otherwise cexit decides: not 0 leaves the
    // ticks on view with Exit, 0 closes.
    if (flag(QStringLiteral("general"), QStringLiteral("num13")) == 1) {
        finish();
    } else if (flag(QStringLiteral("general"), QStringLiteral("cexit")) != 0) {
        exitButton->show();
    } else {
        finish();
    }
    return true;
}

// Sets ncd2 from num15; at 1, the next opening closes itself in activated(). A failed write is
// shown, but the screen still closes so the user is not held.
void DemoRecalcScreen::doExit()
{
    try {
        if (demo_.isOpen())
            setFlags(QStringLiteral("gentemp"),
                     {{QStringLiteral("ncd2"), flag(QStringLiteral("general"), QStringLiteral("num15")) == 1 ? 1 : 0}});
    } catch (const Error& e) {
        ui::showError(this, e);
    }
    finish();
}

void DemoRecalcScreen::finish()
{
    // Set before done(), so that a close event or reject() that follows is let through.
    finished_ = true;
    demo_.close();
    done(QDialog::Accepted);
}

void DemoRecalcScreen::closeEvent(QCloseEvent* e)
{
    // Only Exit and the end of a run close the screen.
    if (finished_)
        e->accept();
    else
        e->ignore();
}

// Escape in a dialog ends here, so it does nothing until the screen is finished.
void DemoRecalcScreen::reject()
{
    if (finished_)
        ui::Screen::reject();
}

namespace {
// A static object, so the screen is registered under its name before main starts. If the data set
// did not open, the warning goes to the parent, as this window was never shown.
const ui::TargetRegistration registration(QStringLiteral("recalc"), [](shell::Session& s, QWidget* parent) {
    DemoRecalcScreen w(s, parent);
    if (!w.openError().isEmpty()) {
        ui::warn(parent, QStringLiteral("Recalculate totals"), w.openError());
        return;
    }
    w.run();
});
} // namespace

} // namespace tv::accounting::screens

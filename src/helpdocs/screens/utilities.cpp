/*
 * Puts the maintainers' tools behind a four-box access code. The tools are built hidden; each time
 * a code box is left, leaveBox passes its text to the code entry and tests the whole code, and a
 * match shows the tools and marks the session as a maintainer run. The document editors and the
 * copy screen are opened by target name, while the base year and the country are changed from
 * here. Those two write to the business's database and report an Error as a message.
 */
#include "helpdocs/screens/utilities.h"

#include "backups/backup.h"
#include "platform/files.h"
#include "session/country.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tv::helpdocs::screens {

namespace {
const ui::TargetRegistration registration(QStringLiteral("utils"), [](shell::Session& s, QWidget* parent) {
    UtilitiesScreen w(s, parent);
    w.run();
});
} // namespace

UtilitiesScreen::UtilitiesScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("utils"), QStringLiteral("Utilities"))
{
    // No close box; Exit or Escape closes it, as on every other screen.
    setCloseBox(false);
    auto* boxes = new QHBoxLayout;
    // The boxes are named code1 to code4 but indexed 0 to 3. The lambda copies k, so each box
    // reports its own index after the loop has ended.
    for (int k = 0; k < 4; ++k) {
        codeBox[k] = new QLineEdit(this);
        codeBox[k]->setObjectName(QStringLiteral("code%1").arg(k + 1));
        codeBox[k]->setMaximumWidth(40);
        codeBox[k]->setEchoMode(QLineEdit::Password);
        boxes->addWidget(codeBox[k]);
        // This signal comes on Enter and also when the focus goes elsewhere, so leaveBox may run
        // more than once for the same box.
        connect(codeBox[k], &QLineEdit::editingFinished, this, [this, k] { leaveBox(k); });
    }
    boxes->addStretch();
    screenDocs = commandButton(QStringLiteral("Enter screen documents"), QStringLiteral("docu4"));
    concepts = commandButton(QStringLiteral("Enter Concepts"), QStringLiteral("concept"));
    copyDocs = commandButton(QStringLiteral("Copy docu to docugbr"), QStringLiteral("copydocu"));
    gbrDocs = commandButton(QStringLiteral("GBR screen documents"), QStringLiteral("docu4gbr"));
    baseYear = commandButton(QStringLiteral("Change Base Year"), QStringLiteral("baseyear"));
    // The three radio buttons share this parent, which makes them exclusive: checking one unchecks
    // the others.
    countryGroup = new QGroupBox(this);
    aus = new QRadioButton(QStringLiteral("  AUS"), countryGroup);
    gb = new QRadioButton(QStringLiteral("  GB"), countryGroup);
    nz = new QRadioButton(QStringLiteral("  NZ"), countryGroup);
    auto* cl = new QVBoxLayout(countryGroup);
    for (QRadioButton* r : {aus, gb, nz})
        cl->addWidget(r);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    const QString picture = platform::findCaseless(s.folder.bmps(), QStringLiteral("close.bmp"));
    if (!picture.isEmpty())
        exitButton->setIcon(QIcon(picture));

    auto* tools = new QGridLayout;
    tools->addWidget(screenDocs, 0, 0);
    tools->addWidget(gbrDocs, 1, 0);
    tools->addWidget(concepts, 2, 0);
    tools->addWidget(copyDocs, 3, 0);
    tools->addWidget(baseYear, 4, 0);
    tools->addWidget(countryGroup, 0, 1, 5, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("For programmer use only"), this));
    v->addWidget(new QLabel(QStringLiteral("Enter Password"), this));
    v->addLayout(boxes);
    v->addLayout(tools);
    v->addWidget(exitButton, 0, Qt::AlignRight);

    connect(screenDocs, &QPushButton::clicked, this, [this] { ui::openTarget(QStringLiteral("docu4"), s_, this); });
    connect(gbrDocs, &QPushButton::clicked, this, [this] { ui::openTarget(QStringLiteral("docu4gbr"), s_, this); });
    connect(concepts, &QPushButton::clicked, this, [this] { ui::openTarget(QStringLiteral("concept"), s_, this); });
    connect(copyDocs, &QPushButton::clicked, this, [this] { copyDocu(); });
    connect(baseYear, &QPushButton::clicked, this, [this] { changeBaseYear(); });
    // Uses clicked and not toggled, because leaveBox checks a button from code to show the stored
    // country. With toggled, that would write the country back and bring up the message.
    connect(aus, &QRadioButton::clicked, this, [this] { chooseCountry(QStringLiteral("AUS")); });
    connect(gb, &QRadioButton::clicked, this, [this] { chooseCountry(QStringLiteral("GB")); });
    connect(nz, &QRadioButton::clicked, this, [this] { chooseCountry(QStringLiteral("NZ")); });
    connect(exitButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    // The same six widgets are shown again in leaveBox, so a tool added to one list belongs in the
    // other too.
    for (QWidget* w : std::initializer_list<QWidget*>{screenDocs, concepts, copyDocs, gbrDocs, baseYear, countryGroup})
        w->hide();
}

void UtilitiesScreen::leaveBox(int k)
{
    // The box shows what the entry gives back, which may differ from what was typed. This happens
    // before the test below, so the test sees the box just left.
    codeBox[k]->setText(entry_.leave(k, codeBox[k]->text()));
    // Once unlocked, the code is not tested again and the focus is not moved on.
    if (unlocked_)
        return;
    // Tested after every box and not just the fourth, so the tools appear as soon as the entry as
    // a whole matches.
    if (isAccessCode(s_.sys, entry_.entry())) {
        unlocked_ = true;
        // The rest of the run is a maintainer run.
        s_.g.maintainerRun = true;
        for (QLineEdit* b : codeBox)
            b->clear();
        // The stored country, read as start-up reads it.
        const QString stored = shell::storedCountry(s_.db);
        // A stored country that is none of these three leaves every button unchecked.
        aus->setChecked(stored == QLatin1String("AUS"));
        gb->setChecked(stored == QLatin1String("GB"));
        nz->setChecked(stored == QLatin1String("NZ"));
        for (QWidget* w : std::initializer_list<QWidget*>{screenDocs, concepts, copyDocs, gbrDocs, baseYear, countryGroup})
            w->show();
        return;
    }
    // The guard stops at the last box, since codeBox[4] does not exist. Leaving box 0 moves to box
    // 1, and leaving box 3 moves nowhere.
    if (k < 3)
        codeBox[k + 1]->setFocus();
}

bool UtilitiesScreen::copyDocu()
{
    // The lock is tested first, so no question appears while the tools are locked. The copying
    // itself belongs to the screen opened below; true says that it was opened, not that anything
    // was copied.
    if (!unlocked_ || !ui::askYesNo(this, QStringLiteral("This will remove previous entries"), QStringLiteral("Are you sure?")))
        return false;
    return ui::openTarget(QStringLiteral("copydocu"), s_, this);
}

bool UtilitiesScreen::changeBaseYear()
{
    if (!unlocked_)
        return false;
    // The shift in the question and in the closing message comes from the same constant, so the
    // two agree.
    if (!ui::askYesNo(this, QStringLiteral("Change Base Year"),
                      QStringLiteral("Move every plan year of this business %1 years on (the base year, the enterprise, paddock, "
                                     "budget and asset years together)?\n\nA copy of the current data is saved in a new backup folder first.")
                          .arg(kBaseYearShift)))
        return false;
    try {
        BusyScope busy(*this);
        // Has to come before the change. If the copy throws, control goes straight to the catch
        // and the plan years are not touched.
        const QString safety = backups::saveSafetyCopy(s_);
        // The namespace is needed: inside this class the plain name means this method, which takes
        // no argument.
        helpdocs::changeBaseYear(s_.db);
        // Names just the last part of the backup path, which is the folder the user has to look
        // for.
        ui::inform(this, QStringLiteral("Change Base Year"),
                   QStringLiteral("The plan years have moved %1 years on. The data as they were are in the backup folder %2.")
                       .arg(kBaseYearShift)
                       .arg(QFileInfo(safety).fileName()));
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    return true;
}

void UtilitiesScreen::chooseCountry(const QString& code)
{
    try {
        // Only the database is handed over, so the country held in the session, which picks the
        // help table, stays as it is for this run.
        shell::storeCountry(s_.db, code);
        ui::inform(this, QStringLiteral("Country"),
                   QStringLiteral("The country is now %1. Its words and its tax take effect the next time Tillvane starts.").arg(code));
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

} // namespace tv::helpdocs::screens

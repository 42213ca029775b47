/*
 * Replaces the current data with the data set of a backup folder, in guarded steps: the user
 * answers whether a backup was made, picks a folder and confirms a question. retrieveNow() has the
 * folder checked into a RetrieveSource, asks that object's question and hands the same object on
 * to the retrieve. Declining the question returns to the choice of folder. Success and errors both
 * end in finish(), which leaves Exit as the only button, so another try needs the screen opened
 * again.
 */
#include "backups/screens/retrievescreen.h"

#include "backups/folders.h"
#include "backups/retrieve.h"
#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/backdrop.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::backups::screens {

namespace {
const ui::TargetRegistration registration(QStringLiteral("restor"), [](shell::Session& s, QWidget* parent) {
    RetrieveScreen w(s, parent);
    w.run();
});

constexpr int kHelpPage = 16;
} // namespace

RetrieveScreen::RetrieveScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("restor"), QStringLiteral("Retrieve data from hard disk"))
{
    // This screen keeps the system's own colours.
    setStyleSheet(QString());
    question = new QLabel(QStringLiteral("Have you made a backup of your current data ?"), this);
    yes = commandButton(QStringLiteral("YES"), QStringLiteral("yes"));
    no = commandButton(QStringLiteral("NO"), QStringLiteral("no"));
    folderLabel = new QLabel(QStringLiteral("Select folder to retrieve from:"), this);
    folders = new QComboBox(this);
    folders->setObjectName(QStringLiteral("folders"));
    folders->setMaxVisibleItems(12);
    retrieveButton = commandButton(QStringLiteral("Retrieve data"), QStringLiteral("retrieve"));
    result = new QLabel(QStringLiteral("Backup restored to CURRENT data"), this);
    result->setObjectName(QStringLiteral("result"));
    result->setWordWrap(true);
    help = helpButton(kHelpPage);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    // The lookup ignores letter case; when it finds no picture the button keeps its text alone.
    const QString closePicture = platform::findCaseless(s.folder.bmps(), QStringLiteral("close.bmp"));
    if (!closePicture.isEmpty())
        exitButton->setIcon(QIcon(closePicture));

    auto* answers = new QHBoxLayout;
    answers->addWidget(question);
    answers->addStretch();
    answers->addWidget(yes);
    answers->addWidget(no);
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(folderLabel);
    pickRow->addWidget(folders, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(retrieveButton);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(answers);
    v->addLayout(pickRow);
    v->addWidget(result);
    v->addLayout(buttons);
    setMinimumWidth(520);

    connect(yes, &QPushButton::clicked, this, [this] { answerYes(); });
    connect(no, &QPushButton::clicked, this, [this] { answerNo(); });
    connect(folders, &QComboBox::activated, this, [this](int i) { pick(folders->itemText(i)); });
    connect(retrieveButton, &QPushButton::clicked, this, [this] { retrieveNow(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });

    const QStringList names = listBackupFolders(s.folder.root(), FolderUse::RetrieveSource);
    folders->addItems(names);
    // Undoes the selection of the first entry that filling the list makes, so that a folder counts
    // as chosen only after pick().
    folders->setCurrentIndex(-1);
    showChoosing(false);
    retrieveButton->hide();
    result->hide();
    // NO has the default and the focus, so a Return pressed as the screen opens takes the answer
    // that leads to no retrieve.
    no->setDefault(true);
    no->setFocus();
    if (names.isEmpty()) {
        // Nothing to retrieve from: only Exit is left to press.
        for (QWidget* w : std::initializer_list<QWidget*>{question, yes, no, help})
            w->hide();
        // The result label is reused for this notice; retrieveNow() sets its text afresh after a
        // success.
        result->setText(QStringLiteral("There is no backup folder to retrieve from."));
        result->show();
    }
}

// The label and the list appear together. The retrieve button is kept out because it also depends
// on a folder having been picked.
void RetrieveScreen::showChoosing(bool on)
{
    folderLabel->setVisible(on);
    folders->setVisible(on);
}

void RetrieveScreen::answerYes()
{
    question->hide();
    yes->hide();
    no->hide();
    showChoosing(true);
}

// The list is still hidden at this stage, so hiding these four leaves only Exit.
void RetrieveScreen::answerNo()
{
    question->hide();
    yes->hide();
    no->hide();
    help->hide();
}

// Only notes the name; the folder is not examined until retrieveNow(), so picks can be changed
// freely.
void RetrieveScreen::pick(const QString& name)
{
    chosen_ = normaliseFolderName(name);
    retrieveButton->setVisible(!chosen_.isEmpty());
}

// chosen_ keeps its value, but the hidden retrieve button makes a further retrieveNow() return
// false. The result label is left to the caller.
void RetrieveScreen::finish()
{
    help->hide();
    retrieveButton->hide();
    showChoosing(false);
    exitButton->show();
}

bool RetrieveScreen::retrieveNow()
{
    if (chosen_.isEmpty() || retrieveButton->isHidden())
        return false;
    BusyScope busy(*this);
    // Exit is hidden too, so every way out below has to show it again, either directly or through
    // finish().
    for (QWidget* w : std::initializer_list<QWidget*>{help, retrieveButton, exitButton, folderLabel, folders})
        w->hide();
    try {
        // The source owns the private copy of the files. As a local of this block it is dropped on
        // every way out, including a declined question and an exception.
        RetrieveSource source = checkRetrieveFolder(s_, chosen_);
        if (!ui::askYesNo(this, windowTitle(), source.question())) {
            // Nothing written: the user may pick again.
            showChoosing(true);
            retrieveButton->show();
            help->show();
            exitButton->show();
            return false;
        }
        retrieveDataSet(s_, source, upgradeOptions);
    } catch (const NoDataInFolder& e) {
        // NoDataInFolder derives from Error, so its handler has to stand before the general one,
        // which would otherwise take it and show it as an ordinary error.
        ui::warn(this, QString::fromLatin1(kNoDataTitle), e.text());
        finish();
        return false;
    } catch (const Error& e) {
        ui::showError(this, e);
        finish();
        return false;
    }
    // Open hubs hold no figures of their own; the caption is all that shows
    // which data set is in use.
    if (QWidget* w = ui::mainWindow())
        w->setWindowTitle(s_.caption());
    // Reached only when the retrieve returned without throwing, so the notice below cannot follow
    // a failure.
    finish();
    result->setText(QStringLiteral("Backup restored to CURRENT data"));
    result->show();
    return true;
}

} // namespace tv::backups::screens

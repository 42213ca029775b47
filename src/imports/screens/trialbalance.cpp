/*
 * Lets the user type or pick the path of a trial-balance workbook and imports its opening values.
 * The path box starts at the default workbook, anotherFolder replaces its text, and importData
 * resolves that text, checks that the file is there and runs the import. On success the input
 * widgets give way to the report, with Help and Exit left below; a missing file or an Error leaves
 * them in place for another try.
 */
#include "imports/screens/trialbalance.h"

#include "imports/openingvalues.h"
#include "session/session.h"
#include "session/typedpaths.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::imports::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("importtb"), [](shell::Session& s, QWidget* parent) { TrialBalanceScreen(s, parent).run(); });

void picture(QPushButton* b, const shell::Session& s, const char* file)
{
    // A picture that is not in the folder leaves the button with its text alone.
    const QString p = QDir(s.folder.bmps()).filePath(QString::fromLatin1(file));
    if (QFileInfo::exists(p))
        b->setIcon(QIcon(p));
}
} // namespace

TrialBalanceScreen::TrialBalanceScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("importtb"), QStringLiteral("Import opening balance sheet values"))
{
    setCloseBox(false);
    pathLabel = new QLabel(QStringLiteral("Import from directory and file name"), this);
    pathBox = new QLineEdit(QDir::toNativeSeparators(defaultTrialBalancePath(s.folder.root())), this);
    pathBox->setObjectName(QStringLiteral("path"));
    // The text to fall back on when a pick is cancelled, kept in the form the box shows.
    lastChosen_ = pathBox->text();
    nameNote = new QLabel(QStringLiteral("File to import must be called \"exptrial.xls\""), this);
    anotherButton = commandButton(QStringLiteral("Select another folder"), QStringLiteral("another"));
    importButton = commandButton(QStringLiteral("  Import data"), QStringLiteral("import"));
    picture(importButton, s, "excel.bmp");
    notFound = new QLabel(QStringLiteral("File not found"), this);
    notFound->setObjectName(QStringLiteral("notfound"));
    notFound->setVisible(false);
    copied = new QLabel(QStringLiteral("Data has been copied"), this);
    copied->setObjectName(QStringLiteral("copied"));
    copied->setWordWrap(true);
    copied->setVisible(false);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    picture(exitButton, s, "close.bmp");
    help = helpButton(35);
    auto* v = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{pathLabel, pathBox, nameNote, anotherButton, importButton, notFound, copied})
        v->addWidget(w);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(exitButton);
    v->addLayout(bottom);
    resize(480, 260);
    connect(anotherButton, &QPushButton::clicked, this, [this] { anotherFolder(); });
    connect(importButton, &QPushButton::clicked, this, [this] { importData(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
}

void TrialBalanceScreen::anotherFolder()
{
    const QString chosen = ui::pickFile(this, {QStringLiteral("Excel data files"), QStringLiteral("*.xls *.xlsx"), QStringLiteral("Budget files"),
                                               QStringLiteral("Select"), QFileInfo(pathBox->text()).absolutePath()});
    // A cancelled pick restores the last chosen path, not what was typed since: with the default
    // path shown, typing another and then cancelling brings the default back.
    pathBox->setText(chosen.trimmed().isEmpty() ? lastChosen_ : QDir::toNativeSeparators(chosen.trimmed()));
    lastChosen_ = pathBox->text();
    // An earlier notice was about the path just replaced.
    notFound->setVisible(false);
}

bool TrialBalanceScreen::importData()
{
    const QString path = shell::resolveTypedPath(s_.folder, pathBox->text());
    // isFile() is false for a folder as well as for a missing path, so a typed folder also gets
    // the "File not found" notice.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        notFound->setVisible(true);
        return false;
    }
    OpeningValuesResult r;
    try {
        r = importTrialBalance(s_.db, path);
    } catch (const Error& e) {
        ui::showError(this, e); // nothing was set; the screen stays ready
        return false;
    }
    copied->setText(openingValuesReport(r));
    // notFound is in the list because an earlier failed try may have left it showing, and nothing
    // else in this method hides it.
    for (QWidget* w : std::initializer_list<QWidget*>{pathLabel, pathBox, nameNote, anotherButton, importButton, notFound})
        w->setVisible(false);
    copied->setVisible(true);
    // Comes after the widgets are swapped, so that the report, which can wrap over several lines,
    // is what the window is fitted to.
    fitToContents();
    return true;
}

} // namespace tv::imports::screens

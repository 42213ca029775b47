/*
 * Takes the path of a register workbook, checks it and stores its lines in one go. The checks run
 * from cheap to costly: whether an import is still offered, whether the file exists, whether its
 * name fits, and only then is the workbook read. The outcome appears in labels and in read-only
 * boxes for the line last read, and the controls are then put away so that the screen cannot start
 * a second import.
 */
#include "fixedassets/screens/importassets.h"

#include "fixedassets/assetimport.h"
#include "platform/spreadsheet.h"
#include "session/session.h"
#include "session/typedpaths.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::fixedassets::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("importassets"), [](shell::Session& s, QWidget* parent) {
    ImportAssetsScreen w(s, parent);
    w.run();
});
const char* kRule = "File to import must be called \"expassets.xls\"";
} // namespace

ImportAssetsScreen::ImportAssetsScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("importassets"), QStringLiteral("Import asset register"))
{
    setCloseBox(false);
    fileBox = new QLineEdit(defaultRegisterPath(s.folder.exportDir()), this);
    fileBox->setObjectName("file");
    fileBox->setMinimumWidth(420);
    selectButton = commandButton(QStringLiteral("Select another folder"), QStringLiteral("select"));
    rule = new QLabel(QString::fromLatin1(kRule), this);
    copied = new QLabel(QStringLiteral("Data has been copied"), this);
    notFound = new QLabel(QStringLiteral("File not found"), this);
    result = new QLabel(this);
    importButton = commandButton(QStringLiteral("  Import data"), QStringLiteral("import"));
    auto* exit = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(selectButton, &QPushButton::clicked, this, [this] { selectFile(); });
    connect(importButton, &QPushButton::clicked, this, [this] { importData(); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    copied->hide();
    notFound->hide();

    auto* file = new QHBoxLayout;
    file->addWidget(fileBox, 1);
    file->addWidget(selectButton);
    auto* lastRead = new QHBoxLayout;
    // The loop goes over the addresses of the members because the boxes do not exist yet; each one
    // is created and stored through its pointer. They show results only, so they are read only and
    // skipped by the Tab key.
    for (QLineEdit** box : {&dayBox, &monthBox, &yearBox, &dateBox}) {
        *box = new QLineEdit(this);
        (*box)->setReadOnly(true);
        (*box)->setFocusPolicy(Qt::NoFocus);
        lastRead->addWidget(*box);
    }
    dayBox->setObjectName("day");
    monthBox->setObjectName("month");
    yearBox->setObjectName("year");
    dateBox->setObjectName("date");
    // Widths are measured on sample text in the box's own font, plus 12 pixels, so they follow the
    // font size instead of being fixed.
    for (QLineEdit* box : {dayBox, monthBox})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance("999") + 12);
    yearBox->setMaximumWidth(yearBox->fontMetrics().horizontalAdvance("99999") + 12);
    dateBox->setMaximumWidth(dateBox->fontMetrics().horizontalAdvance("99/99/99999") + 12);
    lastRead->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton(34));
    buttons->addStretch();
    buttons->addWidget(importButton);
    buttons->addWidget(exit);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Import from directory and file name"), this));
    v->addLayout(file);
    v->addWidget(rule);
    v->addWidget(notFound);
    v->addWidget(copied);
    v->addWidget(result);
    v->addLayout(lastRead);
    v->addLayout(buttons);

    // This sets the controls once, at construction. importData asks the same question again,
    // because it is public and can be called without the button.
    if (!assetImportOffered(s.db)) {
        // The register is read once, into a business without assets.
        rule->setText(QStringLiteral("Assets have already been entered"));
        importButton->hide();
        selectButton->hide();
        fileBox->setEnabled(false);
    }
}

void ImportAssetsScreen::selectFile()
{
    ui::FilePick pick;
    pick.title = QStringLiteral("Excel data files");
    pick.filter = QStringLiteral("*.xls *.xlsx");
    pick.caption = QStringLiteral("Budget files");
    pick.button = QStringLiteral("Select");
    // The picker starts in the folder of whatever path the box now holds, so a second pick goes on
    // from the first.
    pick.start = QFileInfo(fileBox->text()).absolutePath();
    const QString chosen = ui::pickFile(this, pick);
    // An empty answer leaves the typed path alone. The notice goes in either case, since it spoke
    // of the last attempt.
    if (!chosen.isEmpty())
        fileBox->setText(chosen);
    notFound->hide();
}

bool ImportAssetsScreen::importData()
{
    if (!assetImportOffered(s_.db))
        return false;
    const QString path = shell::resolveTypedPath(s_.folder, fileBox->text());
    // isFile is false for a folder as well, so a path without a file name gets the same notice as
    // a missing file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        notFound->show();
        return false;
    }
    notFound->hide();
    // The name is tested after existence, so a missing file with a wrong name gets the notice and
    // not this warning.
    if (!isRegisterFileName(path)) {
        ui::warn(this, windowTitle(), QString::fromLatin1(kRule));
        return false;
    }
    AssetImportResult r;
    // Reading and storing share the try block: an Error from either is shown, and the controls
    // stay as they were for another attempt.
    try {
        r = importAssetRegister(s_.db, platform::readWorkbook(path));
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    // With a lastYear of 0 there is no last date to show, and the four boxes keep their contents.
    if (r.lastYear) {
        dayBox->setText(QString::number(r.lastDay));
        monthBox->setText(QString::number(r.lastMonth));
        yearBox->setText(QString::number(r.lastYear));
        dateBox->setText(r.lastDate.toString(QStringLiteral("dd/MM/yyyy")));
    }
    result->setText(QStringLiteral("%1 lines imported, %2 dated on or after the start of the base year skipped").arg(r.imported).arg(r.skipped));
    // When every line was skipped, the counts are still shown but the "copied" label stays hidden.
    copied->setVisible(r.imported > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{importButton, selectButton, rule})
        w->hide();
    fileBox->setEnabled(false);
    return true;
}

} // namespace tv::fixedassets::screens

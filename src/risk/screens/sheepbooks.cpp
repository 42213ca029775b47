/*
 * Loads sheep data from a workbook in two steps, for two workbook layouts. browse() reads the file
 * into memory and reveals Save; save() turns the sheet into rows, adds the derived ones and
 * replaces the stored data. The layout given at construction selects the screen name, the reader
 * and the derived pairs. For the self-describing layout, done() also stores the layout that was
 * read, whether or not the rows were saved.
 */
#include "risk/screens/sheepbooks.h"

#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/registry.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::risk::screens {

SheepBookScreen::SheepBookScreen(shell::Session& s, Layout layout, QWidget* parent)
    : ui::Screen(s, parent, layout == Fixed ? QStringLiteral("getsheep3") : QStringLiteral("getsheep"), QStringLiteral("Retrieve sheep data")),
      layout_(layout)
{
    setCloseBox(true);
    browseButton = commandButton(QStringLiteral("Browse for Ausfarm sheep data file"), QStringLiteral("browse"));
    hint = new QLabel(QStringLiteral("( File named \"importsheep.xls\" )"), this);
    saveButton = commandButton(QStringLiteral("Save sheep data to database"), QStringLiteral("save"));
    saved = new QLabel(QStringLiteral("Sheep data has been saved"), this);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    progress = new QLineEdit(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setReadOnly(true);
    progress->setFocusPolicy(Qt::NoFocus);
    progress->setMaximumWidth(120);
    exitButton->setIcon(QIcon(platform::pathCaseless(s.folder.bmps(), QStringLiteral("close.bmp"))));
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { accept(); });
    auto* v = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(browseButton), static_cast<QWidget*>(hint), static_cast<QWidget*>(saveButton),
                       static_cast<QWidget*>(progress), static_cast<QWidget*>(saved), static_cast<QWidget*>(exitButton)})
        v->addWidget(w);
    // Save appears once browse() has succeeded, and the other two when save() has something to
    // show.
    saveButton->hide();
    saved->hide();
    progress->hide();
}

bool SheepBookScreen::browse()
{
    const QString file = ui::pickFile(this, {QStringLiteral("Excel data files"), QStringLiteral("*.xls *.xlsx"), QStringLiteral("Sheep files"),
                                             QStringLiteral("Select"), s_.folder.root()});
    // A cancelled choice is no error: no message appears and Browse stays available.
    if (file.isEmpty())
        return false;
    try {
        // Read in memory: no table is named after the file, and `sheep` is
        // replaced only by Save.
        platform::Sheet sheet = platform::readWorkbook(file);
        if (layout_ == SelfDescribing)
            described_ = readSheepLayout(sheet);
        // The sheet is kept only after the steps that can throw. If the layout cannot be read,
        // loaded_ is still false and the user can browse for another file.
        sheet_ = std::move(sheet);
        loaded_ = true;
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    // One opening takes one workbook; for another the screen has to be opened again.
    browseButton->setEnabled(false);
    saveButton->show();
    return true;
}

bool SheepBookScreen::save()
{
    // The Save button is hidden until a workbook is loaded, so this covers direct calls.
    if (!loaded_)
        return false;
    // The fixed layout counts its records in the progress box while it saves;
    // the box goes again once Save has ended, whatever its end.
    struct Shown {
        QLineEdit* box;
        ~Shown() { box->hide(); }
    } shown{progress};
    if (layout_ == Fixed) {
        progress->setText(QStringLiteral("0"));
        progress->show();
        // Saving does not return to the event loop, so an ordinary update would not be seen until
        // it had ended; repaint() draws the box at once.
        progress->repaint();
    }
    try {
        QList<SheepRow> rows = layout_ == Fixed ? fixedLayoutSheepRows(sheet_) : selfDescribingSheepRows(sheet_, described_);
        if (layout_ == Fixed) {
            // The number shown counts the sheet's records, not the rows made from them.
            progress->setText(QString::number(sheet_.rows.size()));
            progress->repaint();
        }
        // The derived rows are worked out completely from the sheet's own rows before being
        // appended, so no derived row serves as input to another.
        rows += derivedRows(rows, layout_ == Fixed ? fixedDerivedPairs() : selfDescribingDerivedPairs());
        // The first write of the save: an error while converting or deriving leaves `sheep`
        // unchanged.
        replaceSheep(s_.db, rows);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    saveButton->setEnabled(false);
    saved->show();
    return true;
}

// In Qt dialogs both accepting and rejecting end here, so the layout is stored on either way out.
// It needs a loaded workbook with at least one class. A failure is shown but does not hold the
// screen open.
void SheepBookScreen::done(int r)
{
    if (layout_ == SelfDescribing && loaded_ && described_.classes > 0) {
        try {
            storeSheepLayout(s_.db, described_);
        } catch (const Error& e) {
            ui::showError(this, e);
        }
    }
    ui::Screen::done(r);
}

namespace {
// One class serves both targets; the layout passed here must fit the target, since the constructor
// derives the screen's name from it.
const ui::TargetRegistration getsheep3(QStringLiteral("getsheep3"), [](shell::Session& s, QWidget* parent) {
    SheepBookScreen w(s, SheepBookScreen::Fixed, parent);
    w.run();
});
const ui::TargetRegistration getsheep(QStringLiteral("getsheep"), [](shell::Session& s, QWidget* parent) {
    SheepBookScreen w(s, SheepBookScreen::SelfDescribing, parent);
    w.run();
});
} // namespace

} // namespace tv::risk::screens

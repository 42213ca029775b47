/*
 * Edits one paddock at a time and writes it back to the paddock register. current_ holds the id on
 * show, 0 for none; the chooser, the name box and the delete button change it or the stored rows
 * and then call reload(), while load() fills the fields from the row with that id. Adding,
 * renaming and deleting each commit a transaction opened here, whereas save() and remove() issue
 * their writes without opening one.
 */
#include "businesssetup/screens/paddocksingle.h"

#include "businesssetup/paddocks.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tv::businesssetup::screens {

namespace {
const ui::TargetRegistration reg(QStringLiteral("paddock"), [](shell::Session& s, QWidget* parent) {
    // The screen lives on this stack frame, so it is destroyed as soon as run() returns.
    SinglePaddockScreen w(s, parent);
    w.run();
});
} // namespace

SinglePaddockScreen::SinglePaddockScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("paddock"), QStringLiteral("Paddocks"))
{
    paddock = new QComboBox(this);
    paddock->setObjectName("paddock");
    newPaddock = commandButton(QStringLiteral("New paddock"), QStringLiteral("newpaddock"));
    changeName = commandButton(QStringLiteral("Change name"), QStringLiteral("changename"));
    nameLabel = new QLabel(QStringLiteral("Enter a name"), this);
    nameBox = new QLineEdit(this);
    nameBox->setObjectName("name");
    nameLabel->hide();
    nameBox->hide();
    details = new QWidget(this);
    size = new ui::NumberEdit(2, false, details);
    usable = new ui::NumberEdit(2, false, details);
    // The limits are taken from the store's definition of the fields, so no number has to be kept
    // in step here.
    size->setRange(store::fieldRange(QStringLiteral("paddock"), QStringLiteral("size")));
    usable->setRange(store::fieldRange(QStringLiteral("paddock"), QStringLiteral("usable")));
    soil = new QLineEdit(details);
    notes = new QPlainTextEdit(details);
    auto* form = new QFormLayout(details);
    form->addRow(QStringLiteral("Hectares"), size);
    form->addRow(QStringLiteral("Usable area"), usable);
    form->addRow(QStringLiteral("Soil"), soil);
    form->addRow(QStringLiteral("Comments"), notes);
    // The casts give the braced list one element type; a mix of NumberEdit and QLineEdit pointers
    // would not compile.
    for (QLineEdit* e : {static_cast<QLineEdit*>(size), static_cast<QLineEdit*>(usable), soil})
        watch(e);
    watch(notes);
    chooser(paddock);
    chooser(newPaddock);
    chooser(changeName);

    // activated reports the user's own choices and not changes made by code, so refilling the box
    // in fillChooser() does not come back to select().
    connect(paddock, &QComboBox::activated, this, [this](int i) { select(paddock->itemData(i).toInt()); });
    connect(newPaddock, &QPushButton::clicked, this, [this] { askName(false); });
    connect(changeName, &QPushButton::clicked, this, [this] { askName(true); });
    connect(nameBox, &QLineEdit::editingFinished, this, [this] { nameEntered(); });
    // The same question as the register screen, stored at once.
    disconnect(deleteButton(), &QPushButton::clicked, nullptr, nullptr);
    // remove() opens no transaction of its own, so this handler opens one around it. When it
    // throws, commit() is skipped and the paddock stays on show.
    connect(deleteButton(), &QPushButton::clicked, this, [this] {
        if (current_ == 0 || !ui::askYesNo(this, QStringLiteral("Delete paddock"),
                                           QStringLiteral("Do you want to delete this paddock?\n\n           ") +
                                               paddock->currentText()))
            return;
        try {
            store::Transaction t(s_.db);
            remove();
            t.commit();
        } catch (const Error& e) {
            ui::showError(this, e);
            return;
        }
        // With 0 here, fillChooser() moves on to the first remaining name, or keeps 0 when the
        // register is empty.
        current_ = 0;
        reload();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Paddock"), this));
    top->addWidget(paddock, 1);
    top->addWidget(newPaddock);
    top->addWidget(changeName);
    auto* name = new QHBoxLayout;
    name->addWidget(nameLabel);
    name->addWidget(nameBox, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(name);
    v->addWidget(details);
    v->addWidget(commandRow());
    reload();
}

void SinglePaddockScreen::fillChooser()
{
    QList<Paddock> rows = loadPaddocks(s_.db);
    // Stable, so paddocks of the same name keep the order they were loaded in. The comparison goes
    // by character code: "Zeta" comes before "alpha".
    std::stable_sort(rows.begin(), rows.end(), [](const Paddock& a, const Paddock& b) { return a.cname < b.cname; });
    paddock->clear();
    for (const Paddock& p : rows)
        paddock->addItem(p.cname, p.paddid);
    // Keeps the paddock on show if it is still listed; an id that has gone falls back to the first
    // row.
    if (current_ == 0 || paddock->findData(current_) < 0)
        current_ = rows.isEmpty() ? 0 : rows.first().paddid;
}

void SinglePaddockScreen::load()
{
    // Has to come first, because it may replace current_, which every line below relies on.
    fillChooser();
    const bool any = current_ != 0;
    details->setVisible(any);
    changeName->setVisible(any);
    paddock->setCurrentIndex(any ? paddock->findData(current_) : -1);
    bool inUse = false;
    for (const Paddock& p : loadPaddocks(s_.db)) {
        if (p.paddid != current_)
            continue;
        size->setValue(p.size);
        usable->setValue(p.usable);
        soil->setText(p.soil);
        notes->setPlainText(p.notes);
        inUse = p.inUse;
    }
    // A paddock marked as in use is shown but not offered for deletion.
    offerDelete(any && !inUse);
}

void SinglePaddockScreen::select(int paddid)
{
    current_ = paddid;
    reload();
}

void SinglePaddockScreen::askName(bool renaming)
{
    // Remembered until nameEntered() runs, which decides by it between renaming and adding.
    renaming_ = renaming;
    nameBox->setText(renaming ? paddock->currentText() : QString());
    nameLabel->show();
    nameBox->show();
    nameBox->setFocus();
}

void SinglePaddockScreen::nameEntered()
{
    // Hiding the box takes the focus from it, which can raise editingFinished once more; the
    // hidden box then stops a second add or rename.
    if (nameBox->isHidden())
        return;
    const QString name = nameBox->text();
    try {
        store::Transaction t(s_.db);
        if (renaming_)
            renamePaddock(s_.db, current_, name);
        else
            current_ = addPaddockNamed(s_.db, name);
        t.commit();
    } catch (const Error& e) {
        // The box stays open with the typed name, so it can be corrected and entered again.
        ui::warn(this, QStringLiteral("Checking name"), e.text());
        return;
    }
    nameBox->hide();
    nameLabel->hide();
    reload();
}

void SinglePaddockScreen::save()
{
    const auto sz = size->value();
    const auto us = usable->value();
    // Thrown before anything is written, so a missing number leaves the stored row as it was.
    if (!sz || !us)
        throw Error(QStringLiteral("The size and the usable area must each be %1.").arg(size->rangeText()));
    // Each row is taken as a copy and just four fields are replaced; the others go back as they
    // were read. If no row has the current id, nothing is written.
    for (Paddock p : loadPaddocks(s_.db)) {
        if (p.paddid != current_)
            continue;
        p.size = *sz;
        p.usable = *us;
        p.soil = soil->text();
        p.notes = notes->toPlainText();
        savePaddocks(s_.db, {p}, {});
    }
}

void SinglePaddockScreen::remove() { savePaddocks(s_.db, {}, {current_}); }

} // namespace tv::businesssetup::screens

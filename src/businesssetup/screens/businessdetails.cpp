/*
 * Edits the business record and stores it when the screen closes. The constructor builds the
 * fields, takes their limits from the table definitions and then loads the stored values. Exit and
 * reject both go through close(), so closeEvent is the one place where leave() is called to check
 * and save. A refused save keeps the screen open with what was typed, and left_ records a
 * successful one so that a further close event does not save again.
 */
#include "businesssetup/screens/businessdetails.h"

#include "businesssetup/business.h"
#include "session/session.h"
#include "store/error.h"
#include "store/schema.h"
#include "ui/backdrop.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::businesssetup::screens {

namespace {
// The screen lives on the stack, so run() must last until the user has left it.
const ui::TargetRegistration reg(QStringLiteral("setupbusiness"), [](shell::Session& s, QWidget* parent) {
    BusinessDetailsScreen w(s, parent);
    w.run();
});
} // namespace

BusinessDetailsScreen::BusinessDetailsScreen(shell::Session& s, QWidget* parent)
    : ui::Screen(s, parent, QStringLiteral("setupbusiness"), QStringLiteral("Business details"))
{
    busname = new QLineEdit(this);
    busname->setObjectName("busname");
    for (int i = 0; i < 4; ++i) {
        add[i] = new QLineEdit(this);
        add[i]->setObjectName(QStringLiteral("add%1").arg(i + 1));
    }
    // A name or address line takes no more than its field keeps, so nothing
    // typed is cut off unseen.
    const store::TableDef& general = store::businessTable(QStringLiteral("general"));
    busname->setMaxLength(general.column(QStringLiteral("busname"))->width);
    // The array counts from 0 and the columns from 1: add[0] is held to the width of column add1.
    for (int i = 0; i < 4; ++i)
        add[i]->setMaxLength(general.column(QStringLiteral("add%1").arg(i + 1))->width);
    phone = new ui::DigitsEdit(11, this);
    phone->setObjectName("phone");
    fax = new ui::DigitsEdit(11, this);
    fax->setObjectName("fax");
    abn = new QLineEdit(this);
    abn->setObjectName("abn");
    // In a Qt input mask 0 allows a digit but does not demand one, so a partly filled number can
    // be left in the field.
    abn->setInputMask(QStringLiteral("00 000 000 000"));
    startDate = new ui::DateEdit(this);
    startDate->setObjectName("yrstartdate");
    openbal = new ui::NumberEdit(0, true, this);
    openbal->setRange(store::fieldRange(QStringLiteral("general"), QStringLiteral("openbal")));
    openbal->setObjectName("openbal");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Business name"), busname);
    form->addRow(QStringLiteral("Address"), add[0]);
    for (int i = 1; i < 4; ++i)
        form->addRow(QString(), add[i]);
    auto* phones = new QHBoxLayout;
    phones->addWidget(phone);
    phones->addWidget(fax);
    form->addRow(QStringLiteral("Phone and Fax"), phones);
    form->addRow(QStringLiteral("ABN"), abn);
    form->addRow(QStringLiteral("Start of base year"), startDate);
    form->addRow(QStringLiteral("Opening bank balance"), openbal);

    auto* exit = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(helpButton(1));
    buttons->addWidget(exit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);

    const BusinessDetails d = loadBusinessDetails(s.db);
    busname->setText(d.busname);
    add[0]->setText(d.add1);
    add[1]->setText(d.add2);
    add[2]->setText(d.add3);
    add[3]->setText(d.add4);
    phone->setText(d.phone);
    fax->setText(d.fax);
    abn->setText(d.abn);
    startDate->setDate(d.yrstartdate);
    openbal->setValue(d.openbal);
    // Disabling stops typing only. leave() still reads the date from the field and stores it with
    // the rest.
    if (startDateLocked(s.db))
        startDate->setEnabled(false);
}

bool BusinessDetailsScreen::leave()
{
    BusinessDetails d;
    d.busname = busname->text();
    d.add1 = add[0]->text();
    d.add2 = add[1]->text();
    d.add3 = add[2]->text();
    d.add4 = add[3]->text();
    d.phone = phone->text();
    d.fax = fax->text();
    // With a mask set, text() keeps the separating spaces, so an untouched field reads as blanks
    // and has to be turned into an empty string.
    d.abn = abn->text().trimmed().isEmpty() ? QString() : abn->text();
    const auto date = startDate->date();
    const auto bal = openbal->value();
    // Both checks throw the same Error type as the store does, so one handler shows every refusal.
    // They run before the transaction opens, and a failed save never reaches the commit.
    try {
        if (!date)
            throw Error(QStringLiteral("Enter the start of the base year as a date (day/month/year)."));
        if (!bal)
            throw Error(QStringLiteral("The opening bank balance must be %1, with a minus sign when overdrawn.").arg(openbal->rangeText()));
        d.yrstartdate = *date;
        d.openbal = *bal;
        store::Transaction t(s_.db);
        saveBusinessDetails(s_.db, d);
        t.commit();
    } catch (const Error& e) {
        ui::warn(this, QStringLiteral("Business details"), e.text());
        return false;
    }
    // The caption is taken from the session again only after the commit, and there may be no main
    // window to set it on.
    if (QWidget* w = ui::mainWindow())
        w->setWindowTitle(s_.caption());
    left_ = true;
    return true;
}

void BusinessDetailsScreen::closeEvent(QCloseEvent* e)
{
    // Ignoring the event is what keeps the window open after leave() has shown its warning.
    if (left_ || leave())
        e->accept();
    else
        e->ignore();
}

// Sent through close() so that leave() also runs for this way out.
void BusinessDetailsScreen::reject() { close(); }

} // namespace tv::businesssetup::screens

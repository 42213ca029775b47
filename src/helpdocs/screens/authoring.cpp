/*
 * Lets an author edit the shipped help pages, put them in order and copy docu over docugbr. One
 * screen class serves several targets, its Kind choosing the title, the table and the order
 * buttons. Typed changes gather in edits_ by page number, so the author can move between pages and
 * store them all with one Save. Re-ordering works on orderList_ in memory, and saveOrderNow()
 * writes it and brings the waiting edits into line. page_ must name the page whose fields are on
 * the screen, because edits are filed under it.
 */
#include "helpdocs/screens/authoring.h"

#include "helpdocs/screens/browsers.h"
#include "platform/files.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::helpdocs::screens {

namespace {
using K = HelpAuthoringScreen::Kind;

// kind is captured by value because the opener runs long after this call has returned. The screen
// lives on the stack and is gone once exec() ends.
void registerEditor(const char* target, K kind)
{
    ui::registerTarget(QString::fromLatin1(target), [kind](shell::Session& s, QWidget* parent) {
        HelpAuthoringScreen w(s, kind, parent);
        w.exec();
    });
}

// The editors are opened from the Utilities screen, without a backdrop.
const bool registered = [] {
    registerEditor("docu4", K::Docu);
    registerEditor("docu4gbr", K::DocuGbr);
    registerEditor("concept", K::Concepts);
    // The older editor: nothing in the program opens it.
    registerEditor("docuedit", K::OlderDocu);
    ui::registerTarget(QStringLiteral("copydocu"), [](shell::Session& s, QWidget* parent) {
        CopyDocuScreen w(s, parent);
        w.exec();
    });
    // The value serves only to initialise the constant; the registrations are the point, and they
    // run while static objects are being set up.
    return true;
}();

QString titleOf(K k)
{
    switch (k) {
    case K::Docu:
        return QStringLiteral("Enter Aussie documentation");
    case K::DocuGbr:
        return QStringLiteral("Enter GBR documentation");
    case K::Concepts:
        return QStringLiteral("Enter documentation for concepts");
    case K::OlderDocu:
        break;
    }
    return QStringLiteral("Enter documentation");
}

// Docu and OlderDocu both fall through to docu, so those two editors work on the same pages.
QString tableOf(K k) { return QString::fromLatin1(k == K::DocuGbr ? kDocuGbr : k == K::Concepts ? kConcept : kDocu); }

// A page number or order as its box reads it; 0 for what does not read, which
// numbersRead() refuses before anything is kept.
int number(const QLineEdit* e) { return int(static_cast<const ui::NumberEdit*>(e)->value().value_or(0)); }
} // namespace

// The widgets are built first, then connected, and page 1 is shown last. The older editor shares
// the screen name docu4 with the current one.
HelpAuthoringScreen::HelpAuthoringScreen(shell::Session& s, Kind kind, QWidget* parent)
    : ui::Screen(s, parent, kind == K::DocuGbr ? QStringLiteral("docu4gbr") : kind == K::Concepts ? QStringLiteral("concept") : QStringLiteral("docu4"),
                 titleOf(kind)),
      kind_(kind), table_(tableOf(kind))
{
    // With the close box off, the way out is the Exit button, where exitNow() asks about unsaved
    // pages.
    setCloseBox(false);
    auto box = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    // The numbers read as every typed number does: whole, not below 0.
    auto numberBox = [this](const char* name, int width) {
        // number() and numbersRead() cast their boxes to ui::NumberEdit without a check, so any
        // box passed to them has to be made here and not by box().
        auto* e = new ui::NumberEdit(0, false, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignLeft);
        e->setMaximumWidth(width);
        return e;
    };
    pageNo = numberBox("pageno", 70);
    lastNo = box("lastno", 70);
    lastNo->setReadOnly(true);
    order = numberBox("norder", 70);
    pageName = box("chead", 0);
    // The same 40 characters to which buildOrder() cuts titles, so a name typed here appears whole
    // in the order list.
    pageName->setMaxLength(40);
    menu = numberBox("mmenu", 50);
    name2 = box("chead2", 0);
    name2->setMaxLength(40);
    order2 = numberBox("norder2", 70);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("dname"));
    saveButton = commandButton(QStringLiteral("Save"), QStringLiteral("save"));
    newButton = commandButton(QStringLiteral("New Page"), QStringLiteral("newpage"));
    printButton = commandButton(QStringLiteral("Print list"), QStringLiteral("printlist"));
    byScreen = commandButton(QStringLiteral("Order by screen"), QStringLiteral("byscreen"));
    byTopic = commandButton(QStringLiteral("Order by topic"), QStringLiteral("bytopic"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    list = new QTableWidget(0, 2, this);
    list->setObjectName(QStringLiteral("list"));
    list->setHorizontalHeaderLabels({QStringLiteral(" Title"), QStringLiteral(" Docid")});
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    up = commandButton(QStringLiteral("Up"), QStringLiteral("up"));
    down = commandButton(QStringLiteral("Down"), QStringLiteral("down"));
    saveOrderButton = commandButton(QStringLiteral("Save Order"), QStringLiteral("saveorder"));

    const bool second = kind != K::Concepts;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Page No."), this), 0, 0);
    grid->addWidget(pageNo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Last No."), this), 0, 2);
    grid->addWidget(lastNo, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Order"), this), 1, 0);
    grid->addWidget(order, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Page name"), this), 1, 2);
    grid->addWidget(pageName, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Menu"), this), 1, 4);
    grid->addWidget(menu, 1, 5);
    if (second) {
        grid->addWidget(order2, 2, 1);
        grid->addWidget(name2, 2, 3);
    } else {
        // The concept editor still has both boxes, only hidden, so showPage(), fromScreen() and
        // numbersRead() can use them for every kind without testing for it.
        order2->hide();
        name2->hide();
    }
    grid->setColumnStretch(3, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(up);
    listButtons->addWidget(down);
    listButtons->addWidget(saveOrderButton);
    listButtons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(text, 1);
    middle->addWidget(list, 1);
    middle->addLayout(listButtons);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {saveButton, newButton, printButton, byScreen, byTopic})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(middle, 1);
    v->addLayout(buttons);
    resize(860, 600);
    if (!second) {
        byScreen->hide();
        byTopic->hide();
    }

    connect(pageNo, &QLineEdit::editingFinished, this, [this] { leavePageNo(); });
    // textEdited comes only from the user's typing, not from setText(), so filling these boxes
    // does not count as an edit.
    for (QLineEdit* e : {order, pageName, menu, name2, order2})
        connect(e, &QLineEdit::textEdited, this, [this] { edited(); });
    // textChanged also fires when showPage() fills the box. The loading_ flag is what keeps that
    // from being filed as an edit.
    connect(text, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(newButton, &QPushButton::clicked, this, [this] { newPageNow(); });
    connect(printButton, &QPushButton::clicked, this, [this] {
        // The try covers listRows() as well, so a failed read of the pages is reported in the same
        // way as a failed print.
        try {
            printOnDefaultPrinter(s_, kind_ == K::DocuGbr ? QStringLiteral("doc2printGBR") : kind_ == K::Concepts ? QStringLiteral("doc3print")
                                                                                                             : QStringLiteral("doc2print"),
                                  listRows());
        } catch (const Error& e) {
            ui::showError(this, e);
        }
    });
    // The older editor keeps its order buttons without an action.
    if (kind != K::OlderDocu) {
        connect(byScreen, &QPushButton::clicked, this, [this] { orderBy(true); });
        connect(byTopic, &QPushButton::clicked, this, [this] { orderBy(false); });
    }
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(true); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(false); });
    connect(saveOrderButton, &QPushButton::clicked, this, [this] { saveOrderNow(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { exitNow(); });

    lastNo->setText(QString::number(lastPageNo(s.sys, table_)));
    pageNo->setText(QStringLiteral("1"));
    // setText() does not raise editingFinished, so leavePageNo() does not run here and page_ has
    // to be set by hand.
    page_ = 1;
    showPage(readPage(s.sys, table_, 1).value_or(PageFields{}));
    setListMode(false);
}

void HelpAuthoringScreen::showPage(const PageFields& f)
{
    loading_ = true;
    order->setText(QString::number(f.norder));
    pageName->setText(f.chead);
    menu->setText(QString::number(f.mmenu));
    name2->setText(f.chead2);
    order2->setText(QString::number(f.norder2));
    text->setPlainText(f.dname);
    loading_ = false;
}

// Takes the whole page, not just the field that changed, so an entry in edits_ can be shown or
// saved without reading the stored row again.
PageFields HelpAuthoringScreen::fromScreen() const
{
    PageFields f;
    f.norder = number(order);
    f.chead = pageName->text();
    f.mmenu = number(menu);
    f.chead2 = name2->text();
    f.norder2 = number(order2);
    f.dname = text->toPlainText();
    return f;
}

// Each keystroke replaces the page's entry with a fresh copy of all its fields. A number that does
// not read is filed as 0 for the moment; numbersRead() blocks leaving or saving the page until it
// is put right.
void HelpAuthoringScreen::edited()
{
    if (!loading_)
        edits_.insert(page_, fromScreen());
}

// Stops at the first box that is refused, so the user gets one message at a time. The page number
// is checked along with the page's own fields.
bool HelpAuthoringScreen::numbersRead()
{
    const std::pair<QLineEdit*, QString> boxes[] = {{pageNo, QStringLiteral("Page No.")},
                                                    {order, QStringLiteral("Order")},
                                                    {menu, QStringLiteral("Menu")},
                                                    {order2, QStringLiteral("Order by topic")}};
    for (const auto& [box, label] : boxes)
        if (const QString why = static_cast<ui::NumberEdit*>(box)->refusal(label); !why.isEmpty()) {
            ui::warn(this, windowTitle(), why);
            return false;
        }
    return true;
}

// Changes page without storing anything. If page 3 was edited and 5 is typed, the entry for 3
// stays in edits_ and 5 is read from the table; going back to 3 shows the edited copy.
void HelpAuthoringScreen::leavePageNo()
{
    if (!numbersRead()) {
        // The old number goes back into the box so that it agrees with page_, which has not
        // changed.
        pageNo->setText(QString::number(page_));
        return;
    }
    const int want = number(pageNo);
    // editingFinished also comes when the box is left unchanged, and save() calls this each time,
    // so the same number must not load the page again.
    if (want == page_)
        return;
    // Waiting edits are looked up before the table; reading the row first would put the stored
    // text on the screen in place of what was typed.
    if (edits_.contains(want)) {
        page_ = want;
        showPage(edits_.value(want));
        return;
    }
    const auto found = readPage(s_.sys, table_, want);
    if (!found) {
        // The concept editor shows an empty page; the screen-help editors
        // keep what they showed. Neither stores anything for a missing page.
        page_ = want;
        if (kind_ == K::Concepts)
            showPage(PageFields{});
        return;
    }
    page_ = want;
    showPage(*found);
}

bool HelpAuthoringScreen::save()
{
    if (!numbersRead())
        return false;
    // Takes up a page number that was typed but not yet acted on, so the page added below is filed
    // under the number in the box.
    leavePageNo();
    // Works on a copy, so after a failed write edits_ is as it was and Save can be tried again.
    QMap<int, PageFields> pages = edits_;
    // Save writes the page shown as it stands, edited or not.
    pages.insert(page_, fromScreen());
    try {
        savePages(s_.sys, table_, pages);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    // Cleared only once savePages() has returned, since until then this is the only record of
    // edits to pages not on the screen.
    edits_.clear();
    return true;
}

// The row is stored at once, so the page exists even if the user exits without saving. Edits to
// the page shown before stay in edits_ under its own number.
void HelpAuthoringScreen::newPageNow()
{
    try {
        const int n = newPage(s_.sys, table_);
        lastNo->setText(QString::number(n));
        pageNo->setText(QString::number(n));
        page_ = n;
        showPage(PageFields{});
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

// Switches between the page text and the order list, which share one place. The order buttons are
// hidden while the list is up, so a second click cannot rebuild it and drop the moves made so far.
void HelpAuthoringScreen::setListMode(bool on)
{
    list->setVisible(on);
    up->setVisible(on);
    down->setVisible(on);
    saveOrderButton->setVisible(on);
    text->setVisible(!on);
    const bool orders = kind_ != K::Concepts;
    byScreen->setVisible(!on && orders);
    byTopic->setVisible(!on && orders);
}

void HelpAuthoringScreen::fillList(int select)
{
    list->setRowCount(int(orderList_.size()));
    for (int i = 0; i < orderList_.size(); ++i) {
        list->setItem(i, 0, new QTableWidgetItem(orderList_[i].title));
        list->setItem(i, 1, new QTableWidgetItem(QString::number(orderList_[i].docid)));
    }
    // The clamp keeps the wanted row inside the list; an empty list gets no selection, as there is
    // no row to select.
    if (!orderList_.isEmpty())
        list->selectRow(std::clamp(select, 0, int(orderList_.size()) - 1));
}

void HelpAuthoringScreen::orderBy(bool byScreenName)
{
    // The field stays set after the list closes: saveOrderNow() writes to it and listRows() sorts
    // by it. The title column changes with it, chead for norder and chead2 for norder2.
    orderField_ = byScreenName ? QStringLiteral("norder") : QStringLiteral("norder2");
    orderList_ = buildOrder(s_.sys, table_, byScreenName ? QStringLiteral("chead") : QStringLiteral("chead2"), orderField_);
    moved_ = false;
    fillList(0);
    setListMode(true);
}

// Gives -1 when nothing is selected, which moveUp() and moveDown() both refuse.
int HelpAuthoringScreen::selectedRow() const
{
    const auto rows = list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void HelpAuthoringScreen::moveSelected(bool upwards)
{
    const int at = selectedRow();
    const bool done = upwards ? moveUp(orderList_, at) : moveDown(orderList_, at);
    if (!done)
        return;
    moved_ = true;
    // The selection follows the entry: one moved up from row 4 is selected at row 3, so pressing
    // Up again carries the same page further.
    fillList(upwards ? at - 1 : at + 1);
}

// Without a move nothing is written, and the button just returns to the page text. If the write
// fails, the list stays up and moved_ stays set, so the save can be repeated.
void HelpAuthoringScreen::saveOrderNow()
{
    if (moved_) {
        try {
            saveOrder(s_.sys, table_, orderField_, orderList_);
        } catch (const Error& e) {
            ui::showError(this, e);
            return;
        }
        moved_ = false;
        // Pages with edits not yet saved take their new position too, or a
        // later Save would write the old one back over it.
        const bool second = orderField_ == QLatin1String("norder2");
        // If page 7 stands third in the list and has waiting edits, its entry gets position 3, the
        // same value that saveOrder() has just stored for it.
        for (int i = 0; i < orderList_.size(); ++i) {
            const auto it = edits_.find(orderList_[i].docid);
            if (it != edits_.end())
                (second ? it->norder2 : it->norder) = i + 1;
        }
        // The page shown shows its new position, and its edits.
        const auto edited = edits_.constFind(page_);
        if (edited != edits_.cend())
            showPage(*edited);
        else
            showPage(readPage(s_.sys, table_, page_).value_or(fromScreen()));
    }
    setListMode(false);
}

// Rows come from the table, so edits and moves not yet saved are not printed. The order is the one
// orderBy() last chose.
QList<QVariantMap> HelpAuthoringScreen::listRows() { return printAllRows(s_.sys, table_, orderField_); }

// Answering yes saves, and if that fails the screen stays open with the edits intact. Answering no
// goes on to clear edits_, which drops them.
void HelpAuthoringScreen::exitNow()
{
    if (hasUnsavedEdits()) {
        if (ui::askYesNo(this, windowTitle(), QStringLiteral("The pages have changes that are not saved.\n\nKeep the changes?"))) {
            if (!save())
                return;
        }
    }
    edits_.clear();
    done(QDialog::Accepted);
}

CopyDocuScreen::CopyDocuScreen(shell::Session& s, QWidget* parent) : ui::Screen(s, parent, QStringLiteral("copydocu"), QStringLiteral("Copy Docu"))
{
    copyButton = commandButton(QStringLiteral("Copy Docu"), QStringLiteral("copy"));
    copied = new QLabel(QStringLiteral("Docu copied"), this);
    copied->setObjectName(QStringLiteral("copied"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    // If the picture is not found, the button keeps its text and simply has no icon.
    const QString picture = platform::findCaseless(s.folder.bmps(), QStringLiteral("close.bmp"));
    if (!picture.isEmpty())
        exitButton->setIcon(QIcon(picture));
    auto* v = new QVBoxLayout(this);
    v->addWidget(copyButton);
    v->addWidget(copied);
    v->addWidget(exitButton, 0, Qt::AlignRight);
    copied->hide();
    connect(copyButton, &QPushButton::clicked, this, [this] { copyNow(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
}

// The label appears only after copyDocuToGbr() has returned without an error. The result tells a
// caller whether the copy was made.
bool CopyDocuScreen::copyNow()
{
    try {
        copyDocuToGbr(s_.sys);
    } catch (const Error& e) {
        ui::showError(this, e);
        return false;
    }
    copied->show();
    return true;
}

} // namespace tv::helpdocs::screens

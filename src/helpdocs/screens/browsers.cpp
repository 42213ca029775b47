/*
 * Shows stored help pages for reading and printing, and a small box with the data version. The
 * browser's constructor picks a table, fills its lists from the system database under the edition
 * filter and opens a first page; after that a choice in a list is turned from title into docid and
 * passed to showPage, which brings text, lists and page number into step. The page number and
 * table it keeps are what the print buttons later read their rows from. Printing reads the rows
 * afresh and ends in printOnDefaultPrinter, whose errors are shown over the browser.
 */
#include "helpdocs/screens/browsers.h"

#include "helpdocs/helppages.h"
#include "platform/files.h"
#include "platform/report.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::helpdocs::screens {

namespace {
// These namespace-level objects register their target names while the program loads. The screen is
// a local of the lambda, so it is destroyed as soon as run returns and no state is kept between
// openings.
const ui::TargetRegistration docu3(QStringLiteral("docu3"), [](shell::Session& s, QWidget* parent) {
    HelpBrowser w(s, HelpBrowser::Kind::ScreenHelp, parent);
    w.run();
});
const ui::TargetRegistration concept3(QStringLiteral("concept3"), [](shell::Session& s, QWidget* parent) {
    HelpBrowser w(s, HelpBrowser::Kind::Concepts, parent);
    w.run();
});
const ui::TargetRegistration about(QStringLiteral("help"), [](shell::Session& s, QWidget* parent) {
    AboutScreen w(s, parent);
    w.run();
});

// Finds the picture whatever the case of its file name. When it is not there the icon is null,
// which leaves the button with its text alone.
QIcon picture(shell::Session& s, const char* name)
{
    const QString f = platform::findCaseless(s.folder.bmps(), QString::fromLatin1(name));
    return f.isEmpty() ? QIcon() : QIcon(f);
}

// Relies on the box having been filled from the same list in the same order, so that a list
// position is also a box index. With docids 4, 9, 7 and docid 9 the index is 1. A docid that is
// not listed gives -1, which leaves the box with nothing selected; if a docid came twice, the
// later entry would win.
void selectTitle(QComboBox* box, const QList<PageTitle>& list, int docid)
{
    int at = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].docid == docid)
            at = i;
    box->setCurrentIndex(at);
}
} // namespace

HelpBrowser::HelpBrowser(shell::Session& s, Kind kind, QWidget* parent)
    : ui::Screen(s, parent, kind == Kind::ScreenHelp ? QStringLiteral("docu3") : QStringLiteral("concept3"),
                 kind == Kind::ScreenHelp ? QStringLiteral("Documentation for screen helps") : QStringLiteral("Documentation for concepts")),
      kind_(kind)
{
    const bool help = kind == Kind::ScreenHelp;
    // The country decides the table for screen helps, while concepts use one table for every
    // country. The lists, the page text and the print rows below all read from this choice.
    table_ = help ? screenHelpTable(s.g.gblcountry) : QString::fromLatin1(kConcept);
    topics = new QComboBox(this);
    topics->setObjectName(QStringLiteral("topics"));
    topics->setMaxVisibleItems(help ? 20 : 15);
    names = new QComboBox(this);
    names->setObjectName(QStringLiteral("names"));
    names->setMaxVisibleItems(20);
    pageNo = new QLineEdit(this);
    pageNo->setObjectName(QStringLiteral("pageno"));
    pageNo->setReadOnly(true);
    pageNo->setMaximumWidth(60);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("text"));
    printThis = commandButton(QStringLiteral("Print this page"), QStringLiteral("printthis"));
    printAll = commandButton(QStringLiteral("Print all pages"), QStringLiteral("printall"));
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    printThis->setIcon(picture(s, "print3.bmp"));
    printAll->setIcon(picture(s, "print3.bmp"));
    exitButton->setIcon(picture(s, "close.bmp"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(help ? QStringLiteral("By topic:") : QStringLiteral("Contents:"), this), 0, 0);
    grid->addWidget(topics, 0, 1);
    if (help) {
        grid->addWidget(new QLabel(QStringLiteral("By screen help name:"), this), 1, 0);
        grid->addWidget(names, 1, 1);
        pageNo->hide();
    } else {
        grid->addWidget(new QLabel(QStringLiteral("Page No:"), this), 1, 0);
        grid->addWidget(pageNo, 1, 1, Qt::AlignLeft);
        // The unused widget is hidden rather than left out, because showPage sets both list boxes
        // and the page number for either kind.
        names->hide();
    }
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printThis);
    buttons->addWidget(printAll);
    buttons->addStretch();
    buttons->addWidget(exitButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(text, 1);
    v->addLayout(buttons);
    resize(760, 560);

    // The items are added in the order of topicList_ and nameList_, which selectTitle depends on.
    // For concepts nameList_ stays empty, so the hidden second box never gets a selection.
    const int edition = editionOf(s.db);
    topicList_ = listPages(s.sys, table_, QStringLiteral("chead"), QStringLiteral("norder"), edition);
    for (const PageTitle& p : topicList_)
        topics->addItem(p.title);
    if (help) {
        nameList_ = listPages(s.sys, table_, QStringLiteral("chead2"), QStringLiteral("norder2"), edition);
        for (const PageTitle& p : nameList_)
            names->addItem(p.title);
    }
    // The activated signal comes from a user's choice and not from setCurrentIndex. showPage can
    // therefore set the boxes without calling itself again through these connections.
    connect(topics, &QComboBox::activated, this, [this](int i) { chooseTopic(topics->itemText(i)); });
    connect(names, &QComboBox::activated, this, [this](int i) { chooseName(names->itemText(i)); });
    // The rows are read when the button is clicked, so they follow the page shown at that moment.
    connect(printThis, &QPushButton::clicked, this, [this] { print(thisPageRows()); });
    connect(printAll, &QPushButton::clicked, this, [this] { print(allPageRows()); });
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    // Must come after the lists are filled, or the boxes could not select the opening page's
    // title.
    showPage(help ? 12 : 1);
}

// Takes a docid and sets every display from it. When the page is not found, the text and page
// number are emptied and both lists lose their selection, yet page_ still holds the docid asked
// for. A page that is found but missing from a list still shows its text, with that list
// unselected.
void HelpBrowser::showPage(int docid)
{
    page_ = docid;
    const auto page = readPage(s_.sys, table_, docid);
    text->setPlainText(page ? page->dname : QString());
    selectTitle(topics, topicList_, page ? docid : -1);
    selectTitle(names, nameList_, page ? docid : -1);
    pageNo->setText(page ? QString::number(docid) : QString());
}

void HelpBrowser::chooseTopic(const QString& title)
{
    // A docid of 0 stands for no page here, so the page on show is then left as it was.
    if (const int docid = pageOfTitle(topicList_, title))
        showPage(docid);
}

void HelpBrowser::chooseName(const QString& title)
{
    if (const int docid = pageOfTitle(nameList_, title))
        showPage(docid);
}

// Both print from the table that is shown, so a British user prints the
// British wording.
QList<QVariantMap> HelpBrowser::thisPageRows() { return printRows(s_.sys, table_, page_); }

QList<QVariantMap> HelpBrowser::allPageRows()
{
    // Screen helps print in the order of the second list, by screen help name, and concepts in the
    // order of their contents list.
    return printAllRows(s_.sys, table_, kind_ == Kind::ScreenHelp ? QStringLiteral("norder2") : QStringLiteral("norder"));
}

QString HelpBrowser::layoutName() const { return kind_ == Kind::ScreenHelp ? QStringLiteral("docprint") : QStringLiteral("conprint"); }

void HelpBrowser::print(const QList<QVariantMap>& rows)
{
    // An Error from the printer, the layout or the missing printer ends as a message over this
    // screen, which stays open for another try.
    try {
        printOnDefaultPrinter(s_, layoutName(), rows);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

void printOnDefaultPrinter(shell::Session& s, const QString& layout, const QList<QVariantMap>& rows)
{
    // Checked before the layout is loaded, so a missing printer is reported first. A name made of
    // spaces counts as none.
    if (s.g.gbldefaultprinter.trimmed().isEmpty())
        throw Error(QStringLiteral("There is no default printer to print on. Set one up in the system's printer settings and start Tillvane again."));
    platform::ReportData data;
    data.rows = rows;
    platform::printReport(platform::loadReportLayout(s.folder.root(), layout), data, s.g.gbldefaultprinter);
}

AboutScreen::AboutScreen(shell::Session& s, QWidget* parent) : ui::Screen(s, parent, QStringLiteral("help"), QStringLiteral("About"))
{
    // No close box; Exit or Escape closes it, as on every other screen.
    setCloseBox(false);
    version = new QLineEdit(this);
    version->setObjectName(QStringLiteral("version"));
    version->setReadOnly(true);
    date = new QLineEdit(QStringLiteral("01/07/2018"), this);
    date->setObjectName(QStringLiteral("date"));
    date->setReadOnly(true);
    exitButton = commandButton(QStringLiteral("Exit"), QStringLiteral("exit"));
    exitButton->setIcon(picture(s, "close.bmp"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Version"), this), 0, 0);
    grid->addWidget(version, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 1, 0);
    grid->addWidget(date, 1, 1);
    grid->addWidget(exitButton, 2, 1, Qt::AlignRight);
    // The version is shown with three decimals, so a stored 2.5 reads "2.500". A value that does
    // not convert to a number reads "0.000".
    version->setText(QString::number(s.db.scalar(QStringLiteral("SELECT version FROM general LIMIT 1")).toDouble(), 'f', 3));
    connect(exitButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

} // namespace tv::helpdocs::screens

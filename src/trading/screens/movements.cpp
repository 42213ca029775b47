/*
 * Runs the movements screen for one type of enterprise, livestock or produce, with a grid per
 * page. load fills the grids with the lines of all enterprises and years, and setEnterprise and
 * refreshShown narrow them to entYear_, year_ and page_ by refiltering, without reading the lines
 * again. Edits stay in the rows under a changed mark until save writes the marked rows of the page
 * shown. Year, enterprise and page cannot be switched while editing, so the other pages hold no
 * pending edits. leave recalculates on the way out if recalcAtExit_ was set when the screen
 * opened.
 */
#include "trading/screens/movements.h"

#include "trading/screens/planyears.h"

#include "businesssetup/enterprisearea.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/plancalendar.h"
#include "trading/records.h"
#include "ui/grideditor.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tv::trading::screens {

namespace {

// Serves both targets registered below. Which kind of screen appears depends on the type read from
// gentemp in the constructor and not on the target's name, so the caller must have stored the type
// before opening either one.
void open(shell::Session& s, QWidget* parent)
{
    MovementsScreen w(s, parent);
    w.run();
}
const ui::TargetRegistration livestock(QStringLiteral("livemove2"), open);
const ui::TargetRegistration produce(QStringLiteral("livemovec"), open);

// These three lists fix the row layouts. Filters, default rows, load and the line readers all use
// bare positions, for instance 13 for myear, so a change of order here has to be carried through
// all of them.
const QStringList kMoveFields{"mnum", "nglid", "mentid", "trad", "ldelete", "qnt",  "sub", "lname", "sname",
                              "ave",  "amt",   "mth",    "nmth", "myear",   "descp", "ratid", "chg"};
const QStringList kFedFields{"tnum", "ttrad", "subf", "fname", "entid", "tradplid", "tname",
                             "tqnt", "tave",  "tamt", "ldelete", "tyear", "chg"};
const QStringList kTransferFields{"tnum", "ttrad", "subf", "fname", "subt", "tname", "tqnt",
                                  "tave", "tamt",  "tentid", "ldelete", "tyear", "chg"};

// The constructor needs the type in its initialiser list, since titles, pages and columns depend
// on it. With no row or a blank one it settles on 'B', which headingOf shows as breeding
// livestock.
QChar handedType(store::Database& db)
{
    const QString t = db.scalar(QStringLiteral("SELECT cptype FROM gentemp ORDER BY rid LIMIT 1")).toString().trimmed().toUpper();
    return t.isEmpty() ? QLatin1Char('B') : t.at(0);
}

QString titleOf(QChar type)
{
    if (type == QLatin1Char('C'))
        return QStringLiteral("Cropping movements");
    if (type == QLatin1Char('P'))
        return QStringLiteral("Pasture movements");
    return QStringLiteral("Livestock movements and transfers");
}

// Anything other than the three listed letters, including the 'B' fallback, is headed as breeding
// livestock, so an unexpected letter still gets a heading.
QString headingOf(QChar type)
{
    switch (type.unicode()) {
    case 'C': return QStringLiteral("Cropping");
    case 'P': return QStringLiteral("Pasture");
    case 'T': return QStringLiteral("Trading livestock");
    default: return QStringLiteral("Breeding livestock");
    }
}

int helpPageOf(QChar type)
{
    if (isProduceType(type))
        return 15;
    return type == QLatin1Char('T') ? 26 : 25;
}

// Lowers the rest of the word as well, so a setting of "ACRES" becomes "Acres".
QString properCase(const QString& w) { return w.isEmpty() ? w : w.left(1).toUpper() + w.mid(1).toLower(); }

int toInt(const QVariant& v) { return v.toInt(); }

// Where the line with this id stands among the lines shown, counted from 1.
std::function<int(int)> shownPosition(const ui::GridEditor* g, const QString& idField)
{
    // The returned function searches when it is called, so it reflects the filter in force at that
    // time. The third visible line gives 3, and a line that is filtered out gives 0. It keeps a
    // bare pointer to the grid and must not outlive it.
    return [g, idField](int num) {
        for (int p = 0; p < g->shownCount(); ++p)
            if (g->value(g->shownRow(p), idField).toInt() == num)
                return p + 1;
        return 0;
    };
}

} // namespace

MovementsScreen::MovementsScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("livemove"), QString()), type_(handedType(s.db))
{
    setObjectName(produce() ? QStringLiteral("livemovec") : QStringLiteral("livemove2"));
    setWindowTitle(titleOf(type_));
    setCloseBox(false); // left only through Exit, shown outside the edit state
    // The farm's own word for rations is used if one is set. It is fixed before the labels are
    // built, and the same word goes to loadMoveLines and to the ledger choices, so that loaded
    // lines and picks read alike.
    rationsWord_ = s.g.gblrations.isEmpty() ? QStringLiteral("Rations") : s.g.gblrations;

    heading = new QLabel(headingOf(type_), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    heading->setFont(f);
    yearBox = new QComboBox(this);
    yearBox->setObjectName("year");
    enterpriseBox = new QComboBox(this);
    enterpriseBox->setObjectName("enterprise");
    enterpriseBox->setMinimumContentsLength(20);
    hectaresBox = new QLineEdit(this);
    hectaresBox->setReadOnly(true);
    hectaresBox->setAlignment(Qt::AlignRight);
    hectaresBox->setMaximumWidth(100);
    chooser(yearBox);
    chooser(enterpriseBox);

    auto* pages = new QButtonGroup(this);
    const QStringList pageNames = produce() ? QStringList{"Movements", "Fed out", "Transfers"} : QStringList{"Movements", "Transfers"};
    auto* pageRow = new QHBoxLayout;
    for (int i = 0; i < pageNames.size(); ++i) {
        // For produce the index is cast straight to a page, which relies on the names standing in
        // the order of the Page enum. Livestock has no fed-out page, so its second button must be
        // mapped to Transfers by hand, and the Fed slot gets no button.
        const Page p = produce() ? Page(i) : (i == 0 ? Moves : Transfers);
        auto* b = new QRadioButton(pageNames.at(i), this);
        pageButton[p] = b;
        pages->addButton(b);
        pageRow->addWidget(b);
        chooser(b); // a page switch while editing would leave changes pending unseen
        connect(b, &QRadioButton::clicked, this, [this, p] { showPage(p); });
    }
    pageRow->addStretch();
    pageButton[Moves]->setChecked(true);

    moves = new ui::GridEditor(kMoveFields, this);
    fed = new ui::GridEditor(kFedFields, this);
    transfers = new ui::GridEditor(kTransferFields, this);
    moves->setObjectName("moves");
    fed->setObjectName("fedout");
    transfers->setObjectName("transfers");
    // Needs the three grids to exist, as it calls into them. Its handlers also use rationLabel and
    // rationList, which are created further down, so no cell may be entered until the constructor
    // has got past them.
    buildColumns();

    hint = new QLabel(QStringLiteral("Down arrow on last entry for a new entry"), this);
    deleteHint = new QLabel(QStringLiteral("Right click to delete a row"), this);
    notice = new QLabel(this);
    notice->setObjectName("notice");
    QFont nf = notice->font();
    nf.setBold(true);
    notice->setFont(nf);
    rationLabel = new QLabel(produce() ? QStringLiteral("Allocate seed used to")
                                       : QStringLiteral("Allocate %1 to").arg(rationsWord_.toLower()),
                             this);
    rationList = new QComboBox(this);
    rationList->setObjectName("rations");
    rationList->setMinimumContentsLength(20);
    // The name is shown and the ledger number travels as item data; pickRation stores the first as
    // the description and the second in ratid.
    QSqlQuery chart = s.db.exec(QStringLiteral("SELECT nglid, cname FROM nominal WHERE nband IN (2, 4, 12) ORDER BY norder, rid"));
    while (chart.next())
        rationList->addItem(chart.value(1).toString(), chart.value(0));
    connect(rationList, &QComboBox::activated, this, [this](int i) { pickRation(rationList->itemText(i)); });
    rationLabel->hide();
    rationList->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(yearBox);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Enterprise"), this));
    top->addWidget(enterpriseBox);
    auto* haLabel = new QLabel(properCase(s.g.gblhectares.isEmpty() ? QStringLiteral("hectares") : s.g.gblhectares), this);
    if (produce()) {
        top->addSpacing(12);
        top->addWidget(haLabel);
        top->addWidget(hectaresBox);
    } else {
        haLabel->hide();
        hectaresBox->hide();
    }
    top->addStretch();
    auto* hints = new QHBoxLayout;
    hints->addWidget(hint);
    hints->addStretch();
    hints->addWidget(deleteHint);
    auto* rations = new QHBoxLayout;
    rations->addWidget(rationLabel);
    rations->addWidget(rationList);
    rations->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(helpPageOf(type_)));
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(top);
    v->addLayout(pageRow);
    v->addWidget(notice);
    v->addWidget(moves, 1);
    v->addWidget(fed, 1);
    v->addWidget(transfers, 1);
    v->addLayout(hints);
    v->addLayout(rations);
    v->addLayout(bottom);
    resize(860, 520);

    const PlanYearRange years = planYearRange(s.db);
    firstYear_ = years.first;
    const store::PlanCalendar cal = store::PlanCalendar::fromDatabase(s.db);
    // Without a valid calendar the list is empty. No months are then offered, and the places that
    // name a month have to cope with a missing entry.
    timing_ = cal.isValid() ? cal.timingNames() : QStringList();
    QList<ui::Choice> months;
    for (int m = 1; m <= 12 && m <= timing_.size(); ++m) // the twelve months only: a quarter or "All mths" is no month
        months << ui::Choice{timing_.at(m - 1).left(3), m};
    // The choice pairs the first three letters with the month number, so the first entry of
    // timing_ has the value 1. Picking it puts 1 into nmth, the field moveLine reads.
    moves->setChoices(MMonth, months);
    fillYearBox(yearBox, years);
    connect(yearBox, &QComboBox::activated, this, [this](int i) { chooseYear(yearBox->itemData(i).toInt()); });
    connect(enterpriseBox, &QComboBox::activated, this, [this](int i) { chooseEnterprise(enterpriseBox->itemText(i)); });

    // Settled as the screen opens, before any line has been changed, and then kept for leave.
    recalcAtExit_ = exitRecalculates(s.db, type_);
    year_ = firstYear_;
    QList<EntYear> base;
    // Livestock may open on an enterprise that is not marked used, whereas produce requires the
    // mark. The first plan year alone decides: if it has no candidate, the strip appears even when
    // a later year has one.
    for (const EntYear& e : entYears(firstYear_))
        if (!produce() || e.used)
            base << e;
    if (base.isEmpty()) {
        // Nothing to enter yet: a strip with the notice and Exit.
        stripped_ = true;
        // The year and enterprise captions have no member of their own, so they are caught by the
        // sweep over all labels below, which spares the notice. Returning early skips load, and
        // the stripped_ tests at the top of the choosers keep them from acting later.
        for (QWidget* w : std::initializer_list<QWidget*>{heading, yearBox, enterpriseBox, hectaresBox, haLabel, moves, fed, transfers, hint,
                                                          deleteHint})
            w->hide();
        for (QRadioButton* b : pageButton)
            if (b)
                b->hide();
        for (QLabel* l : findChildren<QLabel*>())
            if (l != notice)
                l->hide();
        notice->setText(QStringLiteral("Select enterprises for years"));
        resize(360, 90);
        return;
    }
    // The enterprise must be set before the reload, because refreshShown, at the end of load,
    // reads account_, entYear_ and hectares_.
    setEnterprise(base.first());
    reload();
}

bool MovementsScreen::produce() const { return isProduceType(type_); }

ui::GridEditor* MovementsScreen::grid(Page p) const { return p == Moves ? moves : p == Fed ? fed : transfers; }

// Returns used and unused enterprises alike; callers test the mark themselves. The account and the
// name change places between the query and the struct, hence the order of the value indexes.
QList<MovementsScreen::EntYear> MovementsScreen::entYears(int year) const
{
    QList<EntYear> list;
    QSqlQuery q = s_.db.exec(QStringLiteral("SELECT entid, entone, cname, nglid, lused FROM ent WHERE lorp = ? AND nyear = ? "
                                            "ORDER BY cname, rid"),
                             {QString(type_), year});
    while (q.next())
        list << EntYear{q.value(0).toInt(), q.value(1).toInt(), q.value(3).toInt(), q.value(2).toString(), q.value(4).toBool()};
    return list;
}

// Expects year_ to be set already, since both the area and the enterprise list are read for it. An
// entid of 0 stands for no enterprise: the area is then 0 without a query, and refreshShown puts
// up the notice.
void MovementsScreen::setEnterprise(const EntYear& e)
{
    entYear_ = e.entid;
    entMaster_ = e.master;
    account_ = e.account;
    hectares_ = entYear_ ? businesssetup::enterpriseArea(s_.db, entYear_, entMaster_, year_) : 0;
    enterpriseBox->clear();
    for (const EntYear& x : entYears(year_))
        if (x.used)
            enterpriseBox->addItem(x.name, x.entid);
    enterpriseBox->setCurrentIndex(enterpriseBox->findData(entYear_)); // none when the shown one is not Used
    yearBox->setCurrentIndex(yearBox->findData(year_));
}

// Reads the subclasses of account_, so it is meaningful only after setEnterprise. An account
// without subclasses in that year gives an empty list, which refreshShown treats as not set up.
QList<ui::Choice> MovementsScreen::subclassesOf(int year) const
{
    QList<ui::Choice> list;
    QSqlQuery q = s_.db.exec(QStringLiteral("SELECT ntradno, cname FROM trad WHERE nglid = ? AND nyear = ? ORDER BY rid"), {account_, year});
    while (q.next())
        list << ui::Choice{q.value(1).toString(), q.value(0).toInt()};
    return list;
}

// Fits choices, notice, hints and grids to the current account, year and page. It runs after each
// change of any of these and at the end of load, so an addition that depends on them belongs here
// and not in the choosers.
void MovementsScreen::refreshShown()
{
    hectaresBox->setText(ui::CellMask::number("99,999.99").show(hectares_));
    // The ledger entries of the shown account.
    int nsc = 0, npc = 0;
    QSqlQuery c = s_.db.exec(QStringLiteral("SELECT nsc, npc FROM nominal WHERE nglid = ? ORDER BY rid LIMIT 1"), {account_});
    if (c.next()) {
        nsc = c.value(0).toInt();
        npc = c.value(1).toInt();
    }
    // Sales and purchases take the ledger numbers stored with the account, while deaths and
    // rations have fixed codes that are the same for every account. If the account has no nominal
    // row, the first two stay 0.
    moves->setChoices(MLedger, {{QStringLiteral("Sales"), nsc},
                                {QStringLiteral("Purchases"), npc},
                                {ledgerWord(type_, Deaths, false, rationsWord_), int(Deaths)},
                                {ledgerWord(type_, Rations, false, rationsWord_), int(Rations)}});
    // Livestock lines go on the base-year subclasses, produce ones on the shown year's.
    subclasses_ = subclassesOf(produce() ? year_ : firstYear_);
    moves->setChoices(MSubclass, subclasses_);
    const QList<ui::Choice> yearSubs = subclassesOf(year_);
    fed->setChoices(FSource, yearSubs);
    // The value -1 stands for births or harvest as opposed to a real subclass. It is offered on
    // both sides of a transfer, and the FROM rule in buildColumns recognises it by its negative
    // sign.
    QList<ui::Choice> pool{{produce() ? QStringLiteral("Harvest") : QStringLiteral("Births"), -1}};
    pool << yearSubs;
    transfers->setChoices(TFrom, pool);
    transfers->setChoices(TTo, pool);
    // Every Used livestock enterprise-year of the shown year may be fed.
    QList<ui::Choice> receivers;
    // Rebuilt in step with the choices, so that every receiver offered also has its account here.
    // Clearing it first drops the enterprises of the year shown before.
    receiverAccount_.clear();
    QSqlQuery r = s_.db.exec(QStringLiteral("SELECT entid, cname, nglid FROM ent WHERE lorp IN ('B', 'T') AND nyear = ? AND lused = 1 "
                                            "ORDER BY cname, rid"),
                             {year_});
    while (r.next()) {
        receivers << ui::Choice{r.value(1).toString(), r.value(0).toInt()};
        receiverAccount_.insert(r.value(0).toInt(), r.value(2).toInt());
    }
    fed->setChoices(FReceiver, receivers);

    // Lines can be entered only with an enterprise and at least one subclass to put them on.
    // Otherwise the grids stay hidden and the notice gives the reason.
    const bool open = entYear_ > 0 && !subclasses_.isEmpty();
    if (entYear_ <= 0)
        notice->setText(QStringLiteral("Select enterprises for years"));
    else
        notice->setText(QStringLiteral("This trading account has not been setup"));
    notice->setVisible(!open);
    rationLabel->hide();
    rationList->hide();
    // The fed-out grid gets its default line only when its page is shown.
    fed->setDefaultRow(page_ == Fed ? std::function<ui::GridRow()>([this] { return defaultFed(); }) : nullptr);
    // All three grids are refiltered, not just the visible one, because their filters depend on
    // the same enterprise and year. At most one is shown, and none while the account is not open.
    for (Page p : {Moves, Fed, Transfers}) {
        grid(p)->refilter();
        grid(p)->setVisible(open && p == page_);
    }
    hint->setVisible(open);
    deleteHint->setVisible(open && (produce() || page_ == Moves));
    // buildColumns turns row deletion off for livestock transfers, so their page tells the user to
    // enter zero head instead.
    deleteHint->setText(produce() || page_ == Moves ? QStringLiteral("Right click to delete a row")
                                                    : QStringLiteral("N0. anims = 0  to delete a row"));
    if (!produce())
        deleteHint->setVisible(open);
}

void MovementsScreen::load()
{
    if (stripped_)
        return;
    QList<ui::GridRow> rows;
    // Rows are built in kMoveFields order with the changed mark false. The month number is checked
    // before it is used as an index: month 3 reads entry 2 of timing_, while month 0 or one past
    // the end gives an empty name.
    for (const MoveLine& l : loadMoveLines(s_.db, type_, rationsWord_))
        rows << ui::GridRow{l.num,   l.code,        l.entYear.value, l.account.value, l.deleted, l.qnt,  l.sub.value, l.word, l.subName,
                            l.price, l.total,       l.month >= 1 && l.month <= timing_.size() ? timing_.at(l.month - 1).left(3) : QString(),
                            l.month, l.year,        l.descp,         l.ratid,         false};
    QList<ui::GridRow> fedRows;
    if (produce())
        for (const FedLine& l : loadFedLines(s_.db))
            fedRows << ui::GridRow{l.num, l.feeder.value, l.source.value, l.sourceName, l.receiver.value, l.receiverAccount.value,
                                   l.receiverName, l.qnt, l.perUnit, l.total, l.deleted, l.year, false};
    QList<ui::GridRow> transferRows;
    for (const TransferLine& l : loadTransferLines(s_.db, type_))
        transferRows << ui::GridRow{l.num, l.account.value, l.from.value, l.fromName, l.to.value, l.toName, l.qnt, l.perUnit, l.total,
                                    l.entYear.value, l.deleted, l.year, false};
    // The counters are set before the rows go in, because default lines take their numbers from
    // them and must not collide with numbers already stored.
    nextMove_ = nextMovementNum(s_.db);
    nextTransfer_ = nextTransferNum(s_.db);
    moves->setRows(rows);
    fed->setRows(fedRows);
    transfers->setRows(transferRows);
    refreshShown();
}

void MovementsScreen::save()
{
    // Only lines that took a value are written: an untouched default line
    // stays in the grid alone.
    if (page_ == Moves) {
        QList<MoveLine> lines;
        // Goes through all rows, including filtered ones; the changed mark alone decides. Just the
        // page shown needs saving, because showPage refuses to switch while there are edits.
        for (int r = 0; r < moves->rowCount(); ++r)
            if (moves->value(r, "chg").toBool()) {
                MoveLine l = moveLine(r);
                // Number 0 marks a row whose setup was declined because the description was the
                // first cell entered. It must get a number, enterprise-year, account and year
                // here, or it would be stored belonging to nothing.
                if (l.num == 0) { // a description typed on a new line before any other cell
                    l.num = nextMove_++;
                    l.entYear = EntYearId(entYear_);
                    l.account = AccountId(account_);
                    l.year = year_;
                }
                lines << l;
            }
        saveMoveLines(s_.db, type_, lines, hectares_);
    } else if (page_ == Fed) {
        QList<FedLine> lines;
        for (int r = 0; r < fed->rowCount(); ++r)
            if (fed->value(r, "chg").toBool())
                lines << fedLine(r);
        // The position function lets the saving code turn a line's number into its place on the
        // screen, counted among the visible lines.
        saveFedLines(s_.db, lines, shownPosition(fed, QStringLiteral("tnum")));
    } else {
        QList<TransferLine> lines;
        for (int r = 0; r < transfers->rowCount(); ++r)
            if (transfers->value(r, "chg").toBool())
                lines << transferLine(r);
        saveTransferLines(s_.db, type_, lines, shownPosition(transfers, QStringLiteral("tnum")));
    }
}

void MovementsScreen::leave()
{
    if (!recalcAtExit_)
        return;
    // The lines are saved already; a failed recalculation changes nothing and
    // the next exit does it again.
    try {
        // An Error is shown and goes no further, so a failed recalculation does not stop the user
        // from leaving.
        leaveMovementScreen(s_.db, type_);
    } catch (const Error& e) {
        ui::showError(this, e);
    }
}

void MovementsScreen::chooseYear(int year)
{
    if (stripped_ || editing())
        return;
    // The lines of all years are in the grids already, so no reload follows. If the year has no
    // suitable enterprise, a default entry is passed on, which leads to the notice.
    year_ = year;
    EntYear first;
    for (const EntYear& e : entYears(year))
        if (!produce() || e.used) {
            first = e;
            break;
        }
    setEnterprise(first);
    refreshShown();
}

void MovementsScreen::chooseEnterprise(const QString& name)
{
    if (stripped_ || editing())
        return;
    // The enterprise is looked up by name within the shown year. Should two share a name, the one
    // with the lower rid is taken.
    for (const EntYear& e : entYears(year_))
        if (e.name == name) {
            setEnterprise(e);
            refreshShown();
            return;
        }
}

void MovementsScreen::showPage(Page p)
{
    // The test for a missing button turns away the fed-out page on livestock screens. Checking the
    // button below does not emit clicked, so a call from code does not come back here.
    if (stripped_ || editing() || !pageButton[p])
        return;
    page_ = p;
    pageButton[p]->setChecked(true);
    refreshShown();
}

void MovementsScreen::moveCellEntered(int row, int column)
{
    // The list belongs to the description of a rations line and nothing else. If the description
    // matches no ledger name, findText gives -1 and the list opens with nothing selected.
    if (column != MDescription || toInt(moves->value(row, "nglid")) != Rations)
        return;
    rationList->setCurrentIndex(rationList->findText(moves->value(row, "descp").toString()));
    rationLabel->show();
    rationList->show();
}

void MovementsScreen::pickRation(const QString& name)
{
    const int row = moves->currentRow();
    const int i = rationList->findText(name);
    if (row < 0 || i < 0)
        return;
    // Only a pick changes the line: leaving the list without one keeps its charged row.
    moves->setValue(row, "descp", name);
    // Description and ratid must change together, as one is the name and the other the number of
    // the same ledger entry. The changed mark is set explicitly because save skips rows without
    // it.
    moves->setValue(row, "ratid", rationList->itemData(i).toInt());
    moves->setValue(row, "chg", true);
    chedit();
    rationLabel->hide();
    rationList->hide();
}

// The pick has already stored the code and word, which pickLedger then applies to the line with
// the current account. If the account has a single subclass there is nothing to choose, so it is
// filled in, along with a blank description; with two or more the user picks.
void MovementsScreen::ledgerLeft(int r)
{
    MoveLine l = moveLine(r);
    cells::pickLedger(l, l.code, l.word, AccountId(account_));
    if (subclasses_.size() == 1) {
        l.sub = SubclassId(subclasses_.first().value.toInt());
        l.subName = subclasses_.first().text;
        if (l.descp.trimmed().isEmpty())
            l.descp = l.subName;
    }
    putMoveLine(r, l);
}

} // namespace tv::trading::screens

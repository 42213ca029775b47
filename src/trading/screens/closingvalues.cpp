/*
 * Shows and edits the closing valuation of one trading account in one year. Choosing a year or
 * enterprise sets year_ and account_ and reloads; load then reads the figures into f_, refreshes
 * the grid rows and prints f_ through showFigures. Typed births and their tax value enter f_
 * through birthsLeft, which recomputes the closing figures before showing them again. The grid
 * gathers rows of the account-years visited on both bases, and its filter picks those matching
 * basis_, year_ and account_. With nothing to value, stripped_ is set and just a notice and the
 * command row remain.
 */
#include "trading/screens/closingvalues.h"

#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "trading/movementlines.h"
#include "trading/screens/planyears.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tv::trading::screens {

namespace {
// Constructing this namespace-level object registers the target at program start. The screen lives
// on the stack, so its widgets and the rows gathered in its grid last for one run and are gone
// when it returns.
const ui::TargetRegistration reg(QStringLiteral("tradacc"), [](shell::Session& s, QWidget* parent) {
    ClosingValuesScreen w(s, parent);
    w.run();
});

// The order here is a contract: ensureRows appends rows by position, and the Field enum below
// indexes them by the same positions. A field inserted in the middle has to be inserted in all
// three places.
const QStringList kFields{"mort", "nyear", "cname", "qnt", "qntp", "amt", "nglid", "ntradno", "chg"};
enum Field { FMort, FYear, FName, FQnt, FQntp, FAmt, FAccount, FSub };

// The kind of account is handed over through the first row of gentemp rather than as an argument.
// Blanks and case are ignored, so " t" gives 'T'; an empty or absent value falls back to 'B'.
QChar handedType(store::Database& db)
{
    const QString t = db.scalar(QStringLiteral("SELECT cptype FROM gentemp ORDER BY rid LIMIT 1")).toString().trimmed().toUpper();
    return t.isEmpty() ? QLatin1Char('B') : t.at(0);
}

QString money(double v) { return ui::CellMask::number("999,999,999").show(v); }
QString average(double v) { return ui::CellMask::number("999,999.99").show(v); }
// Closing numbers and births or harvest: whole head, or produce to three decimals.
ui::CellMask countMask(bool produce) { return ui::CellMask::number(produce ? "9,999,999.999" : "9,999,999"); }
// The zero check comes before the division, so a line without any head or produce shows an average
// of 0. For example, a value of 1,000 over 3 head gives 333.33.
double per(double value, double n) { return n == 0 ? 0 : roundTo(value / n, 2); }
} // namespace

// Builds all widgets first and picks the opening year last, because fillEnterprises and load write
// into the boxes and the grid. type_ is settled in the initialiser list and does not change
// afterwards, so captions, masks and decimals can be fixed here.
ClosingValuesScreen::ClosingValuesScreen(shell::Session& s, QWidget* parent)
    : ui::EditScreen(s, parent, QStringLiteral("tradacc"), QString()), type_(handedType(s.db))
{
    const bool produce = isProduceType(type_);
    setWindowTitle(produce ? QStringLiteral("Produce trading account closing values") : QStringLiteral("Livestock trading account closing values"));
    setCloseBox(false); // left only through Exit
    yearBox = new QComboBox(this);
    yearBox->setObjectName("year");
    enterpriseBox = new QComboBox(this);
    enterpriseBox->setObjectName("enterprise");
    enterpriseBox->setMinimumContentsLength(20);
    chooser(yearBox);
    chooser(enterpriseBox);
    notice = new QLabel(QStringLiteral("There are no applicable enterprises"), this);
    notice->hide();

    // The schedule: one row per figure; number, management value and average,
    // taxation value and average.
    auto* schedule = new QGridLayout;
    const QStringList heads{"Number", "Management", "Ave", "Taxation", "Ave"};
    for (int c = 0; c < heads.size(); ++c)
        schedule->addWidget(new QLabel(heads.at(c), this), 0, c + 1, Qt::AlignRight);
    // Makes a read-only figure box and files it in the map under its name. showFigures looks boxes
    // up by that name and dereferences the result at once, so a name it uses must have been
    // created here or in the births branch below.
    auto field = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        box.insert(name, e);
        return e;
    };
    struct Line {
        const char* caption;
        const char* key;
        bool taxValue; // a taxation value of its own
    };
    // The order of entries is the order down the screen. The key is the stem of the box names:
    // "open" grows into openN, openVM, openAM, openVT and openAT, while an entry without taxValue,
    // such as "purch", stops at purchAM.
    const Line lines[] = {
        {"Opening", "open", true},
        {"Purchases", "purch", false},
        {"Transfers in", "tin", false},
        {produce ? "Harvest" : "Births", "births", false},
        {"Sales", "sales", false},
        {produce ? "Wastage" : "Deaths", "deaths", false},
        {produce ? "Seed used" : "Rations", "rat", false},
        {"Transfers out", "tout", false},
        {"Closing", "clos", true},
        {"Trading profit", "profit", true},
    };
    // Row 0 holds the headings. Column 0 is the caption, 1 the number, 2 and 3 the management
    // value and average, 4 and 5 the taxation pair. Every branch that leaves the loop body early
    // must advance row itself, or the next line would land on top of this one.
    int row = 1;
    for (const Line& l : lines) {
        const QString k = QString::fromLatin1(l.key);
        schedule->addWidget(new QLabel(QString::fromLatin1(l.caption), this), row, 0);
        if (k == QLatin1String("births")) {
            // Livestock are born in whole head; a harvest is kept to three decimals.
            const int decimals = produce ? 3 : 0;
            birthsBox = new ui::NumberEdit(decimals, false, this);
            // The upper limit comes from the same mask that showFigures prints the number with, so
            // the range accepted and the width displayed stay in step for both livestock and
            // produce.
            birthsBox->setRange({0, countMask(produce).largest(), decimals, !produce});
            birthsBox->setObjectName("birthsN");
            birthsBox->setAlignment(Qt::AlignRight);
            birthsBox->setMaximumWidth(110);
            box.insert(QStringLiteral("birthsN"), birthsBox);
            schedule->addWidget(birthsBox, row, 1);
        } else if (k != QLatin1String("profit"))
            schedule->addWidget(field(k + QStringLiteral("N")), row, 1);
        if (k == QLatin1String("deaths")) {
            ++row;
            continue;
        }
        // Births have two averages and no value boxes: the management average goes in column 3 and
        // the taxation average in column 5, under their own headings.
        if (k == QLatin1String("births")) {
            schedule->addWidget(field(QStringLiteral("birthsAveM")), row, 3);
            schedule->addWidget(field(QStringLiteral("birthsAveT")), row, 5);
            ++row;
            continue;
        }
        if (k == QLatin1String("profit")) {
            schedule->addWidget(field(QStringLiteral("profitM")), row, 2);
            schedule->addWidget(field(QStringLiteral("profitT")), row, 4);
            ++row;
            continue;
        }
        schedule->addWidget(field(k + QStringLiteral("VM")), row, 2);
        schedule->addWidget(field(k + QStringLiteral("AM")), row, 3);
        if (l.taxValue) {
            schedule->addWidget(field(k + QStringLiteral("VT")), row, 4);
            schedule->addWidget(field(k + QStringLiteral("AT")), row, 5);
        }
        ++row;
    }
    watch(birthsBox);
    // Both births boxes report to the same handler, which reads the two of them together. It
    // therefore does not matter which one was left, and the closing figures are worked out once
    // from a matching pair.
    connect(birthsBox, &QLineEdit::editingFinished, this, [this] { birthsLeft(); });
    birthsTaxBox = new ui::NumberEdit(2, false, this);
    birthsTaxBox->setObjectName("birthsTax");
    birthsTaxBox->setAlignment(Qt::AlignRight);
    birthsTaxBox->setMaximumWidth(110);
    watch(birthsTaxBox);
    connect(birthsTaxBox, &QLineEdit::editingFinished, this, [this] { birthsLeft(); });
    calculatedBox = field(QStringLiteral("calculated"));
    auto* below = new QGridLayout;
    auto* taxLabel = new QLabel(produce ? QStringLiteral("Ave. tax value of harvest") : QStringLiteral("Ave tax value of births"), this);
    below->addWidget(taxLabel, 0, 0);
    below->addWidget(birthsTaxBox, 0, 1);
    below->addWidget(new QLabel(QStringLiteral("Calculated average closing tax value"), this), 1, 0);
    below->addWidget(calculatedBox, 1, 1);
    // The account's average closing values of both bases, which Save works out
    // from the subclasses' values.
    below->addWidget(new QLabel(QStringLiteral("Ave closing value"), this), 2, 0);
    below->addWidget(field(QStringLiteral("closAveM")), 2, 1);
    below->addWidget(field(QStringLiteral("closAveT")), 2, 2);
    // For type 'T' the tax value box is hidden but still exists, since birthsLeft and showFigures
    // go on reading and writing it without asking for the type.
    if (type_ == QLatin1Char('T')) {
        taxLabel->hide();
        birthsTaxBox->hide();
    }

    gridCaption = new QLabel(QStringLiteral("Management values"), this);
    grid = new ui::GridEditor(kFields, this);
    grid->setObjectName("values");
    // The average is the one column that can be typed in; name and quantity are locked. Produce
    // takes its quantity from qntp and livestock from qnt, though the rows carry both fields.
    grid->setColumns({
        ui::GridColumn("cname", " Subclass", ui::CellMask::text(20)).chars(20).locked(),
        ui::GridColumn(produce ? "qntp" : "qnt", " Quantity", ui::CellMask::number("9,999,999")).locked(),
        ui::GridColumn("amt", " Ave value", ui::CellMask::number("999,999.99", false)),
    });
    grid->setChangedField("chg");
    grid->setAppendable(false);
    grid->setDeletable(false);
    // The filter reads basis_, year_ and account_ at the moment it runs. After any of them changes
    // the grid has to be refiltered, which load and showBasis do; otherwise it would go on showing
    // the rows of the previous choice.
    grid->setFilter([this](const ui::GridRow& r) {
        return r.at(FMort).toInt() == int(basis_) && r.at(FYear).toInt() == year_ && r.at(FAccount).toInt() == account_;
    });
    grid->bindScreen(this);
    managementButton = commandButton(QStringLiteral("Management values"), QStringLiteral("management"));
    taxationButton = commandButton(QStringLiteral("Taxation values"), QStringLiteral("taxation"));
    chooser(managementButton);
    chooser(taxationButton);
    connect(managementButton, &QPushButton::clicked, this, [this] { showBasis(Basis::Management); });
    connect(taxationButton, &QPushButton::clicked, this, [this] { showBasis(Basis::Taxation); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year"), this));
    top->addWidget(yearBox);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Enterprise"), this));
    top->addWidget(enterpriseBox);
    top->addStretch();
    auto* bases = new QHBoxLayout;
    bases->addWidget(managementButton);
    bases->addWidget(taxationButton);
    bases->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpButton(produce ? 16 : 17));
    bottom->addWidget(commandRow(), 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(notice);
    v->addLayout(top);
    v->addLayout(schedule);
    v->addLayout(below);
    v->addLayout(bases);
    v->addWidget(gridCaption);
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    resize(640, 700);

    const PlanYearRange years = planYearRange(s.db);
    firstYear_ = years.first;
    fillYearBox(yearBox, years);
    connect(yearBox, &QComboBox::activated, this, [this](int i) { chooseYear(yearBox->itemData(i).toInt()); });
    connect(enterpriseBox, &QComboBox::activated, this, [this](int i) { chooseEnterprise(i); });

    // The first plan year is preferred. If it has no used enterprise of this type, the year of the
    // first used enterprise in rid order is taken, whichever year that is.
    year_ = firstYear_;
    if (usedEntYears(year_).isEmpty()) {
        const QVariant y =
            s.db.scalar(QStringLiteral("SELECT nyear FROM ent WHERE lorp = ? AND lused = 1 ORDER BY rid LIMIT 1"), {QString(type_)});
        if (!y.isValid()) {
            // Nothing to value: only the notice and Exit.
            stripped_ = true;
            // The search reaches nested children too, so the buttons inside the command row must
            // be exempted by ancestry; otherwise Exit would be hidden with the rest. The return
            // below skips fillEnterprises and reload, leaving account_ at 0.
            for (QWidget* w : findChildren<QWidget*>())
                if (w != notice && w != commandRow() && !commandRow()->isAncestorOf(w))
                    w->hide();
            notice->show();
            return;
        }
        year_ = y.toInt();
    }
    fillEnterprises();
    reload();
}

// Returns the enterprises marked used for this type and year, in rid order. The list order
// matters, because fillEnterprises adds the combo items in the same order and chooseEnterprise
// uses the combo index directly on the list.
QList<ClosingValuesScreen::EntYear> ClosingValuesScreen::usedEntYears(int year) const
{
    QList<EntYear> list;
    QSqlQuery q = s_.db.exec(QStringLiteral("SELECT cname, entid, nglid FROM ent WHERE lorp = ? AND nyear = ? AND lused = 1 ORDER BY rid"),
                             {QString(type_), year});
    while (q.next())
        list << EntYear{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
    return list;
}

// Resets the choice to the first enterprise of year_, so year_ must be set beforehand. With an
// empty list the account becomes 0, which load and save test for. Setting the combo indexes from
// code does not emit activated, so the choosers are not called back.
void ClosingValuesScreen::fillEnterprises()
{
    enterprises_ = usedEntYears(year_);
    enterpriseBox->clear();
    for (const EntYear& e : enterprises_)
        enterpriseBox->addItem(e.name, e.entid);
    enterpriseBox->setCurrentIndex(enterprises_.isEmpty() ? -1 : 0);
    account_ = enterprises_.isEmpty() ? 0 : enterprises_.first().account;
    yearBox->setCurrentIndex(yearBox->findData(year_));
}

// Appends two rows per subclass, one for each basis, so three subclasses give six rows. A single
// row already present for the account-year is enough to skip the read, which keeps a second visit
// from doubling the rows.
void ClosingValuesScreen::ensureRows()
{
    // Within one visit an account-year's subclass values are read once.
    for (const ui::GridRow& r : grid->rows())
        if (r.at(FYear).toInt() == year_ && r.at(FAccount).toInt() == account_)
            return;
    for (const SubclassValue& sv : loadSubclassValues(s_.db, AccountId(account_), year_))
        for (Basis b : {Basis::Management, Basis::Taxation})
            grid->appendRow({int(b), year_, sv.name, sv.qnt, sv.qntp, sv.average(b), account_, sv.sub.value, false});
}

// Puts stored averages and quantities back into the rows of the basis shown and clears their
// changed marks, so a reload drops values typed but not saved. Rows of the other basis are passed
// over and keep what they hold. Subclasses are matched by number, not by name.
void ClosingValuesScreen::readBasisRows()
{
    // The rows of the basis shown take their stored averages again.
    const QList<SubclassValue> stored = loadSubclassValues(s_.db, AccountId(account_), year_);
    for (int r = 0; r < grid->rowCount(); ++r) {
        const ui::GridRow& row = grid->rows().at(r);
        if (row.at(FMort).toInt() != int(basis_) || row.at(FYear).toInt() != year_ || row.at(FAccount).toInt() != account_)
            continue;
        for (const SubclassValue& sv : stored)
            if (sv.sub.value == row.at(FSub).toInt()) {
                grid->setValue(r, "amt", sv.average(basis_));
                grid->setValue(r, "qnt", sv.qnt);
                grid->setValue(r, "qntp", sv.qntp);
            }
        grid->setValue(r, "chg", false);
    }
}

// ensureRows must come before readBasisRows, which can refresh only rows that exist, and refilter
// follows both so that newly added rows are judged too. The figures are shown last, once the
// births number is final.
void ClosingValuesScreen::load()
{
    if (stripped_)
        return;
    f_ = loadClosingFigures(s_.db, AccountId(account_), year_);
    // With births or harvest allocated by transfers the number is theirs.
    const bool pooled = account_ > 0 && hasPoolTransfer(s_.db, AccountId(account_), year_);
    // The figures were loaded with the stored births number, so replacing it by the allocated one
    // calls for a recompute before anything is shown. The box is then made read-only, which
    // birthsRefusal and birthsLeft both take as the sign to leave the number alone.
    if (pooled) {
        f_.birthsN = f_.allocated;
        recomputeClosing(f_);
    }
    birthsBox->setReadOnly(pooled);
    ensureRows();
    readBasisRows();
    grid->refilter();
    showFigures();
}

// Writes f_ to the boxes and changes nothing in it. Averages of opening stock, purchases,
// transfers, sales and rations are divided out here from value and number; those of births and
// closing stock come ready-made from f_.
void ClosingValuesScreen::showFigures()
{
    auto set = [this](const char* name, const QString& text) { box.value(QString::fromLatin1(name))->setText(text); };
    const ClosingFigures& f = f_;
    set("openN", money(f.openN));
    set("openVM", money(f.openVM));
    set("openAM", average(per(f.openVM, f.openN)));
    set("openVT", money(f.openVT));
    set("openAT", average(per(f.openVT, f.openN)));
    set("purchN", money(f.purchN));
    set("purchVM", money(f.purchV));
    set("purchAM", average(per(f.purchV, f.purchN)));
    set("tinN", money(f.tinN));
    set("tinVM", money(f.tinV));
    set("tinAM", average(per(f.tinV, f.tinN)));
    // Births and closing number share this mask, so produce shows them to three decimals, while
    // the other numbers in the schedule go through money and appear whole.
    const ui::CellMask count = countMask(isProduceType(type_));
    birthsBox->setText(count.show(f.birthsN));
    set("birthsAveM", average(f.birthsAveM));
    set("birthsAveT", average(f.birthsAveT));
    birthsTaxBox->setText(ui::CellMask::number("99,999.99").editText(f.birthsAveT));
    set("salesN", money(f.salesN));
    set("salesVM", money(f.salesV));
    set("salesAM", average(per(f.salesV, f.salesN)));
    set("deathsN", money(f.deathsN));
    set("ratN", money(f.ratN));
    set("ratVM", money(f.ratV));
    set("ratAM", average(per(f.ratV, f.ratN)));
    set("toutN", money(f.toutN));
    set("toutVM", money(f.toutV));
    set("toutAM", average(per(f.toutV, f.toutN)));
    set("closN", count.show(f.closN));
    set("closVM", money(f.closVM));
    set("closAM", average(f.aveM));
    set("closVT", money(f.closVT));
    set("closAT", average(f.aveT));
    set("closAveM", average(f.aveM));
    set("closAveT", average(f.aveT));
    set("profitM", money(f.profitM));
    set("profitT", money(f.profitT));
    calculatedBox->setText(average(f.calculatedTaxAve));
}

QString ClosingValuesScreen::birthsRefusal() const
{
    // The test is whether the box yields a value at all, not whether that value is nonzero, so a
    // births number of 0 is accepted. A read-only box is not questioned, because its number comes
    // from the transfers.
    if (birthsBox->isReadOnly() || birthsBox->value())
        return {};
    return isProduceType(type_) ? QStringLiteral("The harvest must be %1.").arg(birthsBox->rangeText())
                                : QStringLiteral("The number of births must be %1.").arg(birthsBox->rangeText());
}

// Takes both births boxes into f_ and recomputes. showFigures rewrites the boxes from f_, so it
// must run after the recompute here, and on a refusal it is what brings the last accepted number
// back.
void ClosingValuesScreen::birthsLeft()
{
    if (const QString why = birthsRefusal(); !why.isEmpty()) {
        // The figure shown before comes back, and the box keeps the focus.
        ui::warn(this, QStringLiteral("Checking number"), why);
        showFigures();
        birthsBox->setFocus();
        birthsBox->selectAll();
        return;
    }
    if (!birthsBox->isReadOnly())
        f_.birthsN = birthsBox->value().value_or(f_.birthsN);
    // A box that yields no value leaves the previous average in place, and showFigures then prints
    // that average again. This average is taken even when the births number itself is read-only.
    f_.birthsAveT = birthsTaxBox->value().value_or(f_.birthsAveT);
    recomputeClosing(f_);
    showFigures();
}

// The refusal is tested first and thrown, which abandons the save; birthsLeft on its own would
// merely warn and return. Calling it afterwards brings f_ up to date with what is typed, even if
// neither box has lost the focus yet.
void ClosingValuesScreen::save()
{
    if (const QString why = birthsRefusal(); !why.isEmpty()) {
        birthsBox->setFocus();
        throw Refusal(QStringLiteral("Checking number"), why);
    }
    birthsLeft();
    QList<SubclassValue> subs;
    // The shown rows are those of basis_ for this account-year, whether changed or not. Just one
    // of aveM and aveT is filled in on each, so basis_ has to go along to saveClosingValues to say
    // which of the two counts.
    for (int r : grid->shownRows()) {
        SubclassValue sv;
        sv.sub = SubclassId(grid->value(r, "ntradno").toInt());
        sv.name = grid->value(r, "cname").toString();
        sv.qnt = grid->value(r, "qnt").toDouble();
        sv.qntp = grid->value(r, "qntp").toDouble();
        (basis_ == Basis::Management ? sv.aveM : sv.aveT) = grid->value(r, "amt").toDouble();
        subs << sv;
    }
    if (account_ <= 0)
        return;
    saveClosingValues(s_.db, AccountId(account_), year_, basis_, subs, f_);
}

void ClosingValuesScreen::chooseYear(int year)
{
    if (stripped_ || editing())
        return;
    // The combo already stands on the new year when this runs, so a refusal has to set it back to
    // year_; otherwise the box and the figures would disagree.
    if (usedEntYears(year).isEmpty()) {
        ui::warn(this, QStringLiteral("Checking for enterprises"), QStringLiteral("There are no applicable enterprises for this year"));
        yearBox->setCurrentIndex(yearBox->findData(year_));
        return;
    }
    year_ = year;
    fillEnterprises();
    reload();
}

void ClosingValuesScreen::chooseEnterprise(int index)
{
    // The index is a position in enterprises_ and not an entid. The bounds test also covers -1,
    // the index of a combo with nothing selected.
    if (stripped_ || editing() || index < 0 || index >= enterprises_.size())
        return;
    account_ = enterprises_.at(index).account;
    enterpriseBox->setCurrentIndex(index);
    reload();
}

void ClosingValuesScreen::showBasis(Basis b)
{
    if (stripped_ || editing())
        return;
    // Nothing is read again here: the rows of both bases are already in the grid and the schedule
    // shows both side by side. basis_ must change before refilter, since the filter reads it.
    basis_ = b;
    gridCaption->setText(b == Basis::Management ? QStringLiteral("Management values") : QStringLiteral("Taxation values"));
    grid->refilter();
}

} // namespace tv::trading::screens

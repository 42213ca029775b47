/*
 * Runs two report screens, the gross margin of one enterprise and the comparison of enterprises.
 * Both set the depreciation period on opening and again when another year is chosen, before a
 * report is built. fill() then loads the year's margins afresh from the database, turns them into
 * rows of named values and adds the heading values as parameters. The names given to rows and
 * parameters are what the report layouts have to go by, so they must change together.
 */
#include "margins/screens/marginreports.h"

#include "businesssetup/scenarioname.h"
#include "fixedassets/period.h"
#include "platform/report.h"
#include "session/session.h"
#include "store/database.h"
#include "store/error.h"
#include "ui/registry.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::margins::screens {

namespace {

const ui::TargetRegistration regGm(QStringLiteral("gmreport"), [](shell::Session& s, QWidget* parent) {
    GrossMarginScreen w(s, parent);
    w.run();
});

const ui::TargetRegistration regEnt(QStringLiteral("entreport"), [](shell::Session& s, QWidget* parent) {
    ComparisonScreen w(s, parent);
    w.run();
});

QString busname(store::Database& db)
{
    return db.scalar(QStringLiteral("SELECT busname FROM general ORDER BY rid LIMIT 1")).toString().trimmed();
}

// "hectares" as a heading word: each word with a capital first letter.
QString headingWord(const QString& w)
{
    // Skipping empty parts means each word has a first letter to raise. "square  METRES" becomes
    // "Square Metres", and a blank text stays empty.
    QStringList words = w.trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& x : words)
        x[0] = x[0].toUpper();
    return words.join(QLatin1Char(' '));
}

void setPeriod(shell::Session& s, int q)
{
    // The period is written to the session's globals. An Error is swallowed here, so the screen
    // still opens and the year can still be changed.
    try {
        fixedassets::setDepnPeriod(s.g, s.db, q);
    } catch (const Error&) {
        // A business without a start date has no period.
    }
}

QRadioButton* option(QWidget* owner, const QString& text, QButtonGroup* g, QHBoxLayout* row)
{
    auto* b = new QRadioButton(text, owner);
    // Each row of options has its own button group. Without the groups, Qt would treat all radio
    // buttons of one parent as a single set, and choosing Detail would clear the choice of first
    // row.
    g->addButton(b);
    row->addWidget(b);
    return b;
}

} // namespace

GrossMarginScreen::GrossMarginScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("gmreport"), QStringLiteral("Gross Margins"), [&] {
          ui::ReportScreen::Options o;
          o.enterprises = true;
          o.helpDoc = 31;
          o.scenario = businesssetup::currentScenarioName(s.db);
          return o;
      }())
{
    auto* first = new QHBoxLayout;
    auto* firstGroup = new QButtonGroup(this);
    tradingOption = option(this, QStringLiteral("Trading Profit/Loss"), firstGroup, first);
    saleOption = option(this, QStringLiteral("Sale and purchase values"), firstGroup, first);
    first->addStretch();
    auto* detail = new QHBoxLayout;
    auto* detailGroup = new QButtonGroup(this);
    summaryOption = option(this, QStringLiteral("Summary"), detailGroup, detail);
    detailOption = option(this, QStringLiteral("Detail"), detailGroup, detail);
    detail->addStretch();
    tradingOption->setChecked(true);
    summaryOption->setChecked(true);
    extraChoices()->addLayout(first);
    extraChoices()->addLayout(detail);
    setPeriod(s, 1);
    offerEnterprises();
}

// Fills the list with the year's used enterprises, yet lets the first by name be the selection
// even when it is unused. With Alpha unused and Beta used, the list offers Beta alone while Alpha
// is selected and shown as the placeholder. If the first is used, unusedFirst_ stays empty, and
// unused ones further down are left out.
void GrossMarginScreen::offerEnterprises()
{
    QList<ui::ChoiceEntry> entries;
    // Cleared at each refill, otherwise the unused enterprise of the year before would stay
    // selected.
    unusedFirst_.reset();
    bool first = true;
    for (const QVariantMap& r : s_.db.rows(QStringLiteral("SELECT entid, cname, lused FROM ent WHERE nyear = ? ORDER BY cname, rid"),
                                           {chosenYear()})) {
        const ui::ChoiceEntry e{r.value("cname").toString().trimmed(), r.value("entid")};
        if (r.value("lused").toBool())
            entries << e;
        else if (first)
            unusedFirst_ = e;
        // Cleared after the first row, whether used or not, so no later row can become
        // unusedFirst_.
        first = false;
    }
    setEnterprises(entries);
    QComboBox* list = enterpriseList();
    list->setPlaceholderText(unusedFirst_ ? unusedFirst_->text : QString());
    if (unusedFirst_)
        list->setCurrentIndex(-1); // the list shows the selection's name
}

void GrossMarginScreen::yearChosen(int q)
{
    // The period is set before the enterprises are read again for the new year.
    setPeriod(s_, q);
    offerEnterprises();
}

Margin GrossMarginScreen::margin()
{
    // The unused first enterprise counts only while nothing is picked in the list; once the user
    // picks an entry, the index is 0 or more and that entry wins.
    const auto chosen = enterpriseList()->currentIndex() < 0 && unusedFirst_ ? unusedFirst_ : chosenEnterprise();
    MarginOptions o;
    o.year = chosenYear();
    // With no enterprise at all this is 0, and fill() refuses the report if the margin comes back
    // with entid 0.
    o.entYear = chosen ? chosen->data.toInt() : 0;
    o.firstRow = saleOption->isChecked() ? FirstRow::SaleAndPurchase : FirstRow::TradingProfit;
    o.detail = detailOption->isChecked();
    o.deductions = true;
    return MarginYear::load(s_.db, o.year).build(o);
}

ui::ReportJob GrossMarginScreen::fill()
{
    const Margin m = margin();
    // Refuses before a layout is chosen, so a report with no enterprise or no lines is not
    // produced.
    if (m.ent.entid == 0 || m.rows.isEmpty())
        throw ui::ReportRefusal(QStringLiteral("Finding records"), QStringLiteral("No records found for this selection"));
    ui::ReportJob job;
    // Other is tested first, then livestock; whatever is neither prints on the crop layout.
    job.layout = m.ent.isOther() ? QStringLiteral("gmother") : m.ent.isLivestock() ? QStringLiteral("gmlive")
                                                                                    : QStringLiteral("gmcrop");
    for (const MarginRow& r : m.rows)
        job.data.rows << QVariantMap{{"level1", r.level1}, {"npr", r.npr},       {"ledger", r.ledger},
                                     {"descp", r.descp},   {"qnt", r.qnt},       {"ave", r.ave},
                                     {"total", r.total},   {"signed", r.signedTotal()}, {"paddname", r.paddname}};
    job.data.params = reportValues(m);
    return job;
}

QVariantMap GrossMarginScreen::reportValues(const Margin& m) const
{
    const QString ha = s_.g.gblha.trimmed();
    // The margin lines print in whole units as the columns above them do.
    const auto whole = [](double v) { return platform::formatMoney(v); };
    // The captions are put together from the session's area unit: with "ha" they read "/ha @",
    // "/ha" and "Gross Margin / ha". The dse value is the paddock figure for a crop and the
    // per-head figure otherwise. The margins go in as formatted text, while nmflag is 1 or 0 to
    // tell whether there are deductions.
    return {{"busname", busname(s_.db)},
            {"year", QString::number(chosenYear())},
            {"entname", m.ent.cname},
            {"scenario", scenarioBox()->text()},
            {"hectares", headingWord(s_.g.gblhectares)},
            {"ha", ha},
            // The per-area captions of the unit column and the margin lines.
            {"perareaat", QStringLiteral("/") + ha + QStringLiteral(" @")},
            {"perarea", QStringLiteral("/") + ha},
            {"gmperarea", QStringLiteral("Gross Margin / ") + ha},
            {"nmperarea", QStringLiteral("Net Margin / ") + ha},
            {"divisor", m.ent.size()},
            {"dse", m.ent.isCrop() ? m.ent.paddockDse : m.ent.dsePerHead},
            {"gm", whole(m.gross)},
            {"gmunit", whole(m.grossPerUnit)},
            {"gmdse", whole(m.grossPerDse)},
            {"nm", whole(m.net)},
            {"nmunit", whole(m.netPerUnit)},
            {"nmdse", whole(m.netPerDse)},
            {"nmflag", m.hasDeductions ? 1 : 0}};
}

ComparisonScreen::ComparisonScreen(shell::Session& s, QWidget* parent)
    : ui::ReportScreen(s, parent, QStringLiteral("entreport"), QStringLiteral("Enterprise comparisons"), [&] {
          ui::ReportScreen::Options o;
          o.basis = true;
          o.managementText = QStringLiteral("  Management");
          o.taxationText = QStringLiteral(" Taxation");
          o.scenario = businesssetup::currentScenarioName(s.db);
          return o;
      }())
{
    setPeriod(s, 1);
}

// Nothing is reloaded here; the comparison is read for the chosen year when rows() is called.
void ComparisonScreen::yearChosen(int q) { setPeriod(s_, q); }

QList<ComparisonRow> ComparisonScreen::rows()
{
    // Basis 2 means Taxation, and any other value falls back to Management. fill() makes the same
    // test for the heading, so the two must stay alike or the report would name the wrong basis.
    return compareEnterprises(MarginYear::load(s_.db, chosenYear()), basis() == 2 ? Basis::Taxation : Basis::Management,
                              s_.g.gblhectares);
}

ui::ReportJob ComparisonScreen::fill()
{
    // Unlike the gross margin report, this one has no refusal of its own: with no rows it still
    // returns a job with its headings.
    ui::ReportJob job;
    job.layout = QStringLiteral("entreport");
    for (const ComparisonRow& r : rows())
        job.data.rows << QVariantMap{{"num", r.num},   {"entname", r.entname}, {"nsize", r.nsize}, {"lorp", r.lorp},
                                     {"typename", r.typeName}, {"gm", r.gm}, {"dse", r.dse},       {"animal", r.animal},
                                     {"ha", r.ha},     {"income", r.income},   {"income2", r.income2}};
    // Here hectares is only trimmed, while the per-area caption is capitalised, so "ha" becomes
    // "/Ha".
    job.data.params = {{"busname", busname(s_.db)},
                       {"year", QString::number(chosenYear())},
                       {"scenario", scenarioBox()->text()},
                       {"basis", basis() == 2 ? QStringLiteral("Taxation") : QStringLiteral("Management")},
                       {"hectares", s_.g.gblhectares.trimmed()},
                       {"perha", QStringLiteral("/") + headingWord(s_.g.gblha)}};
    return job;
}

} // namespace tv::margins::screens

#include "engine/plan.h"

#include "store/database.h"
#include "store/numbers.h"
#include "store/rowcursor.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

namespace tv::engine {

Settings settingsFrom(const businesssetup::Nomination& n)
{
    Settings s;
    s.gstRow = n.gstRow;
    s.gstMonthly = n.gstPeriod == 1;
    s.overdraftRow = n.overdraftInterest;
    s.creditRow = n.bankInterest;
    for (int r : {n.farmLoanInterest, n.financialInterest[0], n.financialInterest[1], n.financialInterest[2]})
        if (r > 0)
            s.financeRows << r;
    s.taxRow = n.taxPaid;
    s.replacementRow = n.replacementRow;
    s.overdraftRate = storeRate(n.overdraftRate, 1000);
    s.creditRate = storeRate(n.bankRate, 1000);
    s.inflationRate = storeRate(n.inflationRate, 1000);
    s.company = n.structure == 1;
    s.companyRate = storeRate(n.companyRate, 100);
    s.replacementCosts = n.includeReplacement == 2;
    s.taxMonth = n.monthPaid >= 1 && n.monthPaid <= 12 ? n.monthPaid : 9;
    for (const auto& b : n.brackets)
        s.brackets << b;
    return s;
}

const ChartRow* Plan::row(int nglid) const
{
    const int i = rowAt_.find(nglid);
    return i < 0 ? nullptr : &chart[i];
}

const QList<CashLine>& Plan::cashLinesOf(int year) const
{
    static const QList<CashLine> none;
    const auto it = cashByYear_.constFind(year);
    return it == cashByYear_.cend() ? none : *it;
}

void Plan::reindex()
{
    rowAt_.clear();
    for (int i = 0; i < chart.size(); ++i)
        rowAt_.add(chart[i].nglid, i);
    cashByYear_.clear();
    if (lines.isEmpty())
        return;
    // Read through a const view: the lines are shared with the kept list, and
    // a write access would copy every one of them. The years of a plan lie
    // close together: each line goes to its year's list by the year's place
    // from the first, the lists handed to the table of years at the end.
    const auto [first, last] = std::minmax_element(lines.cbegin(), lines.cend(), [](const store::BudgetLine& a, const store::BudgetLine& b) {
        return a.nyear < b.nyear;
    });
    const auto cash = [](const store::BudgetLine& l) { return CashLine{l.nglid, l.nmth, l.nband, l.nca, l.amt, l.npr}; };
    const qint64 lowest = first->nyear, span = qint64(last->nyear) - lowest + 1;
    if (span > 1000) {
        for (const store::BudgetLine& l : std::as_const(lines))
            cashByYear_[l.nyear].append(cash(l));
        return;
    }
    std::vector<QList<CashLine>> byPlace(span);
    for (const store::BudgetLine& l : std::as_const(lines))
        byPlace[l.nyear - lowest].append(cash(l));
    for (qint64 i = 0; i < span; ++i)
        if (!byPlace[i].isEmpty())
            cashByYear_.insert(int(lowest + i), std::move(byPlace[i]));
}

namespace {

QList<store::BudgetLine> liveLines(QList<store::BudgetLine> lines)
{
    lines.removeIf([](const store::BudgetLine& l) { return l.ldelete; });
    return lines;
}

// Every year's lines, or those of one year only when `year` is set.
Plan readPlan(store::Database& db, store::Database& sys, std::optional<int> year = std::nullopt)
{
    Plan p;
    const businesssetup::Nomination n = businesssetup::loadNomination(db);
    p.settings = settingsFrom(n);
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT yrstartdate, firstyear, lastyear, openbal FROM general ORDER BY rid LIMIT 1"));
        if (q.next()) {
            p.settings.yrstartdate = QDate::fromString(q.value(0).toString(), Qt::ISODate);
            p.settings.firstYear = q.value(1).toInt();
            p.settings.lastYear = q.value(2).toInt();
            p.settings.openbal = q.value(3).toDouble();
        }
    }
    p.calendar = store::PlanCalendar(p.settings.yrstartdate);

    const QString country = db.scalar(QStringLiteral("SELECT country FROM gentemp ORDER BY rid LIMIT 1")).toString();
    const QVariant rate =
        sys.scalar(QStringLiteral("SELECT gstrate FROM country WHERE trim(country)=trim(?) ORDER BY rid DESC LIMIT 1"), {country});
    p.gstRate = rate.isValid() ? rate.toDouble() : 0;

    {
        QHash<int, QString>& bandNames = p.bandNames;
        QSqlQuery b = db.exec(QStringLiteral("SELECT nbandno, cbandname FROM bands ORDER BY rid"));
        while (b.next())
            if (!bandNames.contains(b.value(0).toInt()))
                bandNames.insert(b.value(0).toInt(), b.value(1).toString());
        QSqlQuery q = db.exec(QStringLiteral("SELECT nglid, norder, nband, npr, cname, cvatcode, npc, bopenvm, nsc FROM nominal ORDER BY rid"));
        while (q.next()) {
            ChartRow r;
            r.nglid = q.value(0).toInt();
            r.norder = q.value(1).toInt();
            r.band = q.value(2).toInt();
            r.npr = q.value(3).toDouble();
            r.cname = q.value(4).toString();
            r.vatcode = q.value(5).toString().trimmed();
            r.npc = q.value(6).toInt();
            r.bopenvm = q.value(7).toDouble();
            r.nsc = q.value(8).toInt();
            r.bandname = bandNames.value(r.band);
            p.chart << r;
        }
    }

    if (year) {
        p.lines = store::loadBudgetLines(db, *year);
    } else {
        p.lines = liveLines(store::loadBudgetLines(db));
    }

    {
        store::RowCursor q(db, QStringLiteral("SELECT nglid, nyear, mth, ratid, amt, npr FROM ltradmov WHERE coalesce(ldelete,0)=0 ORDER BY rid"));
        while (q.next())
            p.movements << PlanMovement{int(q.integer(0)), int(q.integer(1)), int(q.integer(2)), int(q.integer(3)), q.number(4),
                                        q.number(5)};
    }
    p.accounts = trading::loadAccountYears(db);
    p.assets = fixedassets::loadAssets(db);
    p.depn = fixedassets::DepnSettings::fromDatabase(db);
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT nglid, otherincome FROM entone ORDER BY rid"));
        while (q.next()) {
            p.enterpriseAccountRows << q.value(0).toInt();
            p.otherIncomeRows << q.value(1).toInt();
        }
    }
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT yearmth FROM gst"));
        while (q.next())
            p.storedGstKeys.insert(q.value(0).toInt());
    }
    p.reindex();
    return p;
}

// A ten-year plan is read once and kept while neither database has changed
// since: screens ask again at every press. Copies share the kept lists until
// one of them is changed.
struct KeptPlan {
    quint64 db = 0, sys = 0;
    int year = 0; // of a plan of one year's lines; 0 for every year
    Plan plan;
    bool linesWritten = false; // the kept lines hold lines written since: taken in at the next look
};

KeptPlan& keptPlan()
{
    static KeptPlan kept;
    return kept;
}

KeptPlan& keptYearPlan()
{
    static KeptPlan kept;
    return kept;
}

bool isCurrent(const KeptPlan& k, quint64 atDb, quint64 atSys) { return atDb && k.db == atDb && k.sys == atSys; }

// The whole kept plan when it is current, the lines written since taken in.
const Plan* currentWhole(store::Database& db, quint64 atDb, quint64 atSys)
{
    KeptPlan& kept = keptPlan();
    if (!isCurrent(kept, atDb, atSys))
        return nullptr;
    if (kept.linesWritten) {
        kept.db = 0;
        if (!takeCurrentLines(db, kept.plan))
            return nullptr;
        kept.linesWritten = false;
        kept.db = atDb;
    }
    return &kept.plan;
}

} // namespace

Plan loadPlan(store::Database& db, store::Database& sys)
{
    KeptPlan& kept = keptPlan();
    const quint64 atDb = db.changeCount(), atSys = sys.changeCount();
    if (!currentWhole(db, atDb, atSys)) {
        kept.db = kept.sys = 0;
        kept.linesWritten = false;
        kept.plan = readPlan(db, sys);
        kept.db = atDb;
        kept.sys = atSys;
        keptYearPlan() = {}; // the whole plan serves every year now
    }
    return kept.plan;
}

Plan loadPlanOfYear(store::Database& db, store::Database& sys, int year)
{
    // The whole kept plan serves while it is current; else the one year is
    // read alone and kept apart, under the same counts, for the next look at
    // that year.
    const quint64 atDb = db.changeCount(), atSys = sys.changeCount();
    if (const Plan* whole = currentWhole(db, atDb, atSys))
        return *whole;
    KeptPlan& kept = keptYearPlan();
    if (!isCurrent(kept, atDb, atSys) || kept.year != year) {
        kept.db = kept.sys = 0;
        kept.plan = readPlan(db, sys, year);
        kept.year = year;
        kept.db = atDb;
        kept.sys = atSys;
    }
    return kept.plan;
}

bool takeCurrentLines(store::Database& db, Plan& plan)
{
    std::optional<QList<store::BudgetLine>> lines = store::currentBudgetLines(db);
    if (!lines)
        return false;
    plan.lines = liveLines(std::move(*lines));
    plan.reindex();
    return true;
}

void keepPlanWritten(store::Database& db, quint64 before, const std::function<bool(Plan&)>& patch)
{
    KeptPlan& kept = keptPlan();
    if (!before || kept.db != before)
        return;
    kept.db = 0;
    if (!patch(kept.plan))
        return;
    kept.db = db.changeCount();
}

void keepPlanLinesWritten(store::Database& db, quint64 before)
{
    keepPlanWritten(db, before, [](Plan&) { return true; });
    KeptPlan& kept = keptPlan();
    if (kept.db)
        kept.linesWritten = true;
}

} // namespace tv::engine

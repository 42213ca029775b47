/*
 * Works out year-by-year repayment schedules for loans and keeps loan rows in the database. The
 * schedule functions touch no database: a caller passes the loan and a factor, such as
 * annuityFactor gives, and scheduleOf picks the method by loan type. Every read goes through one
 * helper that pairs a fixed column list with a positional row reader. Deletion takes two steps: a
 * loan is first moved to scenario 0, which the scenario queries refuse, and its row is removed
 * later.
 */
#include "engine/loans.h"

#include "store/database.h"
#include "store/numbers.h"

#include <QSqlQuery>

namespace tv::engine {

double annuityFactor(double ratePercent, int years)
{
    if (years <= 0)
        return 0;
    const double i = ratePercent / 100.0;
    double p = 1 + i;
    // p already holds the first year's growth, so the loop multiplies only years - 1 times.
    for (int k = 1; k < years; ++k)
        p *= 1 + i;
    // A rate of 0 leaves p at exactly 1, and the division below would be by zero.
    if (p == 1)
        return 0;
    return roundTo(i * p / (p - 1), 8);
}

// With 1000 at 10 percent over 2 years and factor 0.57619048 the payment is 576.19. Year 1 carries
// 100.00 interest and 476.19 principal, leaving 523.81; year 2 carries 52.38 interest and repays
// the 523.81. The factor is taken as given, not checked against the loan's rate.
QList<ScheduleYear> amortisedSchedule(const Loan& l, double factor)
{
    QList<ScheduleYear> out;
    const double payment = roundTo(l.nvalue * factor, 2);
    double opening = l.nvalue;
    for (int k = 1; k <= l.noyears; ++k) {
        ScheduleYear y;
        y.num = k;
        y.nyear = l.startyear + k - 1;
        y.prinstart = opening;
        y.interest = roundTo(l.interest * opening / 100.0, 2);
        y.principal = roundTo(payment - y.interest, 2);
        y.cost = payment;
        if (k == l.noyears) {
            // The last repayment takes what the rounding left, so the loan ends at 0.00.
            y.principal = roundTo(opening, 2);
            y.cost = roundTo(y.principal + y.interest, 2);
        }
        // The rounded closing balance is the next year's opening one, so interest is charged on
        // the cents shown and consecutive rows agree.
        y.prinend = roundTo(opening - y.principal, 2);
        out << y;
        opening = y.prinend;
    }
    return out;
}

QList<ScheduleYear> termSchedule(const Loan& l)
{
    QList<ScheduleYear> out;
    // The division below needs a positive number of years.
    if (l.noyears <= 0)
        return out;
    // 1000 over 3 years gives 333.33, 333.33 and a last repayment of 333.34.
    const double principal = roundTo(l.nvalue / l.noyears, 2);
    double opening = l.nvalue;
    for (int k = 1; k <= l.noyears; ++k) {
        ScheduleYear y;
        y.num = k;
        y.nyear = l.startyear + k - 1;
        y.prinstart = opening;
        y.interest = roundTo(opening * l.interest / 100.0, 2);
        // The last repayment takes what the rounding left, so the loan ends at 0.00.
        y.principal = k == l.noyears ? roundTo(opening, 2) : principal;
        y.prinend = roundTo(opening - y.principal, 2);
        y.cost = roundTo(y.principal + y.interest, 2);
        out << y;
        opening = y.prinend;
    }
    return out;
}

QList<ScheduleYear> scheduleOf(const Loan& l, double factor)
{
    if (l.ntype == kAmortisedLoan)
        return amortisedSchedule(l, factor);
    if (l.ntype == kTermLoan)
        return termSchedule(l);
    return {};
}

// The two tests are independent, so a loan with neither value set gives two entries.
QList<LoanProblem> loanProblems(const Loan& l)
{
    QList<LoanProblem> out;
    if (l.interest == 0)
        out << LoanProblem{QStringLiteral("Checking interest rate"), QStringLiteral("Interest rate must be greater then zero")};
    if (l.noyears == 0)
        out << LoanProblem{QStringLiteral("Checking years of loan"), QStringLiteral("Years of loan must be greater then zero")};
    return out;
}

namespace {
// loanFrom reads these columns by position: a column added, removed or moved here needs the same
// change there.
const QString kFields = QStringLiteral(
    "rid, num, scenid, loanname, ntype, bank, branch, noyears, interest, startyear, nvalue, purpose, period, startmonth, nglid, annuity");

Loan loanFrom(const QSqlQuery& q)
{
    Loan l;
    l.rid = q.value(0).toLongLong();
    l.num = q.value(1).toInt();
    l.scenid = q.value(2).toInt();
    l.loanname = q.value(3).toString();
    l.ntype = q.value(4).toInt();
    l.bank = q.value(5).toString();
    l.branch = q.value(6).toString();
    l.noyears = q.value(7).toInt();
    l.interest = q.value(8).toDouble();
    l.startyear = q.value(9).toInt();
    l.nvalue = q.value(10).toDouble();
    l.purpose = q.value(11).toString();
    l.period = q.value(12).toInt();
    l.startmonth = q.value(13).toInt();
    l.nglid = q.value(14).toInt();
    l.annuity = q.value(15).toDouble();
    return l;
}

// The tail becomes part of the SQL text, so values belong in binds, matched to its question marks
// in order.
QList<Loan> load(store::Database& db, const QString& tail, const QVariantList& binds)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM loan %2").arg(kFields, tail), binds);
    QList<Loan> out;
    while (q.next())
        out << loanFrom(q);
    return out;
}
} // namespace

QList<Loan> loansOf(store::Database& db, int scenid)
{
    if (scenid <= 0)
        return {};
    return load(db, QStringLiteral("WHERE scenid=? ORDER BY loanname, num"), {scenid});
}

std::optional<Loan> lastLoanOf(store::Database& db, int scenid)
{
    if (scenid <= 0)
        return std::nullopt;
    const QList<Loan> l = load(db, QStringLiteral("WHERE scenid=? ORDER BY rid DESC LIMIT 1"), {scenid});
    return l.isEmpty() ? std::nullopt : std::optional<Loan>(l.first());
}

// The scenario is not looked at, so a loan marked deleted is still found until its row is removed.
std::optional<Loan> findLoan(store::Database& db, int num)
{
    const QList<Loan> l = load(db, QStringLiteral("WHERE num=? ORDER BY rid LIMIT 1"), {num});
    return l.isEmpty() ? std::nullopt : std::optional<Loan>(l.first());
}

int nextLoanNum(store::Database& db) { return db.scalar(QStringLiteral("SELECT coalesce(max(num), 0) + 1 FROM loan")).toInt(); }

// Changes the caller's loan: a missing number is assigned before the values are gathered, and an
// insert stores the new rid, so writing the same object again updates that row instead of adding
// another.
void writeLoan(store::Database& db, Loan& l)
{
    if (l.num <= 0)
        l.num = nextLoanNum(db);
    const QVariantMap v{{"num", l.num},         {"scenid", l.scenid},       {"loanname", l.loanname}, {"ntype", l.ntype},
                        {"bank", l.bank},       {"branch", l.branch},       {"noyears", l.noyears},   {"interest", l.interest},
                        {"startyear", l.startyear}, {"nvalue", l.nvalue},   {"purpose", l.purpose},   {"period", l.period},
                        {"startmonth", l.startmonth}, {"nglid", l.nglid},   {"annuity", l.annuity}};
    if (l.rid > 0)
        db.update(QStringLiteral("loan"), l.rid, v);
    else
        l.rid = db.insert(QStringLiteral("loan"), v);
}

void markLoanDeleted(store::Database& db, int num) { db.exec(QStringLiteral("UPDATE loan SET scenid=0 WHERE num=?"), {num}); }

// Works across all scenarios, and a null scenario counts as deleted too.
void removeDeletedLoans(store::Database& db) { db.exec(QStringLiteral("DELETE FROM loan WHERE coalesce(scenid,0)=0")); }

// Type n lands at index n - 1. Types 1 and 3 alone give three entries, the middle one empty; for a
// repeated number the highest rid wins.
QStringList loanTypeNames(store::Database& sys)
{
    QStringList names;
    QSqlQuery q = sys.exec(QStringLiteral("SELECT num, typename FROM loantype ORDER BY num, rid"));
    while (q.next()) {
        const int n = q.value(0).toInt();
        // Keeps the index below from going negative and limits how far the list can be padded.
        if (n < 1 || n > 100)
            continue;
        while (names.size() < n)
            names << QString();
        names[n - 1] = q.value(1).toString();
    }
    return names;
}

// The order matters: a loan's period is the index here plus one.
QStringList loanPeriodNames()
{
    return {QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Half yearly"), QStringLiteral("Yearly")};
}

} // namespace tv::engine

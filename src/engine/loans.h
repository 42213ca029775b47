#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tv::store {
class Database;
}

namespace tv::engine {

// A loan of the loan schedules (`loan`), belonging to one scenario.
struct Loan {
    qint64 rid = 0;
    int num = 0;
    int scenid = 0; // 0 marks a deleted loan, removed when the screen closes
    QString loanname;
    int ntype = 1; // 1 amortised, 2 term
    QString bank, branch;
    int noyears = 0;
    double interest = 0; // percent a year
    int startyear = 0;
    double nvalue = 0;
    QString purpose;
    int period = 1;     // 1 monthly, 2 quarterly, 3 half yearly, 4 yearly
    int startmonth = 1; // month of the plan year
    int nglid = 0;      // the band-8 row payments go to
    double annuity = 0;
};

inline constexpr int kAmortisedLoan = 1, kTermLoan = 2;

// One year of a schedule, to cents.
struct ScheduleYear {
    int num = 0;   // year of the loan, from 1
    int nyear = 0; // calendar year
    double prinstart = 0, interest = 0, principal = 0, prinend = 0, cost = 0;
};

// i x p / (p - 1) with p = (1 + i) to the power of the years, to 8 decimals;
// 0 for a rate of 0 or no years.
double annuityFactor(double ratePercent, int years);
// Equal yearly payments of amount x factor; the last year's repayment is what
// is still owed, so the loan ends at 0.00.
QList<ScheduleYear> amortisedSchedule(const Loan& l, double factor);
// Equal yearly principal plus interest on what is owed; the last year repays
// what is still owed.
QList<ScheduleYear> termSchedule(const Loan& l);
// By the loan's type; no schedule for any other type.
QList<ScheduleYear> scheduleOf(const Loan& l, double factor);

// The messages that refuse a rate or a number of years of 0, in that order,
// with their titles; empty when both are set.
struct LoanProblem {
    QString title, text;
};
QList<LoanProblem> loanProblems(const Loan& l);

// The saved loans of a scenario, by name and, for equal names, by number.
QList<Loan> loansOf(store::Database& db, int scenid);
// The scenario's last loan in stored order.
std::optional<Loan> lastLoanOf(store::Database& db, int scenid);
std::optional<Loan> findLoan(store::Database& db, int num);
// One more than the highest number of every loan, deleted ones included.
int nextLoanNum(store::Database& db);
// Writes the loan (a new one when rid is 0) for the scenario. Throws tv::Error.
void writeLoan(store::Database& db, Loan& l);
// Marks it deleted (scenario 0); removeDeletedLoans removes such loans.
void markLoanDeleted(store::Database& db, int num);
void removeDeletedLoans(store::Database& db);

// The loan types of the shipped `loantype` table by number, and the names of
// the payment periods.
QStringList loanTypeNames(store::Database& sys);
QStringList loanPeriodNames();

} // namespace tv::engine

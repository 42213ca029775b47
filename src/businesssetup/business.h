#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// The business's identity, base-year start and opening balance.
struct BusinessDetails {
    QString busname;
    QString add1, add2, add3, add4;
    QString phone, fax, abn;
    QDate yrstartdate;
    double openbal = 0; // whole units, negative when overdrawn
};

BusinessDetails loadBusinessDetails(store::Database& db);

// The largest opening bank balance, either way, in whole units.
inline constexpr double kMaxOpeningBalance = 999999999;

// Checks and writes the details; firstyear follows the start date. Throws
// tv::Error (nothing written) for an empty or impossible start date, an
// opening balance beyond nine digits, or a changed start date while plan data
// exists. Call inside a transaction.
void saveBusinessDetails(store::Database& db, const BusinessDetails& d);

// The start date is fixed once anything is planned in the plan years: moving
// it would detach every year-stamped row from its plan year.
bool startDateLocked(store::Database& db);

// One field of the business record.
QVariant generalValue(store::Database& db, const QString& field);
void setGeneralValue(store::Database& db, const QString& field, const QVariant& value);

// Rates kept as whole numbers: percent x 1000 (interest, inflation) or
// percent x 100 (company tax), rounded to the nearest.
int rateToStored(double percent, int scale);
double rateFromStored(double stored, int scale);

} // namespace tv::businesssetup

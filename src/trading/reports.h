#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace tv::shell {
struct Globals;
}
namespace tv::store {
class Database;
}

namespace tv::trading {

// The fills of the trading report screens. Each reads the stored records as
// the last recalculation left them, computes nothing of them, and writes the
// screen's report work table (business database) in one transaction that
// does not make a backup due. Every write is checked: a failure throws
// tv::Error and the table is left as it was.

// Empties a report work table (traddata, transrep, movements).
void emptyReportTable(store::Database& db, const QString& table);

// A row and value list as a report layout receives them.
struct ReportRows {
    QString layout;
    QList<QVariantMap> rows;
    QVariantMap params;
    QMap<QString, QList<QVariantMap>> lists; // further tables of the layout, by name
    bool found = false;
};

// A choice of enterprise on a report screen: the name shown and its row.
struct EnterpriseChoice {
    QString name;
    int entYearId = 0; // ent.entid of the row picked
    int entone = 0;    // the enterprise master's id
    int account = 0;   // its trading account (ent.nglid)
    QString lorp;
};

// Each word of a text with its first letter in upper case and the rest in lower case.
QString properCase(const QString& text);
// The rations heading in two parts ("Home" / "Use" in GB).
QPair<QString, QString> rationsHeading(const shell::Globals& g);

// ---- the movements list

enum class MovementSelection { AllEnterprises = 0, SingleEnterprise = 1, NonEnterprise = 2 };

// The word a trading movement of code 0 or below shows in place of a chart row.
QString movementWord(const QString& lorp, int code);
// Enterprise-years of the year that run (lused), by name.
QList<EnterpriseChoice> movementEnterprises(store::Database& db, int year);
// Empties `movements` and fills it with the list: the year's budget lines (not
// those on the overdraft-interest row), then for all or one enterprise the
// trading movements, each in stored order. Returns the rows as written.
QList<QVariantMap> fillMovementList(store::Database& db, int year, MovementSelection kind, int entYearId);

// ---- the trading account of one enterprise and year

// Enterprise-years of the year that run and have a trading account, one per
// name, in name order.
QList<EnterpriseChoice> tradingAccountEnterprises(store::Database& db, int year);
// Writes the account's sales row, purchase row and kind into its account-years
// of every plan year, only where a stored value differs (a real change then,
// which the caller commits as one). Returns the number of rows changed.
int writeAccountLinks(store::Database& db, int account);
// The subclass rows (written to traddata) and every value of the report for the
// account of the enterprise in the year on basis 1 (management) or 2 (taxation).
ReportRows fillTradingAccount(store::Database& db, const shell::Globals& g, const EnterpriseChoice& e, int year, int basis);

// ---- the trading schedules of every plan year

// Enterprises of the base year that are crop or livestock (not pasture or
// other), one per name, in name order.
QList<EnterpriseChoice> scheduleEnterprises(store::Database& db);
// The pool name of a year: "Births", or for a crop "Harvest : Ha = " with the area.
QString harvestPoolName(const shell::Globals& g, double area);
ReportRows fillTradingSchedules(store::Database& db, const shell::Globals& g, const EnterpriseChoice& e);

// ---- transfers and fed out, year by year
ReportRows fillTransfersReport(store::Database& db, const EnterpriseChoice& e);

} // namespace tv::trading

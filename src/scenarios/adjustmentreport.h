#pragma once
#include "scenarios/adjustments.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace tv::store {
class Database;
}

namespace tv::scenarios {

// One printed line of the adjustment report: every year row of one
// adjustment of the scenario, its nine later years side by side.
struct ReportLine {
    qint64 num = 0; // the key in later year 1
    QString lorp;
    QString entname;
    QString cname;
    int entone = 0;
    Years years{};
    bool nonZero = false;
};

// Every stored row of scenid (0 included) folded into its line, in key order;
// a row of a year outside later years 1..9 makes its line but fills no column.
QList<ReportLine> pivotAdjustments(store::Database& db, int scenid);

enum class ReportChoice { AllEnterprises, SingleEnterprise, NonEnterprise };

// "All enterprises": every line but kind N with a percentage other than 0;
// "Single enterprise": the enterprise's lines, zeros included; "Non-enterprise":
// the default lines, zeros included.
QList<ReportLine> chooseLines(const QList<ReportLine>& lines, ReportChoice choice, int entone);
// The title of a choice of either report.
QString adjustmentTitle(ReportChoice choice, const QString& enterpriseName, bool byYear = false);

// The report rows of the one-year report: the stored rows of every scenario
// for the plan year, in stored order. "All enterprises": every kind but N;
// "Single enterprise": the enterprise's rows; "Non-enterprise": kind N.
QList<QVariantMap> adjustmentsOfYear(store::Database& db, int year, ReportChoice choice, int entone);

// The enterprises of a plan year for the "Enterprise" lists: the Used
// enterprise-year rows by name, one per enterprise; and the first row of the
// year by name, Used or not, which the reports start with.
struct EnterpriseChoice {
    int entone = 0;
    QString name;
    QString lorpname;
};
QList<EnterpriseChoice> usedEnterprises(store::Database& db, int year);
EnterpriseChoice firstEnterpriseOfYear(store::Database& db, int year);

} // namespace tv::scenarios

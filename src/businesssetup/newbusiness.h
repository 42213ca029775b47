#pragma once
// Resetting the data set in place so that another business can be planned in
// the same program folder.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

struct NewBusinessOptions {
    // Keep the chart of cashflow rows (opening values cleared) and the
    // nominated rows and rates; otherwise the chart is cut to rows 1 and 2.
    bool keepChart = false;
    // The day the reset runs: the new base year starts on 1 July of its year.
    QDate today = QDate::currentDate();
    // Called after each step with the step's name (tests use it to stop a
    // reset half-way); throwing from it rolls the whole reset back.
    std::function<void(const QString& step)> afterStep;
};

// The tables emptied by the reset: everything the old business planned, and
// every table whose rows point by id to enterprises, paddocks, chart rows,
// assets or scenarios, since those ids start again at 1.
const QStringList& tablesEmptiedByReset();

// The reset, in one transaction: the business record gets the values of a new
// business, the id sequences start again, the chart is cut or kept with its
// opening values and enterprise links cleared, the planning tables are
// emptied, only scenario 1 "Original" remains (made when missing) and is the
// current scenario. On any failure nothing is changed and tv::Error is thrown.
void resetBusiness(store::Database& db, const NewBusinessOptions& options);

} // namespace tv::businesssetup

#pragma once
#include "margins/marginareas.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::margins {

// The gross and net margin of one enterprise-year. Both enterprise reports
// build their figures here, so an enterprise shows one gross margin wherever
// it is reported:
// - the first row is the trading result of its account ("Trading P/L", or
//   "Valuation diff." for the sale-and-purchase view), which already holds its
//   rations, seed used and deaths, so those movements add nothing again;
// - sales and purchases on chart rows that no trading account owns (all of
//   them in the sale-and-purchase view), feed received as a cost and, for a
//   crop in the sale-and-purchase view, feed passed on as income;
// - its budget lines, each signed by its own stored sign;
// - when asked, the deductions: its shares of asset replacement costs, of the
//   year's overhead lines (band 4) and of the year's private expenses (band 12).
// Yearly quantities and values count a line by its timing code (x1, x4, x12).
enum class FirstRow { TradingProfit, SaleAndPurchase };
enum class Basis { Management, Taxation };

struct MarginOptions {
    int year = 0;
    int entYear = 0; // ent.entid
    FirstRow firstRow = FirstRow::TradingProfit;
    bool detail = false;     // one row per line or movement, else per chart row
    bool deductions = false; // the net-margin rows
    Basis basis = Basis::Management;
};

struct MarginRow {
    int level1 = 1; // 1 income, 2 cost, 3 deduction
    int npr = 1;
    QString ledger, descp;
    double qnt = 0, ave = 0, total = 0;
    QString paddname;
    int nglid = 0; // the chart row of a line or movement row, 0 otherwise

    double signedTotal() const { return total * npr; }
    bool operator==(const MarginRow&) const = default;
};

struct EnterpriseYear {
    int entid = 0, entone = 0, nglid = 0;
    QString cname, lorp;
    double head = 0, dsePerHead = 0;
    double area = 0, paddockDse = 0; // crops and pastures
    bool lused = false;

    bool isLivestock() const { return lorp == QLatin1String("B") || lorp == QLatin1String("T"); }
    bool isCrop() const { return lorp == QLatin1String("C") || lorp == QLatin1String("P"); }
    bool isOther() const { return lorp == QLatin1String("O"); }
    // Area for crops and pastures, head for livestock and Other.
    double size() const { return isCrop() ? area : head; }
};

struct Margin {
    EnterpriseYear ent;
    QList<MarginRow> rows;
    double gross = 0, net = 0, income = 0;
    bool hasDeductions = false;
    // Per unit (area or head) and per DSE, whole units, 0 when a divisor is 0.
    double grossPerUnit = 0, grossPerDse = 0, netPerUnit = 0, netPerDse = 0;
    // Gross margin as a percentage of income, 0 without income.
    double grossPercentOfIncome = 0;
};

// The shared data of one plan year, read once for every enterprise of it.
class MarginYear {
public:
    static MarginYear load(store::Database& db, int year);
    int year() const { return year_; }
    QList<EnterpriseYear> enterprises() const { return ents_; } // stored order
    const EnterpriseYear* enterprise(int entid) const;

    Margin build(const MarginOptions& o) const;

private:
    struct Line {
        int entid = 0, nglid = 0, npr = 0, nmth = 0, paddid = 0, nca = 0, nband = 0;
        double qnt = 0, amt = 0;
        QString descp;
    };
    struct Move {
        int entid = 0, nglid = 0, npr = 0, mth = 0, paddid = 0;
        double qnt = 0, amt = 0;
        QString descp;
    };
    struct Chart {
        QString cname;
        int npr = 0, nband = 0, nsc = 0;
    };
    struct Account {
        double bplman = 0, bpltax = 0, bpurchv = 0, bsalev = 0;
    };
    struct Share {
        int ntype = 0, entone = 0, item = 0, nperc = 0;
    };

    int year_ = 0;
    QList<EnterpriseYear> ents_;
    QHash<int, int> entAt;
    QHash<int, QList<Line>> lines_;  // by entid, stored order
    QHash<int, QList<Move>> moves_;  // by entid
    QList<Move> fedOut_;             // every code -3 movement of the year
    QHash<int, Chart> chart_;
    QHash<int, Account> accounts_;   // by account
    QHash<int, QString> paddocks_;
    LineAreas areas_; // the area each line is priced with, as the entry grids price it
    QList<Share> shares_;
    QHash<int, double> replacement_; // asset number -> replacement figure of the year
    QHash<int, double> nonEnterprise_; // chart row -> the year's non-enterprise total
};

// One row of the enterprise comparison.
struct ComparisonRow {
    int num = 0;
    QString entname;
    double nsize = 0;
    int lorp = 0; // 1 B, 2 T, 3 C, 4 P, 5 O
    QString typeName;
    double gm = 0, dse = 0, animal = 0, ha = 0, income = 0, income2 = 0;
};

// Every enterprise-year of the year, Used or not, in stored order.
QList<ComparisonRow> compareEnterprises(const MarginYear& year, Basis basis, const QString& areaWord);

// Yearly count of a timing code: 1 for 1-12, 4 for 13-15, 12 for 16, else 1.
int yearlyWeight(int code);

} // namespace tv::margins

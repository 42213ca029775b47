/*
 * Keeps a whole data set in memory while it is recalculated. Loading fills the tables, takes the
 * year's limits from the settings and builds hash indexes from record numbers to row positions.
 * The steps then find rows through those indexes, change them in place and share the chosen date
 * and year in member fields. Changes reach the database only when a table is flushed, so loading
 * must come before any step and flushing after it.
 */
#pragma once
// One run of the recalculation over the accounting data set: its tables in
// memory, its working values and its steps (used by the recalculation's own
// files only). The steps are defined by stage:
// accounting/ledgersteps.cpp (dates, GST, ledger and cash totals, rations and
// transfers), accounting/accountsteps.cpp (banks, trading accounts, assets,
// customers and suppliers, pays, last entry), accounting/run.cpp (depreciation,
// opening equity and the order they all run in).
#include "accounting/recalc.h"
#include "accounting/rows.h"
#include "accounting/rowtable.h"
#include "store/tabledef.h"

#include <QHash>

#include <array>
#include <functional>

namespace tv::accounting {

// The last day of a twelve month year: a start of 1 July 2023 gives 30 June 2024.
inline QDate yearEndOf(const QDate& start) { return start.addMonths(12).addDays(-1); }
inline QDate monthEnd(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
// An empty date sorts before every date, as the data set's empty dates always have.
inline bool onOrBefore(const QDate& d, const QDate& limit) { return !d.isValid() || d <= limit; }
// An empty date loses to a filled one, and two empty dates give an empty one, so a running maximum
// can start from QDate().
inline QDate later(const QDate& a, const QDate& b) { return (!a.isValid() || (b.isValid() && b > a)) ? b : a; }

// No code is in both this list and the payment list. The codes 7, 8, 11 and 12 are in neither,
// while 9 and 10 also answer to isPayment910.
inline bool isReceiptType(int t) { return t == 2 || t == 4 || t == 6 || t == 15 || t == 9; }
inline bool isPaymentType(int t) { return t == 1 || t == 3 || t == 5 || t == 14 || t == 10; }
inline bool isInvoice(int t) { return t == 7 || t == 8; }
inline bool isCreditNote(int t) { return t == 11 || t == 12; }
inline bool isPayment910(int t) { return t == 9 || t == 10; }

// One run over the data set: the tables in memory, the working values, and
// the steps in their order. Tables are written back after each step inside
// the caller's transaction.
class Run {
public:
    // Keeps a reference only, so the database has to outlive the run.
    explicit Run(store::Database& db) : db_(db) {}

    Table<GeneralRow> general{"general"};
    Table<GentempRow> gentemp{"gentemp"};
    Table<CountryRow> country{"country"};
    Table<TypeRow> type{"type"};
    Table<CounterRow> counter{"counter"};
    Table<NominalRow> nominal{"nominal"};
    Table<CashflowRow> cashflow{"cashflow"};
    Table<LineRow> items{"items"};
    Table<XtionRow> xtion{"xtion"};
    Table<BankRow> banks{"banks"};
    Table<CustRow> cust{"cust"};
    Table<WagesRow> wages{"wages"};
    Table<ShareRow> shares{"shares"};
    Table<ShareSoldRow> sharessold{"sharessold"};
    Table<AssetRow> assets{"assets"};
    Table<TradRow> trad{"trad"};
    Table<TradplRow> tradpl{"tradpl"};

    // Reads just the two single-record tables. Its checks are what allow gen() and temp() to take
    // the first row without looking, and yStart_ to be used in the date sums below.
    void loadSettings()
    {
        general.load(db_);
        gentemp.load(db_);
        if (general.rows.empty())
            throw Error(QStringLiteral("The accounting data set has no settings record (general)."));
        if (gentemp.rows.empty())
            throw Error(QStringLiteral("The accounting data set has no scratch record (gentemp)."));
        if (!gen().dyearstart.isValid())
            throw Error(QStringLiteral("The accounting data set has no start of year (general.dyearstart)."));
        yStart_ = gen().dyearstart;
        yEnd_ = yearEndOf(yStart_);
        cy_ = gen().nyear;
    }

    void loadAll()
    {
        loadSettings();
        country.load(db_);
        type.load(db_);
        counter.load(db_);
        nominal.load(db_);
        cashflow.load(db_);
        items.load(db_);
        xtion.load(db_);
        banks.load(db_);
        cust.load(db_);
        wages.load(db_);
        shares.load(db_);
        sharessold.load(db_);
        assets.load(db_);
        trad.load(db_);
        tradpl.load(db_);
        // Has to come after the last load, since the indexes describe the rows as they are now.
        reindex();
    }

    // The indexes hold positions in rows, so they must be rebuilt after rows are added, removed or
    // reordered; until then a lookup can miss a row or return a wrong one.
    void reindex()
    {
        nomIx_ = indexBy(nominal.rows, [](const NominalRow& r) { return r.nglid; });
        cashIx_ = indexBy(cashflow.rows, [](const CashflowRow& r) { return r.nglid; });
        xtIx_ = indexBy(xtion.rows, [](const XtionRow& r) { return r.nentryno; });
        bankIx_ = indexBy(banks.rows, [](const BankRow& r) { return r.bankid; });
        tradIx_ = indexBy(trad.rows, [](const TradRow& r) { return r.ntradno; });
        tradplIx_ = indexBy(tradpl.rows, [](const TradplRow& r) { return r.nglid; });
        typeIx_ = indexBy(type.rows, [](const TypeRow& r) { return r.ntype; });
        custIx_ = indexBy(cust.rows, [](const CustRow& r) { return r.ncustid; });
        assetIx_.clear();
        // Runs backwards so that the first row wins when a number occurs twice: with nglid 12 at
        // positions 0 and 3, position 0 is written last and stays. Deleted assets are not indexed,
        // so asset() never finds them.
        for (int i = int(assets.rows.size()) - 1; i >= 0; --i)
            if (!assets.rows[i].ldelete)
                assetIx_[assets.rows[i].nglid] = i;
    }

    // A table added to this class has to be added here and in loadAll as well, or its changes are
    // not written at the end.
    void flushAll()
    {
        general.flush(db_); gentemp.flush(db_); country.flush(db_); type.flush(db_); counter.flush(db_);
        nominal.flush(db_); cashflow.flush(db_); items.flush(db_); xtion.flush(db_); banks.flush(db_);
        cust.flush(db_); wages.flush(db_); shares.flush(db_); sharessold.flush(db_); assets.flush(db_);
        trad.flush(db_); tradpl.flush(db_);
    }

    // Writes back the tables a step changed.
    template <class... T>
    void flush(T&... tables)
    {
        (tables.flush(db_), ...);
    }

    // Needs loadSettings first: front() on an empty table is undefined.
    GeneralRow& gen() { return general.rows.front(); }
    const GeneralRow& gen() const { return general.rows.front(); }
    GentempRow& temp() { return gentemp.rows.front(); }

    // Runs one named step; its failure names it.
    template <class F>
    void step(const QString& name, F&& f)
    {
        try {
            f();
        } catch (const Error& e) {
            // Earlier steps may already have flushed their tables, so the promise that nothing was
            // changed rests on the caller rolling its transaction back when this is thrown.
            throw Error(QStringLiteral("The recalculation stopped at the step \"%1\" and nothing was changed:\n%2")
                            .arg(name, e.text()));
        } catch (const std::exception& e) {
            throw Error(QStringLiteral("The recalculation stopped at the step \"%1\" and nothing was changed:\n%2")
                            .arg(name, QString::fromLocal8Bit(e.what())));
        }
    }

    RecalcResult run(const QDate& chosen, const std::function<void(RecalcRow)>& tick);

    // The separately callable programs.
    void calcdepStep();
    // Like calcdepStep it changes memory only and leaves the flush to the caller. It finds record
    // 1 through the index, so reindex() must have run.
    void equityStep();

    // For steps called on their own; run() sets the date itself.
    void setChosen(const QDate& d) { cdate_ = d; }

private:
    // The month's place in the accounting year, 1 to 12, or 0 for an empty date. With a July
    // start, July gives 1 and March gives 3 - 7 + 1 = -3, then 9. The year is ignored, so a date
    // outside the year gets a number too; inYear() is the test for that.
    int monthNo(const QDate& d) const
    {
        if (!d.isValid())
            return 0;
        int m = d.month() - yStart_.month() + 1;
        return m < 1 ? m + 12 : m;
    }
    // With ngst at 3 months are grouped in quarters: month 7 gives 6 / 3 + 1 = 3. Otherwise the
    // month is the period. Month 0, an empty date, stays 0.
    int gstPeriod(int month) const { return gen().ngst == 3 ? (month <= 0 ? 0 : (month - 1) / 3 + 1) : month; }
    int gstPeriodOf(const QDate& d) const { return gstPeriod(monthNo(d)); }
    bool inYear(const QDate& d) const { return d.isValid() && d >= yStart_ && d <= yEnd_; }
    // An empty date passes here but fails inYear().
    bool upTo(const QDate& d) const { return onOrBefore(d, cdate_); }
    bool live(const XtionRow& x) const { return x.ncancelno == 0; }
    bool current(const LineRow& l) const { return l.niyear == cy_; }
    bool current(const XtionRow& x) const { return x.nyear == cy_; }

    // This lookup and those below give nullptr for an unknown number, so the result needs a test
    // before use.
    NominalRow* nom(int nglid) { auto it = nomIx_.constFind(nglid); return it == nomIx_.cend() ? nullptr : &nominal.rows[*it]; }
    CashflowRow* cash(int nglid) { auto it = cashIx_.constFind(nglid); return it == cashIx_.cend() ? nullptr : &cashflow.rows[*it]; }
    XtionRow* xt(int no) { auto it = xtIx_.constFind(no); return it == xtIx_.cend() ? nullptr : &xtion.rows[*it]; }
    BankRow* bank(int id) { auto it = bankIx_.constFind(id); return it == bankIx_.cend() ? nullptr : &banks.rows[*it]; }
    TradRow* sub(int no) { auto it = tradIx_.constFind(no); return it == tradIx_.cend() ? nullptr : &trad.rows[*it]; }
    TradplRow* account(int nglid) { auto it = tradplIx_.constFind(nglid); return it == tradplIx_.cend() ? nullptr : &tradpl.rows[*it]; }
    AssetRow* asset(int id) { auto it = assetIx_.constFind(id); return it == assetIx_.cend() ? nullptr : &assets.rows[*it]; }
    CustRow* customer(int id) { auto it = custIx_.constFind(id); return it == custIx_.cend() ? nullptr : &cust.rows[*it]; }
    // An unknown type gives 0, the same as a type whose cs is 0.
    int cs(int ctype) { auto it = typeIx_.constFind(ctype); return it == typeIx_.cend() ? 0 : type.rows[*it].cs; }

    void resetTotals();
    void copyPayEmployees();
    void checkdates();
    void markCancelled();
    void gstTotals();
    void createGstLines();
    void ledgerAndCash();
    void rationsTransfersDeaths();
    void bankAccounts();
    void tradingAccounts();
    void assetRegister();
    void clearedPayments();
    void customersAndSuppliers();
    void pays();
    void lastEntry(RecalcResult& out);

    // Gives an empty word when no country row matches the one in gentemp.
    QString taxWord()
    {
        for (const CountryRow& c : country.rows)
            if (store::sameText(c.country, temp().country))
                return c.gst.trimmed();
        return QString();
    }

    store::Database& db_;
    QDate yStart_, yEnd_, cdate_;
    int cy_ = 0;
    // Thirteen places fit the period numbers 0 to 12 directly, with 0 for entries that have no
    // date.
    std::array<double, 13> gstSales_{}, gstPurch_{};
    double gsttots_ = 0;
    QDate ldate_, lastD_;
    QHash<int, int> nomIx_, cashIx_, xtIx_, bankIx_, tradIx_, tradplIx_, typeIx_, custIx_, assetIx_;
};

} // namespace tv::accounting

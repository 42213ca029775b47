/*
 * Works out the derived figures of an accounting data set again from its lines and transactions,
 * up to a chosen date. A Run holds the tables in memory with hash indexes into their rows; its
 * steps change those rows in a fixed order, since later steps read what earlier ones left, and
 * each Table then writes the rows that differ from what it loaded. recalculateTotals(), calcdep()
 * and equity() each wrap a Run in one transaction, so a step that throws never reaches commit().
 */
#include "engine/demorecalc.h"

#include "engine/demorecalcschema.h"
#include "platform/files.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/rawsqlite.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <map>
#include <type_traits>
#include <vector>

namespace tv::engine {

using store::Database;
using store::TableDef;

namespace {

// ---------------------------------------------------------------------------
// Rows held in memory while a run works. Each row type lists the columns it
// reads and writes once, in visit(); loading, comparing and writing back are
// generic over that list. Only rows that changed are written.

#define TV_F(x) v(#x, x)

// TV_F turns a member's name into the column name, so renaming a member here changes the column
// that is read and written. rid stays out of visit(): Table reads it separately, uses it as the
// key of an update, and takes 0 to mean a row that is not stored yet.
struct GeneralRow {
    qint64 rid = 0;
    QString busname;
    double version = 0;
    int menu = 0;
    QDate dyearstart, dbooks;
    int nyear = 0, ngst = 0;
    QString cmethod;
    QDate depdate;
    bool cexit = false;
    int liab = 0, ovh = 0, num7 = 0, num13 = 0, num15 = 0, num24 = 0, num38 = 0, num46 = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(busname); TV_F(version); TV_F(menu); TV_F(dyearstart); TV_F(dbooks); TV_F(nyear); TV_F(ngst);
        TV_F(cmethod); TV_F(depdate); TV_F(cexit); TV_F(liab); TV_F(ovh); TV_F(num7); TV_F(num13); TV_F(num15);
        TV_F(num24); TV_F(num38); TV_F(num46);
    }
    bool operator==(const GeneralRow&) const = default;
};

struct GentempRow {
    qint64 rid = 0;
    QString country;
    int ncd = 0, ncd2 = 0;
    bool recalc = false, yearend = false;
    QDate cdate, lastdate;
    int csno = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(country); TV_F(ncd); TV_F(ncd2); TV_F(recalc); TV_F(yearend); TV_F(cdate); TV_F(lastdate); TV_F(csno);
    }
    bool operator==(const GentempRow&) const = default;
};

struct CountryRow {
    qint64 rid = 0;
    QString country, gst;
    template <class V> void visit(V&& v) { TV_F(country); TV_F(gst); }
    bool operator==(const CountryRow&) const = default;
};

struct TypeRow {
    qint64 rid = 0;
    int ntype = 0, cs = 0;
    template <class V> void visit(V&& v) { TV_F(ntype); TV_F(cs); }
    bool operator==(const TypeRow&) const = default;
};

struct CounterRow {
    qint64 rid = 0;
    QString cfilename;
    int nprevno = 0;
    template <class V> void visit(V&& v) { TV_F(cfilename); TV_F(nprevno); }
    bool operator==(const CounterRow&) const = default;
};

struct NominalRow {
    qint64 rid = 0;
    int nglid = 0, norder = 0, nband = 0, npr = 0;
    QString clps;
    bool active = false, lused = false, ldelete = false;
    double byrtodate = 0, bopenv = 0, bopenvt = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid); TV_F(norder); TV_F(nband); TV_F(npr); TV_F(clps); TV_F(active); TV_F(lused); TV_F(ldelete);
        TV_F(byrtodate); TV_F(bopenv); TV_F(bopenvt);
    }
    bool operator==(const NominalRow&) const = default;
};

struct CashflowRow {
    qint64 rid = 0;
    int nglid = 0;
    std::array<double, 12> m{};
    double mt = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid);
        static const char* const names[12] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12"};
        // The columns are named by hand because TV_F would turn m[i] into the text "m[i]". Index 0
        // belongs to m1, so month n lies at m[n - 1].
        for (int i = 0; i < 12; ++i)
            v(names[i], m[i]);
        TV_F(mt);
    }
    bool operator==(const CashflowRow&) const = default;
};

struct LineRow {
    qint64 rid = 0;
    int nitemno = 0, niyear = 0, nitype = 0, fi = 0, xtionno = 0, nglid = 0, norder = 0;
    QDate didate;
    int niperiod = 0, nigstpd = 0;
    double bamount = 0, biqnt = 0, bgstamt = 0;
    QString cdescript, calloc;
    int nassrecord = 0, ntrad = 0;
    bool cancelled = false, lupdate = false;
    int nitemdup = 0;
    QString cgsttype;
    int empid = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nitemno); TV_F(niyear); TV_F(nitype); TV_F(fi); TV_F(xtionno); TV_F(nglid); TV_F(norder); TV_F(didate);
        TV_F(niperiod); TV_F(nigstpd); TV_F(bamount); TV_F(biqnt); TV_F(bgstamt); TV_F(cdescript); TV_F(calloc);
        TV_F(nassrecord); TV_F(ntrad); TV_F(cancelled); TV_F(lupdate); TV_F(nitemdup); TV_F(cgsttype); TV_F(empid);
    }
    bool operator==(const LineRow&) const = default;
};

struct XtionRow {
    qint64 rid = 0;
    int nentryno = 0, ctype = 0;
    double bentryamt = 0;
    QDate dentrydate;
    int nyear = 0, nperiod = 0, ngstpd = 0, nbankacc = 0, nstateno = 0, ncancelno = 0, invpaid = 0;
    double invchosen = 0;
    int ncustno = 0, lastyear = 0;
    QString cchqno, cref;
    template <class V> void visit(V&& v)
    {
        TV_F(nentryno); TV_F(ctype); TV_F(bentryamt); TV_F(dentrydate); TV_F(nyear); TV_F(nperiod); TV_F(ngstpd);
        TV_F(nbankacc); TV_F(nstateno); TV_F(ncancelno); TV_F(invpaid); TV_F(invchosen); TV_F(ncustno);
        TV_F(lastyear); TV_F(cchqno); TV_F(cref);
    }
    bool operator==(const XtionRow&) const = default;
};

struct BankRow {
    qint64 rid = 0;
    int bankid = 0;
    bool active = false, ldelete = false;
    double bopenbal = 0, rec = 0, pay = 0, bchange = 0, bclosbal = 0;
    bool lbudgets = false;
    template <class V> void visit(V&& v)
    {
        TV_F(bankid); TV_F(active); TV_F(ldelete); TV_F(bopenbal); TV_F(rec); TV_F(pay); TV_F(bchange);
        TV_F(bclosbal); TV_F(lbudgets);
    }
    bool operator==(const BankRow&) const = default;
};

struct CustRow {
    qint64 rid = 0;
    int ncustid = 0;
    bool active = false, ldelete = false;
    int ncors = 0;
    double bopenbal = 0, prevonacc = 0, redonacc = 0, bonacct = 0, bowing = 0, reduceopen = 0, bal = 0;
    bool lused = false;
    template <class V> void visit(V&& v)
    {
        TV_F(ncustid); TV_F(active); TV_F(ldelete); TV_F(ncors); TV_F(bopenbal); TV_F(prevonacc); TV_F(redonacc);
        TV_F(bonacct); TV_F(bowing); TV_F(reduceopen); TV_F(bal); TV_F(lused);
    }
    bool operator==(const CustRow&) const = default;
};

struct WageSlot {
    int code = 0;
    QString desc, alloc;
    double amt = 0;
    bool operator==(const WageSlot&) const = default;
};

struct WagesRow {
    qint64 rid = 0;
    int xtion = 0, empid = 0;
    QDate edate;
    QString chqno;
    double net = 0;
    int nbankacc = 0;
    bool super = false;
    int cord = 0;
    std::array<WageSlot, 5> slot{};
    template <class V> void visit(V&& v)
    {
        TV_F(xtion); TV_F(empid); TV_F(edate); TV_F(chqno); TV_F(net); TV_F(nbankacc); TV_F(super); TV_F(cord);
        // Slot i takes the four columns of line i of this table, in the order code, description,
        // allocation, amount. The irregular names of the first two groups are why they cannot be
        // built from a number.
        static const char* const names[5][4] = {{"wageid", "descw", "allocw", "amtw"},
                                                {"taxid", "desct", "alloct", "amtt"},
                                                {"code3", "desc3", "alloc3", "amt3"},
                                                {"code4", "desc4", "alloc4", "amt4"},
                                                {"code5", "desc5", "alloc5", "amt5"}};
        for (int i = 0; i < 5; ++i) {
            v(names[i][0], slot[i].code);
            v(names[i][1], slot[i].desc);
            v(names[i][2], slot[i].alloc);
            v(names[i][3], slot[i].amt);
        }
    }
    bool operator==(const WagesRow&) const = default;
};

struct ShareRow {
    qint64 rid = 0;
    int ntradno = 0, nnom = 0;
    double pnum = 0, svalue = 0, pvalue = 0;
    bool ldelete = false;
    template <class V> void visit(V&& v) { TV_F(ntradno); TV_F(nnom); TV_F(pnum); TV_F(svalue); TV_F(pvalue); TV_F(ldelete); }
    bool operator==(const ShareRow&) const = default;
};

struct ShareSoldRow {
    qint64 rid = 0;
    int ntradno = 0;
    double nsold = 0, vsold = 0;
    QDate dsold;
    bool ldelete = false;
    template <class V> void visit(V&& v) { TV_F(ntradno); TV_F(nsold); TV_F(vsold); TV_F(dsold); TV_F(ldelete); }
    bool operator==(const ShareSoldRow&) const = default;
};

struct AssetRow {
    qint64 rid = 0;
    int nglid = 0, nnom = 0;
    bool active = false, sold = false, lused = false, ldelete = false;
    QDate dpurdate;
    double bpurvalue = 0;
    QDate dsaledate;
    double bsalevalue = 0, bplmsold = 0, bpltsold = 0, bwdvman = 0, bwdvtax = 0, baccman = 0, bacctax = 0;
    QDate drevalue;
    QString ctypeman;
    double nrateman = 0;
    QString ctypetax;
    double nratetax = 0, btdepman = 0, btdeptax = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid); TV_F(nnom); TV_F(active); TV_F(sold); TV_F(lused); TV_F(ldelete); TV_F(dpurdate); TV_F(bpurvalue);
        TV_F(dsaledate); TV_F(bsalevalue); TV_F(bplmsold); TV_F(bpltsold); TV_F(bwdvman); TV_F(bwdvtax);
        TV_F(baccman); TV_F(bacctax); TV_F(drevalue); TV_F(ctypeman); TV_F(nrateman); TV_F(ctypetax);
        TV_F(nratetax); TV_F(btdepman); TV_F(btdeptax);
    }
    bool operator==(const AssetRow&) const = default;
};

// The sums a subclass and a trading account share.
struct TradSums {
    double bopenn = 0, bopenvm = 0, bopenvt = 0, bpurchn = 0, bpurchv = 0, bsalen = 0, bsalev = 0, bdeathn = 0,
           bratn = 0, bratv = 0, btinn = 0, btinv = 0, btoutn = 0, btoutv = 0, bclosn = 0, bclosavem = 0;
    template <class V> void visitSums(V&& v)
    {
        TV_F(bopenn); TV_F(bopenvm); TV_F(bopenvt); TV_F(bpurchn); TV_F(bpurchv); TV_F(bsalen); TV_F(bsalev);
        TV_F(bdeathn); TV_F(bratn); TV_F(bratv); TV_F(btinn); TV_F(btinv); TV_F(btoutn); TV_F(btoutv); TV_F(bclosn);
        TV_F(bclosavem);
    }
    bool operator==(const TradSums&) const = default;
};

// The defaulted comparison covers the TradSums base as well, so a change in one of the shared sums
// is enough for flush() to see the row as changed.
struct TradRow : TradSums {
    qint64 rid = 0;
    int ntradno = 0, nglid = 0;
    bool lused = false;
    template <class V> void visit(V&& v)
    {
        TV_F(ntradno); TV_F(nglid);
        visitSums(v);
        TV_F(lused);
    }
    bool operator==(const TradRow&) const = default;
};

struct TradplRow : TradSums {
    qint64 rid = 0;
    int nglid = 0;
    double bbthn = 0, bbthnout = 0, bbthavem = 0, bbthavet = 0, bclosvman = 0, bclosvtax = 0, bclosavet = 0, bplman = 0,
           bpltax = 0;
    template <class V> void visit(V&& v)
    {
        TV_F(nglid);
        visitSums(v);
        TV_F(bbthn); TV_F(bbthnout); TV_F(bbthavem); TV_F(bbthavet); TV_F(bclosvman); TV_F(bclosvtax);
        TV_F(bclosavet); TV_F(bplman); TV_F(bpltax);
    }
    bool operator==(const TradplRow&) const = default;
};

#undef TV_F

// How a column is held in a row: its kind and where it lies in the row.
enum class Kind { Int, Double, Bool, Text, Date };
// Ties one database column to the place of its member inside a row, as a distance in bytes from
// the start of the row. The same list of fields therefore serves every row of a table.
struct Field {
    const store::Column* column = nullptr;
    Kind kind = Kind::Int;
    std::ptrdiff_t offset = 0;
};

// The general template has no body, so a row member of a type not listed below fails to build
// instead of being read as the wrong kind.
template <class T> constexpr Kind kindOf();
template <> constexpr Kind kindOf<int>() { return Kind::Int; }
template <> constexpr Kind kindOf<double>() { return Kind::Double; }
template <> constexpr Kind kindOf<bool>() { return Kind::Bool; }
template <> constexpr Kind kindOf<QString>() { return Kind::Text; }
template <> constexpr Kind kindOf<QDate>() { return Kind::Date; }

// T has to be the type that f.kind stands for; nothing checks it here. The callers below get this
// right by switching on the kind first.
template <class T> T& at(void* row, const Field& f) { return *reinterpret_cast<T*>(static_cast<char*>(row) + f.offset); }
template <class T> const T& at(const void* row, const Field& f)
{
    return *reinterpret_cast<const T*>(static_cast<const char*>(row) + f.offset);
}

using store::rawHandle;
QString sqliteMessage(sqlite3* h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

// Dates in the plain form yyyy-mm-dd are read digit by digit, and anything after the tenth
// character is ignored: "2024-03-15 00:00:00" gives 15 March 2024. Other forms go through Qt's ISO
// parser. An impossible date such as 2024-02-30 gives an invalid QDate, which the run treats as
// empty.
QDate isoDate(const unsigned char* t, int n)
{
    auto digit = [&](int i) { return t[i] >= '0' && t[i] <= '9'; };
    if (n >= 10 && digit(0) && digit(1) && digit(2) && digit(3) && t[4] == '-' && digit(5) && digit(6) && t[7] == '-'
        && digit(8) && digit(9)) {
        const int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
        return QDate(y, (t[5] - '0') * 10 + (t[6] - '0'), (t[8] - '0') * 10 + (t[9] - '0'));
    }
    return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(t), n).trimmed(), Qt::ISODate);
}

// Null columns become 0, false, a null string or an empty date. For text, the pointer is fetched
// before the byte count, because sqlite3_column_text() may convert the value and so change its
// length.
void read(void* row, const Field& f, sqlite3_stmt* st, int col)
{
    switch (f.kind) {
    case Kind::Int: at<int>(row, f) = sqlite3_column_int(st, col); break;
    case Kind::Double: at<double>(row, f) = sqlite3_column_double(st, col); break;
    case Kind::Bool: at<bool>(row, f) = sqlite3_column_int(st, col) != 0; break;
    case Kind::Text: {
        const unsigned char* t = sqlite3_column_text(st, col);
        at<QString>(row, f) = t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : QString();
        break;
    }
    case Kind::Date: {
        const unsigned char* t = sqlite3_column_type(st, col) == SQLITE_NULL ? nullptr : sqlite3_column_text(st, col);
        at<QDate>(row, f) = t ? isoDate(t, sqlite3_column_bytes(st, col)) : QDate();
        break;
    }
    }
}

// The reverse of read(): a bool goes out as 1 or 0, and an empty date as null, not as an empty
// text.
QVariant valueOf(const void* row, const Field& f)
{
    switch (f.kind) {
    case Kind::Int: return at<int>(row, f);
    case Kind::Double: return at<double>(row, f);
    case Kind::Bool: return at<bool>(row, f) ? 1 : 0;
    case Kind::Text: return at<QString>(row, f);
    case Kind::Date: {
        const QDate& d = at<QDate>(row, f);
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    }
    return {};
}

// Numbers are compared exactly, without a tolerance. The steps round most results, so that a
// second run over the same data finds equal values and has little to write.
bool same(const void* a, const void* b, const Field& f)
{
    switch (f.kind) {
    case Kind::Int: return at<int>(a, f) == at<int>(b, f);
    case Kind::Double: return at<double>(a, f) == at<double>(b, f);
    case Kind::Bool: return at<bool>(a, f) == at<bool>(b, f);
    case Kind::Text: return at<QString>(a, f) == at<QString>(b, f);
    case Kind::Date: return at<QDate>(a, f) == at<QDate>(b, f);
    }
    return true;
}

// Holds a table's rows next to a copy of them as last stored, and writes the difference. It owns
// the prepared statements in statements_, which is why it cannot be copied: two copies would
// finalize the same statements.
template <class Row>
class Table {
public:
    explicit Table(const char* name) : name_(QString::fromLatin1(name)) {}
    ~Table()
    {
        for (auto& [mask, st] : statements_)
            sqlite3_finalize(st);
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Steps may change rows and add new ones at the end with rid 0. They must not remove or
    // reorder them, because flush() matches each row with its stored copy by position; deletion is
    // done through the ldelete flags.
    std::vector<Row> rows;

    void load(Database& db)
    {
        def_ = &demoTable(name_);
        fields_.clear();
        Row probe;
        // Visits a throwaway row to learn the name, kind and offset of each member. Offsets are
        // the same in all rows of one type, so one probe is enough. A name that the schema does
        // not define stops the load here, before any SQL is built.
        probe.visit([&](const char* n, auto& m) {
            using T = std::decay_t<decltype(m)>;
            const store::Column* c = def_->column(QString::fromLatin1(n));
            if (!c)
                throw Error(QStringLiteral("Internal error: %1.%2 is not defined.").arg(name_, QString::fromLatin1(n)));
            fields_.push_back({c, kindOf<T>(), reinterpret_cast<const char*>(&m) - reinterpret_cast<const char*>(&probe)});
        });
        QStringList names;
        for (const Field& f : fields_)
            names << f.column->name;
        sqlite3* h = rawHandle(db);
        // rid comes first in the list, so field i is read from result column i + 1. The order by
        // rid makes "first row" mean the same thing in every run, which indexBy() relies on.
        const QByteArray sql = QStringLiteral("SELECT rid, %1 FROM %2 ORDER BY rid").arg(names.join(QStringLiteral(", ")), name_).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw Error(QStringLiteral("The table %1 could not be read: %2").arg(name_, sqliteMessage(h)));
        }
        rows.clear();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            r.rid = sqlite3_column_int64(st, 0);
            for (int i = 0; i < int(fields_.size()); ++i)
                read(&r, fields_[i], st, i + 1);
            rows.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        // The loop ends on the last row and on an error alike; the saved result code tells the two
        // apart, so a table that was read in part is never taken as complete.
        if (rc != SQLITE_DONE)
            throw Error(QStringLiteral("The table %1 could not be read: %2").arg(name_, sqliteMessage(h)));
        // This copy is what flush() compares with, so it is taken before any step can change a
        // row.
        stored_ = rows;
        loaded_ = true;
    }
    bool loaded() const { return loaded_; }

    // Writes every added row, and of every changed row the columns that
    // changed, through the column rules.
    void flush(Database& db)
    {
        // A table that was not loaded has no definition or fields to write by, so it is passed
        // over.
        if (!loaded_)
            return;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Row& r = rows[i];
            if (r.rid == 0) {
                QVariantMap values;
                for (const Field& f : fields_)
                    values.insert(f.column->name, valueOf(&r, f));
                // The new rid is kept in the row, so a later flush updates this row and does not
                // insert it again.
                r.rid = db.insert(*def_, values);
                if (i < stored_.size())
                    stored_[i] = r;
                continue;
            }
            if (i < stored_.size() && r == stored_[i])
                continue;
            // One bit per field, in the order of fields_: if fields 0 and 3 changed, the mask is 1
            // + 8 = 9. The mask has room for 64 fields; the widest row here, WagesRow, has 28. A
            // new member must keep a row within that limit.
            quint64 mask = 0;
            for (std::size_t k = 0; k < fields_.size(); ++k)
                if (i >= stored_.size() || !same(&r, &stored_[i], fields_[k]))
                    mask |= quint64(1) << k;
            if (i < stored_.size())
                stored_[i] = r;
            if (mask == 0)
                continue;
            sqlite3_stmt* upd = statement(db, mask);
            int pos = 1;
            // The values must be bound in the order statement() listed the columns. Both walk the
            // fields upwards through the same mask, and rid takes the last place, for the WHERE.
            for (std::size_t k = 0; k < fields_.size(); ++k)
                if (mask & (quint64(1) << k))
                    store::bindValue(upd, pos++, store::normalise(*fields_[k].column, valueOf(&r, fields_[k])));
            sqlite3_bind_int64(upd, pos, r.rid);
            const int rc = sqlite3_step(upd);
            // The statement is kept for other rows with the same mask, so it is reset and its
            // values are dropped before the result is looked at, even when the step failed.
            sqlite3_reset(upd);
            sqlite3_clear_bindings(upd);
            if (rc != SQLITE_DONE)
                throw Error(QStringLiteral("The table %1 could not be written: %2").arg(name_, sqliteMessage(rawHandle(db))));
        }
        // Rows added since the last flush join the stored copy in the same order, which makes both
        // lists equal in length again.
        for (std::size_t i = stored_.size(); i < rows.size(); ++i)
            stored_.push_back(rows[i]);
    }

private:
    // One prepared statement per set of changed columns, kept for the run.
    sqlite3_stmt* statement(Database& db, quint64 mask)
    {
        // Rows with the same changed columns share a statement, so a step that alters one column
        // in thousands of rows prepares a single UPDATE.
        auto it = statements_.find(mask);
        if (it != statements_.end())
            return it->second;
        QStringList sets;
        for (std::size_t k = 0; k < fields_.size(); ++k)
            if (mask & (quint64(1) << k))
                sets << fields_[k].column->name + QStringLiteral(" = ?");
        sqlite3* h = rawHandle(db);
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE rid = ?").arg(name_, sets.join(QStringLiteral(", "))).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw Error(QStringLiteral("The table %1 could not be written: %2").arg(name_, sqliteMessage(h)));
        }
        statements_.emplace(mask, st);
        return st;
    }

    QString name_;
    const TableDef* def_ = nullptr;
    std::vector<Field> fields_;
    std::vector<Row> stored_;
    std::map<quint64, sqlite3_stmt*> statements_;
    bool loaded_ = false;
};

// Maps a key to a position in rows, not to a pointer, so the map stays right when rows are added
// at the end. It does have to be rebuilt when a key changes or a row should no longer be found.
template <class Row, class Key>
QHash<int, int> indexBy(const std::vector<Row>& rows, Key key)
{
    QHash<int, int> ix;
    ix.reserve(int(rows.size()));
    // The first row of a key is the one a keyed lookup finds.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        ix[key(rows[i])] = i;
    return ix;
}

// A year that starts on 1 July 2023 ends on 30 June 2024.
QDate yearEndOf(const QDate& start) { return start.addMonths(12).addDays(-1); }
QDate monthEnd(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
// An empty date sorts before every date, as the data set's empty dates always have.
bool onOrBefore(const QDate& d, const QDate& limit) { return !d.isValid() || d <= limit; }
// An empty date loses against a real one on either side; two empty dates give an empty one. This
// lets callers start from an empty date and fold a list into its latest date.
QDate later(const QDate& a, const QDate& b) { return (!a.isValid() || (b.isValid() && b > a)) ? b : a; }

// Types 9 and 10 count here as a receipt and a payment and also form a group of their own in
// isPayment910(). Types 7, 8, 11 and 12 are in neither money list, so bankAccounts() does not book
// them for live transactions.
bool isReceiptType(int t) { return t == 2 || t == 4 || t == 6 || t == 15 || t == 9; }
bool isPaymentType(int t) { return t == 1 || t == 3 || t == 5 || t == 14 || t == 10; }
bool isInvoice(int t) { return t == 7 || t == 8; }
bool isCreditNote(int t) { return t == 11 || t == 12; }
bool isPayment910(int t) { return t == 9 || t == 10; }

// One run over the data set: the tables in memory, the working values, and
// the steps in their order. Tables are written back after each step inside
// the caller's transaction.
class Run {
public:
    explicit Run(Database& db) : db_(db) {}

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

    // Must come before anything that uses gen(), temp(), yStart_ or cy_. The checks on empty
    // tables are what allow gen() and temp() to take the first row without testing.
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
        reindex();
    }

    // Run after loading and again by assetRegister(). Assets marked as deleted are left out, so
    // asset() cannot find them, while the other indexes take every row.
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
        for (int i = int(assets.rows.size()) - 1; i >= 0; --i)
            if (!assets.rows[i].ldelete)
                assetIx_[assets.rows[i].nglid] = i;
    }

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

    GeneralRow& gen() { return general.rows.front(); }
    const GeneralRow& gen() const { return general.rows.front(); }
    GentempRow& temp() { return gentemp.rows.front(); }

    // Runs one named step; its failure names it.
    template <class F>
    void step(const QString& name, F&& f)
    {
        // The claim that nothing was changed holds because the new error leaves the caller's
        // function before its commit(), even if earlier steps have already flushed their tables.
        try {
            f();
        } catch (const Error& e) {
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
    void equityStep();

    void setChosen(const QDate& d) { cdate_ = d; }

private:
    // Counts months from the start of the accounting year, 1 to 12, and gives 0 for an empty date.
    // With a year starting in July, July is 1, March is 3 - 7 + 1 = -3, so 9, and June is 0, so
    // 12. The year of the date is not looked at.
    int monthNo(const QDate& d) const
    {
        if (!d.isValid())
            return 0;
        int m = d.month() - yStart_.month() + 1;
        return m < 1 ? m + 12 : m;
    }
    // With ngst 3 a period is a quarter: months 1 to 3 give 1, and month 12 gives 11 / 3 + 1 = 4.
    // Otherwise the period is the month itself. Month 0 stays 0, which marks an entry without a
    // period.
    int gstPeriod(int month) const { return gen().ngst == 3 ? (month <= 0 ? 0 : (month - 1) / 3 + 1) : month; }
    int gstPeriodOf(const QDate& d) const { return gstPeriod(monthNo(d)); }
    // Empty dates are treated differently here and in upTo(): they never lie in the year, but they
    // do count as on or before the chosen date, so undated lines are included in the totals.
    bool inYear(const QDate& d) const { return d.isValid() && d >= yStart_ && d <= yEnd_; }
    bool upTo(const QDate& d) const { return onOrBefore(d, cdate_); }
    bool live(const XtionRow& x) const { return x.ncancelno == 0; }
    bool current(const LineRow& l) const { return l.niyear == cy_; }
    bool current(const XtionRow& x) const { return x.nyear == cy_; }

    // These lookups return null for an unknown key. The pointer leads into the table's vector, so
    // it must not be kept across an addition to that table.
    NominalRow* nom(int nglid) { auto it = nomIx_.constFind(nglid); return it == nomIx_.cend() ? nullptr : &nominal.rows[*it]; }
    CashflowRow* cash(int nglid) { auto it = cashIx_.constFind(nglid); return it == cashIx_.cend() ? nullptr : &cashflow.rows[*it]; }
    XtionRow* xt(int no) { auto it = xtIx_.constFind(no); return it == xtIx_.cend() ? nullptr : &xtion.rows[*it]; }
    BankRow* bank(int id) { auto it = bankIx_.constFind(id); return it == bankIx_.cend() ? nullptr : &banks.rows[*it]; }
    TradRow* sub(int no) { auto it = tradIx_.constFind(no); return it == tradIx_.cend() ? nullptr : &trad.rows[*it]; }
    TradplRow* account(int nglid) { auto it = tradplIx_.constFind(nglid); return it == tradplIx_.cend() ? nullptr : &tradpl.rows[*it]; }
    AssetRow* asset(int id) { auto it = assetIx_.constFind(id); return it == assetIx_.cend() ? nullptr : &assets.rows[*it]; }
    CustRow* customer(int id) { auto it = custIx_.constFind(id); return it == custIx_.cend() ? nullptr : &cust.rows[*it]; }
    // An unknown type gives 0, which bankAccounts() then handles as a payment.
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

    // The word comes from the first country row that matches the one in gentemp; without a match
    // it is empty, and the line descriptions are built with nothing in its place.
    QString taxWord()
    {
        for (const CountryRow& c : country.rows)
            if (store::sameText(c.country, temp().country))
                return c.gst.trimmed();
        return QString();
    }

    Database& db_;
    QDate yStart_, yEnd_, cdate_;
    int cy_ = 0;
    // Thirteen places let periods 1 to 12 be used as the index directly; amounts of period 0 are
    // gathered in gsttots_ instead.
    std::array<double, 13> gstSales_{}, gstPurch_{};
    double gsttots_ = 0;
    QDate ldate_, lastD_;
    QHash<int, int> nomIx_, cashIx_, xtIx_, bankIx_, tradIx_, tradplIx_, typeIx_, custIx_, assetIx_;
};

// Clears the sums that later steps build with +=. Without this a second run would count every
// ration, transfer and death twice.
void Run::resetTotals()
{
    gstSales_.fill(0);
    gstPurch_.fill(0);
    gsttots_ = 0;
    for (TradRow& t : trad.rows) {
        t.bratv = t.bratn = t.btinv = t.btinn = t.btoutv = t.btoutn = t.bdeathn = 0;
        t.lused = false;
    }
    for (TradplRow& a : tradpl.rows)
        a.bbthnout = a.bbthn = a.btoutv = a.btoutn = 0;
}

void Run::copyPayEmployees()
{
    // Walking the pays backwards leaves the first one of a transaction in the map when there are
    // several. Lines that belong to no pay keep the employee they have.
    QHash<int, int> empOf;
    for (auto it = wages.rows.rbegin(); it != wages.rows.rend(); ++it)
        empOf[it->xtion] = it->empid;
    for (LineRow& l : items.rows)
        if (current(l) && l.xtionno != 0) {
            auto e = empOf.constFind(l.xtionno);
            if (e != empOf.cend())
                l.empid = *e;
        }
    // ledgerAndCash() and rationsTransfersDeaths() both add to byrtodate, so it is cleared here,
    // ahead of the two.
    for (NominalRow& n : nominal.rows) {
        n.byrtodate = 0;
        n.lused = false;
    }
    // Codes 1 and 2 count as used while they are active, even if no line is booked to them.
    for (NominalRow& n : nominal.rows)
        if ((n.nglid == 1 || n.nglid == 2) && n.active)
            n.lused = true;
}

// Settles year, month and GST period in that order: the loops for the month and the period look at
// entries of the current year, so a year corrected at the top has to be in place before they run.
void Run::checkdates()
{
    // Lines and transactions of another year dated within this one belong to it.
    for (LineRow& l : items.rows)
        if (!current(l) && inYear(l.didate))
            l.niyear = cy_;
    for (XtionRow& x : xtion.rows)
        if (!current(x) && inYear(x.dentrydate))
            x.nyear = cy_;

    // A month outside 0 to 12 is worked out from the date. One inside that range is kept as
    // stored, including 0.
    for (LineRow& l : items.rows)
        if (current(l) && !l.cancelled && (l.niperiod < 0 || l.niperiod > 12))
            l.niperiod = monthNo(l.didate);
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && (x.nperiod < 0 || x.nperiod > 12))
            x.nperiod = monthNo(x.dentrydate);

    if (gen().cmethod == QLatin1String("A")) {
        // With method A the GST period follows the entry's own date, and whether an invoice has
        // been paid plays no part, hence the return below. Lines with fi 2 or more are left alone,
        // as createGstLines() sets those.
        for (XtionRow& x : xtion.rows)
            if (current(x) && live(x) && x.ngstpd != x.nperiod)
                x.ngstpd = gstPeriodOf(x.dentrydate);
        for (LineRow& l : items.rows)
            if (current(l) && l.fi < 2 && !l.cancelled && l.nigstpd != l.niperiod)
                l.nigstpd = gstPeriodOf(l.didate);
        return;
    }

    // Cash method: GST belongs to the period in which the money moved.
    for (LineRow& l : items.rows)
        if (current(l) && l.fi < 2 && l.nitype > 15 && l.nigstpd == 0)
            l.nigstpd = gstPeriodOf(l.didate);

    // An invoice or credit note that nothing has paid yet loses its period, and so do its lines.
    // Period 0 is what sends their GST to gsttots_ in gstTotals().
    QSet<int> uncleared;
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && (isInvoice(x.ctype) || isCreditNote(x.ctype)) && x.invpaid == 0 && x.ngstpd != 0) {
            x.ngstpd = 0;
            uncleared.insert(x.nentryno);
        }
    if (!uncleared.isEmpty())
        for (LineRow& l : items.rows)
            if (current(l) && uncleared.contains(l.xtionno))
                l.nigstpd = 0;

    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && x.ngstpd == 0 && x.ctype < 7)
            x.ngstpd = gstPeriodOf(x.dentrydate);
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && x.ngstpd == 0 && isPayment910(x.ctype))
            x.ngstpd = gstPeriodOf(x.dentrydate);

    // An invoice takes the period of the transaction that paid it, found through invpaid. With
    // quarters and a year from 1 July, an invoice of August paid in November gets period 2, not 1.
    // If the paying transaction is not found, the period stays 0.
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && (isInvoice(x.ctype) || isCreditNote(x.ctype)) && x.invpaid != 0 && x.ngstpd == 0)
            if (const XtionRow* by = xt(x.invpaid))
                x.ngstpd = gstPeriodOf(by->dentrydate);

    // Runs last, because a line copies the period of its transaction and the loops above have just
    // settled those. A line that already has a period keeps it.
    auto takeFromTransaction = [this](auto pick) {
        for (LineRow& l : items.rows)
            if (current(l) && !l.cancelled && l.nigstpd == 0 && pick(l.nitype))
                if (const XtionRow* x = xt(l.xtionno); x && l.xtionno != 0)
                    l.nigstpd = x->ngstpd;
    };
    takeFromTransaction([](int t) { return t < 7; });
    takeFromTransaction([](int t) { return isInvoice(t); });
    takeFromTransaction([](int t) { return isCreditNote(t); });
}

// Flags the lines of transactions whose ncancelno lies between 1 and 20000. Larger numbers are not
// included; bankAccounts() books those transactions by themselves. The flag is set here and not
// cleared, so a line flagged earlier stays flagged.
void Run::markCancelled()
{
    QSet<int> cancelled;
    for (const XtionRow& x : xtion.rows)
        if (current(x) && x.ncancelno >= 1 && x.ncancelno <= 20000 && x.ctype < 14)
            cancelled.insert(x.nentryno);
    if (cancelled.isEmpty())
        return;
    for (LineRow& l : items.rows)
        if (current(l) && l.xtionno != 0 && cancelled.contains(l.xtionno))
            l.cancelled = true;
}

void Run::gstTotals()
{
    // Receipts add their GST, everything else subtracts it. A code in band 7 is not a receipt, yet
    // a negative amount on it counts on the sales side: -50 becomes +50 in gstSales_, whereas +50
    // becomes -50 in gstPurch_. A line whose code is unknown goes to purchases.
    auto add = [this](const LineRow& l) {
        const NominalRow* n = nom(l.nglid);
        const int npr = n ? n->npr : 0;
        const int band = n ? n->nband : 0;
        const bool receipt = npr == 1 && band != 7;
        const double v = receipt ? l.bgstamt : -l.bgstamt;
        const bool sales = receipt || (band == 7 && l.bgstamt < 0);
        if (l.nigstpd == 0)
            gsttots_ += v;
        else if (l.nigstpd >= 1 && l.nigstpd <= 12)
            (sales ? gstSales_ : gstPurch_)[l.nigstpd] += v;
    };
    // Under method C, invoice, payment and credit note lines of earlier years also count once they
    // have a period, unless their transaction carries a lastyear mark.
    if (gen().cmethod == QLatin1String("C")) {
        for (const LineRow& l : items.rows) {
            if (l.niyear >= cy_ || l.nitype < 7 || l.nitype > 12 || l.nglid <= 0 || l.cancelled || l.nigstpd <= 0
                || l.xtionno <= 0)
                continue;
            const XtionRow* x = xt(l.xtionno);
            if (x && x->lastyear == 0)
                add(l);
        }
    }
    // Ends as the latest date among the counted lines with fi below 2. The first dated line
    // replaces the start of the year outright and is not compared with it; with no dated line the
    // start of the year stands.
    ldate_ = yStart_;
    bool any = false;
    for (const LineRow& l : items.rows) {
        if (!current(l) || l.nitype >= 17 || l.nglid <= 0 || !upTo(l.didate) || l.cancelled)
            continue;
        add(l);
        if (l.fi < 2 && l.didate.isValid()) {
            ldate_ = any ? later(ldate_, l.didate) : l.didate;
            any = true;
        }
    }
}

void Run::createGstLines()
{
    const int periods = gen().ngst == 3 ? 4 : 12;
    // The loop over the periods below skips those without GST, so a line left by an earlier run
    // would keep its old amount. Clearing them all first leaves such a line at zero. The line with
    // fi 4 needs no clearing, as it is rewritten in each run.
    for (LineRow& l : items.rows)
        if (current(l) && (l.fi == 2 || l.fi == 3)) {
            l.bamount = 0;
            l.didate = yStart_;
        }

    int next = 1;
    CounterRow* ctr = nullptr;
    for (CounterRow& c : counter.rows)
        if (store::sameText(c.cfilename, QStringLiteral("items"))) {
            ctr = &c;
            break;
        }
    // Never an id in use, whatever the counter says.
    int largest = 0;
    for (const LineRow& l : items.rows)
        largest = std::max(largest, l.nitemno);
    // With the counter at 40 and the largest id 57 the next id is 58; with the counter at 100 it
    // is 100.
    next = std::max(ctr ? ctr->nprevno : 1, largest + 1);
    bool added = false;

    const QString word = taxWord();
    const NominalRow* gstRow = nom(2);
    // Reuses the line of the same fi and period if there is one, the last such line when there are
    // several, and adds one otherwise. The line with fi 4 is found without its period, because
    // that moves with the last entry. The place is kept as an index, since adding to the vector
    // may move its rows.
    auto write = [&](int fi, int period, double amount, const QDate& date, int month, const QString& descr) {
        int at = -1;
        for (int i = 0; i < int(items.rows.size()); ++i) {
            const LineRow& l = items.rows[i];
            if (current(l) && l.nitype == 16 && l.fi == fi && (fi == 4 || l.nigstpd == period))
                at = i;
        }
        if (at < 0) {
            LineRow fresh;
            fresh.nitemno = next++;
            items.rows.push_back(fresh);
            at = int(items.rows.size()) - 1;
            added = true;
        }
        LineRow& l = items.rows[at];
        l.nitype = 16;
        l.fi = fi;
        l.nitemdup = 0;
        l.xtionno = 0;
        l.nglid = 2;
        l.norder = gstRow ? gstRow->norder : 0;
        l.cdescript = descr;
        l.bamount = amount;
        l.niperiod = month;
        l.niyear = cy_;
        l.calloc.clear();
        l.nigstpd = period;
        l.biqnt = 0;
        l.nassrecord = 0;
        l.cgsttype = QStringLiteral("E");
        l.bgstamt = 0;
        l.didate = date;
        l.ntrad = 0;
        l.lupdate = true;
        l.cancelled = false;
    };

    // The latest date of each period's ordinary lines, found in one pass.
    std::array<QDate, 13> periodDate{};
    for (const LineRow& l : items.rows)
        if (current(l) && l.fi < 2 && !l.cancelled && upTo(l.didate) && l.nigstpd >= 1 && l.nigstpd <= 12)
            periodDate[l.nigstpd] = later(periodDate[l.nigstpd], l.didate);

    QDate lastWritten;
    // With quarters just slots 1 to 4 are looked at. Each period's pair of lines carries the date
    // of its latest ordinary line, or the start of the year when the period has none in the
    // current year.
    for (int t = 1; t <= periods; ++t) {
        if (gstSales_[t] == 0 && gstPurch_[t] == 0)
            continue;
        const QDate pd = periodDate[t].isValid() ? periodDate[t] : yStart_;
        const int m = monthNo(pd);
        write(2, t, roundTo(gstSales_[t], 2), pd, m, QStringLiteral("Sales ") + word);
        write(3, t, roundTo(gstPurch_[t], 2), pd, m, QStringLiteral("Purchase ") + word);
        lastWritten = pd;
    }
    const int lm = monthNo(ldate_);
    // Written even when the amount is zero, which resets the figure of an earlier run. It takes
    // the date of the last period written, or ldate_ when no period had any GST.
    write(4, lm, roundTo(gsttots_, 2), lastWritten.isValid() ? lastWritten : ldate_, lm,
          word + QStringLiteral(" not allocated to a period due to invoices and credit notes not cleared"));

    // The counter changes just when a line was added, and then holds the next free id. A counter
    // row created here has rid 0, so the next flush inserts it.
    if (added) {
        if (ctr) {
            ctr->nprevno = next;
        } else {
            CounterRow c;
            c.cfilename = QStringLiteral("items");
            c.nprevno = next;
            counter.rows.push_back(c);
        }
    }
}

// The order matters: cancelled lines must be flagged before GST is summed, the sums must exist
// before the GST lines are written, and those lines must be in place before the loop adds all
// lines to the ledger, or code 2 would miss them.
void Run::ledgerAndCash()
{
    for (CashflowRow& c : cashflow.rows) {
        c.m.fill(0);
        c.mt = 0;
    }
    markCancelled();
    gstTotals();
    createGstLines();
    for (LineRow& l : items.rows) {
        if (!current(l) || l.nglid <= 0 || !upTo(l.didate) || l.cancelled)
            continue;
        NominalRow* n = nom(l.nglid);
        // Types from 17 up just get the chart order of their code here. Their amounts and
        // quantities are booked by rationsTransfersDeaths() and tradingAccounts().
        if (l.nitype < 17) {
            if (n) {
                n->byrtodate += l.bamount;
                n->lused = true;
                l.norder = n->norder;
            }
            l.lupdate = true;
            // A line paid through a bank account without the lbudgets mark counts in the ledger
            // but not in the monthly cashflow. Lines with no transaction, or with a bank that is
            // not found, do go into the cashflow.
            if (l.xtionno != 0)
                if (const XtionRow* x = xt(l.xtionno))
                    if (const BankRow* b = bank(x->nbankacc); b && x->nbankacc != 0 && !b->lbudgets)
                        continue;
            // Month 0 has no column, so an undated line adds to the ledger total alone.
            if (l.niperiod >= 1 && l.niperiod <= 12)
                if (CashflowRow* c = cash(l.nglid))
                    c->m[l.niperiod - 1] += l.bamount;
        } else if (n) {
            l.norder = n->norder;
        }
    }
}

// Books the line types that ledgerAndCash() leaves out. A line with a subclass adds to that row of
// trad; without one, type 17 goes to the ledger code and type 18 to the trading account. Type 19
// needs a subclass and adds a number without a value.
void Run::rationsTransfersDeaths()
{
    for (LineRow& l : items.rows) {
        if (!current(l) || !upTo(l.didate))
            continue;
        if (l.nitype == 17 && l.nglid > 0) {
            l.lupdate = true;
            if (l.ntrad > 0) {
                if (TradRow* t = sub(l.ntrad)) {
                    t->bratv += l.bamount;
                    t->bratn += l.biqnt;
                    t->lused = true;
                }
            } else if (NominalRow* n = nom(l.nglid)) {
                n->byrtodate += l.bamount;
                n->lused = true;
            }
        } else if (l.nitype == 18) {
            if (l.ntrad > 0) {
                if (TradRow* t = sub(l.ntrad)) {
                    // The sign gives the direction: a quantity of -5 with an amount of -2000 adds
                    // 5 and 2000 to the outgoing side, so both sides are held as positive figures.
                    if (l.biqnt < 0) {
                        t->btoutn += -l.biqnt;
                        t->btoutv += -l.bamount;
                    } else {
                        t->btinn += l.biqnt;
                        t->btinv += l.bamount;
                    }
                    t->lused = true;
                }
            } else if (TradplRow* a = account(l.nglid)) {
                // Without a subclass the quantity is kept apart in bbthnout, while the value joins
                // btoutv. tradingAccounts() later adds the subclasses' sums on top of both.
                a->bbthnout += -l.biqnt;
                a->btoutv += -l.bamount;
            }
            l.lupdate = true;
        } else if (l.nitype == 19 && l.ntrad > 0) {
            if (TradRow* t = sub(l.ntrad)) {
                t->bdeathn += l.biqnt;
                t->lused = true;
            }
        }
    }
}

void Run::bankAccounts()
{
    // Inactive accounts keep their stored totals: only active ones are reset, so
    // only active ones are counted, and two runs give the same figures.
    for (BankRow& b : banks.rows)
        if (b.active)
            b.rec = b.pay = b.bchange = 0;
    // Gives null for a transaction without a bank, with an unknown one or with an inactive one,
    // and both loops below skip it.
    auto target = [this](const XtionRow& x) -> BankRow* {
        if (x.nbankacc == 0)
            return nullptr;
        BankRow* b = bank(x.nbankacc);
        return b && b->active ? b : nullptr;
    };
    // Transactions with a ncancelno above 20000 are booked by the side their type has in the type
    // table, and they go into bchange whatever nstateno says. Those from 1 to 20000 are booked in
    // neither loop.
    for (const XtionRow& x : xtion.rows)
        if (current(x) && upTo(x.dentrydate) && x.ncancelno > 20000)
            if (BankRow* b = target(x)) {
                if (cs(x.ctype) == 1) {
                    b->rec += x.bentryamt;
                    b->bchange += x.bentryamt;
                } else {
                    b->pay += x.bentryamt;
                    b->bchange -= x.bentryamt;
                }
            }
    // For live transactions the side comes from the fixed lists of types, and bchange takes just
    // those with a nstateno.
    for (const XtionRow& x : xtion.rows)
        if (current(x) && upTo(x.dentrydate) && live(x))
            if (BankRow* b = target(x)) {
                if (isReceiptType(x.ctype)) {
                    b->rec += x.bentryamt;
                    if (x.nstateno > 0)
                        b->bchange += x.bentryamt;
                } else if (isPaymentType(x.ctype)) {
                    b->pay += x.bentryamt;
                    if (x.nstateno > 0)
                        b->bchange -= x.bentryamt;
                }
            }
    // An opening balance of 1000 with 300 received and 450 paid closes at 850.
    for (BankRow& b : banks.rows)
        if (b.active)
            b.bclosbal = b.bopenbal + b.rec - b.pay;
}

void Run::tradingAccounts()
{
    // Purchases and sales are cleared here because this step alone adds to them; the other sums
    // were cleared in resetTotals() and have been filled since.
    for (TradRow& t : trad.rows)
        t.bpurchv = t.bpurchn = t.bsalev = t.bsalen = 0;
    for (const LineRow& l : items.rows) {
        if (!current(l) || l.ntrad <= 0 || l.nitype >= 17 || !upTo(l.didate))
            continue;
        TradRow* t = sub(l.ntrad);
        if (!t)
            continue;
        const NominalRow* n = nom(l.nglid);
        // A code with npr above 0 makes the line a sale. Any other code, and one that is not
        // found, makes it a purchase.
        if (n && n->npr > 0) {
            t->bsalev += l.bamount;
            t->bsalen += l.biqnt;
        } else {
            t->bpurchv += l.bamount;
            t->bpurchn += l.biqnt;
        }
        t->lused = true;
    }
    for (TradRow& t : trad.rows) {
        // A stored average is kept. Just when it is 0 is it taken from the opening figures: 40
        // head worth 5000 give 125.
        if (t.bclosavem == 0 && t.bopenn > 0)
            t.bclosavem = roundTo(t.bopenvm / t.bopenn, 4);
        // For example 40 + 10 bought + 5 in - 20 sold - 2 dead - 1 rations - 4 out = 28.
        t.bclosn = t.bopenn + t.bpurchn + t.btinn - t.bsalen - t.bdeathn - t.bratn - t.btoutn;
    }

    QList<int> accounts;
    for (const NominalRow& n : nominal.rows)
        if (n.active && n.nband == 5 && accounts.size() < 999)
            accounts << n.nglid;

    // Type 20 lines are counted on the account itself, not on a subclass; the count enters the
    // closing number further down.
    for (const LineRow& l : items.rows)
        if (current(l) && l.nitype == 20 && upTo(l.didate))
            if (TradplRow* a = account(l.nglid))
                a->bbthn += l.biqnt;

    for (int id : accounts) {
        TradplRow* a = account(id);
        if (!a)
            continue;
        TradSums s;
        double closeValue = 0;
        for (const TradRow& t : trad.rows) {
            if (t.nglid != id)
                continue;
            s.bopenvm += t.bopenvm; s.bopenvt += t.bopenvt; s.bopenn += t.bopenn;
            s.bpurchv += t.bpurchv; s.bpurchn += t.bpurchn; s.btinv += t.btinv; s.btinn += t.btinn;
            s.bsalev += t.bsalev; s.bsalen += t.bsalen; s.bdeathn += t.bdeathn; s.bratv += t.bratv;
            s.bratn += t.bratn; s.btoutv += t.btoutv; s.btoutn += t.btoutn; s.bclosn += t.bclosn;
            // Rounded after each subclass, so the total equals the sum of amounts in whole cents.
            closeValue = roundTo(closeValue + t.bclosn * t.bclosavem, 2);
        }
        a->bopenvm = s.bopenvm; a->bopenvt = s.bopenvt; a->bopenn = s.bopenn;
        a->bpurchv = s.bpurchv; a->bpurchn = s.bpurchn; a->btinv = s.btinv; a->btinn = s.btinn;
        a->bsalev = s.bsalev; a->bsalen = s.bsalen; a->bdeathn = s.bdeathn; a->bratv = s.bratv; a->bratn = s.bratn;
        // Added, not assigned, because rationsTransfersDeaths() has already put the transfers
        // without a subclass into btoutv. The step therefore relies on resetTotals() having
        // cleared the account in the same run.
        a->btoutv += s.btoutv;
        a->btoutn += s.btoutn;
        // The account's own numbers join those of its subclasses: 28 + 6 - 1 = 33.
        a->bclosn = s.bclosn + a->bbthn - a->bbthnout;
        // With 28 head at 125 and an own net count of 5 at 100 this is 3500 + 500 = 4000, and the
        // average below becomes 4000 / 33 = 121.2121. A closing number of 0 gives an average of 0
        // and avoids the division.
        a->bclosvman = roundTo(closeValue + (a->bbthn - a->bbthnout) * a->bbthavem, 2);
        a->bclosavem = a->bclosn != 0 ? roundTo(a->bclosvman / a->bclosn, 4) : 0;
    }

    // Runs over every account, also the inactive ones the loop above passed by, and uses whatever
    // sums their rows hold.
    for (TradplRow& a : tradpl.rows) {
        const NominalRow* n = nom(a.nglid);
        const QString clps = n ? n->clps.trimmed() : QString();
        const double out = a.bsalev + a.bratv + a.btoutv;
        const double net = out - a.bpurchv - a.btinv;
        const double numberIn = a.bopenn + a.bpurchn + a.bbthn;
        const double costIn = a.bopenvt + a.bpurchv + a.bbthavet * a.bbthn;
        // Worked out just while it is 0, so an average found once, or stored before, is used again
        // by later runs. A cost of 6600 over 55 head gives 120.
        if (a.bclosavet == 0)
            a.bclosavet = numberIn != 0 ? roundTo(costIn / numberIn, 4) : 0;
        // With clps V the closing value is the cost still left after what went out; otherwise it
        // is the average cost times the closing number.
        a.bclosvtax = roundTo(clps == QLatin1String("V") ? costIn - out : a.bclosavet * a.bclosn, 2);
        // Closing value plus net outgoings less opening value: 4000 + 1500 - 5000 = 500. Net is
        // what went out less purchases and transfers in.
        a.bplman = roundTo(a.bclosvman + net - a.bopenvm, 2);
        a.bpltax = roundTo(a.bclosvtax + net - a.bopenvt, 2);
        // For clps S the tax figures just worked out are replaced by those of the share register.
        // Holding 100 bought at 2.50 with 30 gone is worth 70 * 2.50 = 175.
        if (clps == QLatin1String("S")) {
            double held = 0, gains = 0;
            for (const ShareRow& h : shares.rows) {
                if (h.ldelete || h.nnom != a.nglid)
                    continue;
                held += (h.pnum - h.svalue) * h.pvalue;
                // Gains count just when num38 is 1. Selling 30 at 4.00 that cost 2.50 adds 30 *
                // 1.50 = 45; without num38 the tax profit of these accounts is 0.
                if (gen().num38 == 1)
                    for (const ShareSoldRow& s : sharessold.rows)
                        if (!s.ldelete && s.ntradno == h.ntradno && upTo(s.dsold))
                            gains += s.nsold * (s.vsold - h.pvalue);
            }
            a.bclosvtax = roundTo(held, 2);
            a.bpltax = roundTo(gains, 2);
            a.bclosavet = a.bclosn != 0 ? roundTo(a.bclosvtax / a.bclosn, 4) : 0;
        } else if (clps == QLatin1String("V")) {
            a.bplman = 0;
            a.bpltax = 0;
        }
    }
}

// Forgets the purchases and sales that the lines should account for, then fills them in again from
// the lines. An asset whose line has gone is thereby left without a code and is marked as deleted
// at the end.
void Run::assetRegister()
{
    const QDate dbooks = gen().dbooks;
    for (AssetRow& a : assets.rows) {
        if (a.ldelete)
            continue;
        // Purchases dated before dbooks, or without a date, are kept: they came with the opening
        // figures and have no line to be rebuilt from in this pass.
        if (a.dpurdate.isValid() && dbooks.isValid() && a.dpurdate >= dbooks && a.dpurdate <= cdate_) {
            a.dpurdate = QDate();
            a.bpurvalue = 0;
            a.nnom = 0;
            a.lused = a.sold = false;
        }
        if (a.active) {
            a.dsaledate = QDate();
            a.bsalevalue = a.bplmsold = a.bpltsold = 0;
            a.lused = a.sold = false;
        }
    }
    for (const LineRow& l : items.rows) {
        if (l.nassrecord <= 0 || l.cancelled || !upTo(l.didate))
            continue;
        AssetRow* a = asset(l.nassrecord);
        if (!a)
            continue;
        // A positive amount is the purchase, anything else the sale: -1200 is a sale for 1200.
        if (l.bamount > 0) {
            a->bpurvalue = l.bamount;
            a->dpurdate = l.didate;
            a->nnom = l.nglid;
            a->lused = true;
            // An asset bought within the books starts with its price as written-down value and
            // nothing accumulated. For an older one the stored opening values stay.
            if (l.didate.isValid() && dbooks.isValid() && l.didate >= dbooks) {
                a->bwdvman = a->bwdvtax = l.bamount;
                a->baccman = a->bacctax = 0;
            }
        } else {
            a->bsalevalue = -l.bamount;
            a->dsaledate = l.didate;
            a->nnom = l.nglid;
            a->lused = a->sold = true;
        }
    }
    for (AssetRow& a : assets.rows)
        if (!a.ldelete && a.nnom == 0)
            a.ldelete = true;
    // The index was built before the assets above were marked as deleted, so it is built again to
    // stop asset() from finding them.
    reindex();
}

// For each payment of type 9 or 10, adds up the transactions whose invpaid names it: two invoices
// of 120 and 80 give 200. Entries of all years count in the sum, and a payment that cleared
// nothing gets 0.
void Run::clearedPayments()
{
    QHash<int, double> cleared;
    for (const XtionRow& x : xtion.rows)
        if (x.invpaid != 0)
            cleared[x.invpaid] += x.bentryamt;
    for (XtionRow& x : xtion.rows)
        if (current(x) && live(x) && isPayment910(x.ctype) && upTo(x.dentrydate))
            x.invchosen = roundTo(cleared.value(x.nentryno), 2);
}

void Run::customersAndSuppliers()
{
    for (CustRow& c : cust.rows) {
        if (c.active) {
            c.bonacct = c.redonacc = c.prevonacc;
            c.bowing = c.reduceopen = 0;
            c.lused = false;
        }
    }
    // Three cases count as used without any transaction: the active ids below 3, a nonzero opening
    // balance, and an active one with an amount carried on account.
    for (CustRow& c : cust.rows)
        if ((c.active && c.ncustid < 3) || c.bopenbal != 0 || (c.active && c.prevonacc != 0))
            c.lused = true;

    struct Sums {
        double a = 0, i = 0, u = 0;
    };
    // Gathers per customer, in one pass, the amount on account (a), the invoices (i) and those
    // still unpaid (u). Entries marked with lastyear stay out of a and i but can still count as
    // unpaid.
    QHash<int, Sums> sums;
    for (const XtionRow& x : xtion.rows) {
        Sums& s = sums[x.ncustno];
        const bool dated = upTo(x.dentrydate);
        // A payment of an earlier year that has since been cancelled takes its amount back off the
        // account.
        if (isPayment910(x.ctype) && x.nyear < cy_ && x.ncancelno > 0 && x.lastyear == 0)
            s.a -= x.bentryamt;
        if (isCreditNote(x.ctype) && live(x) && dated && x.lastyear == 0)
            s.a -= x.bentryamt;
        if (isPayment910(x.ctype) && current(x) && live(x) && dated && x.lastyear == 0)
            s.a += x.bentryamt;
        if (isInvoice(x.ctype) && live(x) && dated && x.lastyear == 0)
            s.i += x.bentryamt;
        if (isInvoice(x.ctype) && live(x) && dated && x.invpaid == 0)
            s.u += x.bentryamt;
    }
    for (CustRow& c : cust.rows) {
        if (!c.active)
            continue;
        const Sums s = sums.value(c.ncustid);
        const double a = c.prevonacc + s.a;
        c.bowing = s.u;
        // Money on account less the invoices it has paid. Payments of 500 against invoices of 700,
        // of which 300 are unpaid, leave 500 - 700 + 300 = 100 on account and 300 owing.
        c.bonacct = a - s.i + s.u;
        // A negative amount owing is moved over to the account: -20 owing becomes 0, and the
        // account rises by 20.
        if (c.bowing < 0) {
            c.bonacct -= c.bowing;
            c.bowing = 0;
        }
        // What is left on account first pays off the opening balance: with 100 on account and 60
        // opening, reduceopen is 60 and 40 stay.
        if (c.bonacct > 0 && c.bopenbal > 0) {
            c.reduceopen = std::min(c.bonacct, c.bopenbal);
            c.bonacct -= c.reduceopen;
        } else {
            c.reduceopen = 0;
        }
        // In the same example 60 - 60 - 40 + 300 = 260, which equals the opening 60 plus invoices
        // of 700 less payments of 500.
        c.bal = c.bopenbal - c.reduceopen - c.bonacct + c.bowing;
    }
    // Marks the customer for any transaction at all, whatever its year, date or cancellation.
    for (const XtionRow& x : xtion.rows)
        if (x.ncustno != 0)
            if (CustRow* c = customer(x.ncustno))
                c->lused = true;
}

void Run::pays()
{
    // Holds the positions of each transaction's lines in table order, so that the pays need no
    // search of all lines.
    QHash<int, QList<int>> linesOf;
    for (int i = 0; i < int(items.rows.size()); ++i)
        if (items.rows[i].xtionno != 0)
            linesOf[items.rows[i].xtionno] << i;
    const int liab = gen().liab, ovh = gen().ovh;
    for (WagesRow& w : wages.rows) {
        const XtionRow* x = xt(w.xtion);
        // A pay whose transaction is not found is left as stored; the others are rebuilt from the
        // transaction and its lines.
        if (!x || w.xtion == 0)
            continue;
        w.edate = x->dentrydate;
        w.net = x->bentryamt;
        w.nbankacc = x->nbankacc;
        // For type 5 the reference stands in place of the cheque number, and cord is set to 1 to
        // tell the two apart.
        w.chqno = x->ctype == 5 ? x->cref : x->cchqno;
        w.cord = x->ctype == 5 ? 1 : 0;
        w.super = false;
        w.slot.fill(WageSlot{});
        const QList<int> lines = linesOf.value(w.xtion);
        for (int k = 0; k < lines.size(); ++k) {
            const LineRow& l = items.rows[lines[k]];
            // A line booked to liab or ovh is not copied, but it still uses up its position: if
            // the second line is such a line, slot[1] stays empty and the third line goes to
            // slot[2]. Lines after the fifth are looked at just for super.
            const bool special = l.nglid == liab || l.nglid == ovh;
            if (l.nglid == liab)
                w.super = true;
            if (k >= 5 || special)
                continue;
            w.slot[k] = WageSlot{l.nglid, l.cdescript.left(25), l.calloc, l.bamount};
        }
    }
}

// Finds two dates: d, the latest asset revaluation or ordinary line, and last, which later
// transactions can push further on. Neither goes past the chosen date before the step to the end
// of the month, and neither falls before the start of the year.
void Run::lastEntry(RecalcResult& out)
{
    QDate d = yStart_;
    for (const AssetRow& a : assets.rows)
        if (!a.ldelete && a.drevalue.isValid() && a.drevalue <= cdate_)
            d = later(d, a.drevalue);
    for (const LineRow& l : items.rows)
        if (l.fi < 2 && l.didate.isValid() && l.didate <= cdate_)
            d = later(d, l.didate);
    QDate last = d;
    for (const XtionRow& x : xtion.rows)
        if (x.dentrydate.isValid() && x.dentrydate > d && x.dentrydate <= cdate_)
            last = later(last, x.dentrydate);
    // With ncd 1 the chosen date is taken as it is; otherwise the last entry is moved to the end
    // of its month, 14 March to 31 March.
    last = temp().ncd == 1 ? cdate_ : monthEnd(last);
    gen().num7 = last.month();
    lastD_ = last;

    const QString product = (gen().menu == 2 || gen().menu == 7) ? QStringLiteral(" Brenlow Accounting Vs ")
                                                                 : QStringLiteral(" Quorrin Vs ");
    const QLocale en(QLocale::English);
    out.caption = product + QString::number(gen().version, 'f', 3) + QStringLiteral(" | Current data =  ")
        + gen().busname.trimmed() + QStringLiteral(" | Year start = ") + yStart_.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" | Last entry ") + en.monthName(last.month());
    out.lastEntry = last;
    // Built from d and not from last, so a transaction later than all lines does not extend the
    // depreciation.
    out.depDate = monthEnd(d);
}

void Run::calcdepStep()
{
    const GeneralRow& g = gen();
    if (!g.dbooks.isValid() || !g.depdate.isValid())
        throw Error(QStringLiteral("Depreciation needs the first day of the books and the depreciation date."));
    // The number of days in the books' year, 366 for a year from 1 July 2023. It is the divisor
    // for the rates below and is also stored in gentemp.
    const int csno = int(g.dbooks.daysTo(g.dbooks.addMonths(12)));
    temp().csno = csno;
    for (AssetRow& a : assets.rows) {
        // Assets bought after the depreciation date are passed over, while one without a purchase
        // date is included. Assets sold before the books began are passed over next.
        if (a.ldelete || !a.active || !onOrBefore(a.dpurdate, g.depdate))
            continue;
        if (a.sold && a.dsaledate.isValid() && a.dsaledate < g.dbooks)
            continue;
        const QDate from = a.dpurdate.isValid() && a.dpurdate >= g.dbooks ? a.dpurdate : g.dbooks;
        const QDate to = a.sold && a.dsaledate.isValid() ? a.dsaledate : g.depdate;
        // Both end days count, so 1 July to 31 July is 31 days.
        const double days = double(from.daysTo(to) + 1);
        // Kind S takes the rate on the purchase price, any other kind on the written-down value.
        // 10000 at 20 percent for 183 of 366 days gives 1000. The result is capped at the
        // written-down value, so a value of 1500 loses 1500 at most, even where the price would
        // give 2000.
        auto dep = [&](double wdv, const QString& kind, double rate) {
            if (wdv == 0)
                return 0.0;
            const double base = kind.trimmed() == QLatin1String("S") ? a.bpurvalue : wdv;
            return roundTo(std::min(base * rate / 100.0 * days / csno, wdv), 2);
        };
        a.btdepman = dep(a.bwdvman, a.ctypeman, a.nrateman);
        a.btdeptax = dep(a.bwdvtax, a.ctypetax, a.nratetax);
        if (a.sold) {
            // The sale price less the value after depreciation: 9500 - 10000 + 1000 = 500 profit.
            a.bplmsold = roundTo(a.bsalevalue - a.bwdvman + a.btdepman, 2);
            a.bpltsold = roundTo(a.bsalevalue - a.bwdvtax + a.btdeptax, 2);
        } else {
            a.bplmsold = a.bpltsold = 0;
        }
    }
}

// Works out the opening capital as what the business owned less what it owed when the books began,
// once with management values in m and once with tax values in t, and stores both on code 1.
void Run::equityStep()
{
    const GeneralRow& g = gen();
    double m = 0, t = 0;
    // Here an asset without a purchase date is left out, unlike in calcdepStep().
    for (const AssetRow& a : assets.rows)
        if (!a.ldelete && a.active && a.dpurdate.isValid() && g.dbooks.isValid() && a.dpurdate < g.dbooks) {
            m += a.bwdvman;
            t += a.bwdvtax;
        }
    for (const NominalRow& n : nominal.rows) {
        if (n.ldelete || !n.active)
            continue;
        // Band 6 adds and bands 8 to 10 subtract. Code 1 has to be left out, since it holds the
        // result: counting it would make each run build on the last.
        if (n.nband == 6) {
            m += n.bopenv;
            t += n.bopenv;
        } else if ((n.nband == 8 || n.nband == 9 || n.nband == 10) && n.nglid != 1) {
            m -= n.bopenv;
            t -= n.bopenv;
        }
    }
    for (const BankRow& b : banks.rows)
        if (!b.ldelete && b.active) {
            m += b.bopenbal;
            t += b.bopenbal;
        }
    for (const CustRow& c : cust.rows)
        if (!c.ldelete && c.active) {
            // Those with ncors 1 add what they owe, all others subtract it: an opening 500 with
            // 100 carried on account counts as 400.
            const double v = (c.bopenbal - c.prevonacc) * (c.ncors == 1 ? 1 : -1);
            m += v;
            t += v;
        }
    for (const TradplRow& a : tradpl.rows) {
        m += a.bopenvm;
        t += a.bopenvt;
    }
    // Invoices and credit notes from before the current year count too, unless marked with
    // lastyear; types 7 and 11 add, 8 and 12 subtract.
    for (const XtionRow& x : xtion.rows) {
        if (x.nyear >= cy_ || x.lastyear != 0)
            continue;
        if (x.ctype == 7 || x.ctype == 11) {
            m += x.bentryamt;
            t += x.bentryamt;
        } else if (x.ctype == 8 || x.ctype == 12) {
            m -= x.bentryamt;
            t -= x.bentryamt;
        }
    }
    // Without a code 1 in the chart the result is dropped and no error is raised.
    if (NominalRow* capital = nom(1)) {
        capital->bopenv = roundTo(m, 2);
        capital->bopenvt = roundTo(t, 2);
    }
}

RecalcResult Run::run(const QDate& chosen, const std::function<void(RecalcRow)>& tick)
{
    // Set before the first step, as upTo() and most steps measure dates against it.
    cdate_ = chosen;
    // Reports rows of the progress display after the tables behind them were flushed; a caller may
    // pass no function at all.
    auto done = [&](std::initializer_list<RecalcRow> rows) {
        if (tick)
            for (RecalcRow r : rows)
                tick(r);
    };
    RecalcResult out;
    step(QStringLiteral("Start"), [&] {
        resetTotals();
        copyPayEmployees();
    });
    step(QStringLiteral("Dates and GST periods"), [&] { checkdates(); });
    step(QStringLiteral("GST totals and lines, ledger and cash totals"), [&] { ledgerAndCash(); });
    // The first tables are written here and not in the steps before, because this step still
    // changes the same lines and totals.
    step(QStringLiteral("Rations, transfers and deaths"), [&] {
        rationsTransfersDeaths();
        flush(items, xtion, nominal, cashflow, trad, tradpl, counter, gentemp);
    });
    done({RecalcRow::Items, RecalcRow::Cashflow});
    step(QStringLiteral("Bank accounts"), [&] {
        bankAccounts();
        flush(banks);
    });
    done({RecalcRow::Transactions, RecalcRow::BankAccounts});
    step(QStringLiteral("Trading accounts"), [&] {
        tradingAccounts();
        flush(trad, tradpl);
    });
    done({RecalcRow::TradingAccounts});
    step(QStringLiteral("Non-current assets"), [&] {
        assetRegister();
        flush(assets);
    });
    done({RecalcRow::NonCurrentAssets});
    step(QStringLiteral("Customers and suppliers"), [&] {
        clearedPayments();
        customersAndSuppliers();
        flush(xtion, cust);
    });
    done({RecalcRow::CustSupp});
    step(QStringLiteral("Pays"), [&] {
        pays();
        flush(wages);
    });
    step(QStringLiteral("Last entry"), [&] {
        lastEntry(out);
        flush(general);
    });
    // Needs the date that lastEntry() has just found and the values that assetRegister() has set.
    // While the yearend mark is on, the stored depreciation date and figures are left as they are.
    step(QStringLiteral("Depreciation"), [&] {
        if (!temp().yearend) {
            gen().depdate = out.depDate;
            calcdepStep();
            flush(general, gentemp, assets);
        }
    });
    done({RecalcRow::Depreciation});
    // Comes after the asset step, since it adds up the written-down values that step may have
    // reset.
    step(QStringLiteral("Opening equity"), [&] {
        equityStep();
        flush(nominal);
    });
    // Clears the yearend and recalc marks last, because the depreciation step still reads yearend.
    // flushAll() then writes whatever is left; tables already flushed cost just a comparison.
    step(QStringLiteral("Finish"), [&] {
        GentempRow& t = temp();
        if (gen().num15 == 1)
            t.ncd2 = 1;
        t.cdate = cdate_;
        t.lastdate = lastD_;
        t.yearend = t.recalc = false;
        gen().num24 = 0;
        gen().num46 = 1;
        flushAll();
    });
    return out;
}

} // namespace

QString demoDatabasePath(const QString& programFolder)
{
    return platform::pathCaseless(platform::pathCaseless(programFolder, QStringLiteral("demo")), QStringLiteral("data.db"));
}

void openDemoDatabase(Database& db, const QString& path)
{
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("The accounting data set %1 is missing.").arg(QFileInfo(path).absoluteFilePath()));
    db.open(path, true);
    try {
        // Checks every table and column of the schema up front, so a gap is reported by name at
        // opening and not halfway through a run. Column names are compared without regard to case.
        for (const TableDef& t : demoTables()) {
            if (!db.tableExists(t.name))
                throw Error(QStringLiteral("The accounting data set %1 is not complete: the table %2 is missing.")
                                .arg(QFileInfo(path).absoluteFilePath(), t.name));
            const QStringList have = db.columnNames(t.name);
            for (const store::Column& c : t.columns)
                if (!have.contains(c.name, Qt::CaseInsensitive))
                    throw Error(QStringLiteral("The accounting data set %1 is not complete: the table %2 has no field %3.")
                                    .arg(QFileInfo(path).absoluteFilePath(), t.name, c.name));
        }
        // SQLite answers with the single word ok when it finds no fault; any other answer
        // describes one.
        if (db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            throw Error(QStringLiteral("The accounting data set %1 is damaged.").arg(QFileInfo(path).absoluteFilePath()));
    } catch (...) {
        // Closes the database again before passing the error on, so the caller is not left with an
        // open data set that was refused.
        db.close();
        throw;
    }
}

RecalcResult recalculateTotals(Database& demoDb, const QDate& chosen, const std::function<void(RecalcRow)>& tick)
{
    if (!chosen.isValid())
        throw Error(QStringLiteral("The date to recalculate to is not a date."));
    // Declared before the Run, so the Run and its prepared statements are gone before the
    // transaction object is. The tick calls come while the transaction is still open: a reported
    // row is not final until commit().
    store::Transaction t(demoDb, store::Transaction::LeavesChangeFlag);
    Run r(demoDb);
    r.step(QStringLiteral("Opening the data set"), [&] { r.loadAll(); });
    const RecalcResult out = r.run(chosen, tick);
    t.commit();
    return out;
}

// Loads just the settings and the assets, as calcdepStep() goes through the asset rows without any
// index. It uses the depreciation date already stored in general, which it does not change, so
// general is not flushed.
void calcdep(Database& demoDb)
{
    store::Transaction t(demoDb, store::Transaction::LeavesChangeFlag);
    Run r(demoDb);
    r.loadSettings();
    r.assets.load(demoDb);
    r.calcdepStep();
    r.gentemp.flush(demoDb);
    r.assets.flush(demoDb);
    t.commit();
}

void equity(Database& demoDb)
{
    store::Transaction t(demoDb, store::Transaction::LeavesChangeFlag);
    Run r(demoDb);
    // The opening capital draws on most tables, so all are loaded; the step changes the nominal
    // rows alone, and just those are flushed.
    r.loadAll();
    r.equityStep();
    r.nominal.flush(demoDb);
    t.commit();
}

QDate demoYearStart(Database& demoDb)
{
    Run r(demoDb);
    // Reads without a transaction, and throws if the settings, the scratch record or the start of
    // the year are missing.
    r.loadSettings();
    return r.gen().dyearstart;
}

QDate demoYearEnd(Database& demoDb) { return yearEndOf(demoYearStart(demoDb)); }

} // namespace tv::engine

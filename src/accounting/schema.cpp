/*
 * Describes the tables of the accounting data set in code and creates them from that description.
 * The list is built once and shared: createDemoSchema walks it to make the tables, and demoTable
 * picks one definition by name for code that reads or updates a record. A column changed here has
 * to be changed in the row types and queries that use it too.
 */
#include "accounting/schema.h"

#include "store/database.h"
#include "store/error.h"

namespace tv::accounting {

using namespace tv::store;

namespace {
// Widths and types the data set leaves open, chosen here once:
//   ids, codes, counts, periods and years  I (whole numbers)
//   money (amounts, balances, totals)      N(14,2)
//   head, tonnes and share numbers         N(12,2)
//   averages and prices per unit           N(12,4)
//   depreciation rates in percent          N(7,2)
//   names 30, descriptions 80 (the longest text written here, the unallocated
//   tax line's, fits whole), allocation codes 10, cheque numbers 10,
//   references 20, one-letter codes 1.
Column money(const QString& n) { return N(n, 14, 2); }
Column count(const QString& n) { return N(n, 12, 2); }
// Four decimals, because a rounded unit price is multiplied again: 2.3456 times 1000 is 2345.60,
// while 2.35 would give 2350.
Column average(const QString& n) { return N(n, 12, 4); }

// Shared by trad and tradpl so that both carry the same sums under the same names; a column added
// here appears in both.
QList<Column> tradSums()
{
    QList<Column> c;
    for (const char* n : {"bopenn", "bpurchn", "bsalen", "bdeathn", "bratn", "btinn", "btoutn", "bclosn"})
        c << count(QString::fromLatin1(n));
    // Only the opening value comes in an m and a t form. There is no closing value here; tradpl
    // adds its own pair.
    for (const char* n : {"bopenvm", "bopenvt", "bpurchv", "bsalev", "bratv", "btinv", "btoutv"})
        c << money(QString::fromLatin1(n));
    c << average(QStringLiteral("bclosavem"));
    return c;
}

// The order of the list is the order in which createDemoSchema makes the tables.
QList<TableDef> build()
{
    QList<TableDef> t;
    // No tag is needed, as only the first record is used: Run takes the front row and the
    // recalculation screen the lowest rid. The same holds for gentemp.
    t << TableDef{QStringLiteral("general"),
                  {C("busname", 40), N("version", 6, 3), I("menu"), D("dyearstart"), D("dbooks"), I("nyear"), I("ngst"),
                   C("cmethod", 1), D("depdate"), L("cexit"), I("liab"), I("ovh"), I("num7"), I("num13"), I("num15"),
                   I("num24"), I("num38"), I("num46")},
                  {}};
    t << TableDef{QStringLiteral("gentemp"),
                  {C("country", 3), I("ncd"), I("ncd2"), L("recalc"), L("yearend"), D("cdate"), D("lastdate"), I("csno")},
                  {}};
    // The code is as wide as gentemp.country, since Run::taxWord compares the two.
    t << TableDef{QStringLiteral("country"), {C("country", 3), C("cname", 30), C("gst", 10)}, {tag("country")}};
    t << TableDef{QStringLiteral("type"), {I("ntype"), C("cname", 30), I("cs")}, {tag("ntype")}};
    t << TableDef{QStringLiteral("counter"), {C("cfilename", 10), I("nprevno")}, {tag("cfilename")}};
    // bopenv and bopenvt are separate because the opening equity step can give record 1 two
    // different balances.
    t << TableDef{QStringLiteral("nominal"),
                  {I("nglid"), C("cname", 30), I("norder"), I("nband"), I("npr"), C("clps", 1), L("active"), L("lused"),
                   L("ldelete"), money("byrtodate"), money("bopenv"), money("bopenvt")},
                  {tag("nglid")}};
    // The series makes twelve money columns from the prefix m and the numbers 1 to 12, and mt
    // follows them.
    t << TableDef{QStringLiteral("cashflow"),
                  QList<Column>{I("nglid")} + series("m", 1, 12, [](const QString& n) { return money(n); })
                      + QList<Column>{money("mt")},
                  {tag("nglid")}};
    // The one table here with two tags, by the line's own number and by the entry it belongs to.
    t << TableDef{QStringLiteral("items"),
                  {I("nitemno"), I("niyear"), I("nitype"), I("fi"), I("xtionno"), I("nglid"), I("norder"), D("didate"),
                   I("niperiod"), I("nigstpd"), money("bamount"), count("biqnt"), money("bgstamt"), C("cdescript", 80),
                   C("calloc", 10), I("nassrecord"), I("ntrad"), L("cancelled"), L("lupdate"), I("nitemdup"),
                   C("cgsttype", 1), I("empid")},
                  {tag("nitemno"), tag("xtionno")}};
    // lastyear is a whole number rather than a logical; the opening equity step takes only entries
    // where it is 0.
    t << TableDef{QStringLiteral("xtion"),
                  {I("nentryno"), I("ctype"), money("bentryamt"), D("dentrydate"), I("nyear"), I("nperiod"), I("ngstpd"),
                   I("nbankacc"), I("nstateno"), I("ncancelno"), I("invpaid"), money("invchosen"), I("ncustno"),
                   I("lastyear"), C("cchqno", 10), C("cref", 20)},
                  {tag("nentryno")}};
    t << TableDef{QStringLiteral("banks"),
                  {I("bankid"), C("cname", 30), L("active"), L("ldelete"), money("bopenbal"), money("rec"), money("pay"),
                   money("bchange"), money("bclosbal"), L("lbudgets")},
                  {tag("bankid")}};
    // Opening equity takes bopenbal less prevonacc, with the sign set by ncors, so these three
    // belong together.
    t << TableDef{QStringLiteral("cust"),
                  {I("ncustid"), C("cname", 30), L("active"), L("ldelete"), I("ncors"), money("bopenbal"),
                   money("prevonacc"), money("redonacc"), money("bonacct"), money("bowing"), money("reduceopen"),
                   money("bal"), L("lused")},
                  {tag("ncustid")}};
    {
        // One wide row per pay. The first two parts have names of their own, ending in w and t;
        // the rest are numbered. chqno is 20 wide against 10 for cchqno in xtion, so a longer
        // number would not fit there.
        QList<Column> c{I("xtion"), I("empid"), D("edate"), C("chqno", 20), money("net"), I("nbankacc"), L("super"),
                        I("cord"), I("wageid"), C("descw", 25), C("allocw", 10), money("amtw"), I("taxid"),
                        C("desct", 25), C("alloct", 10), money("amtt")};
        // Adds code, desc, alloc and amt for 3, 4 and 5, which is twelve columns after the sixteen
        // above. The numbers start at 3 because the w and t parts come first.
        for (int k = 3; k <= 5; ++k) {
            const QString n = QString::number(k);
            c << I("code" + n) << C("desc" + n, 25) << C("alloc" + n, 10) << money("amt" + n);
        }
        t << TableDef{QStringLiteral("wages"), c, {tag("xtion")}};
    }
    t << TableDef{QStringLiteral("shares"),
                  {I("ntradno"), I("nnom"), C("cname", 30), count("pnum"), count("svalue"), average("pvalue"), L("ldelete")},
                  {tag("ntradno")}};
    t << TableDef{QStringLiteral("sharessold"),
                  {I("ntradno"), count("nsold"), average("vsold"), D("dsold"), L("ldelete")},
                  {tag("ntradno")}};
    // Written down value, kind, rate and depreciation each come in a man and a tax form, which
    // calcdepStep works out side by side. In the kind columns S means a rate on the purchase
    // value.
    t << TableDef{QStringLiteral("assets"),
                  {I("nglid"), I("nnom"), C("cname", 30), L("active"), L("sold"), L("lused"), L("ldelete"), D("dpurdate"),
                   money("bpurvalue"), D("dsaledate"), money("bsalevalue"), money("bplmsold"), money("bpltsold"),
                   money("bwdvman"), money("bwdvtax"), money("baccman"), money("bacctax"), D("drevalue"),
                   C("ctypeman", 1), N("nrateman", 7, 2), C("ctypetax", 1), N("nratetax", 7, 2), money("btdepman"),
                   money("btdeptax")},
                  {tag("nglid")}};
    // nglid ties the row to a tradpl account, where nglid is the tag.
    t << TableDef{QStringLiteral("trad"), QList<Column>{I("ntradno"), I("nglid"), C("cname", 30)} + tradSums() + QList<Column>{L("lused")},
                  {tag("ntradno")}};
    // Holds the same sums per account, then the births, closing values and results that trad does
    // not have.
    t << TableDef{QStringLiteral("tradpl"),
                  QList<Column>{I("nglid")} + tradSums()
                      + QList<Column>{count("bbthn"), count("bbthnout"), average("bbthavem"), average("bbthavet"),
                                      money("bclosvman"), money("bclosvtax"), average("bclosavet"), money("bplman"),
                                      money("bpltax")},
                  {tag("nglid")}};
    return t;
}
} // namespace

const QList<TableDef>& demoTables()
{
    // Built at the first call and kept until the program ends, so references into it stay valid.
    static const QList<TableDef> tables = build();
    return tables;
}

// The name must match exactly, including case. The reference points into the shared list and can
// be kept.
const TableDef& demoTable(const QString& name)
{
    for (const TableDef& t : demoTables())
        if (t.name == name)
            return t;
    // There is no empty definition to return by reference, so an unknown name has to throw.
    throw Error(QStringLiteral("Internal error: the accounting data set has no table \"%1\".").arg(name));
}

void createDemoSchema(Database& db)
{
    for (const TableDef& t : demoTables())
        db.createTable(t);
}

} // namespace tv::accounting

// The schema upgrade chain from 5.001 to 5.093: one entry per step, in the
// order the steps are tested. Each entry says what it changes and which
// version it writes; the same entries give the current layout (layoutAt) and
// upgrade a real data set (applyChanges), so the two cannot drift apart.
#include "store/schema_chain.h"

#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/schema.h"
#include "store/schema_tables.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace tv::store {

// Rounds instead of cutting off, because a version such as 5.093 is not exact in binary and its
// product with 1000 may fall just under the whole number. Codes are compared as integers from here
// on.
int versionCode(double version) { return static_cast<int>(std::lround(version * 1000.0)); }
double versionValue(int code) { return roundTo(code / 1000.0, 3); }
// Three decimals are always written, so 5010 reads 5.010 and not 5.01.
QString versionText(int code) { return QString::number(versionValue(code), 'f', 3); }

namespace {

// These makers fix the width or decimals, so that series can be handed a function that takes only
// the column's name.
Column B0(const QString& n) { return B(n, 0); }
Column B2(const QString& n) { return B(n, 2); }
Column C20(const QString& n) { return C(n, 20); }

// Each of these makers fills a change with its kind, table, columns and indexes, in that order,
// and leaves empty what its kind does not use.
SchemaChange add(const QString& table, QList<Column> cols) { return {SchemaChange::AddColumns, table, std::move(cols), {}}; }
SchemaChange create(const QString& table, QList<Column> cols, QList<Index> idx = {})
{
    return {SchemaChange::CreateTable, table, std::move(cols), std::move(idx)};
}
// The column is given as a full definition, since it replaces the old one in the layout, decimals
// and width included.
SchemaChange retype(const QString& table, Column col) { return {SchemaChange::ChangeType, table, {std::move(col)}, {}}; }
SchemaChange index(const QString& table, QList<Index> idx) { return {SchemaChange::AddIndexes, table, {}, std::move(idx)}; }

// --- rows that steps write ------------------------------------------------

void nameAnimals(Database& db, Database&)
{
    // Changes nothing when the table has no row numbered 2.
    db.exec(QStringLiteral("UPDATE prodtype SET cname='Animals' WHERE num=2"));
}

// Positions 1 to 20 of the persistent crop-name list, unused. Positions that
// are there already (an earlier attempt) are not added again.
void seedCropNames(Database& db, Database&)
{
    // The recursive part counts from 1 to 20. With positions 1 to 5 present, only 6 to 20 are
    // inserted, each with ldelete set to 1.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20) "
                           "INSERT INTO croppnames (num, cnameqor, num1, cnameimport, num2, ldelete) "
                           "SELECT i, '', 0, '', 0, 1 FROM n WHERE i NOT IN (SELECT num FROM croppnames) ORDER BY i"));
}

void seedScenarioRisk(Database& db, Database&)
{
    // Makes sure that numbers 1 to 1000 exist, leaving the other columns to their defaults. It
    // needs the num column, which the same step adds, so the step's changes must be applied first.
    // Run again, it adds only the missing numbers.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
                           "INSERT INTO scenariorisk (num) "
                           "SELECT i FROM n WHERE i NOT IN (SELECT num FROM scenariorisk) ORDER BY i"));
}

// Gives the refresh the two-database form a step's row function has; the seeding functions above
// leave the second database unused.
void refreshStep(Database& db, Database& sys) { refreshAdjustTypes(db, sys); }

// Builds the chain. An entry holds the version it tests, the version it writes, its structure
// changes and, where needed, a function that writes rows. Each entry tests what the one before it
// writes, and layoutAt relies on the written versions never falling, so a new step goes at the
// end. Changing an older entry alters the current layout but does not reach data sets already past
// that version.
QList<SchemaStep> makeChain()
{
    QList<SchemaStep> s;
    s << SchemaStep{5001, 5002,
                    {add("assets", {I("ha"), I("purperha"), I("salperha"), I("revperha"), B0("bsalevalue2"), D("dsaledate2"),
                                    B0("endvaluem"), B0("endvaluet"), I("saleyear"), I("purnum"), I("salnum")})}};
    s << SchemaStep{5002, 5003, {add("items", {I("nca")})}};
    s << SchemaStep{5003, 5004, {add("nominal", {L("land")})}};
    s << SchemaStep{5004, 5005,
                    {create("prodtype", {I("num"), C20("cname"), L("ldelete"), L("lused")}, {tag("num"), tag("cname")}),
                     create("products", {I("num"), C20("cname"), I("prodtype"), B2("amt"), L("ldelete"), L("lused")},
                            {tag("num"), tag("cname")})}};
    s << SchemaStep{5005, 5006,
                    {create("adjustyear",
                            {I("num"), I("entone"), I("nyear"), B2("nchange"), C("cname", 30), C("lorp", 1), L("ldelete")},
                            {tag("num"), tag("entone"), tag("nyear")}),
                     // The refresh matches rows by num, so num is kept unique.
                     create("adjusttype", {I("num"), C("type", 1), C("cname", 30), L("ldelete")}, {key("num"), tag("type")})}};
    // Two tables get a column of the same name in one step, as two separate changes, because a
    // change names just one table.
    s << SchemaStep{5006, 5007, {add("ent", {I("baseyear")}), add("entone", {I("baseyear")})}};
    s << SchemaStep{5007, 5008, {create("gst", {I("num"), I("yearmth"), B0("amt")}, {tag("num"), tag("yearmth")})}};
    // The changes run in the order written: lorp has to exist before its index is made. The type
    // column goes from one character to a whole number, so a data set's old texts are converted
    // and the table is built again.
    s << SchemaStep{5008, 5009,
                    {add("adjusttype", {C("lorp", 1)}), retype("adjusttype", I("type")), index("adjusttype", {tag("lorp")}),
                     add("adjustyear", {I("type")})}};
    // Only rows change here. The refresh writes the lorp and whole-number type columns, so it has
    // to follow the step that brings them.
    s << SchemaStep{5009, 5010, {}, refreshStep};
    s << SchemaStep{5010, 5011, {add("products", {C("units", 10)})}, nameAnimals};
    s << SchemaStep{5011, 5012, {add("adjustyear", {C20("entname")})}};
    s << SchemaStep{5012, 5013, {add("paddock", {B2("dserating")})}};
    s << SchemaStep{5013, 5014,
                    {create("entreport",
                            {I("num"), C20("entname"), B("nsize", 3), I("lorp"), C20("typename"), B0("gm"), B0("dse"),
                             B0("animal"), B0("ha"), B0("income"), B0("income2")},
                            {tag("num"), tag("lorp")})}};
    {
        QList<Column> c{I("num"), C20("paddockname")};
        // Ten text columns, year1 to year10, follow the number and the name.
        c += series("year", 1, 10, C20);
        s << SchemaStep{5014, 5015, {create("rotations", c, {tag("num")})}};
    }
    s << SchemaStep{5015, 5016, {add("ltradmov", {B2("avevalue")})}};
    s << SchemaStep{5016, 5017, {add("plvalues", {I("trad")})}};
    {
        // wizard_1 orders by band (2 characters, right-aligned) then norder
        // (10 characters, right-aligned): for whole numbers that is the order
        // of the two columns, so the index is on the columns themselves.
        QList<Column> c{I("nglid"), I("norder"), I("nyear"), N("npr", 2), N("band", 2), N("level1", 1), C20("cname")};
        // Only m1 to m10 are made here; m0 comes with a later step.
        c += series("m", 1, 10, B0);
        c << C("bandname", 25);
        s << SchemaStep{5017, 5018,
                        {create("cashflow2", c, {tag("nglid"), tag("norder"), Index{"wizard_1", "band, norder", false, {}}})}};
    }
    s << SchemaStep{5018, 5019,
                    {create("docuorder", {I("numid"), I("orderid"), C("chead", 40), I("num"), I("flag")},
                            {tag("num"), tag("flag")})}};
    s << SchemaStep{5019, 5020, {create("balyear", {I("year"), B0("closebal")}, {tag("year")})}};
    s << SchemaStep{5020, 5021, {index("plvalues", {tag("norder")})}};
    s << SchemaStep{5021, 5022, {index("cashflow2", {Index{"wizard_2", "level1, norder", false, {}}})}};
    // Added columns go to the end, so m0 stands after bandname and not before m1. Code that reads
    // this table by position has to allow for that.
    s << SchemaStep{5022, 5023, {add("cashflow2", {B0("m0")})}};
    s << SchemaStep{5023, 5024,
                    {add("assets", {B0("openingman"), B0("openingtax"), B0("openingwdvm"), B0("openingwdvt"),
                                    B0("openingdepm"), B0("openingdept")})}};
    // This step changes no structure but must stay: without it stepTesting would find nothing for
    // 5024, and a data set at that version would count as unknown.
    s << SchemaStep{5024, 5025, {}};
    s << SchemaStep{5025, 5026, {add("entone", {C("colr", 16), I("colno")})}};
    // The whole-number columns y1 to y10 stand beside the text columns year1 to year10 made with
    // the table.
    s << SchemaStep{5026, 5027, {add("rotations", series("y", 1, 10, I))}};
    s << SchemaStep{5027, 5028, {add("traddata", {I("nyear")}), index("traddata", {tag("nyear")})}};
    s << SchemaStep{5028, 5029, {add("ltradmov", {B2("nsize")})}};
    s << SchemaStep{5029, 5030,
                    {create("transrep",
                            {I("num"), I("tradfrom"), I("tradto"), I("subfrom"), C20("subfromname"), I("subto"),
                             C20("subtoname"), B0("qnt"), B0("amount"), C("lorp", 1), I("entfrom"), C20("entfromname"),
                             I("entto"), C20("enttoname"), I("nyear")},
                            {tag("nyear")})}};
    {
        QList<Column> c{C20("cname"), C("bandname", 25), I("norder")};
        // Counts from 0, so this table has eleven amounts, m0 to m10, from the start.
        c += series("m", 0, 10, B0);
        s << SchemaStep{5030, 5031, {create("expbssumm", c, {tag("norder")})}};
    }
    s << SchemaStep{5031, 5033, {}}; // there is no 5.032
    s << SchemaStep{5033, 5034, {add("adjustyear", {I("nglid")})}};
    s << SchemaStep{5034, 5035, {add("general", {C20("backupname")})}};
    s << SchemaStep{5035, 5036, {add("assets", {I("crop"), I("pasture"), I("livestock")})}};
    s << SchemaStep{5036, 5037,
                    {create("allocs",
                            {I("ntype"), C("lorp", 1), I("entid"), C20("entname"), I("nglid"), C("cname", 25), I("nperc")},
                            {tag("ntype"), tag("nglid"), tag("entid")})}};
    s << SchemaStep{5037, 5038, {add("assets", {B0("replacement")})}};
    s << SchemaStep{5038, 5039,
                    {create("taxscales", {I("num"), I("scalea"), I("scaleb"), I("scalec"), N("scaled", 6, 2)}, {tag("num")})}};
    // The new scenid column in adjustyear is added before the index that uses it.
    s << SchemaStep{5039, 5040,
                    {create("scenario", {I("scenid"), C("scenname", 30), M("scendesc"), L("ldelete")},
                            {key("scenid"), tag("scenname")}),
                     add("adjustyear", {I("scenid")}), index("adjustyear", {tag("scenid")})}};
    s << SchemaStep{5040, 5041, {add("assets", {B0("replacenext"), B0("endvalmnext")})}};
    s << SchemaStep{5041, 5042,
                    {add("paddock", {N("avesize", 7, 2)}), add("padd", {N("avesize", 7, 2), I("entidave"), C("lorpave", 1)})}};
    {
        QList<Column> c{I("num"), C("cname", 25)};
        // Thirty columns, r1 to r30, each with two decimals.
        c += series("r", 1, 30, B2);
        s << SchemaStep{5042, 5043, {create("ratio", c, {tag("num")})}};
    }
    s << SchemaStep{5043, 5044,
                    {create("yield", {I("num"), I("yr"), I("entid"), C20("entname"), B("yield", 3)},
                            {tag("num"), tag("yr"), tag("entid")})}};
    s << SchemaStep{5044, 5045, {}};
    s << SchemaStep{5045, 5046,
                    {create("croppnames", {I("num"), C20("cnameqor"), I("num1"), C20("cnameimport"), I("num2"), L("ldelete")},
                            {tag("num"), tag("num1"), tag("num2")})}};
    // The table made here is cropnames, but the rows go into croppnames, which the step before has
    // made. The two names differ by one letter.
    s << SchemaStep{5046, 5047,
                    {create("cropnames",
                            {I("num"), C20("cnameqor"), I("num1"), C20("cnameimport"), I("num2"), L("ldelete"), C20("cname")},
                            {tag("num"), tag("num1"), tag("num2")})},
                    seedCropNames};
    s << SchemaStep{5047, 5048,
                    {create("exprotations",
                            {I("num"), I("paddid"), C20("cname"), I("nyear"), I("entid"), C20("entname"), C("lorp", 1)},
                            {tag("num")})}};
    s << SchemaStep{5048, 5049,
                    {create("area", {I("num"), I("nyear"), I("area")}, {tag("num"), tag("nyear")}),
                     create("entsize", {I("num"), I("nyear"), I("entid"), C20("entname"), I("nsize")},
                            {tag("num"), tag("nyear"), tag("entid")})}};
    s << SchemaStep{5049, 5050, {create("yieldinput", {B("yield", 1)})}};
    s << SchemaStep{5050, 5051, {create("yieldinput2", {C("yield", 10)})}};
    s << SchemaStep{5051, 5052,
                    {create("simoutput", {I("num"), I("nrun"), C20("cname"), I("ncol"), B("nval", 1)}, {tag("nrun"), tag("ncol")})}};
    s << SchemaStep{5052, 5053, {add("entsize", {L("ldelete")})}};
    s << SchemaStep{5053, 5054, {create("modelsettings", {C20("cname"), I("ncol")})}};
    s << SchemaStep{5054, 5055, {add("ltradmov", {B2("areaperc")})}};
    s << SchemaStep{5055, 5056,
                    {create("simprices", {I("num"), I("nrun"), C20("cname"), I("ncol"), B2("baseval"), B("nval", 6)},
                            {tag("nrun"), tag("ncol")})}};
    s << SchemaStep{5056, 5057, {add("ltradmov", {B2("avev")})}};
    s << SchemaStep{5057, 5058, {add("ent", {B2("avev")})}};
    // The layout takes the four decimals in any case. A data set's table is built again only if
    // the column's SQL type differs, because decimals are not part of that comparison.
    s << SchemaStep{5058, 5059, {retype("items", B("qnt", 4))}};
    s << SchemaStep{5059, 5060, {add("entsize", {C20("lorpname")})}};
    s << SchemaStep{5060, 5061, {add("ent", {B("yield", 3)})}};
    s << SchemaStep{5061, 5062,
                    {create("nglidentid",
                            {I("num"), C20("cname"), I("nglid"), I("entone"), I("entid"), L("ldelete"), C20("ename"), I("nsize")},
                            {tag("nglid")})}};
    s << SchemaStep{5062, 5063,
                    {create("prices", {I("num"), I("nrun"), I("ncol"), I("entid"), C20("entname"), B("price", 6)},
                            {tag("nrun"), tag("entid"), tag("ncol")})}};
    s << SchemaStep{5063, 5064, {add("balyear", {B0("income"), B0("interest"), B0("taxpaid")})}};
    s << SchemaStep{5064, 5065, {create("riskdata", {B("riskdata", 6)})}};
    // The chosen PDF printer's name is kept whole: a name cut to 30
    // characters would name no printer at the next start.
    s << SchemaStep{5065, 5066, {add("general", {C("defaultpdf", 254)})}};
    s << SchemaStep{5066, 5067,
                    {create("sheep",
                            {I("num"), I("nyear"), I("nmonth"), I("entno"), C20("entname"), I("nclass"), C("classname", 30),
                             I("valuenum"), C("valuename", 15), B2("bvalue")},
                            {tag("nyear"), tag("entno"), tag("nclass"), tag("valuenum")})}};
    s << SchemaStep{5067, 5068, {add("entone", {I("otherincome")})}};
    s << SchemaStep{5068, 5069,
                    {add("cropnames", {I("num3"), C("lorp", 1)}), add("croppnames", {I("num3"), C("lorp", 1)})}};
    s << SchemaStep{5069, 5070, {add("prices", {I("ntype")})}};
    s << SchemaStep{5070, 5071, {retype("gmlive", B("qnt", 3))}};
    s << SchemaStep{5071, 5072,
                    {create("pricesbao", {I("num"), I("nrun"), I("ncol"), I("entid"), C20("entname"), B("price", 6), I("ntype")},
                            {tag("nrun"), tag("entid"), tag("ncol")})}};
    s << SchemaStep{5072, 5073, {add("simprices", {I("entid")}), index("simprices", {tag("entid")})}};
    s << SchemaStep{5073, 5074, {add("entone", {I("simnum")})}};
    {
        // The first amount has no number in its name, so the ten columns are nchange and then
        // nchange2 to nchange10; there is no nchange1.
        QList<Column> c{I("num"), C20("cname"), I("entone"), C("lorp", 1), L("ldelete"), B0("nchange")};
        c += series("nchange", 2, 10, B0);
        s << SchemaStep{5074, 5075, {create("adjustarea", c, {tag("num")})}};
    }
    {
        QList<Column> c{I("num"), C20("cname"), I("ngroup"), L("ldelete"), B0("nbase")};
        // Here the unnumbered column is nbase, and the changes run from nchange1 to nchange10,
        // unlike in adjustarea.
        c += series("nchange", 1, 10, B0);
        s << SchemaStep{5075, 5076, {create("risktimrpt", c, {tag("num"), tag("ngroup")})}};
    }
    s << SchemaStep{5076, 5077, {add("risktimrpt", {I("level1"), I("entid")}), index("risktimrpt", {tag("entid")})}};
    s << SchemaStep{5077, 5078, {add("risktimrpt", {I("npr")})}};
    s << SchemaStep{5078, 5079, {add("nominal", {I("entone")})}};
    s << SchemaStep{5079, 5080, {add("expbssumm", {I("npr"), I("band")})}};
    s << SchemaStep{5080, 5081, {add("expdata", {I("norder"), I("npr"), I("band"), C20("bandname")})}};
    s << SchemaStep{5081, 5082, {index("cashflow", {tag("cname")})}};
    {
        QList<Column> cash{C20("cname"), I("nglid"), I("band"), I("npr"), I("total")};
        // Twelve whole-number months, mth1 to mth12, follow the total.
        cash += series("mth", 1, 12, I);
        s << SchemaStep{5082, 5083,
                        {create("busname", {C("busname", 30), D("sdate"), I("obal"), I("fd")}),
                         create("crops", {C20("cname"), I("entid"), I("nglid"), I("band"), I("npr"), C("ctype", 1),
                                          B("yield", 3), B2("sprice"), I("hectares")}),
                         create("land", {C("cname", 25), I("nglid"), I("band"), I("npr"), I("perh"), I("hectares"), D("pdate")}),
                         create("ncl", {C20("cname"), I("nglid"), I("band"), I("npr"), B0("amount")}),
                         create("plant", {C("cname", 25), I("nglid"), I("band"), I("npr"), I("pprice"), D("pdate"),
                                          C("dtype", 1), N("drate", 7, 3)}),
                         create("cashentry", cash)}};
    }
    {
        QList<Column> c{C("cname", 5)};
        // Six decimals have no short maker above, so the function is written in place.
        c += series("cr", 1, 11, [](const QString& n) { return B(n, 6); });
        s << SchemaStep{5083, 5084, {create("importyields", c)}};
    }
    {
        QList<Column> c{I("baseyear")};
        // The table starts without a num column; a later step adds it and fills in the numbers.
        c += series("scen", 1, 6, I);
        s << SchemaStep{5084, 5085, {create("scenariorisk", c)}};
    }
    {
        // All columns are text. Ten families of 19 make 190 columns; with the three leading ones,
        // nine in sf and 19 in cm the table has 221.
        QList<Column> c{C("ddate", 10), C("nyear", 4), C("mth", 2)};
        for (const char* family : {"on", "cn", "ow", "oa", "sh", "kw", "ns", "sw", "np", "pw"})
            c += series(QString::fromLatin1(family), 1, 19, [](const QString& n) { return C(n, 9); });
        c += series("sf", 1, 9, [](const QString& n) { return C(n, 9); });
        c += series("cm", 1, 19, C20);
        s << SchemaStep{5085, 5086, {create("sheepimp", c)}};
    }
    {
        QList<Column> c{C("ddate", 10), C("nyear", 4)};
        // Twenty-four text columns, cn1 to cn24, follow the date and the year.
        c += series("cn", 1, 24, [](const QString& n) { return C(n, 25); });
        s << SchemaStep{5086, 5087, {create("yieldimp", c)}};
    }
    // The column and its thousand numbered rows belong together: the change adds num and the row
    // function fills it.
    s << SchemaStep{5087, 5088, {add("scenariorisk", {I("num")})}, seedScenarioRisk};
    // The index follows in a step of its own, after the rows have been numbered.
    s << SchemaStep{5088, 5089, {index("scenariorisk", {tag("num")})}};
    s << SchemaStep{5089, 5090, {create("scendata3", {C20("cvalue")})}};
    s << SchemaStep{5090, 5091, {add("adjustyear", {I("typenum"), B("factor", 3)})}};
    s << SchemaStep{5091, 5092,
                    {create("loan",
                            {I("num"), C("loanname", 40), C20("bank"), C20("branch"), I("noyears"), B2("interest"),
                             I("startyear"), B2("nvalue"), M("purpose"), I("ntype"), I("scenid"), I("period"),
                             I("startmonth"), I("nglid"), B("annuity", 4)},
                            {tag("num"), tag("scenid"), tag("loanname")})}};
    s << SchemaStep{5092, 5093,
                    {create("loansched",
                            {I("num"), I("nyear"), B2("prinstart"), B2("interest"), B2("principal"), B2("prinend"), B2("cost"),
                             L("active")})}};
    // Indexes where the large tables are read: the budget lines by plan year,
    // the movements as the trading recalculation groups them, and the rows the
    // trading exits clear away (partial, so they stay empty between exits).
    // The step keeps the version, so a data set already at it gets them at its
    // next start without being copied.
    s << SchemaStep{5093, 5093,
                    {index("items", {tag("nyear")}),
                     index("ltradmov", {Index{"yrnoglid", "yrno, nglid", false, {}},
                                        Index{"livegone", "ldelete", false, QString::fromLatin1(kMovementsLivestockExitRemoves)},
                                        Index{"cropgone", "ldelete", false, QString::fromLatin1(kMovementsCropExitRemoves)}}),
                     index("transfers", {Index{"gone", "ldelete", false, QString::fromLatin1(kTransfersEveryExitRemoves)}})}};
    return s;
}

// Ignores case, as SQLite does with table names. The pointer leads into the list and must not be
// kept once a table is appended, since the list may then move its contents.
TableDef* findIn(QList<TableDef>& tables, const QString& name)
{
    for (TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Applies one change to the layout in memory, with no database involved. It has to give the same
// result as applyOne gives on a data set, so a new kind of change needs a branch in both.
void applyToLayout(QList<TableDef>& tables, const SchemaChange& ch)
{
    // A created table is the one kind that needs no existing entry, so it is handled before the
    // search.
    if (ch.kind == SchemaChange::CreateTable) {
        tables << TableDef{ch.table, ch.columns, ch.indexes};
        return;
    }
    TableDef* t = findIn(tables, ch.table);
    if (!t)
        throw Error(QStringLiteral("Internal error: the upgrade chain alters %1 before it exists.").arg(ch.table));
    switch (ch.kind) {
    case SchemaChange::AddColumns:
        // Appended at the end, which is also where ALTER TABLE puts a new column in a data set.
        t->columns += ch.columns;
        break;
    case SchemaChange::ChangeType:
        // The new definition takes the old one's place in the list, so the order of the columns
        // does not change.
        for (const Column& c : ch.columns)
            for (Column& old : t->columns)
                if (old.name == c.name)
                    old = c;
        break;
    case SchemaChange::AddIndexes:
        t->indexes += ch.indexes;
        break;
    case SchemaChange::CreateTable:
        break;
    }
}

// --- structure changes on a real database ---------------------------------

QString indexSql(const QString& table, const Index& ix)
{
    // For the index livegone on ltradmov this gives an index named ltradmov_livegone on ldelete,
    // with its condition after WHERE. IF NOT EXISTS looks at the name alone: a changed expression
    // or condition under an old name would not reach data sets that already have the index.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2_%3 ON %2 (%4)%5")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), table, ix.name, ix.expression,
             ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
}

void requireTable(Database& db, const QString& table)
{
    // Checked ahead of the change so that the error names the missing table instead of passing on
    // SQLite's message about a failed statement.
    if (!db.tableExists(table))
        throw Error(QStringLiteral("the table %1 is missing from the data set").arg(table));
}

void addMissingColumns(Database& db, const QString& table, const QList<Column>& cols)
{
    // Names are compared in lower case because SQLite ignores case in column names and refuses a
    // second column that differs only in case.
    QSet<QString> have;
    for (const QString& n : db.columnNames(table))
        have.insert(n.toLower());
    // Columns already present are left as they are, even with another type, so a step that stopped
    // halfway can be run again.
    for (const Column& c : cols)
        if (!have.contains(c.name.toLower()))
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnSql(c)));
}

// How a value of another kind is carried into a column of kind t.
QString converted(const QString& col, ColType t)
{
    // The result is an SQL expression for the copying SELECT, not a value. Nulls become 0 or empty
    // text, except in dates, which are carried over unchanged.
    switch (t) {
    case ColType::I:
    case ColType::L:
        // The cast keeps the leading whole number: ' 12 ' gives 12, '12.7' gives 12, and text
        // without a number gives 0.
        return QStringLiteral("coalesce(CAST(trim(%1) AS INTEGER), 0)").arg(col);
    case ColType::N:
    case ColType::B:
        return QStringLiteral("coalesce(CAST(trim(%1) AS REAL), 0)").arg(col);
    case ColType::C:
    case ColType::M:
        return QStringLiteral("coalesce(CAST(%1 AS TEXT), '')").arg(col);
    case ColType::D:
        return col;
    }
    return col;
}

// SQLite cannot change a column's type in place: the table is built again with
// every other column and index exactly as the data set has them.
void changeColumnTypes(Database& db, const QString& table, const QList<Column>& cols)
{
    const QList<QVariantMap> info = db.rows(QStringLiteral("PRAGMA main.table_info(%1)").arg(table));
    // The three lists run in parallel: at each position stand a column's name, its definition in
    // the new table and the expression that fills it. Every path through the loop must add one
    // entry to each, or the copy would put values under the wrong names.
    QStringList defs, names, values;
    bool changed = false;
    for (const QVariantMap& r : info) {
        const QString name = r.value("name").toString();
        const Column* target = nullptr;
        for (const Column& c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                target = &c;
        names << name;
        // Only the SQL type is compared. A column that already has it goes through the ordinary
        // branch below and keeps its definition.
        if (target && r.value("type").toString().compare(sqlType(target->type), Qt::CaseInsensitive) != 0) {
            defs << columnSql(*target);
            values << converted(name, target->type);
            changed = true;
            continue;
        }
        values << name;
        // The key column is declared as INTEGER PRIMARY KEY again, which makes it SQLite's row id,
        // and its values are copied, so rows keep their ids.
        if (r.value("pk").toInt() > 0) {
            defs << name + QStringLiteral(" INTEGER PRIMARY KEY");
            continue;
        }
        QString def = name + ' ' + r.value("type").toString();
        if (r.value("notnull").toInt())
            def += QStringLiteral(" NOT NULL");
        if (!r.value("dflt_value").isNull())
            def += QStringLiteral(" DEFAULT ") + r.value("dflt_value").toString();
        defs << def;
    }
    // Each requested column must exist. The check comes before the first statement that alters
    // anything, so an error here leaves the table untouched.
    for (const Column& c : cols)
        if (!names.contains(c.name, Qt::CaseInsensitive))
            throw Error(QStringLiteral("the table %1 has no field %2").arg(table, c.name));
    // With every type already right the table is not copied, which makes a repeated step cheap.
    if (!changed)
        return;
    QStringList indexSqls;
    // The index statements are read now because dropping the table drops its indexes too. Indexes
    // SQLite made itself for a constraint have no SQL text and are left out.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type='index' AND "
                                                       "lower(tbl_name)=lower(?) AND sql IS NOT NULL ORDER BY rowid"),
                                        {table}))
        indexSqls << r.value("sql").toString();
    const QString tmp = table + QStringLiteral("_retype");
    // Removes a working table that an earlier attempt may have left behind, since CREATE TABLE
    // would fail on it.
    db.dropTable(tmp);
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tmp, defs.join(QStringLiteral(", "))));
    // The column names are spelled out on both sides, so the copy depends on the parallel lists
    // and not on the order of the columns in either table.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(tmp, names.join(','), values.join(','), table));
    // The old table goes only after its rows have been copied, and it has to go before the new one
    // can take its name.
    db.exec(QStringLiteral("DROP TABLE %1").arg(table));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmp, table));
    // The saved statements name the original table, so they can run only after the renaming.
    for (const QString& sql : indexSqls)
        db.exec(sql);
}

// Carries one change out on a data set. Each branch passes over what is already there, so a step
// can be repeated after a failure.
void applyOne(Database& db, const SchemaChange& ch)
{
    switch (ch.kind) {
    case SchemaChange::CreateTable:
        // A table that exists already keeps its rows and its own columns; it is given just the
        // columns and indexes it lacks.
        if (!db.tableExists(ch.table)) {
            db.createTable(TableDef{ch.table, ch.columns, ch.indexes});
            return;
        }
        addMissingColumns(db, ch.table, ch.columns);
        for (const Index& ix : ch.indexes)
            db.exec(indexSql(ch.table, ix));
        return;
    case SchemaChange::AddColumns:
        requireTable(db, ch.table);
        addMissingColumns(db, ch.table, ch.columns);
        return;
    case SchemaChange::ChangeType:
        requireTable(db, ch.table);
        changeColumnTypes(db, ch.table, ch.columns);
        return;
    case SchemaChange::AddIndexes:
        requireTable(db, ch.table);
        for (const Index& ix : ch.indexes)
            db.exec(indexSql(ch.table, ix));
        return;
    }
}

} // namespace

const QList<SchemaStep>& schemaChain()
{
    // Built on first use and kept, so the pointers that stepTesting returns stay valid.
    static const QList<SchemaStep> chain = makeChain();
    return chain;
}

// The last entry tests and writes 5093, so a search for the current code finds a step too. A
// caller that follows the chain from version to version cannot wait for a null pointer to stop.
const SchemaStep* stepTesting(int code)
{
    for (const SchemaStep& s : schemaChain())
        if (s.tests == code)
            return &s;
    return nullptr;
}

// The current code is accepted on its own, so it stays known even if no step tests it.
bool isKnownVersion(int code) { return code == kCurrentCode || stepTesting(code) != nullptr; }

// Starts from the baseline and applies each step that writes a version up to the given code. The
// row functions are not run, as a layout has no rows.
QList<TableDef> layoutAt(int code)
{
    QList<TableDef> tables = baselineBusinessTables();
    for (const SchemaStep& s : schemaChain()) {
        // The last step writes 5093 again, so it still belongs to the layout at 5093. Stopping at
        // the first higher version is right only while the chain is in ascending order. A code
        // with no step, such as 5032, would give the layout of 5031.
        if (s.writes > code)
            break;
        for (const SchemaChange& ch : s.changes)
            applyToLayout(tables, ch);
    }
    return tables;
}

// Changes the structure only: the step's row function and the stored version are left to the
// caller, and no transaction is opened here.
void applyChanges(Database& db, const SchemaStep& step)
{
    for (const SchemaChange& ch : step.changes)
        applyOne(db, ch);
}

// Tells whether a step has nothing left to do. A step with any other kind of change gives false at
// once, even if that change is already in the data set; a step with no changes gives true.
bool indexesInPlace(Database& db, const SchemaStep& step)
{
    for (const SchemaChange& ch : step.changes) {
        if (ch.kind != SchemaChange::AddIndexes)
            return false;
        // The name looked for is put together as in indexSql, table and index joined by an
        // underscore, and the two must stay alike. Only the name is compared, not the columns or
        // the condition.
        for (const Index& ix : ch.indexes)
            if (db.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type='index' AND lower(name)=lower(?)"),
                          {QStringLiteral("%1_%2").arg(ch.table, ix.name)})
                    .toInt()
                == 0)
                return false;
    }
    return true;
}

void createBusinessSchemaAtCode(Database& db, int code)
{
    // Plain creation from the finished layout. Rows that steps would write, such as the twenty
    // crop-name positions, are not added.
    for (const TableDef& t : layoutAt(code))
        db.createTable(t);
}

// Brings adjusttype into line with the shipped list, matching rows by num. Rows whose number the
// shipped list does not have are neither changed nor removed.
void refreshAdjustTypes(Database& db, Database& sys)
{
    // Checked before the first write, so a missing list leaves adjusttype as it was.
    if (!sys.isOpen() || !sys.tableExists(QStringLiteral("adjusttype2")))
        throw Error(QStringLiteral("the shipped adjustment types (adjusttype2 in sysdata) are missing"));
    // adjusttype has its final layout from 5.009 on, when the refresh first runs.
    const TableDef& def = businessTable(QStringLiteral("adjusttype"));
    const auto master = sys.rows(QStringLiteral("SELECT num, lorp, type, cname, ldelete FROM adjusttype2 ORDER BY rid"));
    for (const QVariantMap& m : master) {
        // num is left out because it is what the rows are matched by; it is added only for a new
        // row.
        const QVariantMap values{{"lorp", m.value("lorp")}, {"type", m.value("type")}, {"cname", m.value("cname")},
                                 {"ldelete", m.value("ldelete")}};
        const QVariant rid = db.scalar(QStringLiteral("SELECT rid FROM adjusttype WHERE num=? ORDER BY rid LIMIT 1"), {m.value("num")});
        // An invalid value means that no row has this number. An existing row is updated in place
        // and so keeps its rid.
        if (rid.isValid()) {
            db.update(def, rid.toLongLong(), values);
        } else {
            QVariantMap row = values;
            row.insert(QStringLiteral("num"), m.value("num"));
            db.insert(def, row);
        }
    }
}

} // namespace tv::store

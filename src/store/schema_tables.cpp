// The business tables as every data set holds them at version 5.001, before
// any upgrade step, and the shipped tables of sysdata.db.
//
// The current layout is not written out anywhere: it is this baseline with the
// steps of schema_chain.cpp applied (layoutAt). Columns a step adds therefore
// appear only in the step, never here.
//
// Where a field's kind was known but not its width or precision, the choice is
// noted beside the table ("chosen:"). Text widths only cut what is written;
// number widths are documentation, the decimals are what N rounds to. Values
// described only as "double" are B(2) unless noted: B keeps full precision, so
// the decimals only say how a value is normally shown.
#include "store/schema_tables.h"

namespace tv::store {

namespace {


Column B2(const QString& n) { return B(n, 2); }
Column B0(const QString& n) { return B(n, 0); }

} // namespace

QList<TableDef> baselineBusinessTables()
{
    QList<TableDef> t;

    // general: one row of settings. Chosen: names and address lines C(40),
    // std C(10), phone and fax C(11), abn C(14) (11 digits and 3 blanks), the
    // backup folders sfile and mfile C(254) (whole paths); firstyear and
    // lastyear N(4), openbal N(12), version N(5,3), menu N(2), num1 to num46
    // N(12) (whole numbers: row ids, codes, rates in thousandths, amounts in
    // whole units).
    {
        QList<Column> c{C("busname", 40), C("add1", 40), C("add2", 40), C("add3", 40), C("add4", 40), C("std", 10),
                        C("phone", 11), C("fax", 11), C("abn", 14), D("yrstartdate"), N("firstyear", 4), N("lastyear", 4),
                        N("openbal", 12), N("version", 5, 3), N("menu", 2), C("sfile", 254), C("mfile", 254)};
        c += series("num", 1, 46, [](const QString& n) { return N(n, 12); });
        t << TableDef{"general", c, {}};
    }

    // gentemp: the hand-over record. Chosen: country C(3).
    t << TableDef{"gentemp", {C("country", 3), C("cptype", 1)}, {}};

    // counter: id sequences. Chosen: cfilename C(20), nprevno N(10).
    t << TableDef{"counter", {C("cfilename", 20), N("nprevno", 10)}, {key("cfilename")}};

    // nominal: the chart. Chosen: npr N(2) (+1/-1), bopenvm and bopenvt B(2),
    // bopenn and amount N(12,2), calloc C(4) (as trad.calloc), notav N(1),
    // exp N(1); active L, bopenv and byrtodate N(12,2), which no screen uses.
    t << TableDef{"nominal",
                  {I("nglid"), I("norder"), N("nband", 2), C("cname", 20), C("sht", 6), N("npr", 2), C("cvatcode", 1),
                   C("cqnt", 1), L("ldelete"), L("lused"), B2("bopenvm"), B2("bopenvt"), N("bopenn", 12, 2),
                   N("amount", 12, 2), I("nyear"), C("calloc", 4), I("nsc"), I("npc"), C("clps", 1), I("entid"),
                   N("notav", 1), N("exp", 1), L("active"), N("bopenv", 12, 2), N("byrtodate", 12, 2)},
                  {key("nglid"), tag("norder"), tag("cname"), tag("sht")}};

    // bands: the twelve bands. Chosen: nbandno N(2), cbandname C(25) (as the
    // band names copied into cashflow2), npr N(2), level1 N(2), cbandshrt C(6).
    t << TableDef{"bands", {N("nbandno", 2), C("cbandname", 25), N("npr", 2), N("level1", 2), C("cbandshrt", 6)},
                  {tag("nbandno")}};

    // type: the five enterprise types. Chosen: typename C(20); tag typeshort.
    t << TableDef{"type", {C("typeshort", 1), C("typename", 20)}, {tag("typeshort")}};

    // entone: the enterprise master. Chosen: cname and lorpname C(20) (every
    // copy of the name holds 20), prop N(10,2).
    t << TableDef{"entone",
                  {I("entid"), C("cname", 20), C("lorp", 1), C("lorpname", 20), I("nglid"), L("lused"), L("ldelete"),
                   N("prop", 10, 2)},
                  {key("entid"), tag("cname"), tag("nglid")}};

    // ent: enterprise-year rows. Chosen: cname and lorpname C(20), num N(7)
    // (mask 999,999), dse N(5,2) (mask 99.99), prop N(10,2).
    t << TableDef{"ent",
                  {I("entid"), I("entone"), I("nyear"), C("cname", 20), C("lorp", 1), C("lorpname", 20), I("nglid"),
                   L("lused"), N("num", 7), N("dse", 5, 2), L("ldelete"), N("prop", 10, 2)},
                  {key("entid"), tag("entone"), tag("nyear"), tag("cname")}};

    // paddock: the register. Chosen: cname C(25) (as the paddock lists copy
    // it), size and usable N(9,2), soil C(40), notes M, prop N(10,2).
    t << TableDef{"paddock",
                  {I("paddid"), C("cname", 25), N("size", 9, 2), N("usable", 9, 2), C("soil", 40), M("notes"),
                   N("prop", 10, 2), L("lused"), L("ldelete")},
                  {key("paddid"), tag("cname")}};

    // padd: paddock use per plan year. Chosen: cname C(25) (a copy of paddock.cname).
    t << TableDef{"padd", {I("paddid"), I("nyear"), I("entid"), C("lorp", 1), C("cname", 25)}, {tag("paddid"), tag("cname")}};

    // items: the budget line. Chosen: npr and nband N(2), amt B(2); qnt B(2)
    // until 5.058 gives it 4 decimals.
    t << TableDef{"items",
                  {I("num"), I("nglid"), N("npr", 2), I("nyear"), I("entid"), N("nband", 2), C("descp", 20), B2("qnt"),
                   B2("amt"), N("nmth", 2), I("paddid"), L("ldelete")},
                  {key("num")}};

    // ltradmov: trading movements. Chosen: qnt B(3) (yields carry three
    // decimals), amt B(2).
    t << TableDef{"ltradmov",
                  {I("num"), I("nglid"), C("descp", 20), I("npr"), I("ntradno"), B("qnt", 3), B2("amt"), I("mth"),
                   I("entid"), I("trad"), I("nyear"), C("lorp", 1), I("yrno"), I("ratid"), L("ldelete"), I("paddid")},
                  {key("num")}};

    // trad: subclass-years. Numbers and values B(2).
    {
        QList<Column> c{I("ntradno"), I("nglid"), I("nyear"), I("yrno"), C("cname", 20), C("calloc", 4), C("clps", 1),
                        I("nsc"), I("npc"), I("entid"), L("lused"), L("ldelete")};
        for (const char* n : {"bopenn", "bopenvm", "bopenvt", "bpurchn", "bpurchv", "bsalen", "bsalev", "bdeathn", "bratn",
                              "bratv", "btinn", "btinv", "btoutn", "btoutv", "bclosn", "bclosavem", "bclosavet"})
            c << B2(QString::fromLatin1(n));
        t << TableDef{"trad", c, {key("yrno"), tag("ntradno")}};
    }

    // tradpl: account-years. Numbers and values B(2).
    {
        QList<Column> c{I("nglid"), I("nyear"), I("nglidno"), C("alloc", 4), I("entid"), C("clps", 1), I("nsc"), I("npc"),
                        L("ldelete")};
        for (const char* n : {"bopenn", "bopenvm", "bopenvt", "bpurchn", "bpurchv", "bsalen", "bsalev", "bdeathn", "bratn",
                              "bratv", "btinn", "btinv", "btoutn", "btoutv", "bbthn", "bbthnout", "bbthavem", "bbthavet",
                              "bclosn", "bclosavem", "bclosavet", "bclosvman", "bclosvtax", "bplman", "bpltax"})
            c << B2(QString::fromLatin1(n));
        t << TableDef{"tradpl", c, {key("nglidno"), tag("nglid")}};
    }

    // transfers: transfers between subclasses. qnt and amount B(2).
    t << TableDef{"transfers",
                  {I("num"), L("within"), I("tradfrom"), I("tradto"), I("subfrom"), I("subto"), B2("qnt"), B2("amount"),
                   C("lorp", 1), I("entfrom"), I("entto"), I("nyear"), L("ldelete"), I("yrnof"), I("yrnot"), I("npr")},
                  {key("num")}};

    // assets: non-current assets and land. Chosen: money fields given only as
    // "double" B(0) (whole units).
    t << TableDef{"assets",
                  {I("nnom"), I("nglid"), C("nglidname", 20), C("cname", 25), C("cserial", 15), N("bp", 2), B0("bpurvalue"),
                   D("dpurdate"), C("ctypeman", 1), N("nyrman", 2), N("nrateman", 7, 3), C("ctypetax", 1), N("nyrtax", 2),
                   N("nratetax", 7, 3), B0("bsalevalue"), D("dsaledate"), D("drevalue"), B0("brevalman"), B0("brevaltax"),
                   I("nyear"), L("lused"), L("ldelete"), B0("bwdvman"), B0("bwdvtax"), B0("btdepman"), B0("btdeptax"),
                   B0("baccman"), B0("bacctax"), B0("bplmsold"), B0("bpltsold")},
                  {key("nnom"), tag("dpurdate")}};

    // cashflow: the engine's monthly work table. Chosen: npr and band N(2),
    // bandname C(25), level1 N(2), m1 to m12 and mt B(2).
    {
        QList<Column> c{I("nglid"), I("norder"), N("npr", 2), N("band", 2), C("bandname", 25), N("level1", 2), C("cname", 20)};
        c += series("m", 1, 12, B2);
        c << B2("mt") << I("nyear");
        t << TableDef{"cashflow", c, {tag("nglid")}};
    }

    // plvalues: profit-and-loss lines. Chosen: levelname and ledger C(30)
    // (fixed texts of up to 24 characters), amt B(2).
    t << TableDef{"plvalues",
                  {I("level1"), C("levelname", 30), I("nglid"), I("norder"), C("ledger", 30), I("band"), B2("amt"), I("npr")},
                  {tag("nglid")}};

    // traddata: trading report lines. Chosen: cname C(30) (harvest lines run
    // past 20 with a long area abbreviation), numbers N(12,2), level N(1).
    {
        QList<Column> c{C("cname", 30)};
        for (const char* n : {"openn", "purchn", "tinn", "bthsn", "salen", "dthsn", "ratn", "toutn", "closen"})
            c << N(QString::fromLatin1(n), 12, 2);
        c << N("level", 1);
        t << TableDef{"traddata", c, {}};
    }

    // gmlive and gmvalues: margin report lines. Chosen: level1 N(1), npr N(2),
    // ledger and descp C(20), ave N(12,2), total N(12), paddname C(25);
    // gmlive.qnt B(2) until 5.070 gives it 3 decimals, gmvalues.qnt B(3).
    t << TableDef{"gmlive",
                  {N("level1", 1), N("npr", 2), C("ledger", 20), C("descp", 20), B2("qnt"), N("ave", 12, 2), N("total", 12),
                   C("paddname", 25)},
                  {}};
    t << TableDef{"gmvalues",
                  {N("level1", 1), N("npr", 2), C("ledger", 20), C("descp", 20), B("qnt", 3), N("ave", 12, 2), N("total", 12)},
                  {}};

    // expdata: staging table of the one-year cashflow exports; its column
    // order is the file's. Chosen: cname C(20), exp N(5), m1 to m12 N(12,2).
    {
        QList<Column> c{C("cname", 20), N("exp", 5)};
        c += series("m", 1, 12, [](const QString& n) { return N(n, 12, 2); });
        t << TableDef{"expdata", c, {}};
    }

    // bs: balance-sheet lines. Chosen: cname and descrip C(30), values B(0),
    // cline0 to cline3 C(20).
    {
        QList<Column> c{I("nlevel"), C("cname", 30), C("descrip", 30), B0("opening"), B0("tot1"), B0("tot2"), B0("tot3")};
        c += series("cline", 0, 3, [](const QString& n) { return C(n, 20); });
        c += series("level", 0, 3, I);
        t << TableDef{"bs", c, {tag("nlevel")}};
    }

    // movements: the movement list. Chosen: ent C(20), entid I, short C(6)
    // (chart shortcut), band C(6) (band short label), ledger C(20), qty B(3),
    // amt B(2), mth C(8) (timing name).
    t << TableDef{"movements",
                  {C("ent", 20), I("entid"), C("short", 6), C("band", 6), C("ledger", 20), C("descp", 20), B("qty", 3),
                   B2("amt"), C("mth", 8)},
                  {}};

    return t;
}

QList<TableDef> shippedTables()
{
    QList<TableDef> t;
    // country: words and tax rate per country code. Chosen: country C(3),
    // gst C(10), gstrate N(6,2), rations C(20), hectares C(20), ha C(6).
    t << TableDef{"country",
                  {C("country", 3), C("gst", 10), N("gstrate", 6, 2), C("rations", 20), C("hectares", 20), C("ha", 6)},
                  {tag("country")}};
    // vatrate: tax types per country. Chosen: country C(3), type C(1).
    t << TableDef{"vatrate", {C("country", 3), C("type", 1)}, {tag("country")}};
    // adjusttype2: the master list of adjustment types, laid out as adjusttype.
    t << TableDef{"adjusttype2", {I("num"), C("lorp", 1), I("type"), C("cname", 30), L("ldelete")}, {tag("num")}};
    // loantype: loan types by position. Chosen: typename C(20).
    t << TableDef{"loantype", {I("num"), C("typename", 20)}, {tag("num")}};
    // priceranges: largest yearly change of percentile per crop. Chosen:
    // num N(4), cname C(20), nrange N(4) (a change of whole percentiles).
    t << TableDef{"priceranges", {N("num", 4), C("cname", 20), N("nrange", 4)}, {}};
    // Percentile price tables: whole numbers but for the name and the price.
    // Chosen: cropname C(20), price B(0).
    t << TableDef{"croppercentiles", {I("num"), I("ncrop"), C("cropname", 20), I("percentile"), B0("price")}, {}};
    t << TableDef{"woolpercentiles", {I("num"), I("micron"), I("percentile"), B0("price")}, {}};
    t << TableDef{"meatpercentiles", {I("num"), I("type"), I("percentile"), B0("price")}, {}};
    // Help pages. Chosen: the titles chead and chead2 C(40) (the re-ordering
    // list holds 40 characters of a title); a page number is unique in its table.
    for (const char* name : {"docu", "docugbr"})
        t << TableDef{QString::fromLatin1(name),
                      {I("docid"), M("dname"), C("chead", 40), I("norder"), C("chead2", 40), I("norder2"), I("mmenu")},
                      {key("docid"), tag("norder"), tag("norder2")}};
    t << TableDef{"concept", {I("docid"), M("dname"), C("chead", 40), I("norder"), I("mmenu")}, {key("docid"), tag("norder")}};
    // settings: the program's own settings shipped with it, one row per name
    // (the Utilities access code as a salted hash). Chosen: name C(30), value C(200).
    t << TableDef{"settings", {C("name", 30), C("value", 200)}, {key("name")}};
    return t;
}

} // namespace tv::store

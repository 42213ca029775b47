/*
 * Produces the rows, headings and totals of the trading reports: the movement list, one account's
 * year, the schedules of all plan years, and the transfers. The caller picks an EnterpriseChoice
 * from one of the selection lists and hands it, or its id, to a fill function. The trading
 * account, schedule and transfer fills load rows, build maps in memory and then replace the
 * contents of a work table; the movement list is built by SQL inside its work table and read back.
 * The trading account and the schedules share traddata, so each fill replaces what the other left
 * there. Work table writes use transactions that leave the change flag alone.
 */
#include "trading/reports.h"

#include "businesssetup/enterprisearea.h"
#include "businesssetup/nominate.h"
#include "session/globals.h"
#include "store/budgetlines.h"
#include "store/database.h"
#include "store/error.h"
#include "store/numbers.h"
#include "store/plancalendar.h"
#include "trading/recordio.h"
#include "trading/records.h"

#include <QHash>
#include <QSet>

namespace tv::trading {

namespace {

using store::Database;

// Chart texts are held trimmed. A default-made row has empty texts and zero ids, and this is what
// QHash::value returns for an id that is not in the chart, so lookups need no separate test.
struct ChartRow {
    QString sht, cname;
    int nband = 0;
    int nsc = 0, npc = 0;
    QString clps;
};

QHash<int, ChartRow> chartRows(Database& db)
{
    QHash<int, ChartRow> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nglid, sht, cname, nband, nsc, npc, clps FROM nominal ORDER BY rid"))) {
        const int id = r.value("nglid").toInt();
        if (out.contains(id))
            continue; // the first row of an id is the row
        // The band is rounded before the cast because int() cuts off decimals: 2.9999 would become
        // 2 instead of 3.
        out.insert(id, {r.value("sht").toString().trimmed(), r.value("cname").toString().trimmed(), int(roundTo(r.value("nband").toDouble(), 0)),
                        r.value("nsc").toInt(), r.value("npc").toInt(), r.value("clps").toString().trimmed()});
    }
    return out;
}

QHash<int, QString> bandShortNames(Database& db)
{
    QHash<int, QString> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT nbandno, cbandshrt FROM bands ORDER BY rid"))) {
        const int n = int(roundTo(r.value("nbandno").toDouble(), 0));
        if (!out.contains(n))
            out.insert(n, r.value("cbandshrt").toString().trimmed());
    }
    return out;
}

QHash<int, QString> entYearNames(Database& db)
{
    QHash<int, QString> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, cname FROM ent ORDER BY rid"))) {
        const int id = r.value("entid").toInt();
        if (!out.contains(id))
            out.insert(id, r.value("cname").toString().trimmed());
    }
    return out;
}

// The query must select all five of these columns, since a missing one would silently read as 0 or
// empty text. The struct is filled by position, so the order here must be that of its declaration.
EnterpriseChoice choiceFrom(const QVariantMap& r)
{
    return {r.value("cname").toString().trimmed(), r.value("entid").toInt(), r.value("entone").toInt(), r.value("nglid").toInt(),
            r.value("lorp").toString().trimmed()};
}

// One entry per name, in name order; of rows that share a name the first stored.
QList<EnterpriseChoice> distinctByName(const QList<QVariantMap>& rows)
{
    QList<EnterpriseChoice> out;
    QSet<QString> seen;
    for (const QVariantMap& r : rows) {
        EnterpriseChoice c = choiceFrom(r);
        // Names are compared after trimming but with case kept: "Wheat" and "Wheat " are one
        // entry, "wheat" is another.
        if (seen.contains(c.name))
            continue;
        seen.insert(c.name);
        out << c;
    }
    return out;
}

// Each name is both a column of traddata and a key of the row maps, so a key spelled differently
// in a row would leave its column without a value.
const QStringList& traddataFields()
{
    static const QStringList f{"cname", "openn", "purchn", "tinn", "bthsn", "salen", "dthsn", "ratn", "toutn", "closen", "level", "nyear"};
    return f;
}

const QStringList& transrepFields()
{
    static const QStringList f{"num", "tradfrom", "tradto", "subfrom", "subfromname", "subto", "subtoname", "qnt",
                               "amount", "lorp", "entfrom", "entfromname", "entto", "enttoname", "nyear"};
    return f;
}

// Empties the table and writes the rows, all or nothing, leaving the backup flag alone.
void writeReportTable(Database& db, const QString& table, const QStringList& fields, const QList<QVariantMap>& rows)
{
    // Opened before the table is emptied, so that the delete and the inserts belong to one
    // transaction.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    emptyReportTable(db, table);
    io::RowWriter w(db, table, fields);
    QVariantList values;
    for (const QVariantMap& r : rows) {
        values.clear();
        // Values are collected in field order because RowWriter binds by position; the order of
        // the keys in the map does not matter.
        for (const QString& f : fields)
            values << r.value(f);
        w.insert(values);
    }
    t.commit();
}

// Average per head or unit, to two decimals: 1000 over 3 gives 333.33. A zero or negative number
// gives 0, which avoids a division by zero.
double ratio(double value, double number) { return number > 0 ? roundTo(value / number, 2) : 0.0; }

// One subclass line of traddata. bthsn is 0 because births and harvest are held on the
// account-year, not on the subclass. Level 1 marks a subclass line and level 2 the pool line that
// fillTradingSchedules adds.
QVariantMap subclassRow(const SubclassYear& s, int nyear)
{
    return {{"cname", s.cname}, {"openn", s.bopenn}, {"purchn", s.bpurchn}, {"tinn", s.btinn}, {"bthsn", 0.0}, {"salen", s.bsalen},
            {"dthsn", s.bdeathn}, {"ratn", s.bratn}, {"toutn", s.btoutn}, {"closen", s.bclosn}, {"level", 1}, {"nyear", nyear}};
}

QList<SubclassYear> liveSubclassYears(Database& db)
{
    QList<SubclassYear> out;
    for (const SubclassYear& s : loadSubclassYears(db))
        if (!s.ldelete)
            out << s;
    return out;
}

// Returns a pointer into the given list, so the list must stay alive and unchanged while the
// pointer is used; a temporary list must not be passed. Null means the account has no live row for
// that year.
const AccountYear* accountYearOf(const QList<AccountYear>& rows, int account, int year)
{
    for (const AccountYear& a : rows)
        if (!a.ldelete && a.nglid.value == account && a.nyear == year)
            return &a;
    return nullptr;
}

std::pair<int, int> planYears(Database& db)
{
    const QList<QVariantMap> g = db.rows(QStringLiteral("SELECT firstyear, lastyear FROM general ORDER BY rid LIMIT 1"));
    if (g.isEmpty())
        throw Error(QStringLiteral("The business record is missing from the data set."));
    const int first = g.front().value("firstyear").toInt();
    // The last year is never before the first: with firstyear 2024 and lastyear 0 the result is
    // 2024 to 2024, so loops over the plan years run at least once.
    return {first, std::max(first, g.front().value("lastyear").toInt())};
}

} // namespace

void emptyReportTable(Database& db, const QString& table)
{
    // The name goes into a DELETE without a condition, so only these three work tables are
    // accepted; any other name throws before a row is touched.
    static const QSet<QString> tables{"traddata", "transrep", "movements"};
    if (!tables.contains(table))
        throw Error(QStringLiteral("Internal error: %1 is not a report work table.").arg(table));
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    t.commit();
}

// Lowers the whole text, then raises the first character of each word: "HECTARES per farm" becomes
// "Hectares Per Farm".
QString properCase(const QString& text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        // Only white space starts a new word. After any other character the next letter stays
        // small, so "(ha)" is left as it is.
        start = c.isSpace();
    }
    return out;
}

// The heading is spread over two lines or cells: "Home" and "Use" for GB, otherwise an empty first
// part and the rations word from the settings.
QPair<QString, QString> rationsHeading(const shell::Globals& g)
{
    if (g.gblcountry.trimmed() == QLatin1String("GB"))
        return {QStringLiteral("Home"), QStringLiteral("Use")};
    return {QString(), g.gblrations.trimmed()};
}

// ---------------------------------------------------------------- movements list

QString movementWord(const QString& lorp, int code)
{
    const QString t = lorp.trimmed();
    const bool livestock = t == QLatin1String("B") || t == QLatin1String("T");
    // Livestock has just two words, so any code other than Deaths gives "Rations". The CASE in
    // fillMovementList branches the same way in SQL, so a new branch here needs one there.
    if (livestock)
        return code == Deaths ? QStringLiteral("Deaths") : QStringLiteral("Rations");
    if (code == Deaths)
        return QStringLiteral("Wastage");
    if (code == Rations)
        return QStringLiteral("Seed used");
    // Reached by fed-out rows and by any other code that is neither Deaths nor Rations.
    return QStringLiteral("Feed from into");
}

// Unlike the other selection lists, this one keeps enterprises that share a name, as the movement
// list selects by enterprise-year id.
QList<EnterpriseChoice> movementEnterprises(Database& db, int year)
{
    QList<EnterpriseChoice> out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT entid, entone, nglid, cname, lorp FROM ent WHERE nyear=? AND lused<>0 "
                                                       "ORDER BY cname, rid"),
                                        {year}))
        out << choiceFrom(r);
    return out;
}

namespace {

// The sixteen timing names as a table the fill joins on.
QString timingTable()
{
    QStringList v;
    // The codes are written as numbers and the names left as placeholders. This table opens both
    // statements, so the sixteen names must come first in their bind lists.
    for (int code = 1; code <= 16; ++code)
        v << QStringLiteral("(%1, ?)").arg(code);
    return QStringLiteral("timing(code, name) AS (VALUES %1)").arg(v.join(','));
}

// The first stored row of each chart row, band and enterprise-year, for the
// fill's joins (an id held twice names its first row).
const char* const kLookups =
    ", chart AS (SELECT nglid, sht, cname, nband, min(rid) FROM nominal GROUP BY nglid)"
    ", band AS (SELECT nbandno, cbandshrt, min(rid) FROM bands GROUP BY nbandno)"
    ", ents AS (SELECT entid, cname, min(rid) FROM ent GROUP BY entid) ";

// A text as the work table's column keeps it.
QString cut(const QString& expr, int width) { return QStringLiteral("substr(rtrim(coalesce(%1, '')), 1, %2)").arg(expr).arg(width); }

} // namespace

// The list is made inside SQLite, one INSERT for the budget lines and one for
// the trading movements: a year of a large plan holds tens of thousands of
// lines, and the report prints the table as written.
QList<QVariantMap> fillMovementList(Database& db, int year, MovementSelection kind, int entYearId)
{
    QVariantList timing;
    for (const QString& n : store::PlanCalendar::fromDatabase(db).timingNames())
        timing << n;
    // The statements hold sixteen name placeholders. A shorter list is filled up with empty texts;
    // otherwise the values bound after the names would move into the wrong places.
    while (timing.size() < 16)
        timing << QString();
    // The same reading of the overdraft-interest row as the interest calculation's.
    const int overdraftRow = businesssetup::loadNomination(db).overdraftInterest;
    // Still a pattern: its %1 is filled later with a column or with a placeholder, depending on
    // whose name is wanted.
    const QString entName = QStringLiteral("(SELECT cname FROM ents WHERE ents.entid = %1)");
    // LEFT JOIN keeps a line whose code has no chart row or band; its texts then come out empty
    // through cut.
    const QString chartRow = QStringLiteral("LEFT JOIN chart n ON n.nglid = %1 LEFT JOIN band b ON b.nbandno = n.nband ");
    // The SELECT of both statements must deliver these nine columns in this order.
    const QString insert = QStringLiteral("INSERT INTO movements (ent, entid, short, band, ledger, descp, qty, amt, mth) ");

    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    emptyReportTable(db, QStringLiteral("movements"));

    QString which;
    // Values are bound in the order in which the question marks appear in the finished text:
    // timing names, year, the enterprise if one is chosen, then the overdraft row twice.
    QVariantList binds = timing;
    if (kind == MovementSelection::SingleEnterprise) {
        which = QStringLiteral(" AND i.entid = ?");
        binds << year << entYearId;
    } else if (kind == MovementSelection::NonEnterprise) {
        which = QStringLiteral(" AND i.entid = 0");
        binds << year;
    } else {
        binds << year;
    }
    // Bound twice because the condition first tests whether such a row is nominated. With 0 the
    // test fails and no line is left out; with 57 the budget lines of chart row 57 are skipped.
    binds << overdraftRow << overdraftRow;
    // The strings go into one arg call, which replaces all markers in a single pass. Ordering by
    // i.rid gives the work table's rows the stored order of the budget lines.
    db.exec(QStringLiteral("WITH %1").arg(timingTable()) + QLatin1String(kLookups) + insert +
                QStringLiteral("SELECT CASE WHEN i.entid = 0 THEN '' ELSE %1 END, i.entid, %2, %3, %4, %5, i.qnt, i.amt, %6 "
                               "FROM items i %7 LEFT JOIN timing t ON t.code = CAST(i.nmth AS INTEGER) "
                               "WHERE i.nyear = ? AND coalesce(i.ldelete, 0) = 0%8 AND NOT (? <> 0 AND i.nglid = ?) ORDER BY i.rid")
                    .arg(cut(entName.arg("i.entid"), 20), cut("n.sht", 6), cut("b.cbandshrt", 6), cut("n.cname", 20), cut("i.descp", 20),
                         cut("t.name", 8), chartRow.arg("i.nglid"), which),
            binds);

    // Trading movements are added for a single enterprise and for the whole business, but not when
    // only non-enterprise lines are wanted.
    if (kind != MovementSelection::NonEnterprise) {
        // Movement words and timing names come from the one rule of each.
        QVariantList mbinds = timing;
        const QString entColumn = kind == MovementSelection::SingleEnterprise
            ? cut(entName.arg("?"), 20)
            : QStringLiteral("CASE WHEN m.entid = 0 THEN 'Non enterprise' ELSE %1 END").arg(cut(entName.arg("m.entid"), 20));
        // In this case the name column, the first one selected, holds a placeholder of its own, so
        // the id is bound directly after the timing names and before the movement words.
        if (kind == MovementSelection::SingleEnterprise)
            mbinds << entYearId;
        // The five words follow the branches of the CASE below: livestock deaths, livestock
        // rations, produce deaths, produce rations, fed out.
        mbinds << movementWord("B", Deaths) << movementWord("B", Rations) << movementWord("C", Deaths) << movementWord("C", Rations)
               << movementWord("C", FedOut);
        mbinds << year;
        if (kind == MovementSelection::SingleEnterprise)
            mbinds << entYearId;
        // The codes -1, -2 and -3 are spelled out here and must agree with Deaths, Rations and
        // FedOut. A row with lorp C and code -2 takes the fourth word, "Seed used"; the same code
        // with lorp B takes the second, "Rations".
        const QString word = QStringLiteral("CASE WHEN trim(m.lorp) IN ('B', 'T') THEN CASE WHEN m.nglid = -1 THEN ? ELSE ? END "
                                            "ELSE CASE m.nglid WHEN -1 THEN ? WHEN -2 THEN ? ELSE ? END END");
        // A positive nglid is a chart row and supplies the short name, band and ledger texts;
        // other codes leave the first two empty and show the movement word as ledger. On fed-out
        // rows, code -3, mth holds the receiving enterprise-year, so its name becomes the
        // description and the timing stays empty instead of naming a false month.
        db.exec(QStringLiteral("WITH %1").arg(timingTable()) + QLatin1String(kLookups) + insert +
                    QStringLiteral("SELECT %1, m.entid, CASE WHEN m.nglid > 0 THEN %2 ELSE '' END, CASE WHEN m.nglid > 0 THEN %3 ELSE '' END, "
                                   "CASE WHEN m.nglid > 0 THEN %4 ELSE %5 END, "
                                   "CASE WHEN m.nglid = -3 THEN %6 ELSE %7 END, m.qnt, m.amt, "
                                   "CASE WHEN m.nglid = -3 THEN '' ELSE %8 END "
                                   "FROM ltradmov m %9 LEFT JOIN timing t ON t.code = m.mth "
                                   "WHERE m.nyear = ? AND coalesce(m.ldelete, 0) = 0%10 ORDER BY m.rid")
                        .arg(entColumn, cut("n.sht", 6), cut("b.cbandshrt", 6), cut("n.cname", 20), word, cut(entName.arg("m.mth"), 20),
                             cut("m.descp", 20), cut("t.name", 8), chartRow.arg("m.nglid"),
                             kind == MovementSelection::SingleEnterprise ? QStringLiteral(" AND m.entid = ?") : QString()),
                mbinds);
    }
    t.commit();
    // Budget lines come before trading movements, because they were inserted first and the work
    // table is read in rid order.
    return db.rows(QStringLiteral("SELECT ent, entid, short, band, ledger, descp, qty, amt, mth FROM movements ORDER BY rid"));
}

// ---------------------------------------------------------------- trading account

QList<EnterpriseChoice> tradingAccountEnterprises(Database& db, int year)
{
    // Only used enterprises with a trading account are offered. With the rows sorted by name and
    // then rid, the first stored row of a shared name is the one kept.
    return distinctByName(db.rows(QStringLiteral("SELECT entid, entone, nglid, cname, lorp FROM ent "
                                                 "WHERE nyear=? AND lused<>0 AND nglid>0 ORDER BY cname, rid"),
                                  {year}));
}

// Copies the account's chart links and class into its account-year rows and returns how many rows
// were written. It covers all years and also rows marked deleted. It opens no transaction, so a
// caller that needs all rows or none must hold one.
int writeAccountLinks(Database& db, int account)
{
    if (account <= 0)
        return 0;
    const QHash<int, ChartRow> chart = chartRows(db);
    const ChartRow row = chart.value(account);
    int changed = 0;
    io::RowWriter w(db, QStringLiteral("tradpl"), {"nsc", "npc", "clps"});
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT rid, nsc, npc, clps FROM tradpl WHERE nglid=? ORDER BY rid"), {account})) {
        // Rows that already agree are skipped, so a second call with an unchanged chart writes
        // nothing and returns 0.
        if (r.value("nsc").toInt() == row.nsc && r.value("npc").toInt() == row.npc && r.value("clps").toString().trimmed() == row.clps)
            continue;
        w.update(r.value("rid").toLongLong(), {row.nsc, row.npc, row.clps});
        ++changed;
    }
    return changed;
}

ReportRows fillTradingAccount(Database& db, const shell::Globals& g, const EnterpriseChoice& e, int year, int basis)
{
    const QHash<int, ChartRow> chart = chartRows(db);
    const ChartRow account = chart.value(e.account);
    // Without an account this is false, so the produce layout and wording are used.
    const bool livestock = e.account > 0 && account.clps == QLatin1String("L");
    // Basis 2 selects the taxation values; any other number gives the management values.
    const bool tax = basis == 2;

    ReportRows out;
    out.layout = livestock ? QStringLiteral("tradl2") : QStringLiteral("tradp2");
    QVariantMap& p = out.params;
    p.insert("entname", e.name);
    p.insert("yr", year);
    p.insert("mtname", tax ? QStringLiteral("Taxation") : QStringLiteral("Management"));
    p.insert("taname", livestock ? QStringLiteral("Livestock Trading Account") : QStringLiteral("Produce Trading Account"));
    p.insert("sname", chart.value(account.nsc).cname);
    p.insert("pname", chart.value(account.npc).cname);
    p.insert("dname", livestock ? QStringLiteral("Deaths") : QStringLiteral("Wastage"));
    p.insert("rname", livestock ? g.gblrations.trimmed() : QStringLiteral("Seed used"));
    const QString bname = livestock ? QStringLiteral("Births") : QStringLiteral("Harvest");
    p.insert("bname", bname);
    const auto [ration1, ration2] = rationsHeading(g);
    p.insert("ration1", ration1);
    p.insert("ration2", ration2);
    p.insert("hectares", properCase(g.gblhectares.trimmed()) + QStringLiteral(" ="));
    // Only crops have an area; for the other kinds the layout receives 0.
    p.insert("nsize", e.lorp == QLatin1String("C") ? businesssetup::enterpriseArea(db, e.entYearId, e.entone, year) : 0.0);

    // Account figures of the year; with no account-year every figure is 0 and
    // the report says so, rather than showing figures of another run.
    const QList<AccountYear> accountYears = loadAccountYears(db);
    const AccountYear* ay = e.account > 0 ? accountYearOf(accountYears, e.account, year) : nullptr;
    // A copy with zeros in place of a missing row lets the sums below run without null tests.
    const AccountYear a = ay ? *ay : AccountYear();
    p.insert("notice", e.account > 0 && !ay ? QStringLiteral("This account has no trading figures for %1.").arg(year) : QString());

    const double openv = tax ? a.bopenvt : a.bopenvm;
    const double closev = tax ? a.bclosvtax : a.bclosvman;
    // What leaves the births or harvest pool counts as transferred out, together with what leaves
    // the subclasses.
    const double toutn = a.btoutn + a.bbthnout;
    // What the account ends with and gave out, less what it began with and took in. Closing 500,
    // sales 300, rations 20 and transfers out 80 make 900; opening 400, purchases 150 and
    // transfers in 50 make 600; the result is 300. Deaths have no value of their own here. A
    // result of exactly 0 is captioned as a profit.
    const double tpv = closev + a.bsalev + a.bratv + a.btoutv - openv - a.bpurchv - a.btinv;
    p.insert("tname", tpv < 0 ? QStringLiteral("Trading Loss") : QStringLiteral("Trading Profit"));
    // The keys are the parameter names handed to the report, and the account schedule below takes
    // its averages from this map too.
    const QVariantMap numbers{{"openn", a.bopenn}, {"purchn", a.bpurchn}, {"tinn", a.btinn}, {"bthsn", a.bbthn}, {"salen", a.bsalen},
                              {"dthn", a.bdeathn}, {"ratn", a.bratn}, {"toutn", toutn}, {"closen", a.bclosn},
                              {"openv", openv}, {"purchv", a.bpurchv}, {"tinv", a.btinv}, {"salev", a.bsalev}, {"ratv", a.bratv},
                              {"toutv", a.btoutv}, {"closev", closev}, {"tpv", tpv},
                              {"opena", ratio(openv, a.bopenn)}, {"purcha", ratio(a.bpurchv, a.bpurchn)}, {"tina", ratio(a.btinv, a.btinn)},
                              {"salea", ratio(a.bsalev, a.bsalen)}, {"rata", ratio(a.bratv, a.bratn)}, {"touta", ratio(a.btoutv, toutn)},
                              {"closea", ratio(closev, a.bclosn)}};
    p.insert(numbers);

    // Subclass rows and the column totals, the births or harvest included.
    double toto = 0, totp = 0, totin = 0, tots = 0, totd = 0, totr = 0, totout = 0, totc = 0;
    if (e.account > 0) {
        for (const SubclassYear& s : liveSubclassYears(db)) {
            if (s.nglid.value != e.account || s.nyear != year)
                continue;
            // The year is given as 0 because this report covers one year only; the schedules pass
            // the real year.
            QVariantMap r = subclassRow(s, 0);
            out.rows << r;
            toto += s.bopenn;
            totp += s.bpurchn;
            totin += s.btinn;
            tots += s.bsalen;
            totd += s.bdeathn;
            totr += s.bratn;
            totout += s.btoutn;
            totc += s.bclosn;
        }
    }
    // What is left in the pool after its transfers: 40 births with 35 moved out leave 5. This
    // should come to 0, and anything else sets the error text below.
    const double tbthsclose = a.bbthn - a.bbthnout;
    // The pool is not among the subclass rows, so its outgoing and closing numbers are added here;
    // otherwise the column totals would miss them.
    totout += a.bbthnout;
    totc += tbthsclose;
    p.insert({{"tbths", a.bbthn}, {"tbthsout", a.bbthnout}, {"tbthsclose", tbthsclose},
              {"toto", toto}, {"totp", totp}, {"totin", totin}, {"totb", a.bbthn}, {"tots", tots}, {"totd", totd},
              {"totr", totr}, {"totout", totout}, {"totc", totc}});
    // Comparing exactly with 0 works because two equal stored numbers subtract to exactly 0.
    p.insert("errorname", tbthsclose != 0 ? QStringLiteral("Closing numbers for %1 must be zero").arg(bname) : QString());
    // The account schedule beside the subclass table: number, value and
    // average of each line from opening to closing, then the result.
    auto line = [&](const QString& caption, const QVariant& n, const QVariant& v, const QVariant& avg) {
        // An empty QVariant marks a cell the line does not have, such as the value of deaths, so
        // that it is not shown as 0.
        return QVariantMap{{"caption", caption}, {"number", n}, {"value", v}, {"average", avg}};
    };
    out.lists.insert(QStringLiteral("account"), QList<QVariantMap>{
        line(QStringLiteral("Opening"), a.bopenn, openv, numbers.value("opena")),
        line(p.value("pname").toString().isEmpty() ? QStringLiteral("Purchases") : p.value("pname").toString(), a.bpurchn, a.bpurchv, numbers.value("purcha")),
        line(QStringLiteral("Transfers in"), a.btinn, a.btinv, numbers.value("tina")),
        line(bname, a.bbthn, QVariant(), QVariant()),
        line(p.value("sname").toString().isEmpty() ? QStringLiteral("Sales") : p.value("sname").toString(), a.bsalen, a.bsalev, numbers.value("salea")),
        line(p.value("dname").toString(), a.bdeathn, QVariant(), QVariant()),
        line(p.value("rname").toString(), a.bratn, a.bratv, numbers.value("rata")),
        line(QStringLiteral("Transfers out"), toutn, a.btoutv, numbers.value("touta")),
        line(QStringLiteral("Closing"), a.bclosn, closev, numbers.value("closea")),
        line(p.value("tname").toString(), QVariant(), tpv, QVariant()),
    });
    // Depends on subclass rows alone: an account-year without live subclasses still counts as not
    // found, although the parameters hold its figures.
    out.found = !out.rows.isEmpty();
    // Runs with no rows as well, which clears the lines of the previous report.
    writeReportTable(db, QStringLiteral("traddata"), traddataFields(), out.rows);
    return out;
}

// ---------------------------------------------------------------- schedules of every year

QList<EnterpriseChoice> scheduleEnterprises(Database& db)
{
    // Enterprises are picked from the base year's rows only. The fill finds the other years
    // through entone, so one choice serves the whole plan.
    const int first = planYears(db).first;
    return distinctByName(db.rows(QStringLiteral("SELECT entid, entone, nglid, cname, lorp FROM ent "
                                                 "WHERE nyear=? AND lorp NOT IN ('P', 'O') ORDER BY cname, rid"),
                                  {first}));
}

QString harvestPoolName(const shell::Globals& g, double area)
{
    // The area is rounded to whole units and padded on the left to five characters: with the unit
    // "ha" and 123.4 the name is "Harvest : Ha =   123".
    return QStringLiteral("Harvest : ") + properCase(g.gblha) + QStringLiteral(" = ") +
           QStringLiteral("%1").arg(QString::number(roundTo(area, 0), 'f', 0), 5);
}

namespace {
// The enterprise's row of a year: the row of its master in that year.
int entYearOf(Database& db, int entone, int year)
{
    // Each year has its own enterprise id, while entone stays the same through the years. The
    // transfers report treats 0 as no row for that year.
    return db.scalar(QStringLiteral("SELECT entid FROM ent WHERE entone=? AND nyear=? ORDER BY rid LIMIT 1"), {entone, year}).toInt();
}
} // namespace

ReportRows fillTradingSchedules(Database& db, const shell::Globals& g, const EnterpriseChoice& e)
{
    const auto [first, last] = planYears(db);
    const bool crop = e.lorp == QLatin1String("C");
    ReportRows out;
    out.layout = e.lorp == QLatin1String("B") || e.lorp == QLatin1String("T") ? QStringLiteral("tradl22") : QStringLiteral("tradp22");
    bool unallocated = false;
    QString lastPool;
    if (e.account > 0) {
        // Both tables are read once before the loop and then searched for each year.
        const QList<SubclassYear> subclasses = liveSubclassYears(db);
        const QList<AccountYear> accountYears = loadAccountYears(db);
        for (int y = first; y <= last; ++y) {
            // The label is made for each year because a crop's area can change from year to year.
            const QString pool = crop ? harvestPoolName(g, businesssetup::enterpriseArea(db, entYearOf(db, e.entone, y), e.entone, y))
                                      : QStringLiteral("Births");
            lastPool = pool;
            for (const SubclassYear& s : subclasses)
                if (s.nglid.value == e.account && s.nyear == y)
                    out.rows << subclassRow(s, y);
            // The pool line comes after the subclasses of its year, at level 2. A year without an
            // account-year gets no pool line.
            if (const AccountYear* a = accountYearOf(accountYears, e.account, y)) {
                const double close = a->bbthn - a->bbthnout;
                out.rows << QVariantMap{{"cname", pool}, {"openn", 0.0}, {"purchn", 0.0}, {"tinn", 0.0}, {"bthsn", a->bbthn},
                                        {"salen", 0.0}, {"dthsn", 0.0}, {"ratn", 0.0}, {"toutn", a->bbthnout}, {"closen", close},
                                        {"level", 2}, {"nyear", y}};
                // Once set it stays set, so a remainder in one year brings up the message even if
                // later years close at 0.
                unallocated = unallocated || close != 0;
            }
        }
    }
    const auto [ration1, ration2] = rationsHeading(g);
    out.params = {{"entname", e.name}, {"mtname", QStringLiteral("Management")}, {"ration1", ration1}, {"ration2", ration2},
                  {"errorname", unallocated ? QStringLiteral("Closing numbers for %1 must be zero").arg(lastPool.trimmed()) : QString()}};
    out.found = !out.rows.isEmpty();
    writeReportTable(db, QStringLiteral("traddata"), traddataFields(), out.rows);
    return out;
}

// ---------------------------------------------------------------- transfers and fed out

ReportRows fillTransfersReport(Database& db, const EnterpriseChoice& e)
{
    const auto [first, last] = planYears(db);
    const QHash<int, QString> ents = entYearNames(db);
    // Subclass names by year and id.
    QHash<qint64, QString> subclassNames;
    for (const SubclassYear& s : liveSubclassYears(db)) {
        // Packs year and id into one key, the year in the upper 32 bits. The cast to quint32 keeps
        // a negative id, such as that of the pool, from spreading its sign bits over the year.
        const qint64 k = (qint64(s.nyear) << 32) | quint32(s.ntradno.value);
        if (!subclassNames.contains(k))
            subclassNames.insert(k, s.cname);
    }
    // Must pack the key exactly as above. A subclass without a live row in that year gives an
    // empty name.
    auto subclassName = [&](int year, int id) { return subclassNames.value((qint64(year) << 32) | quint32(id)); };
    const QString pool = e.lorp == QLatin1String("C") ? QStringLiteral("Harvest") : QStringLiteral("Births");

    QList<Transfer> transfers;
    for (const Transfer& t : loadTransfers(db))
        if (!t.ldelete)
            transfers << t;
    // Fed-out rows are gathered once here, so the loop over the years does not read the movements
    // table again.
    QList<Movement> fedOut;
    for (const Movement& m : loadMovements(db))
        if (!m.ldelete && m.nglid == FedOut)
            fedOut << m;

    ReportRows out;
    out.layout = QStringLiteral("transrep");
    auto transferRow = [&](const Transfer& t, int y, const QString& fromName, const QString& entFromName, const QString& entToName) {
        return QVariantMap{{"num", t.num}, {"tradfrom", t.tradfrom.value}, {"tradto", t.tradto.value}, {"subfrom", t.subfrom.value},
                           {"subfromname", fromName}, {"subto", t.subto.value}, {"subtoname", subclassName(y, t.subto.value)},
                           {"qnt", t.qnt}, {"amount", t.amount}, {"lorp", t.lorp}, {"entfrom", t.entfrom.value},
                           {"entfromname", entFromName}, {"entto", t.entto.value}, {"enttoname", entToName}, {"nyear", y}};
    };
    for (int y = first; y <= last; ++y) {
        // Transfers and movements refer to the enterprise-year, so the id has to be found anew for
        // each year.
        const int E = entYearOf(db, e.entone, y);
        // Without this test an id of 0 would match transfers and movements that have no
        // enterprise.
        if (E == 0 || e.entone == 0)
            continue;
        // The lines of a year come in four groups: moves within the enterprise, then transfers
        // out, transfers in and fed-out rows. Only this first group puts the pool's name in place
        // of a subclass.
        for (const Transfer& t : transfers)
            if (t.entfrom.value == E && t.nyear == y && t.within)
                out.rows << transferRow(t, y, t.fromPool() ? pool : subclassName(y, t.subfrom.value), QString(), QString());
        // The other enterprise is named only if it differs from this one. A transfer not marked
        // within that has this enterprise on both sides appears here and again in the next group.
        for (const Transfer& t : transfers)
            if (t.entfrom.value == E && t.nyear == y && !t.within)
                out.rows << transferRow(t, y, subclassName(y, t.subfrom.value), QString(),
                                        t.entto.value == E ? QString() : ents.value(t.entto.value));
        for (const Transfer& t : transfers)
            if (t.entto.value == E && t.nyear == y && !t.within)
                out.rows << transferRow(t, y, subclassName(y, t.subfrom.value),
                                        t.entfrom.value == E ? QString() : ents.value(t.entfrom.value), QString());
        // No test of the year is needed, since the enterprise-year id already belongs to one year.
        // The receiver is looked up through mth, which holds its id on these rows, and the
        // description stands in place of a subclass name.
        for (const Movement& m : fedOut)
            if (m.entid.value == E)
                out.rows << QVariantMap{{"num", m.num}, {"tradfrom", 0}, {"tradto", 0}, {"subfrom", 0}, {"subfromname", m.descp},
                                        {"subto", 0}, {"subtoname", QString()}, {"qnt", m.qnt}, {"amount", m.amt},
                                        {"lorp", QString()}, {"entfrom", 0}, {"entfromname", QStringLiteral("Fed to")},
                                        {"entto", 0}, {"enttoname", ents.value(m.mth)}, {"nyear", y}};
    }
    out.params = {{"entname", e.name}};
    out.found = !out.rows.isEmpty();
    writeReportTable(db, QStringLiteral("transrep"), transrepFields(), out.rows);
    return out;
}

} // namespace tv::trading

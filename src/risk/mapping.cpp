/*
 * Rebuilds the stored list croppnames for one of four screens and checks typed numbers against
 * such a list. fillMapping loads the list, renumbers and clears it, overlays the outside names and
 * the enterprises, stores the result and returns copies of the positions in use as grid lines.
 * Both sides start at position 1, so an outside name and an enterprise in the same row are
 * neighbours, not a pair; the pairing is the number typed into num2. checkMappingNumber works on
 * the list and line it is given and touches no database.
 */
#include "risk/mapping.h"

#include "store/bulkinsert.h"
#include "store/database.h"
#include "store/error.h"
#include "store/schema.h"

#include <algorithm>

namespace tv::risk {

namespace {
struct Rule {
    bool enterprisesFirst;
    QStringList headers;
};

Rule rule(MappingScreen s)
{
    switch (s) {
    case MappingScreen::Yields:
        return {true, {" Ausfarm name", " Ausfarm No.", "Crop enterprise name", " Enter Ausfarm No.", " Name check"}};
    case MappingScreen::PricesCsiro:
        return {false, {" Foreward price name", " Price number", " Database enterprise name", " Enter price number", " Name check"}};
    case MappingScreen::Prices:
        return {false, {" Crop enterprise name", " Crop number", " Price name", " Enter crop number", " Name check"}};
    case MappingScreen::Prices2:
        return {false, {" Price name", " Price number", " Enterprise name", " Enter price number", " Name check"}};
    }
    return {};
}

// Blanks what the screen's clear blanks and puts every position out of use.
void clearList(MappingScreen s, QList<MappingRow>& list)
{
    for (MappingRow& r : list) {
        r.ldelete = true;
        r.cnameqor.clear();
        r.cnameimport.clear();
        switch (s) {
        case MappingScreen::Yields:
            // num1 may stay: the listing functions set it again on positions in use, and the
            // number check skips the others through ldelete.
            break;
        case MappingScreen::PricesCsiro:
            r.num1 = 0;
            r.num3 = 0;
            r.lorp.clear();
            break;
        case MappingScreen::Prices:
            r.num1 = 0;
            break;
        case MappingScreen::Prices2:
            r.num1 = r.num2 = r.num3 = 0;
            break;
        }
    }
}

// k counts from 1. The reference points into the list, so it must not be kept across a further
// call, which may append and move the rows.
MappingRow& position(QList<MappingRow>& list, int k)
{
    // Positions above the highest stored one are appended, for every screen
    // (the price series screen too, so no series is left off the list).
    while (list.size() < k) {
        MappingRow r;
        r.num = int(list.size()) + 1;
        list << r;
    }
    return list[k - 1];
}

void listOutside(MappingScreen s, QList<MappingRow>& list, const QStringList& outside)
{
    for (int k = 1; k <= outside.size(); ++k) {
        MappingRow& r = position(list, k);
        r.ldelete = false;
        switch (s) {
        case MappingScreen::Yields:
            r.cnameimport = outside[k - 1];
            r.num1 = k;
            break;
        case MappingScreen::PricesCsiro:
        case MappingScreen::Prices2:
            r.cnameqor = outside[k - 1];
            r.num1 = k;
            break;
        case MappingScreen::Prices:
            r.cnameimport = outside[k - 1];
            r.num2 = 0;
            break;
        }
    }
}

// For the yields screen this also wipes num1 and cnameimport, the fields listOutside fills, so it
// has to run first there. On the other screens the two functions write different names and
// numbers.
void listEnterprises(MappingScreen s, QList<MappingRow>& list, const QList<MappingEnterprise>& ents)
{
    for (int k = 1; k <= ents.size(); ++k) {
        const MappingEnterprise& e = ents[k - 1];
        MappingRow& r = position(list, k);
        r.ldelete = false;
        switch (s) {
        case MappingScreen::Yields:
            r.cnameqor = e.name;
            r.num1 = 0;
            r.cnameimport.clear();
            r.num2 = 0;
            r.num3 = e.baseYearEntid;
            break;
        case MappingScreen::PricesCsiro:
            r.cnameimport = e.name;
            r.num2 = 0;
            r.num3 = e.entid;
            break;
        case MappingScreen::Prices:
            r.cnameqor = e.name;
            // Here the enterprise carries the number to be typed, and that is its entone id, not
            // its place in the list.
            r.num1 = e.entid;
            break;
        case MappingScreen::Prices2:
            r.cnameimport = e.name;
            r.num2 = 0;
            r.num3 = e.entid;
            r.lorp = e.lorp;
            break;
        }
    }
}

// Works on a copy, so the stored row keeps its num2 and its name order. A stored yields row has
// the enterprise in cnameqor and the outside name in cnameimport; the swap puts the outside name
// first, as the headings have it.
MappingRow gridLine(MappingScreen s, const MappingRow& r)
{
    MappingRow g = r;
    g.num2 = 0;
    g.cname.clear();
    if (s == MappingScreen::Yields)
        std::swap(g.cnameqor, g.cnameimport);
    if (s == MappingScreen::Prices) {
        g.num3 = 0;
        g.lorp.clear();
    }
    if (s == MappingScreen::PricesCsiro)
        g.lorp.clear();
    return g;
}
} // namespace

QStringList mappingHeaders(MappingScreen screen) { return rule(screen).headers; }

// An enterprise with no row of ent in the first year of general is still listed, with a base-year
// id of 0.
QList<MappingEnterprise> mappingEnterprises(store::Database& db, MappingScreen screen)
{
    QList<MappingEnterprise> out;
    for (const QVariantMap& m : db.rows(QStringLiteral(
             "SELECT o.entid, o.cname, o.lorp, (SELECT e.entid FROM ent e WHERE e.entone = o.entid "
             "AND e.nyear = (SELECT g.firstyear FROM general g ORDER BY g.rid LIMIT 1) "
             "ORDER BY e.rid LIMIT 1) AS baseent FROM entone o ORDER BY o.rid"))) {
        const QString lorp = m["lorp"].toString().trimmed();
        // Yields takes type C alone, PricesCsiro takes C, B and T, and the other two screens take
        // every enterprise. Case counts, so a lower-case c is left out of the first two.
        const bool listed = screen == MappingScreen::Yields        ? lorp == QLatin1String("C")
                            : screen == MappingScreen::PricesCsiro ? (lorp == QLatin1String("C") || lorp == QLatin1String("B") || lorp == QLatin1String("T"))
                                                                   : true;
        if (listed)
            out << MappingEnterprise{m["entid"].toInt(), m["cname"].toString(), lorp, m["baseent"].toInt()};
    }
    return out;
}

// rid settles the order of rows with equal num. cname is not stored and comes back empty.
QList<MappingRow> readMappingList(store::Database& db)
{
    QList<MappingRow> list;
    for (const QVariantMap& m : db.rows(QStringLiteral(
             "SELECT num, cnameqor, num1, cnameimport, num2, ldelete, num3, lorp FROM croppnames ORDER BY num, rid"))) {
        MappingRow r;
        r.num = m["num"].toInt();
        r.cnameqor = m["cnameqor"].toString();
        r.num1 = m["num1"].toInt();
        r.cnameimport = m["cnameimport"].toString();
        r.num2 = m["num2"].toInt();
        r.ldelete = m["ldelete"].toInt() != 0;
        r.num3 = m["num3"].toInt();
        r.lorp = m["lorp"].toString();
        list << r;
    }
    return list;
}

// With 3 outside names, 5 enterprises and 8 stored positions, positions 1 to 5 end up in use, 6 to
// 8 are stored with ldelete set, and the grid has 5 lines. Stored numbers 1, 3, 3 become 1, 2, 3
// first, so that num agrees with the index position() uses.
QList<MappingRow> fillMapping(store::Database& db, MappingScreen screen, const QStringList& outside,
                              const QList<MappingEnterprise>& enterprises)
{
    QList<MappingRow> list = readMappingList(db);
    // Positions are 1, 2, 3 ... in order; a gap would be filled by position().
    for (int i = 0; i < list.size(); ++i)
        list[i].num = i + 1;
    clearList(screen, list);
    if (rule(screen).enterprisesFirst) {
        listEnterprises(screen, list, enterprises);
        listOutside(screen, list, outside);
    } else {
        listOutside(screen, list, outside);
        listEnterprises(screen, list, enterprises);
    }
    QList<QVariantList> rows;
    for (const MappingRow& r : list)
        rows << QVariantList{r.num, r.cnameqor, r.num1, r.cnameimport, r.num2, r.ldelete, r.num3, r.lorp};
    // The list as the screen opens it, rebuilt from the enterprises and the
    // imported names: not a change the user made.
    store::Transaction t(db, store::Transaction::LeavesChangeFlag);
    store::replaceRows(db, store::businessTable(QStringLiteral("croppnames")),
                       {"num", "cnameqor", "num1", "cnameimport", "num2", "ldelete", "num3", "lorp"}, rows);
    t.commit();
    QList<MappingRow> grid;
    for (const MappingRow& r : list)
        if (!r.ldelete)
            grid << gridLine(screen, r);
    return grid;
}

// Changes line in place. For the yields screen the list must be in its stored form, not grid
// lines, whose two names are swapped.
QString checkMappingNumber(MappingScreen screen, const QList<MappingRow>& list, MappingRow& line, int typed)
{
    line.num2 = typed;
    line.cname.clear();
    if (line.cnameimport.trimmed().isEmpty()) {
        line.num2 = 0;
        return QString();
    }
    // Zero means no pairing and has to leave before the search, where a position in use may itself
    // have num1 0 and would match.
    if (typed == 0)
        return QString();
    for (const MappingRow& p : list) {
        if (p.ldelete || p.num1 != typed)
            continue;
        line.cname = screen == MappingScreen::Yields ? p.cnameimport : p.cnameqor;
        return QString();
    }
    line.num2 = 0;
    return QStringLiteral("No listed item has the number %1.").arg(typed);
}

} // namespace tv::risk

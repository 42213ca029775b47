#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::store {
class Database;
}

namespace tv::risk {

// The four screens that pair a list of outside names with the business's
// enterprises through the stored list `croppnames` and a five-column grid.
enum class MappingScreen { Yields, PricesCsiro, Prices, Prices2 };

// A position of the list, and a line of the grid (cname: the " Name check").
struct MappingRow {
    int num = 0;
    QString cnameqor;
    int num1 = 0;
    QString cnameimport;
    int num2 = 0;
    bool ldelete = true;
    int num3 = 0;
    QString lorp;
    QString cname;
};

struct MappingEnterprise {
    int entid = 0;      // entone id
    QString name;
    QString lorp;
    int baseYearEntid = 0; // the enterprise's base-year row of ent (the yields screen's id)
};

// The column headings of the screen's grid.
QStringList mappingHeaders(MappingScreen screen);
// The enterprises the screen lists, in stored order of entone.
QList<MappingEnterprise> mappingEnterprises(store::Database& db, MappingScreen screen);

// The fill: clears the stored list the screen's way, lists the outside items
// and the enterprises in the screen's order (appending positions above the
// highest stored one; positions are never removed), stores the list in one
// transaction and returns the grid's lines, one per position in use.
QList<MappingRow> fillMapping(store::Database& db, MappingScreen screen, const QStringList& outside,
                              const QList<MappingEnterprise>& enterprises);

// The stored list as it stands (every position, in position order).
QList<MappingRow> readMappingList(store::Database& db);

// The name check when a typed column-4 cell is left, against the list's
// positions in use. A line without an enterprise (or, for the price series
// screen, without a series) takes no number; a number that no listed position
// carries is refused: the line goes back to 0 and the message says why.
// Returns the message, empty when the number stands.
QString checkMappingNumber(MappingScreen screen, const QList<MappingRow>& list, MappingRow& line, int typed);

} // namespace tv::risk

#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tv::store {
class Database;
}

namespace tv::helpdocs {

// The three shipped help tables. Every function takes the table by one of
// these names (never user text).
inline constexpr const char* kDocu = "docu";
inline constexpr const char* kDocuGbr = "docugbr";
inline constexpr const char* kConcept = "concept";
bool hasSecondTitle(const QString& table); // docu and docugbr: chead2 and norder2

// The edition number of the data set (general.menu): pages whose mmenu is 0
// or equal to it are listed.
int editionOf(store::Database& db);

// A browser list: titles with their page numbers, in position order (equal
// positions in stored order).
struct PageTitle {
    QString title;
    int docid = 0;
};
// The listed pages (edition filter) of table, titles from titleField
// ("chead"/"chead2") in the order of orderField ("norder"/"norder2").
QList<PageTitle> listPages(store::Database& sys, const QString& table, const QString& titleField, const QString& orderField, int edition);
// The page a chosen title names: the trimmed title equal to the chosen one,
// the last such entry winning; 0 when none.
int pageOfTitle(const QList<PageTitle>& list, const QString& chosen);

// The fields of one page.
struct PageFields {
    QString chead, chead2, dname;
    int norder = 0, norder2 = 0, mmenu = 0;
    bool operator==(const PageFields&) const = default;
};
std::optional<PageFields> readPage(store::Database& sys, const QString& table, int docid);

// The rows a help print runs over: one page, or every page of the table
// (no edition filter) in the order of orderField (stored order when empty).
QList<QVariantMap> printRows(store::Database& sys, const QString& table, int docid);
QList<QVariantMap> printAllRows(store::Database& sys, const QString& table, const QString& orderField);

// Authoring. Each write is one transaction on the shipped database.
// The largest page number in use (0 for an empty table).
int lastPageNo(store::Database& sys, const QString& table);
// Writes the pages' fields (only pages that exist); returns how many were written.
int savePages(store::Database& sys, const QString& table, const QMap<int, PageFields>& pages);
// A new, empty page numbered one above the largest in use; returns its number.
int newPage(store::Database& sys, const QString& table);

// A list being re-ordered, kept in memory: page numbers, their titles (cut to
// 40 characters) and their positions when the list was built.
struct OrderEntry {
    int docid = 0;
    int orderid = 0;
    QString title;
};
QList<OrderEntry> buildOrder(store::Database& sys, const QString& table, const QString& titleField, const QString& orderField);
// Moves the entry at index i one place up or down; false (nothing moved) at the ends.
bool moveUp(QList<OrderEntry>& list, int i);
bool moveDown(QList<OrderEntry>& list, int i);
// Writes positions 1 to n in list order into orderField.
void saveOrder(store::Database& sys, const QString& table, const QString& orderField, const QList<OrderEntry>& list);

// docugbr emptied and filled from docu, in one transaction.
void copyDocuToGbr(store::Database& sys);

} // namespace tv::helpdocs

#pragma once
// A small help table of our own in place of the shipped pages.
#include "store/database.h"
#include "store/schema.h"

namespace tv::test {

struct Page {
    int docid;
    const char* chead;
    int norder;
    const char* chead2;
    int norder2;
    int mmenu;
};

// A small help table of our own in place of the shipped pages, in both
// wordings, and a concept table.
inline void layFixturePages(store::Database& sys)
{
    const Page pages[] = {
        {1, "First page", 5, "Business details", 60, 0},
        {12, "Start page", 10, "New business", 50, 0},
        {20, "Paddocks", 20, "Paddocks and soils", 10, 0},
        {21, "Paddocks and soils", 30, "Paddock register", 20, 0},
        {30, "Twice", 40, "Twice first", 30, 0},
        {31, "Twice", 50, "Twice second", 40, 0},
        {40, "Other edition", 60, "Other edition screen", 5, 7},
    };
    store::Transaction t(sys);
    for (const char* table : {"docu", "docugbr", "concept"}) {
        sys.exec(QString("DELETE FROM %1").arg(table));
        for (const Page& p : pages) {
            QVariantMap v{{"docid", p.docid},     {"chead", p.chead},
                          {"norder", p.norder},   {"mmenu", p.mmenu},
                          {"dname", QString("%1 text of page %2").arg(table).arg(p.docid)}};
            if (QString(table) != "concept") {
                v.insert("chead2", p.chead2);
                v.insert("norder2", p.norder2);
            }
            sys.insert(store::sysdataTable(table), v);
        }
    }
    t.commit();
}

} // namespace tv::test

#pragma once
#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// A crop or pasture enterprise-year (`ent`) that paddocks can be given to.
struct EnterpriseYear {
    int entid = 0;  // enterprise-year id
    int entone = 0; // enterprise master id
    int nyear = 0;
    QString cname;
    QString lorp; // "C" or "P"
    bool used = false;
};

// One paddock in one plan year, and the enterprise-year it serves (0: none).
struct PaddockYear {
    int paddid = 0;
    QString cname;
    double usable = 0;
    int nyear = 0;
    bool allocated = false;
    int entid = 0;
    QString entname;
    QString lorp;
};

// The allocation being edited on the paddock selection screen.
struct PaddockUse {
    enum class State { NoPaddocks, NoEnterpriseYears, Ready };
    State state = State::NoPaddocks;
    QList<int> years;             // plan years shown: firstyear .. largest nyear of ent
    QList<PaddockYear> rows;      // every paddock in every year shown, year by year
    QList<EnterpriseYear> enterprises; // the crop and pasture enterprise-years, stored order

    // The row indexes of one year, in register order.
    QList<int> rowsOf(int year) const;
    const EnterpriseYear* enterprise(int entid) const;
};

// Adds what the selection screen keeps for every plan year from firstyear to
// lastyear: an `area` row per year and an `entsize` row per crop and pasture
// enterprise and year (the type name of existing ones is refreshed). Call
// inside a transaction.
void prepareYearRows(store::Database& db);

// The register against the plan years, with the stored allocations.
PaddockUse loadPaddockUse(store::Database& db);

// The enterprise-years offered for a year: crops and pastures marked Used,
// by name, each once.
QList<EnterpriseYear> enterprisesOffered(const PaddockUse& use, int year);
// The first used crop or pasture of the year in stored order, the one chosen
// when a year is picked; 0 when there is none.
int firstEnterpriseOf(const PaddockUse& use, int year);

// A click on the Used cell of a row while enterprise-year entid is chosen: a
// free paddock is given to it, one of its own is taken back, and one that
// serves another enterprise stays as it is. Enterprises are told apart by
// their id, so two of the same name never take each other's paddocks.
// Returns true when the row changed.
bool toggleAllocation(PaddockUse& use, int row, int entid);

// The usable area allocated to an enterprise-year in a year.
double allocatedArea(const PaddockUse& use, int year, int entid);

// Leaving the screen: stores the allocations of the years shown (when there
// are paddocks and enterprise-years), then the crop sizes and the yearly
// areas that follow from them. A crop's size is set to its allocated area
// only where paddocks with a usable area are allocated to it; elsewhere the
// size typed on Enterprise sizes stays. Call inside a transaction.
void savePaddockUse(store::Database& db, const PaddockUse& use);

// The sizes and areas alone (part of savePaddockUse).
void saveSizesAndAreas(store::Database& db);

} // namespace tv::businesssetup

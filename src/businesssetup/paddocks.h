#pragma once
#include <QList>
#include <QSet>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// The name a new paddock carries until the user types over it; a paddock
// still so named does not survive leaving the register.
inline const QString kNewPaddockName = QStringLiteral("<< New paddock >>");

// One paddock of the register as a screen buffers it. paddid 0 marks a row
// not yet stored: it gets its id from the "paddock" sequence when saved.
struct Paddock {
    int paddid = 0;
    QString cname;
    double size = 0;
    double usable = 0;
    double dserating = 0;
    QString soil;
    QString notes;
    bool inUse = false;
};

// The live paddocks in stored order, each marked in use or not.
QList<Paddock> loadPaddocks(store::Database& db);

// The paddocks that something points to: allocations to enterprises (`padd`),
// gross-margin lines by paddock (`items`), trading movements (`ltradmov`) and
// the crop rotation rows. Such a paddock cannot be deleted.
QSet<int> paddocksInUse(store::Database& db);
bool paddockInUse(store::Database& db, int paddid);

// Sets `lused` of every paddock from paddocksInUse.
void refreshPaddockUse(store::Database& db);

// A new, unsaved paddock row.
Paddock newPaddock();

// The usable area as typed on the register: never above the size.
double capUsable(double usable, double size);

// Checks and stores the register: rows changed or added, and the paddocks in
// `deleted` removed. New rows take their ids from the "paddock" sequence, so
// an id is never handed out twice, also after the top paddock is deleted.
// Throws tv::Error with nothing written for a negative or too large area or
// rating, or for deleting a paddock in use. Call inside a transaction.
// Returns the rows as stored (new rows with their ids).
QList<Paddock> savePaddocks(store::Database& db, const QList<Paddock>& rows, const QList<int>& deleted);

// What leaving the register does: paddocks still carrying the placeholder
// name are removed (when nothing points to them), and every live paddock
// gets the register's average usable area (2 decimals) in `avesize`. Call
// inside a transaction.
void leavePaddocks(store::Database& db);

// One-paddock editing, each stored at once: a new paddock with its id from
// the "paddock" sequence, and a rename. A blank name is refused with
// tv::Error. Call inside a transaction.
int addPaddockNamed(store::Database& db, const QString& name);
void renamePaddock(store::Database& db, int paddid, const QString& name);

// The register's average usable area: the mean over the live paddocks,
// rounded to 2 decimals; 0 for an empty register.
double averageUsable(const QList<Paddock>& rows);

} // namespace tv::businesssetup

#pragma once
#include "trading/ids.h"

#include <QList>
#include <QString>

namespace tv::store {
class Database;
}

namespace tv::trading {

// The four trading tables as typed rows. `rid` is the stored row (0 for a row
// not yet written); every list below is in stored order.

// `trad`: one subclass in one plan year.
struct SubclassYear {
    qint64 rid = 0;
    SubclassId ntradno;
    AccountId nglid;
    int nyear = 0;
    int yrno = 0; // subclassYearKey(q, ntradno)
    QString cname, calloc, clps;
    int nsc = 0, npc = 0;
    EnterpriseId entid;
    bool lused = false, ldelete = false;
    double bopenn = 0, bopenvm = 0, bopenvt = 0;
    double bpurchn = 0, bpurchv = 0, bsalen = 0, bsalev = 0;
    double bdeathn = 0, bratn = 0, bratv = 0;
    double btinn = 0, btinv = 0, btoutn = 0, btoutv = 0;
    double bclosn = 0, bclosavem = 0, bclosavet = 0;

    bool isLivestock() const { return clps == QLatin1String("L"); }
    bool operator==(const SubclassYear&) const = default;
};

// `tradpl`: one trading account in one plan year.
struct AccountYear {
    qint64 rid = 0;
    AccountId nglid;
    int nyear = 0;
    int nglidno = 0; // accountYearKey(q, nglid)
    QString alloc, clps;
    EnterpriseId entid;
    int nsc = 0, npc = 0;
    bool ldelete = false;
    double bopenn = 0, bopenvm = 0, bopenvt = 0;
    double bpurchn = 0, bpurchv = 0, bsalen = 0, bsalev = 0;
    double bdeathn = 0, bratn = 0, bratv = 0;
    double btinn = 0, btinv = 0, btoutn = 0, btoutv = 0;
    double bbthn = 0, bbthnout = 0, bbthavem = 0, bbthavet = 0;
    double bclosn = 0, bclosavem = 0, bclosavet = 0;
    double bclosvman = 0, bclosvtax = 0, bplman = 0, bpltax = 0;

    bool operator==(const AccountYear&) const = default;
};

// `ltradmov`: a sale, purchase, death, ration or fed-out movement.
struct Movement {
    qint64 rid = 0;
    int num = 0;
    int nglid = 0; // movement code, see MovementCode
    QString descp;
    int npr = 0;
    SubclassId ntradno;
    double qnt = 0, avev = 0, amt = 0;
    int mth = 0; // month 1-12; on fed-out rows the receiving enterprise-year id
    EntYearId entid;
    AccountId trad;
    int nyear = 0;
    QString lorp;
    int yrno = 0;
    int ratid = 0;
    bool ldelete = false;
    double nsize = 0; // the enterprise area on produce rows, two decimals; 1 on livestock rows
    double areaperc = 0;
    int paddid = 0;
    double avevalue = 0;

    bool isLivestock() const { return lorp == QLatin1String("B") || lorp == QLatin1String("T"); }
    bool isProduce() const { return lorp == QLatin1String("C") || lorp == QLatin1String("P"); }
    // On a fed-out row the receiving enterprise-year is kept in the month field.
    EntYearId receivingEntYear() const { return nglid == FedOut ? EntYearId(mth) : EntYearId(); }
    bool operator==(const Movement&) const = default;
};

// `transfers`: head or quantity moved between subclasses, or out of the pool.
struct Transfer {
    qint64 rid = 0;
    int num = 0;
    bool within = false;
    AccountId tradfrom, tradto;
    SubclassId subfrom, subto; // kPool for the births or harvest pool
    double qnt = 0, amount = 0;
    QString lorp;
    EntYearId entfrom, entto;
    int nyear = 0;
    bool ldelete = false;
    int yrnof = 0, yrnot = 0;
    int npr = 0;

    bool fromPool() const { return subfrom.value < 0; }
    bool operator==(const Transfer&) const = default;
};

// Reading and writing rows. Writes go through the tables' column rules.
QList<SubclassYear> loadSubclassYears(store::Database& db);
QList<AccountYear> loadAccountYears(store::Database& db);
QList<Movement> loadMovements(store::Database& db);
QList<Transfer> loadTransfers(store::Database& db);

// Insert returns the new rid; update writes every field of the row by its rid.
qint64 insertSubclassYear(store::Database& db, const SubclassYear& row);
qint64 insertAccountYear(store::Database& db, const AccountYear& row);
qint64 insertMovement(store::Database& db, const Movement& row);
qint64 insertTransfer(store::Database& db, const Transfer& row);
void updateSubclassYear(store::Database& db, const SubclassYear& row);
void updateAccountYear(store::Database& db, const AccountYear& row);
void updateMovement(store::Database& db, const Movement& row);
void updateTransfer(store::Database& db, const Transfer& row);

// New movement and transfer ids: the largest in the table + 1 (fed-out rows
// share the movements' sequence, transfers of every kind share theirs).
int nextMovementNum(store::Database& db);
int nextTransferNum(store::Database& db);

} // namespace tv::trading

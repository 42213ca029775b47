#pragma once
#include "fixedassets/assetrecord.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tv::store {
class Database;
class PlanCalendar;
struct BudgetLine;
} // namespace tv::store

namespace tv::fixedassets {

// Every purchase or sale of an asset or of land inside the plan is also one
// budget line, its capital item: band 7, payment side (npr -1), no enterprise,
// a signed amount (+ for a purchase, - for a sale), in the plan year and month
// of the event date. These functions are the only writers of those lines, so
// an asset and its item never drift apart.

// Where an event date falls: nyear names the plan year by the calendar year
// it begins in, nmth is the month 1..12 of that plan year. Throws tv::Error for
// an empty date (the cash would fall in no plan year).
struct ItemPlace {
    int nyear = 0;
    int nmth = 0;
    bool operator==(const ItemPlace&) const = default;
};
ItemPlace itemPlaceOf(const store::PlanCalendar& calendar, const QDate& d);

// True for a line that a capital item may be rewritten over: nca 1 on band 7.
bool isCapitalItem(const store::BudgetLine& l);

// One event and what its item carries.
struct CapitalEvent {
    int link = 0;    // the item number the asset holds (purnum or salnum), 0 for none
    int nglid = 0;   // the asset's chart row
    QString name;    // the asset's name (the item's description)
    QDate date;      // the event date
    double amount = 0; // signed
};
// Rewrites the linked item, or makes a new one (numbered by the one allocator)
// when there is no link, or the link finds nothing, or it finds a line that is
// not a capital item. Returns the item's number.
int writeCapitalItem(store::Database& db, const store::PlanCalendar& calendar, const CapitalEvent& e);

// Save of a purchase: checks the asset, writes its purchase item of
// +bpurvalue dated dpurdate, sets purnum, then stores the asset (added when it
// has no rid yet, numbered from the "assets" sequence when nnom is 0).
void savePurchase(store::Database& db, const store::PlanCalendar& calendar, Asset& a);

// Save of a sale, with bsalevalue and dsaledate as entered. A value of 0 clears
// the sale (clearSale). Otherwise the item of -bsalevalue dated dsaledate is
// written and salnum and saleyear set; the asset is stored.
void saveSale(store::Database& db, const store::PlanCalendar& calendar, Asset& a);
// The asset is not sold: value 0, no date, salnum and saleyear 0 (and no sale
// price per area unit); a former sale item is marked deleted. Stores the asset.
void clearSale(store::Database& db, Asset& a);

// Marks the asset deleted together with its capital items (purchase and sale);
// they leave the tables at removeMarkedAssets and removeDeletedItems.
void markAssetDeleted(store::Database& db, Asset& a);
// Removes the budget lines marked deleted.
void removeDeletedItems(store::Database& db);

// The used flag of every asset: set exactly when it has a sale date.
void recomputeUsed(store::Database& db);

} // namespace tv::fixedassets

#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tv::store {
class Database;
}

namespace tv::businesssetup {

// Enterprises are kept twice: the master `entone` (name, type, trading
// account; one id for the whole plan) and one `ent` row per enterprise and plan
// year (Used flag, head count, DSE, base-year price and yield; a new id in every
// year). Year-bound data points to the year row, lasting data to the master.
//
// Every function here writes through the store and expects to run inside the
// caller's transaction, except the two leaving functions, which open their own.

// The name a new enterprise carries until the user names it.
inline constexpr const char* kNewEnterpriseName = "<<< New name >>>";
// The plan has at most ten years, the number of year columns of the
// multi-year screens.
inline constexpr int kMaxPlanYears = 10;

struct EnterpriseType {
    QString code; // typeshort: C, P, B, T, O
    QString name; // typename
};

struct EntMaster {
    int entid = 0;
    QString cname;
    QString lorp;
    QString lorpname;
    int nglid = 0;
    bool lused = false; // budget lines refer to one of its year rows
    int baseyear = 0;
};

struct EntYearRow {
    int entid = 0;  // the year row's own id
    int entone = 0; // the enterprise
    int nyear = 0;
    QString cname;
    QString lorp;
    QString lorpname;
    int nglid = 0;
    bool lused = false;
    double num = 0;
    double dse = 0;
    double avev = 0;
    double yield = 0;
    int baseyear = 0;
};

// The plan years as the business record has them: the base year (from the
// start date) and the last plan year (0 while there is none). Throws tv::Error
// when the business has no start date yet.
struct PlanYearSpan {
    int first = 0;
    int last = 0;
    // The plan years from the base year to `last`; none when `last` lies
    // before the base year.
    int count() const { return last >= first ? last - first + 1 : 0; }
};
PlanYearSpan planYearSpan(store::Database& db);

// The five types, in stored order.
QList<EnterpriseType> enterpriseTypes(store::Database& db);

// The enterprises not marked deleted, in order of creation.
QList<EntMaster> listEnterprises(store::Database& db);
// The year rows of a plan year not marked deleted, in stored order.
QList<EntYearRow> listEntYears(store::Database& db, int year);

// A new enterprise "<<< New name >>>" of type C "Crop", with an id from the
// sequence "entone". It has no year rows until a year is shown. Returns its id.
int createEnterprise(store::Database& db);

// Names an enterprise; the name reaches all its year rows. An empty name is
// refused (tv::Error "The name can not be blank"). Returns the name stored.
QString renameEnterprise(store::Database& db, int entid, const QString& name);
// Gives an enterprise one of the types of `type`; its year rows follow. The
// head counts and DSE already stored stay.
void setEnterpriseType(store::Database& db, int entid, const QString& code);

// The year refresh: every enterprise without a row in `year` gets one (Used as
// `newRowsUsed`, figures 0), and every row of the year takes its enterprise's
// name, type and trading account. Returns how many rows were added.
int refreshYear(store::Database& db, int year, bool newRowsUsed);

// Recomputes the in-use flag of every enterprise from the budget lines.
void recomputeInUse(store::Database& db);

// What still refers to an enterprise or to one of its year rows, in words
// ("budget lines", "trading movements", ...); empty when nothing does.
QStringList enterpriseUses(store::Database& db, int entid);

// Marks an enterprise and all its year rows deleted; the clean-up on leaving
// removes them. Refused with a tv::Error naming what still refers to it.
void deleteEnterprise(store::Database& db, int entid);

// The entries of the year lists. Which figures a type may hold differs
// between the two screens: on Create enterprises a crop keeps a number (its
// hectares), on Select enterprises only livestock keeps number and DSE.
enum class YearField { Number, Dse, SalePrice, Yield };
enum class YearRules { CreateScreen, SelectScreen };
void setUsed(store::Database& db, int entYearId, bool used);
// Stores a typed figure under the rules; returns the value kept (0 where the
// type holds none). Out-of-range figures are refused with a tv::Error.
double setYearFigure(store::Database& db, int entYearId, YearField field, double value, YearRules rules);

// Creates the first two plan years when the business has none (`lastyear` 0 or
// before the base year): every enterprise gets a row marked Used in the base
// year and the year after; `lastyear` becomes the year after, also with no
// enterprise. Returns false when plan years already existed.
bool createFirstTwoYears(store::Database& db);
// Adds the plan year after `lastyear` with a row marked Used for every
// enterprise, stores `lastyear` and runs `trading` (newYearTrading()), so
// the year has its trading rows and opens where the year before closed.
// Refused (tv::Error) once the plan has ten years. Returns the new year.
using YearRowRebuild = std::function<void(store::Database&)>;
int addPlanYear(store::Database& db, const YearRowRebuild& trading);

struct CleanUpResult {
    // Plan years left with no enterprise marked Used that were kept because
    // budget lines, movements, transfers or paddock allocations still point
    // to their rows.
    QList<int> keptYears;
};

// The enterprise clean-up both enterprise screens run on leaving: unnamed
// enterprises go with their year rows; each of the first ten plan years with
// no row marked Used is dropped; rows marked deleted are removed; the
// sequences "entone" and "ent" are raised past every id in use (never
// lowered); `lastyear` follows the latest year that has rows. Nothing that
// year-bound data still points to is removed.
CleanUpResult cleanUpEnterprises(store::Database& db);

// Base years: each enterprise's earliest plan year marked Used (0 when none),
// stored in `entone` and copied into every one of its year rows.
void setBaseYears(store::Database& db);

// The rebuild of the trading year rows (`trad`, `tradpl`) of every plan year
// from the base-year subclasses. The trading accounts own it and provide it
// from above when their screens load, so the set-up below never calls up; it
// must keep the base-year rows, also when no plan year is left. One set with
// setYearRowRebuild takes its place until it is set back to nullptr (tests).
void provideYearRowRebuild(YearRowRebuild rebuild);
void setYearRowRebuild(YearRowRebuild rebuild);
// The one set, else the one provided; empty when neither is.
const YearRowRebuild& yearRowRebuild();

// What a new plan year needs of the trading accounts: its year rows and the
// roll of the year before's closing into its opening. Provided from above
// as the rebuild is; empty when it is not.
void provideNewYearTrading(YearRowRebuild trading);
const YearRowRebuild& newYearTrading();

// Leaving Create enterprises: the clean-up, in one transaction.
CleanUpResult leaveCreateEnterprises(store::Database& db);
// Leaving Select enterprises: the clean-up, the base years and the rebuild of
// the trading year rows, in one transaction (all or nothing).
CleanUpResult leaveSelectEnterprises(store::Database& db, const YearRowRebuild& rebuild);

// The notice for years the clean-up had to keep; empty when there are none.
QString keptYearsNotice(const CleanUpResult& r);

} // namespace tv::businesssetup

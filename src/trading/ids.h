#pragma once
#include <QHashFunctions>

#include <compare>

namespace tv::trading {

// The trading records point at four kinds of id that are all plain integers in
// the tables. Wrapping each in its own type keeps an enterprise-year id from
// being passed where an enterprise id (or a subclass or account id) belongs.
template <class Tag>
struct Id {
    int value = 0;
    constexpr Id() = default;
    constexpr explicit Id(int v) : value(v) {}
    constexpr auto operator<=>(const Id&) const = default;
    constexpr bool isSet() const { return value > 0; }
};

template <class Tag>
size_t qHash(Id<Tag> id, size_t seed = 0) noexcept { return ::qHash(id.value, seed); }

struct SubclassTag;
struct AccountTag;
struct EnterpriseTag;
struct EntYearTag;

// A subclass of a trading account (`trad.ntradno`), the same in every plan year.
using SubclassId = Id<SubclassTag>;
// A trading account: the band-5 chart row (`nominal.nglid`).
using AccountId = Id<AccountTag>;
// An enterprise master (`entone.entid`), the same in every plan year.
using EnterpriseId = Id<EnterpriseTag>;
// An enterprise in one plan year (`ent.entid`), new in every year.
using EntYearId = Id<EntYearTag>;

// The births (livestock) or harvest (produce) pool as a transfer's source.
inline constexpr SubclassId kPool{-1};

// Per-year keys: year index q (1 = base year) x 10000 + the id. Ids stay below
// 10000 so that a key names one year and one id.
inline constexpr int kKeyStep = 10000;
constexpr int subclassYearKey(int q, SubclassId s) { return q * kKeyStep + s.value; }
constexpr int accountYearKey(int q, AccountId a) { return q * kKeyStep + a.value; }
// The source key of a transfer out of the pool; it matches no subclass-year.
constexpr int poolKey(int q) { return q * kKeyStep - 1; }

// Movement codes (`ltradmov.nglid`): above 0 a sales or purchase chart row.
enum MovementCode : int {
    NoLedger = 0,
    Deaths = -1,   // deaths (livestock) or wastage (produce): a number, no value
    Rations = -2,  // rations (livestock) or seed used (produce), valued on `ratid`
    FedOut = -3,   // produce fed out to a livestock enterprise
};

} // namespace tv::trading

// The hubs as data: one table per family of alike hubs (set-up, enterprise
// details, reports) whose rows name the variants they stand on, and one table
// for the older all-in-one hub. Rows stand in their column in table order.
#include "shell/screens/hub.h"

namespace tv::shell::screens {

namespace {
using K = HubKind;
// One-letter names keep the rows below narrow. They are bit sets, so EP is 1 | 2 = 3 and A is 1 |
// 2 | 4 = 7. A row marked EP stands on the enterprise and the paddock hub but not on the reduced
// one, because 3 & 4 is 0.
constexpr unsigned E = Enterprise, P = Paddock, R = Reduced, A = AllVariants, EP = Enterprise | Paddock;

// Pictures of the bmps folder.
constexpr const char* kForm = "hubform.bmp";
// Shared by the paddock, land, enterprise size and crop rotation rows, so another file name here
// changes the picture on all of them.
constexpr const char* kField = "hubpadd.bmp";
constexpr const char* kSheet = "excel.bmp";
// Stands on loan, cost allocation, trading account, closing value and non-current asset rows
// alike, in three of the four tables.
constexpr const char* kMoney = "hubloan.bmp";
constexpr const char* kFarm = "hubent.bmp";
constexpr const char* kCrop = "hubcrop.bmp";
// Marks the livestock rows, except closing values, which carry kMoney.
constexpr const char* kStock = "hubstock.bmp";
constexpr const char* kScenario = "hubscen.bmp";
constexpr const char* kCopy = "hubcopy.bmp";
// Used in the reports table alone; the export rows there carry kSheet instead.
constexpr const char* kReport = "hubreport.bmp";
// Every move row carries this picture, which sets the foot buttons apart from the actions.
constexpr const char* kNext = "hubnext.bmp";

// The top header spans columns 0 and 1 and has to come before their rows: the layout puts it below
// whatever those columns already hold, then hangs the following actions from it. Where variants
// differ in target or caption, the row is written twice with bits that don't overlap. "Import
// cashflow data" opens getcofa2 under EP and getcofa2simple under R, so each hub shows it once; a
// shared bit would show both. The column of a move row is not used by the layout; table order
// alone sets its place from left to right.
constexpr HubButton kSetup[] = {
    {A, K::TopHeader, "  Set up Base Year", nullptr, nullptr, 0, 2},
    {A, K::Action, "Business details", "setupbusiness", kForm, 0},
    {P, K::Action, "Paddocks", "paddock2", kField, 0},
    {EP, K::Action, "Cashflow rows", "ledgers", kForm, 0},
    {A, K::Action, "Mapping cashflow rows", "selectledger", kForm, 0},
    {EP, K::Action, "Create chart of accounts", "getcofa", kSheet, 0},
    {EP, K::Action, "Import cashflow data", "getcofa2", kSheet, 0},
    {R, K::Action, "Import cashflow data", "getcofa2simple", kSheet, 0},
    {A, K::Action, "Edit cashflow data", "cashflowenter", kForm, 0},
    {A, K::Action, "Loan schedules", "loanschedule", kMoney, 0},
    {A, K::Action, "Allocate costs to Net margins", "assetalloc", kMoney, 0},

    {A, K::SubHeader, "Enterprises", nullptr, nullptr, 1},
    {EP, K::Action, "Create enterprises", "suent", kFarm, 1},
    {A, K::Action, "Select enterprises", "selectent", kFarm, 1},
    {A, K::Action, "Enterprise sizes", "allocatepaddock2", kField, 1},
    {EP, K::Action, "Trading accounts", "suta", kMoney, 1},
    {A, K::SubHeader, "Opening balance sheet", nullptr, nullptr, 1},
    {A, K::Action, "Land", "suland", kField, 1},
    {A, K::Action, "Non-current assets", "suassets", kMoney, 1},
    {A, K::Action, "Other balance sheet items", "openbal", kForm, 1},

    {EP, K::TopHeader, "  Scenarios", nullptr, nullptr, 2},
    {R, K::TopHeader, "  Manual Scenarios", nullptr, nullptr, 2},
    {A, K::Action, "Add / Edit scenarios", "scenario", kScenario, 2},
    {A, K::Action, "Adjustment values", "suadjust2", kScenario, 2},
    {A, K::Action, "Adjustment report", "adjustments2", kScenario, 2},
    {A, K::Action, "Copy base year", "copyyear2", kCopy, 2},
    {A, K::SubHeader, "Non-current assets", nullptr, nullptr, 2},
    {A, K::Action, "Buy land", "landbuy", kField, 2},
    {A, K::Action, "Sell land", "landsell", kField, 2},
    {A, K::Action, "Revalue land", "landrevalue", kField, 2},
    {A, K::Action, "Buy non-current assets", "ncabuy", kMoney, 2},
    {A, K::Action, "Sell non-current assets", "ncasell", kMoney, 2},

    {E, K::Move, "Reports", "zivovu5", kNext, 0},
    {P, K::Move, "Reports", "zivovu5padd", kNext, 0},
    {R, K::Move, "Reports", "zivovu5simple", kNext, 0},
    {E, K::Move, " Enterprise details", "zivovu7", kNext, 0},
    {P, K::Move, " Enterprise details", "zivovu7padd", kNext, 0},
    {R, K::Move, " Enterprise details", "zivovu7simple", kNext, 0},
};

// The header spans all three columns and opens a group of buttons in each. That is why column 2
// needs no sub-header: its three actions are joined straight to the top header. Captions repeat
// here, "Gross margins" standing under four sub-headers with four different targets, so a caption
// alone doesn't identify a row. The target doesn't either, since "transfers" stands under both
// kinds of livestock.
constexpr HubButton kDetails[] = {
    {A, K::TopHeader, "Enterprise details", nullptr, nullptr, 0, 3},
    {A, K::SubHeader, "Crops", nullptr, nullptr, 0},
    {A, K::Action, "Trading acc movements", "livemovec", kCrop, 0},
    {A, K::Action, "Closing values", "tradaccc", kMoney, 0},
    {A, K::Action, "Gross margins", "gmc", kCrop, 0},
    {P, K::Action, "Select paddocks", "croppadd", kField, 0},
    {P, K::Action, "Gross margins by paddocks", "gmbypaddock", kField, 0},
    {A, K::SubHeader, "Pasture", nullptr, nullptr, 0},
    {A, K::Action, "Gross margins", "gmp", kCrop, 0},
    {P, K::Action, "Select paddocks", "pastpadd", kField, 0},

    {A, K::SubHeader, "Breeding livestock", nullptr, nullptr, 1},
    {A, K::Action, "Trading acc movements", "livemoveb", kStock, 1},
    {A, K::Action, "Transfers between Trad acc", "transfers", kStock, 1},
    {A, K::Action, "Closing values", "tradaccb", kMoney, 1},
    {A, K::Action, "Gross margins", "gmb", kStock, 1},
    {A, K::SubHeader, "Trading livestock", nullptr, nullptr, 1},
    {A, K::Action, "Trading acc movements", "livemovet", kStock, 1},
    {A, K::Action, "Transfers between Trad acc", "transfers", kStock, 1},
    {A, K::Action, "Closing values", "tradacct", kMoney, 1},
    {A, K::Action, "Gross margins", "gmt", kStock, 1},

    {A, K::Action, "Other enterprises", "gmo", kFarm, 2},
    {A, K::Action, "Non-enterprise items", "costs", kForm, 2},
    {A, K::Action, "Values for use in Gross Margins", "suproducts", kForm, 2},

    {E, K::Move, "Reports", "zivovu5", kNext, 0},
    {P, K::Move, "Reports", "zivovu5padd", kNext, 0},
    {R, K::Move, "Reports", "zivovu5simple", kNext, 0},
    {E, K::Move, "Set up & scenarios", "zivovu6", kNext, 0},
    {P, K::Move, "Set up & scenarios", "zivovu6padd", kNext, 0},
    {R, K::Move, "Set up & scenarios", "zivovu6simple", kNext, 0},
};

// No row of column 1 has the R bit, so on the reduced hub that column is unused and the layout
// drops it: the export column moves from third to second place and no gap is left. A single action
// or sub-header marked A in column 1 would bring the column back there. On the other two hubs the
// column holds two top headers, and the second gets 18 extra pixels above it because the column is
// already filled.
constexpr HubButton kReports[] = {
    {A, K::TopHeader, "  Financial", nullptr, nullptr, 0},
    {A, K::Action, "Cashflow by year", "cashflow", kReport, 0},
    {A, K::Action, "Cashflow summary", "cashflow2", kReport, 0},
    {A, K::Action, "Profit and Loss", "pl", kReport, 0},
    {A, K::Action, "Profit and Loss summary", "pl2", kReport, 0},
    {A, K::Action, "Balance Sheet", "balsheet", kReport, 0},
    {A, K::Action, "Balance Sheet summary", "balsheet2", kReport, 0},
    {A, K::Action, "Depreciation schedule", "depn", kReport, 0},
    {A, K::Action, "Ratios", "ratios", kReport, 0},

    {EP, K::TopHeader, "  Lists", nullptr, nullptr, 1},
    {EP, K::Action, "List movements", "movements", kReport, 1},
    {EP, K::Action, "List values for gross margins", "inventory", kReport, 1},
    {EP, K::TopHeader, "  Enterprises", nullptr, nullptr, 1},
    {EP, K::Action, "Trading accounts", "tradreport", kReport, 1},
    {EP, K::Action, "Trading schedule summaries", "tradreport2", kReport, 1},
    {EP, K::Action, "Trading schedule transfers & fed out", "tradreport3", kReport, 1},
    {EP, K::Action, "Gross and Net margins", "gmreport", kCrop, 1},
    {EP, K::Action, "Enterprise comparisons", "entreport", kFarm, 1},
    {EP, K::Action, "Crop rotations", "rotations", kField, 1},

    {A, K::TopHeader, "  Export reports", nullptr, nullptr, 2},
    {A, K::Action, "Cashflow budgets", "expexcel", kSheet, 2},
    {A, K::Action, "Cashflow summary", "expcashflow2", kSheet, 2},
    {A, K::Action, "Profit and Loss summary", "exportpl2", kSheet, 2},
    {A, K::Action, "Balance Sheet summary", "expbalsheet2", kSheet, 2},

    {E, K::Move, "Set up & Scenarios", "zivovu6", kNext, 0},
    {P, K::Move, "Set up & Scenarios", "zivovu6padd", kNext, 0},
    {R, K::Move, "Set up & Scenarios", "zivovu6simple", kNext, 0},
    {E, K::Move, "Enterprise details", "zivovu7", kNext, 0},
    {P, K::Move, "Enterprise details", "zivovu7padd", kNext, 0},
    {R, K::Move, "Enterprise details", "zivovu7simple", kNext, 0},
};

// Section 3 returns to column 0 after section 2 has used columns 2 and 3, so it lands beneath the
// rows of section 1. Columns start at y 86; the first header and gap lead to 121, five actions of
// 28 + 5 pixels to 286, and the 18 pixel gap puts the third header at 304. It spans one column
// only: a span of 2 would push it below the longer column 1 as well. Moving its rows above section
// 1 would swap the two on screen.
constexpr HubButton kOlder[] = {
    {A, K::TopHeader, "1.  Set up Base Year", nullptr, nullptr, 0, 2},
    {A, K::Action, "Business details", "setupbusiness", kForm, 0},
    {A, K::Action, "Paddocks", "paddock2", kField, 0},
    {A, K::Action, "Cashflow rows", "ledgers", kForm, 0},
    {A, K::Action, "Specify some cashflow rows", "selectledger", kForm, 0},
    {A, K::Action, "Values for use in Gross Margins", "suproducts", kForm, 0},
    {A, K::SubHeader, "Enterprises", nullptr, nullptr, 1},
    {A, K::Action, "Create enterprises", "suent", kFarm, 1},
    {A, K::Action, "Select enterprises", "selectent", kFarm, 1},
    {A, K::Action, "Trading accounts", "suta", kMoney, 1},
    {A, K::SubHeader, "Opening balance sheet", nullptr, nullptr, 1},
    {A, K::Action, "Land", "suland", kField, 1},
    {A, K::Action, "Non-current assets", "suassets", kMoney, 1},
    {A, K::Action, "Other balance sheet items", "openbal", kForm, 1},

    {A, K::TopHeader, "2.  Planning", nullptr, nullptr, 2, 2},
    {A, K::SubHeader, "Crops", nullptr, nullptr, 2},
    {A, K::Action, "Select paddocks", "croppadd", kField, 2},
    {A, K::Action, "Trading acc movements", "livemovec", kCrop, 2},
    {A, K::Action, "Closing values", "tradaccc", kMoney, 2},
    {A, K::Action, "Gross margins", "gmc", kCrop, 2},
    {A, K::SubHeader, "Pasture", nullptr, nullptr, 2},
    {A, K::Action, "Select paddocks", "pastpadd", kField, 2},
    {A, K::Action, "Gross margins", "gmp", kCrop, 2},
    {A, K::SubHeader, "Breeding livestock", nullptr, nullptr, 2},
    {A, K::Action, "Trading acc movements", "livemoveb", kStock, 2},
    {A, K::Action, "Transfers between Trad acc", "transfers", kStock, 2},
    {A, K::Action, "Closing values", "tradaccb", kMoney, 2},
    {A, K::Action, "Gross margins", "gmb", kStock, 2},
    {A, K::Action, "Other enterprises", "gmo", kFarm, 3},
    {A, K::Action, "Non-enterprise items", "costs", kForm, 3},
    {A, K::SubHeader, "Trading livestock", nullptr, nullptr, 3},
    {A, K::Action, "Trading acc movements", "livemovet", kStock, 3},
    {A, K::Action, "Transfers between Trad acc", "transfers", kStock, 3},
    {A, K::Action, "Closing values", "tradacct", kMoney, 3},
    {A, K::Action, "Gross margins", "gmt", kStock, 3},
    {A, K::SubHeader, "Non-current assets", nullptr, nullptr, 3},
    {A, K::Action, "Buy land", "landbuy", kField, 3},
    {A, K::Action, "Sell land", "landsell", kField, 3},
    {A, K::Action, "Revalue land", "landrevalue", kField, 3},
    {A, K::Action, "Buy non-current assets", "ncabuy", kMoney, 3},
    {A, K::Action, "Sell non-current assets", "ncasell", kMoney, 3},
    {A, K::Action, "Allocate costs to Net margins", "assetalloc", kMoney, 3},

    {A, K::TopHeader, "3.  Adjustments", nullptr, nullptr, 0},
    {A, K::Action, "Adjustment values", "suadjust2", kScenario, 0},
    {A, K::Action, "Adjustment report", "adjustments2", kScenario, 0},
    {A, K::Action, "Copy base year", "copyyear2", kCopy, 0},
    // The Scenarios screen itself, as the main menu opens it (no launcher).
    {A, K::Action, "Scenarios", "scenario", kScenario, 0},

    {A, K::Move, "Reports", "zivovu5", kNext, 0},
};

// The title switch keeps gblsimple equal to the num38 it writes.
constexpr HubDef kHubs[] = {
    {"zivovu6", kSetup, E, true, false, "zivovu6padd", 0},
    {"zivovu7", kDetails, E, true, false},
    {"zivovu5", kReports, E, true, false},
    {"zivovu6padd", kSetup, P, true, false, "zivovu6", 1},
    {"zivovu7padd", kDetails, P, true, false},
    {"zivovu5padd", kReports, P, true, false},
    {"zivovu6simple", kSetup, R, false, true, "zivovu6", 1},
    {"zivovu7simple", kDetails, R, false, true},
    {"zivovu5simple", kReports, R, false, true},
    {"zivovu4", kOlder, A, false, false, "zivovu6", 1},
};
} // namespace

// The view is over a table that lives as long as the program, so addresses of its entries stay
// valid. The layout code relies on this, as it keeps measured widths and sizes by the address of
// the HubDef. Pass entries on by reference or pointer: a copy would be measured again under its
// own address. The layout also walks this list to find the hubs that share a place, so a new live
// or centred entry can widen or enlarge the others of its group.
std::span<const HubDef> hubDefs() { return kHubs; }

// The comparison is exact and minds upper and lower case. The pointer leads into the static table,
// so the caller must not delete it and may keep it.
const HubDef* findHub(const QString& name)
{
    // The first match wins, so names have to be unique. A second entry of the same name could not
    // be reached here, yet would still count towards the size of its group.
    for (const HubDef& d : kHubs)
        if (name == QLatin1String(d.name))
            return &d;
    // Also the answer for the target of an action button, such as "ledgers", since only hubs are
    // listed in this table.
    return nullptr;
}

// The position in this list is the index that ties a row to its rectangle in HubLayout::buttons.
// The layout calls this function several times for one hub and matches the results by index, so
// the same hub has to give the same rows in the same order on each call.
std::vector<const HubButton*> hubButtons(const HubDef& def)
{
    std::vector<const HubButton*> rows;
    // The loop variable must stay a reference, because its address is stored; the address of a
    // copy would dangle after the pass. One common bit is enough to keep a row: for the paddock
    // hub, 3 & 2 keeps an EP row and 1 & 2 drops an E row. The older hub asks with all three bits
    // and so gets any row that has at least one.
    for (const HubButton& b : def.table)
        if (b.variants & def.variant)
            rows.push_back(&b);
    // The pointers lead into the static tables and outlive this vector. The list may be empty, and
    // the layout then still reckons with one column.
    return rows;
}

// Any value but 0, negative ones included, gives the enterprise hub; the reduced hub is not chosen
// here. The pairing agrees with the title switches in kHubs, where 0 goes with zivovu6padd and 1
// with zivovu6. Both names must stay in that table, or findHub returns null for them.
QString setupHubName(int mode) { return mode == 0 ? QStringLiteral("zivovu6padd") : QStringLiteral("zivovu6"); }

} // namespace tv::shell::screens

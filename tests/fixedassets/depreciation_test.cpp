// The engine as a pure function: one asset's figures for a period and its two
// neighbours, with no database.
#include "fixedassets/depreciation.h"
#include "store/plancalendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace tv::fixedassets;
using tv::store::PlanCalendar;

namespace {

// Plan years start on 1 July 2020, so plan year 1 is 1 July 2020 to 30 June 2021.
const QDate kStart(2020, 7, 1);

Asset machine(QDate bought, const QString& method = "S", double rate = 20, double price = 10000)
{
    Asset a;
    a.nnom = 1;
    a.cname = "Header";
    a.bpurvalue = price;
    a.dpurdate = bought;
    a.ctypeman = method;
    a.nrateman = rate;
    a.nyrman = 5;
    a.ctypetax = method;
    a.nratetax = rate;
    a.nyrtax = 5;
    return a;
}

Asset sold(Asset a, QDate on, double value)
{
    a.dsaledate = on;
    a.bsalevalue = value;
    return a;
}

Asset land(QDate bought, int ha, int perHa)
{
    Asset a = machine(bought, "S", 0, double(ha) * perHa);
    a.cname = "River flat";
    a.ha = ha;
    a.purperha = perHa;
    a.nyrman = a.nyrtax = 0;
    return a;
}

DepnSettings settings(int growth = 0)
{
    DepnSettings s;
    s.yrstartdate = kStart;
    s.replacementRow = growth > 0 ? 20 : 0;
    s.replacementGrowth = growth;
    return s;
}

AssetFigures run(const Asset& a, int q = 1, const DepnSettings& s = settings())
{
    return computeAsset(a, periodsForYear(PlanCalendar(s.yrstartdate), q), s);
}

} // namespace

// The worked figures for 1 July 2020 to 30 June 2021, price 10000 at 20 %.
// Where the purchase-year day count changes them, the comment gives the
// arithmetic: a row bought in the year counts d = e - p days, as a held row
// counts at the start of the next year.
TEST(Depreciation, WorkedExamples)
{
    struct Case {
        const char* what;
        Asset asset;
        double wdv, acc, dep, end, profit;
        std::optional<double> replacement = std::nullopt;
        int growth = 0;
    };
    const Case cases[] = {
        // d = 911: W = 10000 - 2000 x 911 / 365 = 5008.22 -> 5008.
        {"straight line held", machine({2018, 1, 1}), 5008, 4992, 2000, 3008, 0},
        // k = 2, m = 181: 10000 - 2000 x 181 / 365 = 9008.2192, x 0.8 x 0.8 = 5765.2603; Dep = 1153.05 -> 1153.
        {"diminishing value held", machine({2018, 1, 1}, "D"), 5765.260274, 4234.739726, 1153, 4612.260274, 0},
        // 2000 x 183 / 365 = 1002.74 -> 1003; PL = 5000 - 5008 + 1003 = 995.
        {"straight line sold in the year", sold(machine({2018, 1, 1}), {2020, 12, 31}, 5000), 5008, 4992, 1003, 0, 995},
        // d = 30 June 2021 - 1 October 2020 = 272: 2000 x 272 / 365 = 1490.41 -> 1490 (8510, not 8515).
        {"bought in the year", machine({2020, 10, 1}), 0, 0, 1490, 8510, 0},
        // d = 364: 1994.52 -> 1995, End 8005, the next year's opening value (not 1989 and 8011).
        {"bought on the first day", machine({2020, 7, 1}), 0, 0, 1995, 8005, 0},
        // d = 0: no depreciation, End = price.
        {"bought on the last day", machine({2021, 6, 30}), 0, 0, 0, 10000, 0},
        // d = 3653: W = 10000 - 20016.4 = -10016 -> 0.
        {"past its life", machine({2010, 6, 30}), 0, 10000, 0, 0, 0},
        {"past its life, sold", sold(machine({2010, 6, 30}), {2020, 12, 31}, 500), 0, 10000, 0, 0, 500},
        // d = 0: W = price, a full year's depreciation.
        {"bought the day before", machine({2020, 6, 30}), 10000, 0, 2000, 8000, 0},
        {"sold in a later year", sold(machine({2018, 1, 1}), {2022, 3, 1}, 4000), 5008, 4992, 2000, 3008, 0},
        // t = 1276 < 5 x 365: 10000 + 10000 x 1276 x 0.03 / 365 = 11048.77 -> 11049; 11049 - 3008 = 8041.
        {"replacement within its years", machine({2018, 1, 1}), 5008, 4992, 2000, 3008, 0, 8041, 3000},
        {"replacement past 3 years", [] { Asset a = machine({2018, 1, 1}); a.nyrman = 3; return a; }(), 5008, 4992, 2000, 3008, 0, 0, 3000},
        {"replacement with 0 years", [] { Asset a = machine({2020, 10, 1}); a.nyrman = 0; return a; }(), 0, 0, 1490, 8510, 0, 0, 3000},
        {"replacement switched off", machine({2018, 1, 1}), 5008, 4992, 2000, 3008, 0, 0, 0},
        // Bought 1 September 2020, sold 31 March 2021: owned 211 days, prorated once:
        // 50000 x 0.2 x 211 / 365 = 5780.82 -> 5781 (not 8247 x 273 / 365 -> 6168); PL = 45000 - 50000 + 5781.
        {"bought and sold in the year", sold(machine({2020, 9, 1}, "S", 20, 50000), {2021, 3, 31}, 45000), 0, 0, 5781, 0, 781},
        {"bought and sold, diminishing", sold(machine({2020, 9, 1}, "D", 20, 50000), {2021, 3, 31}, 45000), 0, 0, 5781, 0, 781},
        // A rate of 0 on a non-land asset keeps its profit on sale: 7000 - 10000.
        {"rate 0, sold", sold(machine({2018, 1, 1}, "S", 0), {2021, 2, 1}, 7000), 10000, 0, 0, 0, -3000},
        {"rate 0, held", machine({2018, 1, 1}, "S", 0), 10000, 0, 0, 10000, 0},
        {"land held", land({2015, 1, 1}, 100, 1000), 100000, 0, 0, 100000, 0},
        // Land's profit on sale is taken from its sale year by the statements, not here.
        {"land sold", sold(land({2015, 1, 1}, 100, 1000), {2021, 1, 15}, 130000), 100000, 0, 0, 0, 0},
        {"land bought in the year", land({2020, 11, 1}, 50, 2000), 0, 0, 0, 100000, 0},
        {"sold before the year", sold(machine({2018, 1, 1}), {2019, 12, 31}, 6000), 0, 0, 0, 0, 0},
        {"bought after the year", machine({2021, 7, 1}), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AssetFigures f = run(c.asset, 1, settings(c.growth));
        for (const BasisFigures* b : {&f.man, &f.tax}) {
            EXPECT_NEAR(b->wdv, c.wdv, 1e-6);
            EXPECT_NEAR(b->acc, c.acc, 1e-6);
            EXPECT_DOUBLE_EQ(b->dep, c.dep);
            EXPECT_NEAR(b->end, c.end, 1e-6);
            EXPECT_NEAR(b->profit, c.profit, 1e-6);
        }
        EXPECT_DOUBLE_EQ(f.replacement, c.replacement.value_or(0));
    }
}

TEST(Depreciation, SaleInThePeriodIsCopiedAndAnEmptySaleDateIsNotASale)
{
    const AssetFigures s = run(sold(machine({2018, 1, 1}), {2020, 12, 31}, 5000));
    EXPECT_DOUBLE_EQ(s.saleValueInPeriod, 5000);
    EXPECT_EQ(s.saleDateInPeriod, QDate(2020, 12, 31));

    const AssetFigures later = run(sold(machine({2018, 1, 1}), {2022, 3, 1}, 4000));
    EXPECT_DOUBLE_EQ(later.saleValueInPeriod, 0);
    EXPECT_FALSE(later.saleDateInPeriod.isValid());

    // No sale date is "not sold", never "sold before every period".
    Asset unsold = machine({2018, 1, 1});
    ASSERT_FALSE(unsold.dsaledate.isValid());
    const AssetFigures u = run(unsold);
    EXPECT_DOUBLE_EQ(u.man.wdv, 5008);
    EXPECT_DOUBLE_EQ(u.man.prevWdv, 7014); // d = 545: 10000 - 2986.30
    EXPECT_DOUBLE_EQ(u.endValueNext, 1008);
}

TEST(Depreciation, PreviousAndNextPeriods)
{
    // An opening asset bought within the twelve months before the base year:
    // 1 January 2020 to 30 June 2020 is 181 days, 2000 x 181 / 365 = 991.78 -> 992.
    const AssetFigures opening = run(machine({2020, 1, 1}));
    EXPECT_DOUBLE_EQ(opening.man.prevWdv, 0);
    EXPECT_DOUBLE_EQ(opening.man.prevDep, 992);
    EXPECT_DOUBLE_EQ(opening.tax.prevDep, 992);
    EXPECT_DOUBLE_EQ(opening.man.wdv, 9008); // d = 181: 10000 - 991.78, the previous year's end value

    // A plan purchase has nothing in the year before.
    const AssetFigures plan = run(machine({2020, 10, 1}));
    EXPECT_DOUBLE_EQ(plan.man.prevWdv, 0);
    EXPECT_DOUBLE_EQ(plan.man.prevDep, 0);
    // Next year it is held: d = 272, W = 8510, less 2000.
    EXPECT_DOUBLE_EQ(plan.endValueNext, 6510);

    // Sold before the year: every figure of the year 0, the next year's end
    // value as if still held (d = 1276: 3008 - 2000), and no replacement figure.
    DepnSettings on = settings(3000);
    const AssetFigures gone = run(sold(machine({2018, 1, 1}), {2019, 12, 31}, 6000), 1, on);
    EXPECT_EQ(gone.man, (BasisFigures{0, 0, 0, 0, 0, 0, 7014, 1003}));
    // (It was sold in the year before: d = 545, W = 7014; 2000 x 183 / 365 -> 1003.)
    EXPECT_DOUBLE_EQ(gone.endValueNext, 1008);
    EXPECT_DOUBLE_EQ(gone.replacement, 0);
    EXPECT_DOUBLE_EQ(gone.replaceNext, 0);

    // Sold in the year: no replacement figure either (it is not replaced).
    const AssetFigures inYear = run(sold(machine({2018, 1, 1}), {2020, 12, 31}, 5000), 1, on);
    EXPECT_DOUBLE_EQ(inYear.replacement, 0);

    // Replacement of the year after: t = 1641 < 1825; 10000 + 1348.77 -> 11349, less 1008.
    const AssetFigures held = run(machine({2018, 1, 1}), 1, on);
    EXPECT_DOUBLE_EQ(held.replaceNext, 11349 - 1008);
    // Land never has a replacement figure.
    EXPECT_DOUBLE_EQ(run(land({2015, 1, 1}, 100, 1000), 1, on).replacement, 0);
}

TEST(Depreciation, RevaluedLandOverThreeYears)
{
    // 100 ha bought at 1000, revalued to 1500 a hectare in plan year 2021.
    Asset a = land({2015, 1, 1}, 100, 1000);
    a.revperha = 1500;
    a.nyear = 2021;
    struct Year { int q; double wdv, end; } years[] = {{1, 100000, 100000}, {2, 100000, 150000}, {3, 150000, 150000}};
    for (const Year& y : years) {
        SCOPED_TRACE(y.q);
        const AssetFigures f = run(a, y.q);
        EXPECT_DOUBLE_EQ(f.man.wdv, y.wdv);
        EXPECT_DOUBLE_EQ(f.man.end, y.end);
        EXPECT_DOUBLE_EQ(f.tax.end, y.end);
        EXPECT_DOUBLE_EQ(f.man.dep, 0);
        EXPECT_DOUBLE_EQ(f.man.opening, 0);
    }
    // Bought in the year of the revaluation: its land value is its opening value.
    Asset b = a;
    b.dpurdate = QDate(2021, 9, 1);
    const AssetFigures f = run(b, 2);
    EXPECT_DOUBLE_EQ(f.man.wdv, 100000);
    EXPECT_DOUBLE_EQ(f.man.opening, 100000);
    EXPECT_DOUBLE_EQ(f.tax.opening, 100000);
    EXPECT_DOUBLE_EQ(f.man.end, 150000);
    // Held the year after, opening is not its value any more.
    EXPECT_DOUBLE_EQ(run(b, 3).man.opening, 0);
}

TEST(Depreciation, ThreeYearsOfEachMethod)
{
    // 12000 at 25 % bought on 1 January 2020 (182 days before the plan starts).
    struct Year { int q; double wdv, dep, end; };
    // Straight line: d = 181, 546, 911: W = 12000 - 3000 x d / 365 rounded, Dep 3000 a year.
    const Year sl[] = {{1, 10512, 3000, 7512}, {2, 7512, 3000, 4512}, {3, 4512, 3000, 1512}};
    // Diminishing value: W = 12000 - 3000 x 181 / 365 = 10512.3288, then x 0.75 for
    // each whole year after (7884.2466, 5913.1849); Dep = W / 4 rounded.
    const Year dv[] = {{1, 10512.328767, 2628, 7884.328767}, {2, 7884.246575, 1971, 5913.246575}, {3, 5913.184932, 1478, 4435.184932}};
    for (const Year& y : sl) {
        const AssetFigures f = run(machine({2020, 1, 1}, "S", 25, 12000), y.q);
        EXPECT_NEAR(f.man.wdv, y.wdv, 1e-5) << y.q;
        EXPECT_DOUBLE_EQ(f.man.dep, y.dep) << y.q;
        EXPECT_NEAR(f.man.end, y.end, 1e-5) << y.q;
    }
    for (const Year& y : dv) {
        const AssetFigures f = run(machine({2020, 1, 1}, "D", 25, 12000), y.q);
        EXPECT_NEAR(f.man.wdv, y.wdv, 1e-5) << y.q;
        EXPECT_DOUBLE_EQ(f.man.dep, y.dep) << y.q;
        EXPECT_NEAR(f.man.end, y.end, 1e-5) << y.q;
    }
}

TEST(Depreciation, ClosingValueOfAYearIsTheOpeningValueOfTheNext)
{
    // Rows bought before and in the plan, both methods, both bases. The end value
    // of a year and the start value of the next differ only by the rounding of the
    // year's depreciation: not at all on straight line when price x rate is
    // whole, under half a unit on diminishing value, whose values keep fractions.
    // A 366-day year (plan year 4, to 30 June 2024) is charged its 365-day figure,
    // so the next start value lies up to one day's depreciation (and the whole
    // unit of rounding) below its end.
    struct Row { Asset a; double tolerance; } rows[] = {
        {machine({2018, 1, 1}), 0},
        {machine({2020, 7, 1}), 0},
        {machine({2020, 10, 1}), 0},
        {machine({2021, 6, 30}), 0},
        {machine({2022, 2, 14}, "S", 15, 36000), 0},
        {machine({2019, 8, 19}, "S", 12.5, 10001), 1},
        {machine({2018, 1, 1}, "D"), 0.5},
        {machine({2020, 10, 1}, "D", 30, 25000), 0.5},
        {machine({2023, 3, 3}, "D", 17.5, 7777), 0.5},
        {land({2021, 3, 1}, 40, 3000), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.a.dpurdate.toString(Qt::ISODate).toStdString() + " " + r.a.ctypeman.toStdString());
        for (int q = 1; q <= 6; ++q) {
            const AssetFigures now = run(r.a, q);
            const AssetFigures next = run(r.a, q + 1);
            const double day = QDate::isLeapYear(2020 + q) ? r.a.bpurvalue * r.a.nrateman / 100 / 365 : 0.0;
            EXPECT_NEAR(next.man.wdv, now.man.end - day / 2, day / 2 + r.tolerance + (day > 0 ? 1 : 0)) << q;
            EXPECT_NEAR(next.tax.wdv, now.tax.end - day / 2, day / 2 + r.tolerance + (day > 0 ? 1 : 0)) << q;
            // The next year's opening figures are this year's.
            EXPECT_DOUBLE_EQ(next.man.prevWdv, now.man.wdv) << q;
            EXPECT_DOUBLE_EQ(next.man.prevDep, now.man.dep) << q;
            EXPECT_DOUBLE_EQ(now.endValueNext, next.man.end) << q;
        }
    }
}

TEST(Depreciation, PeriodsAreNeighbouringPlanYears)
{
    // Plan years from 1 March: the year before 1 March 2020 - 28 February 2021
    // ends on 29 February 2020, and the year after 1 March 2022 - 28 February 2023
    // ends on 29 February 2024, so no day falls between two periods.
    const PlanCalendar march(QDate(2020, 3, 1));
    DepnPeriods p = periodsFor(march, {2020, 3, 1}, {2021, 2, 28});
    EXPECT_EQ(p.previous.first, QDate(2019, 3, 1));
    EXPECT_EQ(p.previous.last, QDate(2020, 2, 29));
    p = periodsFor(march, {2022, 3, 1}, {2023, 2, 28});
    EXPECT_EQ(p.next.first, QDate(2023, 3, 1));
    EXPECT_EQ(p.next.last, QDate(2024, 2, 29));

    // A purchase on 29 February 2020 lies in the year before and is counted there.
    DepnSettings s;
    s.yrstartdate = QDate(2020, 3, 1);
    const AssetFigures f = computeAsset(machine({2020, 2, 29}), periodsForYear(march, 1), s);
    EXPECT_DOUBLE_EQ(f.man.prevDep, 0); // d = 0 days to 29 February
    EXPECT_DOUBLE_EQ(f.man.wdv, 10000);
    EXPECT_DOUBLE_EQ(f.man.dep, 2000);

    // A 29 February start: year 1 ends 27 February 2025, year 2 starts the day after.
    const PlanCalendar leap(QDate(2024, 2, 29));
    p = periodsForYear(leap, 2);
    EXPECT_EQ(p.previous.first, QDate(2024, 2, 29));
    EXPECT_EQ(p.previous.last.addDays(1), p.current.first);
    EXPECT_EQ(p.current.last.addDays(1), p.next.first);
    s.yrstartdate = QDate(2024, 2, 29);
    const AssetFigures b = computeAsset(machine({2025, 2, 28}), p, s);
    EXPECT_DOUBLE_EQ(b.man.end, 10000 - 1995); // bought on the first day: 364 days
    EXPECT_EQ(p.current.labelYear(), 2025);

    // A period that is not a plan year gets the twelve months on either side.
    p = periodsFor(march, {2021, 1, 1}, {2021, 12, 31});
    EXPECT_EQ(p.previous.first, QDate(2020, 1, 1));
    EXPECT_EQ(p.previous.last, QDate(2020, 12, 31));
    EXPECT_EQ(p.next.last, QDate(2022, 12, 31));
}

TEST(Depreciation, RowWithoutAPurchaseDateIsAnOpeningAsset)
{
    // Counted from the day before the base year, like an asset held at the start.
    Asset a = machine(QDate());
    const AssetFigures y1 = run(a, 1);
    EXPECT_DOUBLE_EQ(y1.man.wdv, 10000);
    EXPECT_DOUBLE_EQ(y1.man.dep, 2000);
    const AssetFigures y2 = run(a, 2);
    EXPECT_DOUBLE_EQ(y2.man.wdv, 8000);
    EXPECT_DOUBLE_EQ(y2.man.prevWdv, 10000);
    EXPECT_DOUBLE_EQ(run(a, 0).man.wdv, 10000); // before the plan, never above its price
}

TEST(Depreciation, MethodCodes)
{
    // Blank is straight line; lower case is read as the letter it is.
    EXPECT_DOUBLE_EQ(run(machine({2018, 1, 1}, "")).man.wdv, 5008);
    EXPECT_DOUBLE_EQ(run(machine({2018, 1, 1}, "s")).man.wdv, 5008);
    EXPECT_NEAR(run(machine({2018, 1, 1}, "d")).man.wdv, 5765.260274, 1e-6);
    // The bases are independent.
    Asset a = machine({2018, 1, 1});
    a.ctypetax = "D";
    a.nratetax = 20;
    const AssetFigures f = run(a);
    EXPECT_DOUBLE_EQ(f.man.wdv, 5008);
    EXPECT_NEAR(f.tax.wdv, 5765.260274, 1e-6);
}

TEST(Depreciation, AYearWith29FebruaryChargesTheYearsFigure)
{
    // Bought 1 July 2022, the first day of plan year 3 of a plan from 1 July 2020.
    const Asset a = machine({2022, 7, 1});
    // Year 3: d = 364, 2000 x 364 / 365 = 1994.52 -> 1995, End 8005.
    EXPECT_DOUBLE_EQ(run(a, 3).man.end, 8005);
    // Year 4 runs to 30 June 2024 and has 366 days; a row held all year is
    // charged C x r all the same: 2000, End 6005. Year 5 opens at d = 730,
    // 10000 - 4000 = 6000: the 5 between them is the 365-day arithmetic.
    const AssetFigures y4 = run(a, 4);
    EXPECT_DOUBLE_EQ(y4.man.wdv, 8005);
    EXPECT_DOUBLE_EQ(y4.man.dep, 2000);
    EXPECT_DOUBLE_EQ(y4.man.end, 6005);
    EXPECT_DOUBLE_EQ(run(a, 5).man.wdv, 6000);
    // Diminishing value in the same year is W x r: 8005.48 x 20 % = 1601.1 -> 1601.
    Asset dv = a;
    dv.ctypeman = "D";
    const AssetFigures d4 = run(dv, 4);
    EXPECT_NEAR(d4.man.wdv, 8005.479452, 1e-6);
    EXPECT_DOUBLE_EQ(d4.man.dep, 1601);
    // Held since 1 July 2020 (d = 1095, three whole years): W = 10000 x 0.8^3 = 5120,
    // and the 366-day year charges 5120 x 20 % = 1024.
    Asset old = machine({2020, 6, 30});
    old.ctypeman = "D";
    EXPECT_DOUBLE_EQ(run(old, 4).man.wdv, 5120);
    EXPECT_DOUBLE_EQ(run(old, 4).man.dep, 1024);
    // A sale in that year still prorates the 365-day figure: 2000 x 200 / 365 = 1095.89 -> 1096.
    EXPECT_DOUBLE_EQ(run(sold(a, QDate(2023, 7, 1).addDays(200), 5000), 4).man.dep, 1096);
}

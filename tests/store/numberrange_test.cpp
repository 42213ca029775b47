/*
 * Checks the two steps a typed number goes through: readNumber() turns text into a value or
 * nothing, and a column's range then accepts the value or words the refusal.
 */
#include "store/numberrange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tv;

// A number as a person writes it, read whole or not at all.
TEST(NumberRange, ReadsANumberWhole)
{
    // A currency sign may stand before or after the minus, and brackets mean a negative. Commas
    // must separate groups of three, so 12,50 is refused and not read as 1250. Two signs, inner
    // spaces or trailing text leave no value.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12,500", 12500},      {"$3,000", 3000},     {" -$1,250.50 ", -1250.5}, {"$-1,250.50", -1250.5},
        {"(1,200)", -1200},     {"+7", 7},            {".5", 0.5},               {"12.", 12},
        {"1e3", 1000},          {"£18,500", 18500},   {"€0.25", 0.25},           {"1,234,567.891", 1234567.891},
        {"12,50", std::nullopt}, {"1,2345", std::nullopt}, {"12.9 t", std::nullopt}, {"1.2.3", std::nullopt},
        {"$", std::nullopt},    {"-$-5", std::nullopt}, {"(-5)", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt},  {"", std::nullopt},   {"12 500", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(store::readNumber(QString::fromUtf8(text)), value) << text;
    // Well formed but too large for a double, so it reads as infinity and not as nothing; the
    // range check below refuses infinity.
    EXPECT_EQ(store::readNumber(QStringLiteral("1e400")), std::numeric_limits<double>::infinity());
}

// Each column kind's range, and the refusal that names it.
TEST(NumberRange, RangesOfTheColumnKinds)
{
    const store::NumberRange i = store::rangeOf(store::I("n"));
    EXPECT_EQ(i.text(), "a whole number from -2,147,483,648 to 2,147,483,647");
    // The width counts the point and the minus: 7 less the point and three decimals leaves three
    // whole digits, or two when negative.
    EXPECT_EQ(store::rangeOf(store::N("drate", 7, 3)).text(), "a number from -99.999 to 999.999");
    EXPECT_EQ(store::rangeOf(store::N("openbal", 12)).text(), "a whole number from -99,999,999,999 to 999,999,999,999");
    EXPECT_EQ(store::rangeOf(store::N("npr", 2)).text(), "a whole number from -9 to 99");
    // These columns hold 15 digits in all: 13 before the point with two decimals, 12 with three.
    EXPECT_EQ(store::rangeOf(store::B("amt", 2)).text(), "a number from -9,999,999,999,999.99 to 9,999,999,999,999.99");
    EXPECT_EQ(store::rangeOf(store::B("yield", 3)).notNegative().text(), "a number from 0.000 to 999,999,999,999.999");
    // The last value is just one above the upper limit. NaN has no order and must still count as
    // outside.
    for (double v : {9.2e18, 1e308, std::numeric_limits<double>::infinity(), std::nan(""), 2147483648.0})
        EXPECT_FALSE(i.contains(v)) << v;
    EXPECT_TRUE(i.contains(-2147483648.0));
    EXPECT_EQ(store::outOfRange(99999999999.0, i),
              "99,999,999,999 is outside the range of this field: it takes a whole number from -2,147,483,648 to 2,147,483,647.");
    EXPECT_TRUE(store::outOfRange(1e200, i).startsWith("1e+200 is outside the range of this field"));
    // A value within the range gives an empty text, so empty means accepted.
    EXPECT_EQ(store::outOfRange(5, i), "");
}

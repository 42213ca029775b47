/*
 * Checks the sums behind a budget line and the lookup of ledger shortcuts. A line has a quantity,
 * a price and an amount; whichever cell is typed, the matching function returns all three made
 * consistent, with an optional area as a further factor. The lookup returns either a ledger number
 * or 0 with a message to show.
 */
#include "margins/linearithmetic.h"
#include "sessionfixture.h"
#include "store/database.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::margins;

TEST(LineArithmetic, EachTypedCellAndTheLoadedPrice)
{
    // Stored 1,000 over 3: shown at 333.33; leaving Quantity makes 1,000 again (999.99 rounded).
    const double price = loadedPrice(1000, 3);
    EXPECT_DOUBLE_EQ(price, 333.33);
    EXPECT_DOUBLE_EQ(quantityTyped({3, price, 0}).amt, 1000);
    // Amounts are rounded to whole numbers: 10 x 12.35 = 123.5 becomes 124, and 3 x 2.5 = 7.5
    // becomes 8. A total typed without a quantity has nothing to be divided by, so price and
    // amount both fall to 0.
    struct Case {
        const char* what;
        LineFigures got, want;
    } cases[] = {
        {"10 x 12.35", priceTyped({10, 12.35, 0}), {10, 12.35, 124}},
        {"a negative quantity turns positive", quantityTyped({-4, 2.5, 0}), {4, 2.5, 10}},
        {"a total over a quantity", totalTyped({3, 0, 1000}), {3, 333.33, 1000}},
        {"a total typed with quantity 0", totalTyped({0, 5, 250}), {0, 0, 0}},
        {"per area: 2.5 x 36 x 10 ha", quantityTyped({2.5, 36, 0}, 10), {2.5, 36, 900}},
        {"per area, no area", totalTyped({2, 0, 900}, 0), {2, 0, 0}},
        {"per head: 3 x 2.5", priceTyped({3, 2.5, 0}), {3, 2.5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got.qnt, c.want.qnt);
        EXPECT_DOUBLE_EQ(c.got.ave, c.want.ave);
        EXPECT_DOUBLE_EQ(c.got.amt, c.want.amt);
    }
    // 900 / (2.5 x 10) = 36. With quantity 0 the price is 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(loadedPrice(900, 2.5, 10), 36);
    EXPECT_DOUBLE_EQ(loadedPrice(900, 0, 10), 0);
}

TEST(LineArithmetic, ShortcutsMatchExactlyWhateverTheCase)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    // At least two characters are required, so that cutting off the last one below still leaves
    // something to look up.
    const auto row = db.rows("SELECT nglid, sht, nband FROM nominal WHERE nband BETWEEN 1 AND 4 AND trim(sht) <> '' "
                             "AND length(trim(sht)) > 1 ORDER BY rid LIMIT 1");
    const auto high = db.rows("SELECT sht FROM nominal WHERE nband >= 5 AND trim(sht) <> '' ORDER BY rid LIMIT 1");
    ASSERT_FALSE(row.isEmpty());
    ASSERT_FALSE(high.isEmpty());
    const QString sht = row.first().value("sht").toString().trimmed();

    const ShortcutFound lower = lookUpShortcut(db, "  " + sht.toLower() + " ");
    EXPECT_EQ(lower.nglid, row.first().value("nglid").toInt());
    EXPECT_TRUE(lower.message.isEmpty());

    const ShortcutFound prefix = lookUpShortcut(db, sht.left(sht.size() - 1) + "#");
    EXPECT_EQ(prefix.nglid, 0);
    EXPECT_EQ(prefix.title, "Searching for shortcut");
    EXPECT_EQ(prefix.message, " The shortcut \n\n       " + sht.left(sht.size() - 1) + "#\n\n can not be found");
    // Compared with the row's own number and not with 0, because the shortened text could itself
    // be another row's shortcut.
    EXPECT_NE(lookUpShortcut(db, sht.left(sht.size() - 1)).nglid, row.first().value("nglid").toInt())
        << "the beginning of a shortcut is not found";

    const QString trading = high.first().value("sht").toString().trimmed();
    const ShortcutFound band5 = lookUpShortcut(db, trading);
    EXPECT_EQ(band5.nglid, 0);
    EXPECT_EQ(band5.message, "The shortcut    " + trading + "\n\nis for a ledger not in a gross margin");
}

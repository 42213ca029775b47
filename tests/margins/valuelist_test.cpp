#include "margins/valuelist.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "store/error.h"

#include <gtest/gtest.h>

using namespace tv;
using margins::ValueList;

namespace {

struct ValueFixture : test::SessionFixture {
    ValueFixture()
    {
        s.db.exec("DELETE FROM products");
        s.db.insert("products", {{"num", 4}, {"cname", "Urea"}, {"prodtype", 1}, {"amt", 650}, {"units", "t"}});
        s.db.insert("products", {{"num", 9}, {"cname", "Old seed"}, {"prodtype", 1}, {"amt", 1}, {"ldelete", true}});
        s.db.insert("products", {{"num", 7}, {"cname", "Ewe hogget"}, {"prodtype", 2}, {"amt", 140}, {"lused", true}});
    }
    int count(const QString& where = "1")
    {
        return s.db.scalar(QStringLiteral("SELECT count(*) FROM products WHERE %1").arg(where)).toInt();
    }
};

} // namespace

// The next key lies above every stored value, marked ones too; each line
// added takes the next; Save writes the shown type's lines, Reject brings
// them back as stored, a line never saved turning placeholder again.
TEST(ValueList, KeysSaveAndReject)
{
    ValueFixture f;
    ValueList v = ValueList::load(f.s.db);
    EXPECT_EQ(v.nextKey(), 10); // 9 is marked deleted, and still not handed out
    EXPECT_EQ(v.shown(1).size(), 1);
    const int added = v.addLine(1);
    EXPECT_EQ(v.line(added).num, 10);
    EXPECT_EQ(v.line(added).cname, margins::kNewValueName);
    EXPECT_EQ(v.nextKey(), 11);
    v.line(added).cname = "Seed wheat";
    v.line(added).amt = 420.5;
    v.line(v.shown(1).first()).amt = 700;
    v.line(v.shown(2).first()).amt = 1; // another type: not this Save's
    v.save(f.s.db, 1);
    EXPECT_EQ(f.s.db.scalar("SELECT amt FROM products WHERE num = 10").toDouble(), 420.5);
    EXPECT_EQ(f.s.db.scalar("SELECT amt FROM products WHERE num = 4").toDouble(), 700);
    EXPECT_EQ(f.s.db.scalar("SELECT amt FROM products WHERE num = 7").toDouble(), 140);

    const int unsaved = v.addLine(1);
    v.line(unsaved).cname = "Lime";
    v.line(v.shown(1).first()).cname = "Typed over";
    v.reject(f.s.db, 1);
    EXPECT_EQ(v.line(v.shown(1).first()).cname, "Urea");
    EXPECT_EQ(v.line(unsaved).cname, margins::kNewValueName);
    EXPECT_EQ(v.line(unsaved).num, 11);

    // The list read again holds what was saved.
    EXPECT_EQ(ValueList::load(f.s.db).shown(1).size(), 2);
}

// A deletion reaches the row at once, a used value offers none; leaving
// removes every marked and every unnamed value, of every type.
TEST(ValueList, DeletionAndLeaving)
{
    ValueFixture f;
    ValueList v = ValueList::load(f.s.db);
    EXPECT_FALSE(v.markDeleted(f.s.db, v.shown(2).first())) << "marked used";
    EXPECT_TRUE(v.markDeleted(f.s.db, v.shown(1).first()));
    EXPECT_TRUE(v.shown(1).isEmpty());
    EXPECT_EQ(f.count("num = 4 AND ldelete <> 0"), 1);
    const int blank = v.addLine(2);
    v.save(f.s.db, 2); // a placeholder is stored like any other line
    EXPECT_EQ(f.count(QStringLiteral("num = %1").arg(v.line(blank).num)), 1);
    EXPECT_EQ(ValueList::leave(f.s.db), 3); // urea, the old seed, the placeholder
    EXPECT_EQ(f.count(), 1);
}

// An emptied name is refused with its line named; a Save that fails leaves
// the table as it was.
TEST(ValueList, RefusedAndFailedSavesWriteNothing)
{
    ValueFixture f;
    ValueList v = ValueList::load(f.s.db);
    const QString before = f.s.db.scalar("SELECT group_concat(num || cname || amt) FROM products").toString();
    v.line(v.shown(1).first()).cname = "  ";
    try {
        store::Transaction t(f.s.db);
        v.save(f.s.db, 1);
        t.commit();
        ADD_FAILURE() << "an empty name was saved";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains("Line 1 has no name")) << e.text().toStdString();
    }
    v.line(v.shown(1).first()).cname = "Urea";
    v.line(v.addLine(1)).cname = "Lime";
    f.s.db.exec("CREATE TRIGGER full BEFORE INSERT ON products BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    EXPECT_THROW(
        {
            store::Transaction t(f.s.db);
            v.save(f.s.db, 1);
            t.commit();
        },
        Error);
    EXPECT_EQ(f.s.db.scalar("SELECT group_concat(num || cname || amt) FROM products").toString(), before);
}

TEST(ValueList, TaxTakenOutAgainOnEachCall)
{
    EXPECT_DOUBLE_EQ(margins::withoutTax(110, 10), 100);
    EXPECT_DOUBLE_EQ(margins::withoutTax(100, 10), 90.91);
    EXPECT_DOUBLE_EQ(margins::withoutTax(120, 20), 100);
    EXPECT_DOUBLE_EQ(margins::withoutTax(0.05, 10), 0.05); // 0.04545 -> 0.05, halves away from zero
    test::SessionFixture f;
    const margins::SalesTax t = margins::salesTaxOf(f.s.db, f.s.sys);
    EXPECT_EQ(t.word, "GST");
    EXPECT_DOUBLE_EQ(t.rate, 10);
}

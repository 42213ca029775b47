#include "sessionfixture.h"
#include "shell/launchers.h"
#include "store/database.h"

#include <gtest/gtest.h>

using namespace tv;

// Opening the same kind of screen again hands over a type that is already
// there: nothing is written, so what was read before (the plan's lines) stays
// current for the screen that opens.
TEST(Launchers, HandingOverTheTypeAlreadyThereWritesNothing)
{
    test::SessionFixture f;
    store::Database& db = f.s.db;
    shell::handOverType(db, 'C');
    EXPECT_EQ(db.scalar("SELECT cptype FROM gentemp").toString(), "C");
    const quint64 count = db.changeCount();
    const QString changes = db.scalar("SELECT total_changes()").toString();
    shell::handOverType(db, 'C');
    EXPECT_EQ(db.changeCount(), count);
    EXPECT_EQ(db.scalar("SELECT total_changes()").toString(), changes);
    shell::handOverType(db, 'B');
    EXPECT_EQ(db.scalar("SELECT cptype FROM gentemp").toString(), "B");
    EXPECT_NE(db.changeCount(), count);
}

/*
 * Checks that the country code stored in gentemp decides the words put into the session's globals
 * and the name of nominal row 2. A start applies the code, so the tests change the database in one
 * session, end it, and look at what a second start on the same folder makes of it.
 */
#include "session/session.h"
#include "store/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::shell;

namespace {
// Returns with the second session running, so the caller sees values worked out from code and not
// those of the first start. The first start is needed to open the database that the update writes
// to.
void startWithCountry(Session& s, const tv::test::ProgramFolderFixture& pf, const QString& code)
{
    s.folder = ProgramFolder(pf.root());
    startSession(s, {});
    s.db.exec("UPDATE gentemp SET country=?", {code});
    endSession(s);
    startSession(s, {});
}
} // namespace

TEST(Country, EachCountryGivesItsWordsAndNamesRowTwo)
{
    struct Case {
        QString code, gst, rations, row2, sht;
    } cases[] = {
        {"AUS", "GST", "Rations", "GST account", "GST"},
        {"GB", "VAT", "Feed", "VAT account", "VAT"},
        {"NZ", "GST", "Rations", "GST account", "GST"},
    };
    for (const Case& c : cases) {
        tv::test::ProgramFolderFixture pf;
        Session s;
        startWithCountry(s, pf, c.code);
        EXPECT_EQ(s.g.gblcountry, c.code);
        EXPECT_EQ(s.g.gblgst, c.gst) << c.code;
        EXPECT_EQ(s.g.gblrations, c.rations) << c.code;
        EXPECT_FALSE(s.g.gblhectares.isEmpty());
        EXPECT_FALSE(s.g.gblha.isEmpty());
        EXPECT_EQ(s.db.scalar("SELECT cname FROM nominal WHERE nglid=2").toString(), c.row2);
        EXPECT_EQ(s.db.scalar("SELECT sht FROM nominal WHERE nglid=2").toString(), c.sht);
        EXPECT_TRUE(s.notices.isEmpty());
    }
}

TEST(Country, AnUnknownCodeFallsBackToAustralianWordsWithANotice)
{
    for (const QString code : {"USA", ""}) {
        tv::test::ProgramFolderFixture pf;
        Session s;
        startWithCountry(s, pf, code);
        EXPECT_EQ(s.g.gblgst, "GST");
        EXPECT_EQ(s.db.scalar("SELECT cname FROM nominal WHERE nglid=2").toString(), "GST account");
        // An ASSERT, because first() below needs a list that is not empty.
        ASSERT_EQ(s.notices.size(), 1);
        EXPECT_TRUE(s.notices.first().contains("Utilities")) << s.notices.first();
    }
}

TEST(Country, RenamingRowTwoDoesNotMakeABackupDue)
{
    tv::test::ProgramFolderFixture pf;
    Session s;
    s.folder = ProgramFolder(pf.root());
    startSession(s, {});
    s.db.exec("UPDATE general SET num46=0");
    // A wrong name makes the second start write the row. If the name were already right, num46
    // could stay 0 without anything being tested.
    s.db.exec("UPDATE nominal SET cname='Old name' WHERE nglid=2");
    endSession(s);
    startSession(s, {});
    EXPECT_EQ(s.db.scalar("SELECT cname FROM nominal WHERE nglid=2").toString(), "GST account");
    EXPECT_EQ(s.db.scalar("SELECT num46 FROM general").toInt(), 0);
}

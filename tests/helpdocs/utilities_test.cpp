/*
 * Checks the utilities screen: unlocking it by a code typed over four boxes, the question before
 * help pages are copied, the stored country, and leaving by Escape. A screen starts locked with
 * its controls hidden, so tests of those controls enter the code first. Unlocking also marks the
 * session as a maintainer run, which outlives the screen.
 */
#include "helpdocs/screens/utilities.h"
#include "helpdocs/utilities.h"
#include "sessionfixture.h"
#include "session/country.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tv;
using tv::helpdocs::screens::UtilitiesScreen;

namespace {
// The code, as the maintainer notes give it.
const char* const kCode = "5173";

// Setting the text in code does not count as leaving a box, so leaveBox is called after each one,
// in order. Entries past the fourth are ignored.
void enter(UtilitiesScreen& w, const QStringList& boxes)
{
    for (int k = 0; k < boxes.size() && k < 4; ++k) {
        w.codeBox[k]->setText(boxes[k]);
        w.leaveBox(k);
    }
}
} // namespace

TEST(Utilities, TheCodeUnlocksOnlyWhenItIsExactlyTheCode)
{
    test::SessionFixture f;
    struct Case {
        QStringList boxes;
        bool unlocks;
    } cases[] = {
        {{"5", "1", "7", "3"}, true},
        {{" 5", "1", "7", "3 "}, true},  // blanks around the code
        {{"5", "1", "7", "34"}, false},  // longer
        {{"5", "1", "7", "4"}, false},   // one character differs
        {{"", "5", "1", "73"}, true},    // joined and trimmed
        {{"5173", "", "", ""}, true},
    };
    // Each case gets a new screen, so no character remembered from an earlier case can help to
    // unlock it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.join('|').toStdString());
        UtilitiesScreen w(f.s);
        EXPECT_TRUE(w.baseYear->isHidden());
        enter(w, c.boxes);
        EXPECT_EQ(w.unlocked(), c.unlocks);
        EXPECT_EQ(w.baseYear->isHidden(), !c.unlocks);
        EXPECT_EQ(w.countryGroup->isHidden(), !c.unlocks);
    }
    // "*" keeps the character remembered for that box.
    f.s.g.maintainerRun = false;
    UtilitiesScreen w(f.s);
    // Leaving a box masks it with "*" while its character is remembered. The second entry
    // therefore replaces only the wrong 9 in the last box and takes the other three from memory.
    enter(w, {"5", "1", "7", "9"});
    EXPECT_EQ(w.codeBox[3]->text(), "*");
    EXPECT_FALSE(w.unlocked());
    enter(w, {"*", "*", "*", "3"});
    EXPECT_TRUE(w.unlocked());
    EXPECT_TRUE(f.s.g.maintainerRun) << "the rest of the run is a maintainer run";
    // The shipped settings hold no code in plain text.
    const QString stored = f.s.sys.scalar("SELECT group_concat(value) FROM settings").toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(kCode));
}

TEST(Utilities, CopyQuestionAndCountry)
{
    test::SessionFixture f;
    // Answers No, so the copy is refused and the British pages must match the rows taken
    // beforehand.
    test::MessageRecorder msgs(false);
    {
        store::Transaction t(f.s.db);
        f.s.db.exec("UPDATE gentemp SET country='GB'");
        t.commit();
    }
    const auto gbr = f.s.sys.rows("SELECT * FROM docugbr ORDER BY rid");
    {
        UtilitiesScreen w(f.s);
        enter(w, {"5", "1", "7", "3"});
        ASSERT_TRUE(w.unlocked());
        EXPECT_TRUE(w.gb->isChecked()) << "the stored country shows";
        EXPECT_FALSE(w.aus->isChecked());
        EXPECT_FALSE(w.copyDocu());
        EXPECT_EQ(msgs.lastTitle(), "This will remove previous entries");
        EXPECT_EQ(msgs.last(), "Are you sure?");
        EXPECT_EQ(f.s.sys.rows("SELECT * FROM docugbr ORDER BY rid"), gbr);
    }
    EXPECT_EQ(shell::storedCountry(f.s.db), "GB") << "closing without a click keeps it";
    UtilitiesScreen w(f.s);
    enter(w, {"5", "1", "7", "3"});
    // The choice is stored at once, but the session keeps AUS, as the message announces.
    w.chooseCountry("NZ");
    EXPECT_EQ(shell::storedCountry(f.s.db), "NZ");
    EXPECT_TRUE(msgs.last().contains("next time Tillvane starts")) << msgs.last();
    EXPECT_EQ(f.s.g.gblcountry, "AUS") << "the words in force change at the next start";
}

TEST(Utilities, EscapeLeavesButNotWhileAStepRuns)
{
    test::SessionFixture f;
    UtilitiesScreen w(f.s);
    EXPECT_FALSE(w.hasCloseBox());
    w.show();
    {
        // The screen counts as busy while this object lives. The same key is ignored inside the
        // block and closes the screen after it.
        UtilitiesScreen::BusyScope busy(w);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
    }
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

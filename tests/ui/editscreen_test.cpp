/*
 * Drives the edit state of ui::EditScreen through a screen with one text box, then checks the
 * number and date readers behind typed fields. Typing in a watched box enters the edit state,
 * which swaps the exit button for save and reject and disables the chooser; saving goes through
 * the subclass's save(), and rejecting puts the stored text back. Results are checked against
 * busname read straight from the database, so what the box shows and what is stored are judged
 * apart.
 */
#include "sessionfixture.h"
#include "store/error.h"
#include "ui/fields.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tv;

namespace {
// The smallest edit screen: one name box over the business record, and a
// chooser that is locked while editing.
class NameScreen : public ui::EditScreen {
public:
    explicit NameScreen(shell::Session& s) : ui::EditScreen(s, nullptr, "namescreen", "Name")
    {
        name = new QLineEdit(this);
        year = new QComboBox(this);
        watch(name);
        chooser(year);
        // Comes last because it leads to load(), which writes to name; called from this
        // constructor's body, the virtual call already reaches NameScreen's own load().
        reload();
    }
    QLineEdit* name;
    QComboBox* year;
    bool refuse = false;

protected:
    void load() override { name->setText(s_.db.scalar("SELECT busname FROM general").toString()); }
    void save() override
    {
        s_.db.exec("UPDATE general SET busname=?", {name->text()});
        // Throwing after the UPDATE leaves a written row to undo. Thrown before it, the error
        // would let the rollback test pass without any rollback.
        if (refuse)
            throw Error("Refused.");
    }
};
} // namespace

TEST(EditScreen, TypingEntersTheEditStateAndSaveCommits)
{
    test::SessionFixture f;
    NameScreen w(f.s);
    w.show();
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.exitButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.saveButton()->isVisibleTo(&w));
    // Selecting first makes the keys replace the loaded name, so the stored value can be compared
    // with "Hill Farm" alone.
    w.name->selectAll();
    QTest::keyClicks(w.name, "Hill Farm");
    EXPECT_TRUE(w.editing());
    EXPECT_TRUE(w.saveButton()->isVisibleTo(&w));
    EXPECT_TRUE(w.rejectButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.exitButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.year->isEnabled());
    QTest::mouseClick(w.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.year->isEnabled());
    EXPECT_EQ(f.s.db.scalar("SELECT busname FROM general").toString(), "Hill Farm");
}

TEST(EditScreen, RejectRestoresTheStoredValues)
{
    test::SessionFixture f;
    const QString before = f.s.db.scalar("SELECT busname FROM general").toString();
    NameScreen w(f.s);
    w.show();
    QTest::keyClicks(w.name, " changed");
    QTest::mouseClick(w.rejectButton(), Qt::LeftButton);
    EXPECT_EQ(w.name->text(), before);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(f.s.db.scalar("SELECT busname FROM general").toString(), before);
}

TEST(EditScreen, CloseGuardRefusesWhileEditing)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    NameScreen w(f.s);
    w.show();
    QTest::keyClicks(w.name, "x");
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(msgs.lastTitle(), "Information has changed");
    EXPECT_EQ(msgs.last(), "Save or reject changes before exiting");
    // Rejecting ends the edit state, so the same close() that was just refused now goes through.
    QTest::mouseClick(w.rejectButton(), Qt::LeftButton);
    EXPECT_TRUE(w.close());
}

TEST(EditScreen, AFailedSaveRollsBackAndKeepsTheBuffer)
{
    test::SessionFixture f;
    test::MessageRecorder msgs;
    const QString before = f.s.db.scalar("SELECT busname FROM general").toString();
    // NameScreen::save() never writes num46, so the later comparison catches a failed save that
    // leaves this column changed by other means.
    const int due = f.s.db.scalar("SELECT num46 FROM general").toInt();
    NameScreen w(f.s);
    w.refuse = true;
    w.show();
    QTest::keyClicks(w.name, "x");
    EXPECT_FALSE(w.doSave());
    EXPECT_EQ(msgs.last(), "Refused.");
    EXPECT_EQ(msgs.lastTitle(), "Error");
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(w.name->text(), before + "x");
    EXPECT_EQ(f.s.db.scalar("SELECT busname FROM general").toString(), before);
    EXPECT_EQ(f.s.db.scalar("SELECT num46 FROM general").toInt(), due);
}

TEST(Fields, NumbersAndDatesAreReadOrRefused)
{
    const store::NumberRange any = store::rangeOf(store::B(QString(), 2));
    EXPECT_EQ(ui::readTypedNumber("-1,234,567", any), -1234567.0);
    EXPECT_EQ(ui::readTypedNumber("", any), 0.0);
    // Separators only in groups of three, no word for a number, nothing past the range.
    for (const char* refused : {"-", "12a", "12,50", "1,5", "1,2,3", "nan", "inf", "1e400", "12345678901234567890"})
        EXPECT_FALSE(ui::readTypedNumber(refused, any).has_value()) << refused;
    EXPECT_EQ(ui::typedNumberRefusal("Factor", "12,50", any),
              "Factor: \"12,50\" is not a number: it takes a number from -9,999,999,999,999.99 to 9,999,999,999,999.99.");
    // 1e400 is past what a double can hold and becomes infinity, hence the wording of the refusal.
    EXPECT_TRUE(ui::typedNumberRefusal("Rate", "1e400", any).startsWith("Rate: infinity is outside the range of this field"));
    EXPECT_EQ(ui::parseDate("1/7/2026"), QDate(2026, 7, 1));
    EXPECT_EQ(ui::parseDate("29/02/2024"), QDate(2024, 2, 29));
    EXPECT_FALSE(ui::parseDate("29/02/2026").has_value());
    EXPECT_FALSE(ui::parseDate("2026-07-01").has_value());
    EXPECT_FALSE(ui::parseDate("").has_value());
    ui::NumberEdit n(0, true);
    QTest::keyClicks(&n, "-12ab,345");
    EXPECT_EQ(n.text(), "-12,345"); // letters cannot be typed
    // Takes 11 digits at most: the space, hyphen and x are dropped, 0262261234 makes ten, and just
    // the first 9 of 99999 still fits.
    ui::DigitsEdit d(11);
    QTest::keyClicks(&d, "02 6226-1234x99999");
    EXPECT_EQ(d.text(), "02622612349");
}

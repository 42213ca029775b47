/*
 * Opens by name three windows that no menu bar entry targets, finds each among the application's
 * top-level widgets by type, then checks its flags, contents and how it answers a close.
 */
#include "sessionfixture.h"
#include "shell/screens/menu.h"
#include "shell/screens/unopened.h"
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace tv;
using namespace tv::shell::screens;

namespace {
template <class W>
W* shownByName(const QString& name, shell::Session& s)
{
    EXPECT_TRUE(ui::openTarget(name, s, nullptr)) << name.toStdString();
    // Matches on type and visibility alone, so a visible W left from an earlier opening could be
    // returned instead of the new one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* mine = qobject_cast<W*>(w); mine && mine->isVisible())
            return mine;
    // Null makes the caller's ASSERT_TRUE end the test before the pointer is used.
    return nullptr;
}
} // namespace

// The three windows nothing opens are reached by name alone, and show what
// they are made of.
TEST(UnopenedWindows, OpenByNameAndNoMenuBarNamesThem)
{
    test::SessionFixture f;
    for (const MenuBarEntry& e : menuBars())
        for (const char* name : {"zivovu2", "zivovu3", "testing"})
            EXPECT_NE(QString::fromLatin1(e.target ? e.target : ""), QString::fromLatin1(name));

    auto* panel = shownByName<TitlePanel>("zivovu2", f.s);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint)); // no title bar to move it by
    EXPECT_EQ(panel->title->text(), "Tillvane");
    EXPECT_FALSE(panel->picture->pixmap().isNull()) << "village.bmp of the shipped folder";
    EXPECT_FALSE(panel->close()) << "the title panel cannot be closed";
    EXPECT_TRUE(panel->isVisible());
    // The panel refuses close(), so deleting it is what takes it off the screen.
    delete panel;

    auto* picture = shownByName<PictureForm>("zivovu3", f.s);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->windowTitle(), "Form1");
    EXPECT_TRUE(picture->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(picture->close());

    // SQLite's running count of rows changed on this connection; an equal reading after the window
    // closes shows that no row was written meanwhile.
    const QString before = f.s.db.scalar("SELECT total_changes()").toString();
    auto* testing = shownByName<TestingForm>("testing", f.s);
    ASSERT_TRUE(testing);
    EXPECT_EQ(testing->windowTitle(), "Form1");
    ASSERT_EQ(testing->boxes.size(), 16);
    for (QLineEdit* b : testing->boxes)
        EXPECT_TRUE(b->text().isEmpty());
    EXPECT_TRUE(testing->close());
    EXPECT_EQ(f.s.db.scalar("SELECT total_changes()").toString(), before) << "it touches no table";
}

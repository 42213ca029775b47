// The screens that stay where they open, opened by name as the menu and the
// hubs open them: each one shown is not movable.
#include "sessionfixture.h"
#include "ui/pickers.h"
#include "ui/registry.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <optional>

using namespace tv;

TEST(Program, TheScreensThatStayInPlaceCannotBeMoved)
{
    test::SessionFixture f;
    test::MessageRecorder answers(false); // every question answered No
    ui::setPickerHook([](const QString&) { return QString(); });
    for (const QString& name : ui::fixedInPlaceScreens()) {
        ASSERT_TRUE(ui::hasTarget(name)) << qPrintable(name);
        std::optional<bool> movable;
        ui::setScreenShownHook([&](ui::Screen& w) {
            // Any screen shown closes again at once; the one named reports.
            if (w.objectName() == name)
                movable = w.isMovable();
            QPointer<QDialog> shown(&w);
            QTimer::singleShot(0, [shown] {
                if (shown)
                    shown->done(QDialog::Rejected);
            });
        });
        ui::openTarget(name, f.s, nullptr);
        ui::setScreenShownHook(nullptr);
        EXPECT_EQ(movable, std::optional<bool>(false)) << qPrintable(name);
    }
    ui::setPickerHook(nullptr);
}

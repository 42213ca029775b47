#include "businesssetup/screens/enterprisesizes.h"
#include "businesssetup/screens/enterprisesizesbyyear.h"
#include "businesssetup/screens/paddocks.h"
#include "sessionfixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace tv;
using businesssetup::screens::EnterpriseSizesScreen;
using businesssetup::screens::PaddockRegisterScreen;
using businesssetup::screens::YearSizesScreen;

namespace {

// Types keys into a grid cell as a user does: the cell's editor opens and the
// keys go to it one by one; what the editor holds is returned, then committed.
QString typeKeys(QTableWidget* grid, int row, int col, const QString& keys)
{
    grid->setCurrentCell(row, col);
    grid->editItem(grid->item(row, col));
    QLineEdit* editor = nullptr; // the open one: closed editors are hidden until they go
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    if (!editor)
        return QStringLiteral("<no editor>");
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    const QString held = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the closed editor goes
    return held;
}

} // namespace

// Each grid cell refuses, key by key, what its mask does not allow: the
// refused keys never reach the cell.
TEST(GridMasks, CellsTakeOnlyWhatTheirMasksAllow)
{
    test::SessionFixture f;
    test::MessageRecorder messages;
    {
        PaddockRegisterScreen w(f.s);
        w.show();
        using Col = PaddockRegisterScreen::Column;
        EXPECT_EQ(typeKeys(w.grid, 0, Col::Size, "12345.678"), "1234.67"); // "9,999.99"
        EXPECT_EQ(w.grid->item(0, Col::Size)->text(), "1,234.67");
        EXPECT_EQ(typeKeys(w.grid, 0, Col::Usable, "-7x"), "7");            // no sign, no letters
        EXPECT_EQ(typeKeys(w.grid, 0, Col::Rating, "1000.5"), "100.5");     // "999.99"
        w.doReject();
        w.doExit();
    }
    {
        EnterpriseSizesScreen w(f.s);
        w.show();
        ASSERT_GT(w.grid->rowCount(), 0);
        EXPECT_EQ(typeKeys(w.grid, 0, EnterpriseSizesScreen::FirstYear, "123456.5"), "12345"); // "99,999"
        w.doReject();
    }
    {
        YearSizesScreen w(f.s);
        w.show();
        ASSERT_GT(w.grid->rowCount(), 0);
        EXPECT_EQ(typeKeys(w.grid, 0, YearSizesScreen::Size, "1234567"), "123456"); // "999,999"
    }
}

// The down arrow on the last row adds a row without entering the edit
// state; the first change typed into it does.
TEST(GridMasks, TheEditStateBeginsWithTheFirstTypedChange)
{
    test::SessionFixture f;
    PaddockRegisterScreen w(f.s);
    w.show();
    const int rows = w.grid->rowCount();
    w.grid->setCurrentCell(rows - 1, PaddockRegisterScreen::Name);
    QTest::keyClick(w.grid, Qt::Key_Down);
    EXPECT_EQ(w.grid->rowCount(), rows + 1);
    EXPECT_FALSE(w.editing());
    typeKeys(w.grid, rows, PaddockRegisterScreen::Size, "12");
    EXPECT_TRUE(w.editing());
}

/*
 * Opens real windows and checks what a desktop makes of them: title bar boxes, backdrop, position,
 * width and height. run() and the pickers block until their window closes, so a test queues a
 * timer first; its lambda looks at the open window, stores what it finds in locals and closes the
 * window. The expectations on those locals follow once the blocking call has returned. PlainScreen
 * is a small screen with a button to click, and Desk supplies the main window and hub it is opened
 * from.
 */
#include "sessionfixture.h"
#include "ui/backdrop.h"
#include "ui/messages.h"
#include "ui/pickers.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace tv;

namespace {

class PlainScreen : public ui::Screen {
public:
    explicit PlainScreen(shell::Session& s, QWidget* parent = nullptr) : ui::Screen(s, parent, "plain", "Plain")
    {
        auto* v = new QVBoxLayout(this);
        help = helpButton(1);
        exit = commandButton("Exit", "exit");
        v->addWidget(help);
        v->addWidget(exit);
    }
    // The layout makes the screen the parent of both buttons, so the screen deletes them; these
    // pointers own nothing.
    QPushButton* help;
    QPushButton* exit;
};

// A main window with a hub-like tool window on it, as the program has.
struct Desk {
    Desk()
    {
        main.resize(800, 600);
        main.setCentralWidget(new QWidget(&main));
        main.show();
        ui::setMainWindow(&main);
        hub = new QWidget(&main, Qt::Tool | Qt::FramelessWindowHint);
        hub->resize(300, 200);
        hub->show();
    }
    // Members are destroyed after this body, so the pointer held by ui is cleared while main still
    // exists and no later test meets a dead window.
    ~Desk() { ui::setMainWindow(nullptr); }
    QMainWindow main;
    // A child of main, which deletes it.
    QWidget* hub;
};

} // namespace

TEST(ScreenWindow, OffersOnlyTheBoxesItNames)
{
    test::SessionFixture f;
    PlainScreen s(f.s);
    const Qt::WindowFlags flags = s.windowFlags();
    // Without CustomizeWindowHint a desktop adds minimise and maximise boxes.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    s.setCloseBox(false);
    EXPECT_FALSE(s.hasCloseBox());
    // Taking the close box away must leave the title bar itself.
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::WindowTitleHint));

    // The help button shows the hand and Tab passes it by.
    EXPECT_EQ(s.help->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(s.help->focusPolicy(), Qt::NoFocus);
}

TEST(ScreenWindow, OpensAboveItsOwnBackdropAtAFixedSize)
{
    test::SessionFixture f;
    Desk desk;
    // Opened from the hub, as a hub button opens it.
    PlainScreen s(f.s, desk.hub);
    // Turns null by itself if the backdrop is deleted, so the last check can still ask about it.
    QPointer<ui::Backdrop> seen;
    QWindow* owner = nullptr;
    bool minimised = true;
    // A zero timer fires once run() turns the event loop, when the screen is already up.
    QTimer::singleShot(0, &s, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<ui::Backdrop*>(w); b && b->isVisible())
                seen = b;
        owner = s.windowHandle() ? s.windowHandle()->transientParent() : nullptr;
        // A minimise a desktop offers all the same is undone.
        s.setWindowState(Qt::WindowMinimized);
        minimised = s.windowState().testFlag(Qt::WindowMinimized);
        s.exit->click();
    });
    // Ends run() when the lambda clicks the button; without it the test depends on what the screen
    // itself does with a click.
    QObject::connect(s.exit, &QPushButton::clicked, &s, &QDialog::accept);
    s.run();
    // Read before any further events are processed, because owner is compared with the backdrop's
    // window handle next.
    ASSERT_TRUE(seen);
    // The screen belongs to its backdrop, not to the hub: a window manager
    // then keeps the hub below the backdrop while the screen is up.
    EXPECT_EQ(owner, seen->windowHandle());
    EXPECT_FALSE(minimised);
    EXPECT_EQ(s.minimumSize(), s.maximumSize()); // so no desktop offers to maximise it
    QApplication::processEvents();
    EXPECT_TRUE(!seen || !seen->isVisible()); // its backdrop went with it
}

TEST(ScreenWindow, AScreenThatIsNotMovableGoesBack)
{
    test::SessionFixture f;
    // The free screen is the control: it shows that move() works here, so the other one's return
    // is due to setMovable(false).
    PlainScreen fixed(f.s), free(f.s);
    fixed.setMovable(false);
    for (PlainScreen* s : {&fixed, &free}) {
        // The place taken before show() is the one the fixed screen must go back to.
        s->move(100, 100);
        s->show();
        QApplication::processEvents();
        s->move(300, 250);
        QApplication::processEvents();
    }
    EXPECT_EQ(fixed.pos(), QPoint(100, 100));
    EXPECT_EQ(free.pos(), QPoint(300, 250));
}

TEST(ScreenWindow, ASmallScreenOpensWideEnoughForItsTitle)
{
    test::SessionFixture f;
    Desk desk;
    PlainScreen s(f.s, desk.hub);
    s.setWindowTitle("Create folder and backup current data");
    QTimer::singleShot(0, &s, [&] { s.exit->click(); });
    QObject::connect(s.exit, &QPushButton::clicked, &s, &QDialog::accept);
    s.run();
    // Bold text runs wider than the plain font, so this is the stricter measure of a title.
    QFont bold = s.font();
    bold.setBold(true);
    EXPECT_GT(s.width(), QFontMetrics(bold).horizontalAdvance(s.windowTitle()));
}

TEST(ScreenWindow, AScreenKeepsTheMinimumWidthItSetsItself)
{
    test::SessionFixture f;
    Desk desk;
    PlainScreen s(f.s, desk.hub);
    s.setMinimumWidth(700); // wider than its controls or title ask
    QTimer::singleShot(0, &s, [&] { s.exit->click(); });
    QObject::connect(s.exit, &QPushButton::clicked, &s, &QDialog::accept);
    s.run();
    // Opening a screen makes its minimum and maximum size equal, so this checks that the caller's
    // own 700 is kept as a floor.
    EXPECT_GE(s.width(), 700);
}

TEST(ScreenWindow, AMessageWithAShortTextOpensWideEnoughForItsTitle)
{
    QMessageBox box(QMessageBox::Warning, "Searching for shortcut", " The shortcut \n\n       ZZQ\n\n can not be found",
                    QMessageBox::Ok);
    // Stops the test if the box is wide enough already, since the later checks would then pass
    // without fitTitle.
    ASSERT_LT(box.sizeHint().width(), ui::titleBarWidth(box)); // the width it takes by itself cuts the title
    ui::fitTitle(box);
    box.show();
    EXPECT_GE(box.width(), ui::titleBarWidth(box));
    QFont bold = box.font();
    bold.setBold(true);
    // Checks titleBarWidth against the text itself; otherwise a width that is too small would
    // satisfy the check above.
    EXPECT_GT(ui::titleBarWidth(box), QFontMetrics(bold).horizontalAdvance(box.windowTitle()));
}

TEST(ScreenWindow, AScreenFitsItselfToTheControlsLeftShown)
{
    test::SessionFixture f;
    Desk desk;
    PlainScreen s(f.s, desk.hub);
    // Its 400 pixels count only while it is shown: a layout gives a hidden widget no room.
    auto* tall = new QWidget(&s);
    tall->setMinimumHeight(400);
    s.layout()->addWidget(tall);
    int opened = 0, fitted = 0;
    QTimer::singleShot(0, &s, [&] {
        opened = s.height();
        tall->hide();
        s.fitToContents();
        QApplication::processEvents();
        fitted = s.height();
        s.exit->click();
    });
    QObject::connect(s.exit, &QPushButton::clicked, &s, &QDialog::accept);
    s.run();
    EXPECT_GE(opened, 400);
    // Two buttons and their margins fit below 200, while a height still holding the tall widget
    // could not.
    EXPECT_LT(fitted, 200);
    EXPECT_GE(s.width(), ui::titleBarWidth(s)); // still as wide as its title
}

TEST(ScreenWindow, AFilePickerShowsItsColumnsWholeAtAFixedSize)
{
    Desk desk;
    desk.main.resize(1366, 768);
    QTemporaryDir dir;
    QFile file(dir.filePath("a workbook with a long name.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    for (bool folder : {false, true}) {
        QSize size, fixed;
        // Collects column numbers so that a failure names the columns that are too narrow.
        QStringList cut;
        // The file dialog reads the folder in the background, so the rows need a moment before
        // widths mean anything.
        QTimer::singleShot(300, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            size = d->size();
            fixed = d->maximumSize();
            // Column 0, the file name, is not checked. The cast is needed because QTreeView makes
            // sizeHintForColumn protected while its base class has it public; the call is virtual,
            // so the tree's own answer is still used.
            if (auto* view = d->findChild<QTreeView*>("treeView")) {
                // Every column at least as wide as what it holds.
                for (int c = 1; c < view->header()->count(); ++c)
                    if (!view->isColumnHidden(c) && view->columnWidth(c) < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c))
                        cut << QString::number(c);
            }
            d->reject();
        });
        if (folder)
            ui::pickFolder(&desk.main, "Folder", dir.path());
        else
            ui::pickFile(&desk.main, {"Files", "*.xlsx", QString(), QString(), dir.path()});
        // A size equal to the maximum means the dialog cannot grow; folder tells which of the two
        // pickers failed.
        EXPECT_EQ(size, fixed) << folder;
        EXPECT_GE(size.width(), 900) << folder;
        EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(','));
    }
}

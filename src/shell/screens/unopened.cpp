/*
 * Registers three windows by name and builds them. Each opening creates a new window that is shown
 * without waiting for an answer and is marked to delete itself once a close is accepted. The title
 * panel and the picture form take their look from the session and its folder, while the third only
 * lays out text boxes.
 */
#include "shell/screens/unopened.h"

#include "platform/files.h"
#include "session/session.h"
#include "ui/backdrop.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace tv::shell::screens {

namespace {

// Gives a path whether or not the picture is there, so callers test for the file before loading
// it.
QString villagePicture(const Session& s) { return platform::pathCaseless(s.folder.sysdata(), QStringLiteral("village.bmp")); }

// Centres on the main window, or on the screen when there is none or its area is empty. The widget
// must have its final size by now: with the centre at (500, 400), a window of 300 by 200 moves to
// (350, 300).
void centre(QWidget* w)
{
    const QWidget* main = ui::mainWindow();
    QRect area = main ? main->geometry() : QRect();
    if (area.isEmpty())
        if (const QScreen* scr = w->screen())
            area = scr->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

const ui::TargetRegistration panel(QStringLiteral("zivovu2"), [](Session& s, QWidget* parent) {
    auto* w = new TitlePanel(s, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
});
const ui::TargetRegistration pictureForm(QStringLiteral("zivovu3"), [](Session& s, QWidget* parent) {
    auto* w = new PictureForm(s, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
});
const ui::TargetRegistration testingForm(QStringLiteral("testing"), [](Session&, QWidget* parent) {
    auto* w = new TestingForm(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
});

} // namespace

TitlePanel::TitlePanel(Session& s, QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("zivovu2"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(redOf(s.g.gbldesktop), greenOf(s.g.gbldesktop), blueOf(s.g.gbldesktop)));
    setPalette(p);
    setAutoFillBackground(true);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    // The rule names this frame because QLabel is itself a QFrame; a general QFrame rule would put
    // a border round the labels too.
    frame->setStyleSheet(QStringLiteral("QFrame#frame { border: 2px solid rgb(0,0,128); border-radius: 14px; }"));
    title = new QLabel(QStringLiteral("Tillvane"), frame);
    QFont f = title->font();
    f.setPointSize(22);
    f.setBold(true);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    picture = new QLabel(frame);
    const QString file = villagePicture(s);
    if (QFileInfo::exists(file))
        picture->setPixmap(QPixmap(file));
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(title, 0, Qt::AlignHCenter);
    inner->addWidget(picture, 0, Qt::AlignHCenter);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    adjustSize();
    centre(this);
}

// Refusing the event keeps the panel open on any close request, including closeAllWindows. Ending
// the program still works, since endProgram calls exit afterwards.
void TitlePanel::closeEvent(QCloseEvent* e) { e->ignore(); }

PictureForm::PictureForm(Session& s, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnBottomHint)
{
    setObjectName(QStringLiteral("zivovu3"));
    setWindowTitle(QStringLiteral("Form1"));
    const QString file = villagePicture(s);
    if (QFileInfo::exists(file)) {
        const QPixmap pic(file);
        QPalette p = palette();
        p.setBrush(QPalette::Window, QBrush(pic));
        setPalette(p);
        setAutoFillBackground(true);
        // A file that exists but cannot be read as an image gives a null pixmap, which has no size
        // to use. Small pictures are raised to the minimum on each side: 120 by 300 becomes 200 by
        // 300.
        if (!pic.isNull())
            resize(pic.size().expandedTo(QSize(200, 150)));
    }
    if (size().isEmpty() || width() < 200)
        resize(400, 300);
    centre(this);
}

TestingForm::TestingForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("testing"));
    setWindowTitle(QStringLiteral("Form1"));
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 16; ++i) {
        auto* box = new QLineEdit(this);
        boxes << box;
        // Fills two columns of eight from top to bottom: box 10 lands in row 2, column 1, counted
        // from 0.
        grid->addWidget(box, i % 8, i / 8);
    }
}

} // namespace tv::shell::screens

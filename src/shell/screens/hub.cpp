/*
 * Shows a hub, a frameless panel of buttons drawn over the main window, and opens what its buttons
 * name. openHub finds or creates the window for a name, then opened() sets the colours, repaints
 * the buttons and enables those whose target exists. A click goes through clicked(), which either
 * moves to another hub or opens a target through hubTargets(). rows_, layout_.buttons, buttons_
 * and colours_ run in parallel, so one index means the same button in all four. The hub's position
 * is kept relative to the desktop widget, and the event filter applies it again when the main
 * window moves or changes size.
 */
#include "shell/screens/hub.h"
#include "shell/screens/menu.h"

#include "platform/files.h"
#include "shell/screens/mainwindow.h"
#include "shell/screens/program.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace tv::shell::screens {

namespace {

// Width of the lines that connect the buttons, in pixels.
constexpr int kLine = 3;

QColor colourOf(int c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

bool isHeader(HubKind k) { return k == HubKind::TopHeader || k == HubKind::SubHeader; }

// Headers are permanently disabled buttons, so their disabled text keeps the normal colour; the
// other kinds turn grey to show that they cannot be used.
QString styleFor(HubKind kind, int background)
{
    const QColor bg = colourOf(background);
    // Sub-headers stand on navy: their caption is white to be readable.
    const QString text = kind == HubKind::SubHeader ? QStringLiteral("white") : QStringLiteral("black");
    const QString disabledText = isHeader(kind) ? text : QStringLiteral("rgb(120,120,120)");
    const QString weight = isHeader(kind) ? QStringLiteral("font-weight:bold;") : QString();
    return QStringLiteral("QPushButton{background-color:%1;color:%2;border:1px solid rgb(139,150,186);"
                          "border-radius:4px;padding:0px 8px;text-align:left;%3}"
                          "QPushButton:disabled{color:%4;}"
                          "QPushButton:hover:enabled{border:1px solid rgb(0,0,128);}"
                          "QPushButton:focus{border:1px solid rgb(0,0,128);}")
        .arg(bg.name(), text, weight, disabledText);
}

} // namespace

// Returned by reference, so a caller can replace either function. Both are tested for being empty
// before they are called.
HubTargets& hubTargets()
{
    // The hubs open what the menu opens, launchers included.
    static HubTargets t{[](const QString& name) { return canOpen(name); },
                        [](const QString& name, Session& s, QWidget* parent) { openByName(name, s, parent); }};
    return t;
}

HubWindow::HubWindow(MainWindow& w, const HubDef& def)
    : QWidget(&w, Qt::Tool | Qt::FramelessWindowHint), w_(w), s_(w.session()), def_(def), rows_(hubButtons(def)),
      layout_(layoutHub(def))
{
    setObjectName(QString::fromLatin1(def.name));
    setAutoFillBackground(true);
    setFixedSize(layout_.size);

    title_ = new QLabel(QStringLiteral("Tillvane"), this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setGeometry(layout_.title);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont tf = title_->font();
    tf.setPointSize(22);
    tf.setBold(true);
    title_->setFont(tf);
    title_->setStyleSheet(QStringLiteral("color: rgb(0,0,128); padding-left: 4px;"));
    title_->installEventFilter(this);

    const QString pictures = s_.folder.bmps();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const HubButton& b = *rows_[i];
        auto* pb = new QPushButton(this);
        // A caption is shown as it stands: "&" is a character, not a shortcut.
        pb->setText(QString::fromUtf8(b.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        pb->setGeometry(layout_.buttons[i]);
        // Every button starts disabled; refreshTargets enables those that can be used once the hub
        // is opened.
        pb->setEnabled(false);
        if (b.picture) {
            const QString file = platform::pathCaseless(pictures, QString::fromLatin1(b.picture));
            if (QFileInfo::exists(file)) {
                pb->setIcon(QIcon(file));
                pb->setIconSize(QSize(20, 20));
            }
        }
        // Headers get no click handler, so clicked() is reached only from the other rows, by their
        // index.
        if (!isHeader(b.kind)) {
            const int index = int(i);
            connect(pb, &QPushButton::clicked, this, [this, index] { clicked(index); });
        }
        buttons_.push_back(pb);
    }
    colours_.assign(rows_.size(), 0);
    // The hub keeps its place on the main window when that moves or grows.
    w_.installEventFilter(this);
    // Both are watched: the main window for moves and activation, the desktop widget for changes
    // of its own size or place.
    w_.desktop()->installEventFilter(this);
}

// Returns the first row at or after from that has both this kind and this caption, or -1. Passing
// the last result plus one finds the next of several equal captions; a negative start counts as 0.
int HubWindow::find(const QString& caption, HubKind kind, int from) const
{
    for (int i = std::max(from, 0); i < count(); ++i)
        if (rows_[std::size_t(i)]->kind == kind && caption == QString::fromUtf8(rows_[std::size_t(i)]->caption))
            return i;
    return -1;
}

QColor HubWindow::background(int i) const { return colourOf(colours_[std::size_t(i)]); }

// Runs each time the hub is shown, not only when it is created. The colour settings must be filled
// before repaintButtons, which reads them.
void HubWindow::opened()
{
    Globals& g = s_.g;
    QPalette p = palette();
    p.setColor(QPalette::Window, colourOf(g.gbldesktop));
    setPalette(p);
    g.gbldisablemenu = rgb(0, 0, 128);
    g.gblselectmenu = rgb(187, 215, 244);
    g.gblselected = rgb(0, 128, 0);
    g.gbltopmenu = rgb(255, 255, 128);
    repaintButtons();
    if (def_.live)
        w_.setWindowTitle(s_.caption());
    refreshTargets();
}

void HubWindow::refreshTargets()
{
    const HubTargets& t = hubTargets();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const HubButton& b = *rows_[i];
        // A row without a target is looked up under an empty name.
        const QString target = QString::fromLatin1(b.target ? b.target : "");
        if (b.kind == HubKind::Action)
            buttons_[i]->setEnabled(t.available && t.available(target));
        else if (b.kind == HubKind::Move)
            buttons_[i]->setEnabled(findHub(target) != nullptr);
        else
            buttons_[i]->setEnabled(false);
    }
}

// The colour is stored as well as applied, so that background() can report it without reading the
// style sheet back.
void HubWindow::paintRow(int i, int colour)
{
    colours_[std::size_t(i)] = colour;
    buttons_[std::size_t(i)]->setStyleSheet(styleFor(rows_[std::size_t(i)]->kind, colour));
}

void HubWindow::repaintButtons()
{
    const Globals& g = s_.g;
    for (int i = 0; i < count(); ++i) {
        switch (rows_[std::size_t(i)]->kind) {
        case HubKind::TopHeader:
            paintRow(i, g.gbltopmenu);
            break;
        case HubKind::SubHeader:
            paintRow(i, g.gbldisablemenu);
            break;
        default:
            paintRow(i, g.gblselectmenu);
        }
    }
    // Repainting takes the selected colour off every row, so no row counts as marked any longer.
    marked_ = -1;
}

void HubWindow::clicked(int i)
{
    const HubButton& b = *rows_[std::size_t(i)];
    const QString target = QString::fromLatin1(b.target);
    // The earlier mark is cleared before the kind is looked at, so a hub that is left by a move
    // button shows no selected row when it is seen again.
    repaintButtons();
    if (b.kind == HubKind::Move) {
        openHub(w_, target);
        return;
    }
    paintRow(i, s_.g.gblselected);
    marked_ = i;
    // The opened target may run for a long time and the hub may be destroyed meanwhile. The
    // guarded pointer then turns null, and neither the error message nor the refresh touches the
    // dead window.
    QPointer<HubWindow> self(this);
    try {
        if (hubTargets().open)
            hubTargets().open(target, s_, this);
    } catch (const Error& e) {
        ui::showError(self ? self.data() : nullptr, e);
    }
    // A target may have registered others or changed what can be opened.
    if (self)
        refreshTargets();
}

// Switches to the partner hub, if the definition names one. The database is written first: when
// that fails, the error is shown and both gblsimple and the visible hub stay as they were.
void HubWindow::titleSwitch()
{
    if (!def_.switchTo)
        return;
    try {
        // The hub mode is a setting of the program, not a change to the
        // business: it does not make a backup due.
        store::Transaction t(s_.db, store::Transaction::LeavesChangeFlag);
        s_.db.exec(QStringLiteral("UPDATE general SET num38=?"), {def_.switchMode});
        t.commit();
    } catch (const Error& e) {
        ui::showError(this, e);
        return;
    }
    s_.g.gblsimple = def_.switchMode;
    openHub(w_, QString::fromLatin1(def_.switchTo));
}

void HubWindow::placeInDesktop()
{
    const QWidget* desk = w_.desktop();
    // Centring is worked out afresh on every call. A desktop smaller than the hub gives 0 instead
    // of a negative offset: widths of 300 and 400 would give -50.
    if (def_.centred)
        place_ = QPoint(std::max(0, (desk->width() - width()) / 2), std::max(0, (desk->height() - height()) / 2));
    // The hub is a window of its own, so move() needs screen coordinates, while place_ is relative
    // to the desktop widget.
    move(desk->mapToGlobal(place_));
}

QPoint HubWindow::place() const { return place_; }

void HubWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame = colourOf(s_.g.gblbdr);
    QPainterPath panel;
    // The rectangle is drawn in by one pixel on each side so that the two-pixel frame is not cut
    // off at the edge.
    panel.addRoundedRect(QRectF(layout_.panel).adjusted(1, 1, -1, -1), 14, 14);
    p.setPen(QPen(frame, 2));
    p.setBrush(QColor(248, 251, 255));
    p.drawPath(panel);
    // Smoothing is only for the rounded corners; without it the connecting lines keep sharp edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(frame, kLine, Qt::SolidLine, Qt::FlatCap));
    for (const QLine& l : layout_.lines)
        p.drawLine(l);
}

bool HubWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == title_ && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // The press is used up here, so it does not reach the label as well.
        titleSwitch();
        return true;
    }
    if ((o == &w_ || o == w_.desktop()) && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        placeInDesktop();
    // A screen opened from the menu may have registered targets by the time
    // the main window is active again.
    if (o == &w_ && e->type() == QEvent::WindowActivate)
        refreshTargets();
    return QWidget::eventFilter(o, e);
}

// Live hubs and the older hub can be dragged by their surface; the reduced
// hubs stay centred.
void HubWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !def_.centred) {
        dragging_ = true;
        // Remembers where inside the hub it was gripped. Subtracting this from later pointer
        // positions keeps the same point under the pointer.
        dragFrom_ = e->globalPosition().toPoint() - w_.desktop()->mapToGlobal(place_);
    }
}

void HubWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    const QWidget* desk = w_.desktop();
    // The pointer position less the grip is the hub's new corner on the screen, turned here into
    // desktop coordinates to be limited and stored.
    QPoint to = desk->mapFromGlobal(e->globalPosition().toPoint() - dragFrom_);
    // Keep enough of the hub on the main window to take hold of it again.
    to.setX(std::clamp(to.x(), 80 - width(), std::max(0, desk->width() - 80)));
    // With a hub 300 wide on a desktop of 1000 by 700, x stays within -220 and 920 and y within 0
    // and 640. The top edge never goes above the desktop, and the inner maximum keeps the upper
    // limits from turning negative on a very small one.
    to.setY(std::clamp(to.y(), 0, std::max(0, desk->height() - 60)));
    place_ = to;
    move(desk->mapToGlobal(place_));
}

void HubWindow::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// Only the program closes a hub, when it ends.
void HubWindow::closeEvent(QCloseEvent* e)
{
    // A spontaneous close comes from the window system, such as a keyboard shortcut for closing
    // windows; a call to close() in the program is not spontaneous and goes through.
    if (e->spontaneous())
        e->ignore();
    else
        e->accept();
}

HubWindow* openHub(MainWindow& w, const QString& name)
{
    const HubDef* def = findHub(name);
    if (!def)
        return nullptr;
    // The constructor gives the window its hub name as object name, so this search finds a hub
    // opened before, and there is one window for each name.
    auto* hub = w.findChild<HubWindow*>(name, Qt::FindDirectChildrenOnly);
    if (!hub) {
        hub = new HubWindow(w, *def);
        hub->placeInDesktop();
    }
    hub->opened();
    hub->show();
    hub->raise();
    static quint64 raised = 0;
    // The rising number records the order in which hubs were brought forward. openHubs sorts by
    // it, so the hub raised last is at the end of its list.
    hub->raised_ = ++raised;
    return hub;
}

QList<HubWindow*> openHubs(MainWindow& w)
{
    QList<HubWindow*> hubs = w.findChildren<HubWindow*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(hubs.begin(), hubs.end(), [](const HubWindow* a, const HubWindow* b) { return a->raised_ < b->raised_; });
    return hubs;
}

namespace {
// Start-up opens the set-up hub of the stored mode through this hook.
const struct HubInstaller {
    HubInstaller()
    {
        // The constructor of a static object sets the hook, so nothing has to call this file to
        // install it. The mode is turned into a hub name only when the hook runs.
        startupHooks().openSetupHub = [](MainWindow& w, int mode) { openHub(w, setupHubName(mode)); };
    }
} hubInstaller;
} // namespace

} // namespace tv::shell::screens

#include "shell/screens/hub.h"
#include "shell/screens/menu.h"

#include "platform/files.h"
#include "shell/screens/mainwindow.h"
#include "shell/screens/program.h"
#include "session/session.h"
#include "store/error.h"
#include "ui/messages.h"
#include "ui/registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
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
#include <map>

namespace tv::shell::screens {

namespace {

// Geometry of every hub, in pixels.
constexpr int kMargin = 18;       // around the title, the panel and the move row
constexpr int kTitleHeight = 50;
constexpr int kPad = 18;          // inside the panel
constexpr int kMinColumn = 240;   // least width of a column
constexpr int kColumnGap = 24;
constexpr int kIndent = 24;       // action buttons stand in from their header
constexpr int kButton = 28;       // height of an action button
constexpr int kHeader = 30;       // height of a header
constexpr int kRowGap = 5;
constexpr int kGroupGap = 12;     // above a sub-header or a later top header
constexpr int kMoveWidth = 210;
constexpr int kMoveHeight = 32;
constexpr int kMoveGap = 14;
constexpr int kLine = 3;          // width of the connecting lines

QColor colourOf(int c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

bool isHeader(HubKind k) { return k == HubKind::TopHeader || k == HubKind::SubHeader; }

// The width of the hub's columns: room for its longest caption beside its
// picture, in the font the buttons are shown in.
int columnWidth(const std::vector<const HubButton*>& rows)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics plain(QApplication::font()), heavy(bold);
    int widest = kMinColumn;
    for (const HubButton* b : rows) {
        const QString caption = QString::fromUtf8(b->caption);
        if (b->kind == HubKind::Action)
            widest = std::max(widest, kIndent + plain.horizontalAdvance(caption) + 20 + 6 + 2 * 8 + 2 + 10);
        else if (b->kind == HubKind::SubHeader || (b->kind == HubKind::TopHeader && b->span == 1))
            widest = std::max(widest, heavy.horizontalAdvance(caption) + 2 * 8 + 2 + 10);
    }
    return widest;
}

// A hub's column width, measured once: the hubs of one place are measured
// together, each of them only the first time any of them is shown.
int measuredWidth(const HubDef& def)
{
    static std::map<const HubDef*, int> widths;
    const auto it = widths.find(&def);
    if (it != widths.end())
        return it->second;
    return widths[&def] = columnWidth(hubButtons(def));
}

// The layout a hub's own table gives, before it is fitted to its group.
HubLayout naturalLayout(const HubDef& def)
{
    const auto rows = hubButtons(def);
    // Columns without any button of this hub are left out, so that a hub
    // with fewer sections shows no gap.
    int columns = 0;
    for (const HubButton* b : rows)
        if (b->kind != HubKind::Move)
            columns = std::max(columns, b->column + 1);
    std::vector<int> used(std::size_t(columns), 0);
    for (const HubButton* b : rows)
        if (b->kind != HubKind::Move && b->kind != HubKind::TopHeader)
            used[std::size_t(b->column)] = 1;
    std::vector<int> place(std::size_t(columns), 0);
    int shown = 0;
    for (int c = 0; c < columns; ++c) {
        place[std::size_t(c)] = shown;
        shown += used[std::size_t(c)];
    }
    shown = std::max(shown, 1);

    // Hubs that stand in one place share a column width, so that they look alike.
    int column = measuredWidth(def);
    if (def.live || def.centred)
        for (const HubDef& other : hubDefs())
            if (other.live == def.live && other.centred == def.centred)
                column = std::max(column, measuredWidth(other));
    HubLayout l;
    l.buttons.resize(rows.size());
    const QPoint origin(kMargin + kPad, kMargin + kTitleHeight + kPad);
    auto columnX = [&](int c) { return origin.x() + place[std::size_t(c)] * (column + kColumnGap); };

    // Per shown column: where the next row goes, and the open group of action
    // buttons hanging from a header (its line's top and the buttons' middles).
    struct Group {
        int x = 0, top = 0;
        std::vector<std::pair<int, int>> stubs; // (middle y, left x of the button)
    };
    std::vector<int> y(std::size_t(shown), origin.y());
    std::vector<bool> filled(std::size_t(shown), false);
    std::vector<Group> groups{std::size_t(shown)};
    std::vector<bool> hasGroup(std::size_t(shown), false);
    auto closeGroup = [&](int col) {
        Group& g = groups[std::size_t(col)];
        if (hasGroup[std::size_t(col)] && !g.stubs.empty()) {
            l.lines.emplace_back(g.x, g.top, g.x, g.stubs.back().first);
            for (const auto& [mid, left] : g.stubs)
                l.lines.emplace_back(g.x, mid, left - 1, mid);
        }
        g = Group();
        hasGroup[std::size_t(col)] = false;
    };
    auto openGroup = [&](int col, int x, int top) {
        closeGroup(col);
        groups[std::size_t(col)].x = x;
        groups[std::size_t(col)].top = top;
        hasGroup[std::size_t(col)] = true;
    };

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HubButton& b = *rows[i];
        if (b.kind == HubKind::Move)
            continue;
        const int col = place[std::size_t(b.column)];
        const int x = columnX(b.column);
        if (b.kind == HubKind::TopHeader) {
            int span = 0;
            for (int c = b.column; c < std::min(columns, b.column + b.span); ++c)
                span += used[std::size_t(c)];
            span = std::max(span, 1);
            int top = 0;
            bool after = false;
            for (int c = col; c < col + span; ++c) {
                top = std::max(top, y[std::size_t(c)]);
                after = after || filled[std::size_t(c)];
            }
            if (after)
                top += kGroupGap + kGroupGap / 2;
            l.buttons[i] = QRect(x, top, span * column + (span - 1) * kColumnGap, kHeader);
            for (int c = col; c < col + span; ++c) {
                y[std::size_t(c)] = top + kHeader + kRowGap;
                filled[std::size_t(c)] = true;
                openGroup(c, origin.x() + c * (column + kColumnGap) + kIndent / 2, top + kHeader);
            }
        } else if (b.kind == HubKind::SubHeader) {
            const int top = y[std::size_t(col)] + (filled[std::size_t(col)] ? kGroupGap - kRowGap : 0);
            l.buttons[i] = QRect(x, top, column, kHeader);
            y[std::size_t(col)] = top + kHeader + kRowGap;
            filled[std::size_t(col)] = true;
            openGroup(col, x + kIndent / 2, top + kHeader);
        } else {
            const QRect r(x + kIndent, y[std::size_t(col)], column - kIndent, kButton);
            l.buttons[i] = r;
            y[std::size_t(col)] = r.bottom() + 1 + kRowGap;
            filled[std::size_t(col)] = true;
            if (hasGroup[std::size_t(col)])
                groups[std::size_t(col)].stubs.emplace_back(r.center().y(), r.left());
        }
    }
    for (int c = 0; c < shown; ++c)
        closeGroup(c);

    const int contentBottom = *std::max_element(y.begin(), y.end()) - kRowGap;
    const int panelWidth = 2 * kPad + shown * column + (shown - 1) * kColumnGap;
    l.title = QRect(kMargin, kMargin, panelWidth, kTitleHeight);
    l.panel = QRect(kMargin, kMargin + kTitleHeight, panelWidth, contentBottom + kPad - (kMargin + kTitleHeight));
    l.size = QSize(panelWidth + 2 * kMargin, l.panel.bottom() + 1 + kMoveGap + kMoveHeight + kMargin);
    return l;
}

// Places the move buttons in a row at the foot of the hub, right-aligned,
// after the panel has been stretched to the hub's size.
void fitLayout(HubLayout& l, const HubDef& def, QSize size)
{
    const QSize natural = l.size;
    l.size = size.expandedTo(natural);
    const int dx = l.size.width() - natural.width(), dy = l.size.height() - natural.height();
    l.title.setWidth(l.title.width() + dx);
    l.panel.setWidth(l.panel.width() + dx);
    l.panel.setHeight(l.panel.height() + dy);
    // The columns stand centred in a widened panel.
    if (dx > 0) {
        for (QRect& r : l.buttons)
            r.translate(dx / 2, 0);
        for (QLine& line : l.lines)
            line.translate(dx / 2, 0);
    }
    const auto rows = hubButtons(def);
    int moves = 0;
    for (const HubButton* b : rows)
        moves += b->kind == HubKind::Move;
    int x = l.panel.right() + 1 - moves * kMoveWidth - (moves - 1) * kMoveGap;
    const int top = l.panel.bottom() + 1 + kMoveGap;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->kind == HubKind::Move) {
            l.buttons[i] = QRect(x, top, kMoveWidth, kMoveHeight);
            x += kMoveWidth + kMoveGap;
        }
}

// Hubs that stand in one place share one size, so that the hub on top
// covers the ones beneath it.
QSize groupSize(const HubDef& def)
{
    static std::map<const HubDef*, QSize> sizes;
    const auto it = sizes.find(&def);
    if (it != sizes.end())
        return it->second;
    QSize size = naturalLayout(def).size;
    for (const HubDef& other : hubDefs()) {
        const bool sameGroup = other.centred == def.centred && other.live == def.live;
        if (sameGroup && (def.live || def.centred))
            size = size.expandedTo(naturalLayout(other).size);
    }
    sizes[&def] = size;
    return size;
}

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

HubLayout layoutHub(const HubDef& def)
{
    HubLayout l = naturalLayout(def);
    fitLayout(l, def, groupSize(def));
    return l;
}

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
        pb->setEnabled(false);
        if (b.picture) {
            const QString file = platform::pathCaseless(pictures, QString::fromLatin1(b.picture));
            if (QFileInfo::exists(file)) {
                pb->setIcon(QIcon(file));
                pb->setIconSize(QSize(20, 20));
            }
        }
        if (!isHeader(b.kind)) {
            const int index = int(i);
            connect(pb, &QPushButton::clicked, this, [this, index] { clicked(index); });
        }
        buttons_.push_back(pb);
    }
    colours_.assign(rows_.size(), 0);
    // The hub keeps its place on the main window when that moves or grows.
    w_.installEventFilter(this);
    w_.desktop()->installEventFilter(this);
}

int HubWindow::find(const QString& caption, HubKind kind, int from) const
{
    for (int i = std::max(from, 0); i < count(); ++i)
        if (rows_[std::size_t(i)]->kind == kind && caption == QString::fromUtf8(rows_[std::size_t(i)]->caption))
            return i;
    return -1;
}

QColor HubWindow::background(int i) const { return colourOf(colours_[std::size_t(i)]); }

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
        const QString target = QString::fromLatin1(b.target ? b.target : "");
        if (b.kind == HubKind::Action)
            buttons_[i]->setEnabled(t.available && t.available(target));
        else if (b.kind == HubKind::Move)
            buttons_[i]->setEnabled(findHub(target) != nullptr);
        else
            buttons_[i]->setEnabled(false);
    }
}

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
    marked_ = -1;
}

void HubWindow::clicked(int i)
{
    const HubButton& b = *rows_[std::size_t(i)];
    const QString target = QString::fromLatin1(b.target);
    repaintButtons();
    if (b.kind == HubKind::Move) {
        openHub(w_, target);
        return;
    }
    paintRow(i, s_.g.gblselected);
    marked_ = i;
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
    if (def_.centred)
        place_ = QPoint(std::max(0, (desk->width() - width()) / 2), std::max(0, (desk->height() - height()) / 2));
    move(desk->mapToGlobal(place_));
}

QPoint HubWindow::place() const { return place_; }

void HubWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame = colourOf(s_.g.gblbdr);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(layout_.panel).adjusted(1, 1, -1, -1), 14, 14);
    p.setPen(QPen(frame, 2));
    p.setBrush(QColor(248, 251, 255));
    p.drawPath(panel);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(frame, kLine, Qt::SolidLine, Qt::FlatCap));
    for (const QLine& l : layout_.lines)
        p.drawLine(l);
}

bool HubWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == title_ && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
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
        dragFrom_ = e->globalPosition().toPoint() - w_.desktop()->mapToGlobal(place_);
    }
}

void HubWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    const QWidget* desk = w_.desktop();
    QPoint to = desk->mapFromGlobal(e->globalPosition().toPoint() - dragFrom_);
    // Keep enough of the hub on the main window to take hold of it again.
    to.setX(std::clamp(to.x(), 80 - width(), std::max(0, desk->width() - 80)));
    to.setY(std::clamp(to.y(), 0, std::max(0, desk->height() - 60)));
    place_ = to;
    move(desk->mapToGlobal(place_));
}

void HubWindow::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// Only the program closes a hub, when it ends.
void HubWindow::closeEvent(QCloseEvent* e)
{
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
    auto* hub = w.findChild<HubWindow*>(name, Qt::FindDirectChildrenOnly);
    if (!hub) {
        hub = new HubWindow(w, *def);
        hub->placeInDesktop();
    }
    hub->opened();
    hub->show();
    hub->raise();
    static quint64 raised = 0;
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
        startupHooks().openSetupHub = [](MainWindow& w, int mode) { openHub(w, setupHubName(mode)); };
    }
} hubInstaller;
} // namespace

} // namespace tv::shell::screens

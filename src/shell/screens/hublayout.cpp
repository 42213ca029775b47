// Where everything of a hub stands, worked out from its table alone: the
// columns, headers and action buttons, the lines that join them, the move
// buttons at the foot, and one size for the hubs that stand in one place.
#include "shell/screens/hub.h"

#include <QApplication>
#include <QFontMetrics>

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

} // namespace

HubLayout layoutHub(const HubDef& def)
{
    HubLayout l = naturalLayout(def);
    fitLayout(l, def, groupSize(def));
    return l;
}

} // namespace tv::shell::screens

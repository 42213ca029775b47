#pragma once
#include <QColor>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

class QLabel;
class QPushButton;

namespace tv::shell {
struct Session;
}

namespace tv::shell::screens {

class MainWindow;

// The hubs: screens of buttons beside the main menu that open the set-up,
// planning and report screens. Every hub is one table of buttons shown by the
// one HubWindow class.

enum class HubKind {
    TopHeader, // names a section; never enabled
    SubHeader, // names a group inside a section; never enabled
    Action,    // opens a screen or a launcher and marks itself
    Move,      // opens another hub
};

// The sets a button belongs to: most hubs come in three alike variants.
enum HubVariant : unsigned {
    Enterprise = 1, // the enterprise-mode set
    Paddock = 2,    // the paddock-mode set
    Reduced = 4,    // the reduced set
    AllVariants = Enterprise | Paddock | Reduced,
};

struct HubButton {
    unsigned variants;   // HubVariant bits of the hubs it stands on
    HubKind kind;
    const char* caption; // shown exactly so
    const char* target;  // screen or launcher; for a move, the hub it opens
    const char* picture; // file of the bmps folder, null for none
    int column;          // the column of the hub it stands in, in table order
    int span = 1;        // columns a top header stands over
};

struct HubDef {
    const char* name;
    std::span<const HubButton> table; // the family's table
    unsigned variant;                 // which of its rows this hub shows
    bool live;                        // sets the main window caption as it opens
    bool centred;                     // centred in the main window and not movable
    // The title switch: a right-click on the title writes num38 and gblsimple
    // and opens switchTo. Null when the title does nothing.
    const char* switchTo = nullptr;
    int switchMode = 0;
};

std::span<const HubDef> hubDefs();
const HubDef* findHub(const QString& name);
// The rows of the hub's table that stand on it, in table order.
std::vector<const HubButton*> hubButtons(const HubDef& def);
// The set-up hub start-up opens for a hub mode: paddock mode for 0, else
// enterprise mode.
QString setupHubName(int mode);

// Where everything of a hub stands, worked out from its table alone.
struct HubLayout {
    QSize size;
    QRect title;
    QRect panel;
    std::vector<QRect> buttons; // one per row of hubButtons(), in that order
    std::vector<QLine> lines;   // the connecting lines
};
HubLayout layoutHub(const HubDef& def);

// How the hubs reach their targets. Defaults to the target registry; a
// button whose target is not available is shown disabled.
struct HubTargets {
    std::function<bool(const QString& name)> available;
    std::function<void(const QString& name, Session& s, QWidget* parent)> open;
};
HubTargets& hubTargets();

class HubWindow : public QWidget {
    Q_OBJECT
public:
    HubWindow(MainWindow& w, const HubDef& def);
    const HubDef& def() const { return def_; }
    int count() const { return int(rows_.size()); }
    const HubButton& row(int i) const { return *rows_[std::size_t(i)]; }
    QPushButton* button(int i) const { return buttons_[std::size_t(i)]; }
    // The index of the first row with this caption (and kind), -1 when none.
    int find(const QString& caption, HubKind kind = HubKind::Action, int from = 0) const;
    // The action button clicked last on this hub, -1 when none is marked.
    int marked() const { return marked_; }
    // The background a row is painted with now.
    QColor background(int i) const;
    QLabel* title() const { return title_; }
    // Where the hub stands on the main window's desktop.
    QPoint place() const;

    // Opening (also when an open hub is brought to the front): the hub
    // colours, a repaint without any mark, the caption for a live hub, and
    // the enabled state of every button.
    void opened();
    // Enables each action and move button whose target is available now.
    void refreshTargets();
    // What a right-click on the title does.
    void titleSwitch();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void repaintButtons();
    void paintRow(int i, int colour);
    void clicked(int i);
    void placeInDesktop();

    MainWindow& w_;
    Session& s_;
    const HubDef& def_;
    std::vector<const HubButton*> rows_;
    std::vector<QPushButton*> buttons_;
    std::vector<int> colours_;
    HubLayout layout_;
    QLabel* title_ = nullptr;
    int marked_ = -1;
    QPoint place_{24, 20}; // a live hub's own place
    bool dragging_ = false;
    QPoint dragFrom_;
    quint64 raised_ = 0;   // when it was last brought to the front
    friend HubWindow* openHub(MainWindow& w, const QString& name);
    friend QList<HubWindow*> openHubs(MainWindow& w);
};

// Opens the hub of that name over the main window's desktop, or brings the
// open one to the front: each hub has one window. Hubs are frameless tool
// windows of the main window, so that they stand above the backdrop start-up
// leaves under them and follow the main window. Null for an unknown name.
HubWindow* openHub(MainWindow& w, const QString& name);
// The hubs open on the main window, bottom to top.
QList<HubWindow*> openHubs(MainWindow& w);

} // namespace tv::shell::screens

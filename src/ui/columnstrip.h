#pragma once
#include <QList>
#include <QWidget>

class QTableView;

namespace tv::ui {

// A strip above or below a table whose widgets stand over spans of the
// table's columns: captions over column groups, totals under their columns.
// Each widget follows its columns as they are resized or the table scrolls
// sideways, and is hidden while its columns are out of view.
class ColumnStrip : public QWidget {
    Q_OBJECT
public:
    enum class Side { Above, Below };
    ColumnStrip(QTableView* table, QWidget* parent, Side side);

    // Puts w (taken as the strip's child) over columns first to last, on row
    // `level`: 0 is next to the table, higher rows stand farther from it.
    void attach(QWidget* w, int first, int last, int level = 0);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Span {
        QWidget* widget;
        int first, last, level;
    };
    void place();
    QTableView* table_;
    Side side_;
    QList<Span> spans_;
    int levels_ = 0;
    int rowHeight_ = 0;
};

} // namespace tv::ui

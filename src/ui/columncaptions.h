#pragma once
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTableView;

namespace tv::ui {

// Captions over groups of a table's columns ("Purchase" over Price and Date,
// "Management" over one Type, Years and Rate). Each caption stays over its
// columns as they are resized or the table scrolls sideways. A caption of a
// higher level stands above those of lower levels, over their span.
class ColumnCaptions : public QWidget {
    Q_OBJECT
public:
    explicit ColumnCaptions(QTableView* table, QWidget* parent);

    // A caption over columns first to last; level 0 is next to the headings.
    void add(const QString& text, int first, int last, int level = 0);
    // The caption of that text (nullptr when there is none).
    QLabel* caption(const QString& text) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Group {
        QLabel* label;
        int first, last, level;
    };
    void place();
    QTableView* table_;
    QList<Group> groups_;
    int levels_ = 0;
};

} // namespace tv::ui

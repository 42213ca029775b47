#pragma once
#include "businesssetup/enterprises.h"

#include <QList>
#include <QTableWidget>

namespace tv::shell {
struct Session;
}

namespace tv::businesssetup::screens {

// The list of one plan year's enterprise rows that both enterprise screens
// show: name and type read-only, the Used flag (a click turns it over, Y or N
// sets it) and the figures each screen offers. Every entry is stored at once,
// one transaction each, under the screen's rules for which type holds what.
class EntYearList : public QTableWidget {
    Q_OBJECT
public:
    enum Kind { Name, Type, Used, Number, Dse, SalePrice, Yield };
    struct Col {
        Kind kind;
        QString header;
    };
    EntYearList(shell::Session& s, YearRules rules, const QList<Col>& cols, QWidget* parent);

    // Loads the rows of a plan year as stored (the caller refreshes the year first).
    void showYear(int year);
    int year() const { return year_; }
    int columnOf(Kind k) const;
    int entYearIdAt(int row) const;
    int rowOfEnterprise(int entone) const;

    // The entries, as the mouse and keyboard make them.
    void toggleUsed(int row);
    void setUsedAt(int row, bool used);
    // Stores a typed figure; shows what was kept. False (with a message) when
    // the text is not a number in range.
    bool enterFigure(int row, Kind kind, const QString& text);

signals:
    // The Used cell became current (the create screen hides Delete then).
    void usedCellEntered();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillRow(int row, const EntYearRow& y);
    void paintUsed(int row, bool used);
    void onItemChanged(QTableWidgetItem* item);

    shell::Session& s_;
    YearRules rules_;
    QList<Col> cols_;
    QList<EntYearRow> rows_;
    int year_ = 0;
    bool loading_ = false;
};

} // namespace tv::businesssetup::screens

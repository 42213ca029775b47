#pragma once
#include "helpdocs/helptables.h"
#include "ui/screen.h"

#include <QList>
#include <QMap>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tv::helpdocs::screens {

// The help-page editors: "Enter Aussie documentation" (docu), "Enter GBR
// documentation" (docugbr), "Enter documentation for concepts" (concept) and
// the older "Enter documentation" (docu, without re-ordering). Edits are kept
// per page until Save writes them all in one transaction; a list being
// re-ordered lives in memory until Save Order.
class HelpAuthoringScreen : public ui::Screen {
    Q_OBJECT
public:
    enum class Kind { Docu, DocuGbr, Concepts, OlderDocu };
    HelpAuthoringScreen(shell::Session& s, Kind kind, QWidget* parent = nullptr);

    QLineEdit* pageNo;
    QLineEdit* lastNo;
    QLineEdit* order;
    QLineEdit* pageName;
    QLineEdit* menu;
    QLineEdit* name2;
    QLineEdit* order2;
    QPlainTextEdit* text;
    QPushButton* saveButton;
    QPushButton* newButton;
    QPushButton* printButton;
    QPushButton* byScreen;
    QPushButton* byTopic;
    QPushButton* exitButton;
    QTableWidget* list;
    QPushButton* up;
    QPushButton* down;
    QPushButton* saveOrderButton;

    QString table() const { return table_; }
    int page() const { return page_; }
    bool hasUnsavedEdits() const { return !edits_.isEmpty(); }
    bool moved() const { return moved_; }
    const QList<OrderEntry>& orderList() const { return orderList_; }

    void leavePageNo();
    // Says so and returns false when a number box holds what does not read.
    bool numbersRead();
    bool save();
    void newPageNow();
    // "Order by screen" (norder, chead) and "Order by topic" (norder2, chead2).
    void orderBy(bool byScreenName);
    void moveSelected(bool upwards);
    int selectedRow() const;
    void saveOrderNow();
    QList<QVariantMap> listRows();
    // Exit: asks before unsaved edits are dropped.
    void exitNow();

protected:
    void reject() override {} // no close box and no Escape: Exit only

private:
    void showPage(const PageFields& f);
    PageFields fromScreen() const;
    void edited();
    void setListMode(bool on);
    void fillList(int select);
    Kind kind_;
    QString table_;
    int page_ = 1;
    bool loading_ = false;
    QMap<int, PageFields> edits_;
    QList<OrderEntry> orderList_;
    QString orderField_;
    bool moved_ = false;
};

// "Copy Docu": docugbr made equal to docu.
class CopyDocuScreen : public ui::Screen {
    Q_OBJECT
public:
    CopyDocuScreen(shell::Session& s, QWidget* parent = nullptr);
    QPushButton* copyButton;
    QLabel* copied;
    QPushButton* exitButton;
    bool copyNow();
};

} // namespace tv::helpdocs::screens

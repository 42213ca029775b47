#pragma once
#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace tv::store {
class Database;
}

namespace tv::scenarios::screens {

// What both adjustment entry screens choose their view with: the options
// "  Enterprises" (chosen) and "  Non enterprise", and the enterprise list
// with the read-only box of the chosen enterprise's type name beside it.
struct ViewChoosers {
    QRadioButton* enterprises = nullptr;
    QRadioButton* nonEnterprise = nullptr;
    QLabel* label = nullptr;
    QComboBox* list = nullptr;
    QLineEdit* typeName = nullptr;
    QHBoxLayout* options = nullptr; // the two options in a row
    QHBoxLayout* listRow = nullptr; // the list and the type-name box

    // The enterprise view of entone: its option chosen, the list and the
    // type-name box shown on it.
    void showEnterprise(store::Database& db, int entone) const;
    // The non-enterprise view: its option chosen, the enterprise controls hidden.
    void showNonEnterprise() const;
    // The enterprise of list entry index (0 when there is none), its type shown.
    int pick(store::Database& db, int index) const;
};
ViewChoosers makeViewChoosers(QWidget* owner);

// The enterprise whose enterprise-year row comes first in stored order (of
// the year when given, Used ones only), and the type name that row carries.
struct FirstEnterprise {
    int entone = 0;
    QString typeName;
};
FirstEnterprise firstEnterpriseRow(store::Database& db, int usedInYear = 0);
QString typeNameOf(store::Database& db, int entone);

} // namespace tv::scenarios::screens

#pragma once
#include "businesssetup/enterprises.h"
#include "ui/screen.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tv::businesssetup::screens {

class EntYearList;

// Create enterprises: the master list of enterprises (name and type) and, for
// any of the first ten plan years, which of them run in that year. Every entry
// is stored as it is made; there is nothing to save or reject. Leaving (Exit
// or the close box) runs the enterprise clean-up.
class EntCreateScreen : public ui::Screen {
    Q_OBJECT
public:
    EntCreateScreen(shell::Session& s, QWidget* parent = nullptr);
    // False when the screen could not be opened (the message was shown).
    bool isReady() const { return ready_; }

    // The master list: " Enterprise name", " Type", " Name".
    QTableWidget* master;
    QComboBox* yearChooser;
    EntYearList* years;
    QPushButton* deleteButton;
    QPushButton* exitButton;

    int enterpriseAt(int row) const;
    int rowOfEnterprise(int entid) const;
    // What moving down from the last row does: a new enterprise, its name current.
    int addEnterprise();
    // The name cell of a row was left with this text.
    void nameEdited(int row, const QString& text);
    void chooseType(int row, const QString& code);
    void chooseYear(int year);
    // Delete, on the current enterprise of the master list.
    void deleteCurrent();
    // Runs the leaving once (Exit, close box); false if it already ran.
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadMaster();
    void fillMasterRow(int row, const EntMaster& e);
    void onMasterChanged(QTableWidgetItem* item);
    void onMasterCellEntered(int row, int col);

    QList<EntMaster> list_;
    QList<EnterpriseType> types_;
    bool loading_ = false;
    bool left_ = false;
    bool ready_ = false;
};

} // namespace tv::businesssetup::screens

#pragma once
#include "businesssetup/paddockuse.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::businesssetup::screens {

// "Select paddocks": gives the paddocks of the register to the crop and
// pasture enterprises, one plan year at a time, by clicking the Used column.
// Leaving the screen always stores the allocation, then the crop sizes and
// yearly areas that follow from it, in one transaction.
class PaddockSelectionScreen : public ui::Screen {
    Q_OBJECT
public:
    enum Column { Name, Usable, Used, Enterprise };
    PaddockSelectionScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* heading;
    QLabel* noPaddocks;
    QLabel* noEnterpriseYears;
    QComboBox* year;
    QComboBox* enterprise;
    QTableWidget* grid;
    QLineEdit* areaBox;
    QPushButton* exitButton;

    const PaddockUse& use() const { return use_; }
    int chosenYear() const { return year_; }
    int chosenEnterprise() const { return chosen_; }
    void chooseYear(int y);
    // Chooses the enterprise-year with that id (the list holds ids, so two
    // enterprises of one name are still told apart).
    void chooseEnterprise(int entid);
    // A click on the Used cell of a grid row.
    void clickUsed(int gridRow);
    // Stores everything; false (with a message, nothing stored) on failure.
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillEnterprises();
    void showRows();
    void paintRow(int gridRow);
    PaddockUse use_;
    QList<int> shown_; // use_.rows index of each grid row
    int year_ = 0;
    int chosen_ = -1;
    bool left_ = false;
};

} // namespace tv::businesssetup::screens

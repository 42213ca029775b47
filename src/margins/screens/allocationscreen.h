#pragma once
#include "margins/allocations.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace tv::margins::screens {

// "Allocation of costs to enterprise Net margins": the shares of asset
// replacement costs, overheads and private expenses per enterprise. There is
// no Save: leaving stores every share in one transaction.
class AllocationScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit AllocationScreen(shell::Session& s, QWidget* parent = nullptr);

    QRadioButton* assetsOption;
    QRadioButton* overheadsOption;
    QRadioButton* privateOption;
    QLabel* rowLabel;
    QComboBox* rowList;
    QLabel* heading;
    QTableWidget* grid;
    QPushButton* zeroButton;
    QPushButton* exitButton;
    QLabel* notice;

    const AllocationSheet& sheet() const { return sheet_; }
    void choosePage(int kind);
    void chooseAssetRow(int index);
    void zeroAll();
    // Stores and closes; false (the screen stays) when storing failed.
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillGrid();
    void cellEdited(int row, int column);
    void showTotal(int row);

    AllocationSheet sheet_;
    QList<int> shown_;
    int kind_ = AssetShare;
    int assetRow_ = 0;
    bool filling_ = false;
    bool left_ = false;
};

} // namespace tv::margins::screens

#pragma once
#include "ui/reportscreen.h"

class QComboBox;

namespace tv::margins::screens {

// The report of the value list, one product type at a time.
class InventoryScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    InventoryScreen(shell::Session& s, QWidget* parent = nullptr);
    QComboBox* type;
    int typeNum() const { return type_; }
    QString reportTitle() const { return title_; }
    void chooseType(int index);

protected:
    ui::ReportJob fill() override;

private:
    void setType(int num, const QString& name);
    int type_ = 0;
    QString title_;
};

} // namespace tv::margins::screens

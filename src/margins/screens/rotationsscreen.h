#pragma once
#include "ui/reportscreen.h"

namespace tv::margins::screens {

// "Crop rotations": each paddock's enterprises over the plan years from a
// starting year. The table is built once per change of year; printing again
// prints the same table.
class RotationsScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit RotationsScreen(shell::Session& s, QWidget* parent = nullptr);
    int builds() const { return builds_; }

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    int builds_ = 0;
};

} // namespace tv::margins::screens

#pragma once
#include "ui/screen.h"

class QLineEdit;

namespace tv::ui {
class DateEdit;
class DigitsEdit;
class NumberEdit;
} // namespace tv::ui

namespace tv::businesssetup::screens {

// Business details: the business's name and address, the start of the base
// year and the opening bank balance. What is typed is kept when the screen is
// left, by Exit or by the close box alike.
class BusinessDetailsScreen : public ui::Screen {
    Q_OBJECT
public:
    BusinessDetailsScreen(shell::Session& s, QWidget* parent = nullptr);
    // Checks and stores what is typed; false (with a message) when it cannot.
    bool leave();

    QLineEdit* busname;
    QLineEdit* add[4];
    ui::DigitsEdit* phone;
    ui::DigitsEdit* fax;
    QLineEdit* abn;
    ui::DateEdit* startDate;
    ui::NumberEdit* openbal;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool left_ = false;
};

} // namespace tv::businesssetup::screens

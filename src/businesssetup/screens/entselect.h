#pragma once
#include "businesssetup/enterprises.h"
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::businesssetup::screens {

class EntYearList;

// Select enterprises used each year: for each plan year from the base year to
// the last, which enterprises run in it, with their head counts and DSE, and
// for the base year the crops' sale price and yield. Creates the first two
// plan years when there are none and adds one more at a time. Leaving runs the
// enterprise clean-up, sets the base years and rebuilds the trading year rows,
// all in one transaction.
class EntSelectScreen : public ui::Screen {
    Q_OBJECT
public:
    EntSelectScreen(shell::Session& s, QWidget* parent = nullptr);
    bool isReady() const { return ready_; }

    QComboBox* editYear;
    QLineEdit* lastYearBox;
    QPushButton* addYearButton;
    EntYearList* years;
    QLabel* cropsLabel;
    QPushButton* exitButton;

    // Shows a plan year, giving every enterprise a row in it (marked Used).
    void showYear(int year);
    // Add another year.
    void addYear();
    // Runs the leaving once (Exit, close box); false if it already ran.
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fillYears();

    int first_ = 0;
    bool left_ = false;
    bool ready_ = false;
};

} // namespace tv::businesssetup::screens

#pragma once
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::scenarios::screens {

// "Copy base year with adjustments" (and its first form, "Copy base year",
// without a scenario, adjustments or "Copy all years"): fills a later plan
// year, or every one, from the base year. A copy is done whole or not at all;
// the green notice follows only a copy that was stored.
class CopyYearScreen : public ui::Screen {
    Q_OBJECT
public:
    enum class Form { WithAdjustments, FirstYearOnly };
    CopyYearScreen(shell::Session& s, Form form, QWidget* parent = nullptr);

    QLabel* yearLabel;
    QComboBox* yearList;
    QLineEdit* yearBox;
    QLineEdit* scenarioBox;
    QLabel* notice;
    QPushButton* copyYearButton;
    QPushButton* copyAllButton;
    QPushButton* exitButton;

    int targetYear() const { return year_; }
    void chooseYear(int index);
    void copyYear();
    void copyAllYears();

private:
    void copy(const QList<int>& years, const QString& done);

    Form form_;
    int year_ = 0;
};

} // namespace tv::scenarios::screens

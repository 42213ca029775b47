#pragma once
#include "risk/randomsource.h"
#include "ui/fields.h"
#include "ui/screen.h"

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;

class QLineEdit;

namespace tv::risk::screens {

// "Ratios report": a prototype that draws a simulated yield year and a price
// run at random and shows the ranges it draws from; its report buttons
// produce no report.
class RandomDrawScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit RandomDrawScreen(shell::Session& s, QWidget* parent = nullptr, std::unique_ptr<RandomSource> random = {});
    // The "Random number" button; false (with a message) when a range is empty or reversed.
    bool draw();
    void chooseYear(int index);
    // What happens when the drawn year is a bound: a notice that any key or
    // click closes (tests put their own in).
    std::function<void()> pause;

    QComboBox* year;
    // randomnum, minyield, maxyield, minprice, maxprice, randomnum2, numyears
    ui::NumberEdit* boxes[7];
    QPushButton* drawButton;
    QPushButton* previewButton;
    QPushButton* printButton;
    QPushButton* pdfButton;
    QPushButton* exitButton;

private:
    std::unique_ptr<RandomSource> random_;
};

} // namespace tv::risk::screens

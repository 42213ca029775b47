#pragma once
#include "ui/screen.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tv::ui {
class NumberEdit;
}

namespace tv::risk::screens {

// "Add percentiles to records": the three percentile workbooks of EXPORT,
// read and checked whole, replace the three tables together.
class PercentilesScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit PercentilesScreen(shell::Session& s, QWidget* parent = nullptr);
    bool save();

    QLabel* saved;
    QPushButton* saveButton;
    QPushButton* exitButton;
};

// "Sheep values for Risk Analysis": four sheep values, the fibre diameter and
// the price ranges; leaving, by Exit or the close box, saves them, and bad
// input keeps the screen open with nothing stored.
class SheepValuesScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit SheepValuesScreen(shell::Session& s, QWidget* parent = nullptr);
    // The leaving save; false (with a message) when something cannot be stored.
    bool save();

    ui::NumberEdit* skin;
    ui::NumberEdit* tradeLamb;
    ui::NumberEdit* heavyLamb;
    ui::NumberEdit* mutton;
    ui::NumberEdit* micron;
    QTableWidget* ranges;
    QPushButton* exitButton;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    QList<qint64> rangeRids_;
    bool closing_ = false;
};

} // namespace tv::risk::screens

#pragma once
#include "ui/screen.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::imports::screens {

// "Import opening balance sheet values": the opening values of chart rows
// from a trial-balance workbook, once per opening. Fixed, without a close box:
// Exit is the way out.
class TrialBalanceScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit TrialBalanceScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* pathLabel;
    QLineEdit* pathBox;
    QLabel* nameNote;
    QPushButton* anotherButton;
    QPushButton* importButton;
    QLabel* notFound;
    QLabel* copied;
    QPushButton* exitButton;
    QPushButton* help;

    void anotherFolder();
    bool importData();

private:
    QString lastChosen_;
};

} // namespace tv::imports::screens

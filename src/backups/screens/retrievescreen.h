#pragma once
#include "session/upgrade.h"
#include "ui/screen.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace tv::backups::screens {

// "Retrieve data from hard disk": brings a backup folder's data set into
// data/ after a question on opening and a second one naming what is
// retrieved.
class RetrieveScreen : public ui::Screen {
    Q_OBJECT
public:
    RetrieveScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* question;
    QPushButton* yes;
    QPushButton* no;
    QLabel* folderLabel;
    QComboBox* folders;
    QPushButton* retrieveButton;
    QLabel* result;
    QPushButton* help;
    QPushButton* exitButton;

    void answerYes();
    void answerNo();
    // What picking a folder in the list does (the list's own signal calls it).
    void pick(const QString& name);
    QString chosen() const { return chosen_; }
    // "Retrieve data": true when the data set was retrieved.
    bool retrieveNow();
    // For tests: passed to the upgrade of the retrieved data.
    shell::UpgradeOptions upgradeOptions;

private:
    void showChoosing(bool on);
    void finish();
    QString chosen_;
};

} // namespace tv::backups::screens

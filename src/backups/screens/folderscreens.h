#pragma once
#include "ui/screen.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::backups::screens {

// "Create a Backup folder" and, with a backup, "Create folder and backup
// current data": one screen, the second also copies the current data into
// the new folder.
class CreateFolderScreen : public ui::Screen {
    Q_OBJECT
public:
    CreateFolderScreen(shell::Session& s, bool withBackup, QWidget* parent = nullptr);

    QLabel* nameLabel;
    QLineEdit* name;
    QLabel* clickLabel;
    QPushButton* help;
    QLabel* helpLabel;
    QLabel* hint;
    QPushButton* createButton;
    QLabel* done;
    QPushButton* exitButton;

    // Leaving the name box: trimmed and in capitals.
    void leaveName();
    // The create button: true when the folder was made (and filled).
    bool create();

private:
    void showNaming(bool on);
    bool withBackup_;
};

// "Delete a data folder": removes a backup folder the user picks, after a
// question naming it.
class DeleteFolderScreen : public ui::Screen {
    Q_OBJECT
public:
    DeleteFolderScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* listLabel;
    QComboBox* folders;
    QPushButton* deleteButton;
    QLabel* deleted;
    QLabel* none;
    QPushButton* help;
    QPushButton* exitButton;

    void pick(const QString& name);
    QString chosen() const { return chosen_; }
    // "Delete folder": true when the folder was removed.
    bool deleteNow();

private:
    void fill();
    QString chosen_;
};

} // namespace tv::backups::screens

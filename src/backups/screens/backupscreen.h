#pragma once
#include "ui/screen.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::backups::screens {

// "Backup data to hard disk": copies the current data into a backup folder
// the user picks. Opened from File and from the exit question.
class BackupScreen : public ui::Screen {
    Q_OBJECT
public:
    BackupScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* listLabel;
    QComboBox* folders;
    QLabel* rememberedLabel;
    QLineEdit* remembered;
    QPushButton* backupButton;
    QPushButton* help;
    QPushButton* exitButton;
    QLabel* completed;

    QString chosen() const { return chosen_; }
    // What picking a folder in the list does (the list's own signal calls it).
    void pick(const QString& name);
    // "Backup data": true when the copy was made and checked.
    bool backupNow();
    bool copying() const { return busy(); }

private:
    void showControls(bool on);
    QString chosen_;
    QString mfile_;
};

} // namespace tv::backups::screens

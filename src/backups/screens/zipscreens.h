#pragma once
#include "ui/screen.h"

#include <QDate>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::backups {
class DataSetArchive;
}

namespace tv::backups::screens {

// "Backup current data to another folder or drive": a checked zip archive of
// the current data, placed in a folder the user picks under a dated name.
class ZipBackupScreen : public ui::Screen {
    Q_OBJECT
public:
    ZipBackupScreen(shell::Session& s, const QDate& today, QWidget* parent = nullptr);
    ~ZipBackupScreen() override;

    QLineEdit* defaultName;
    QLineEdit* zipName;
    QPushButton* selectButton;
    QLabel* target;
    QPushButton* compressButton;
    QPushButton* toDiskButton;
    QLabel* complete;
    QPushButton* help;
    QPushButton* exitButton;

    // Leaving the two boxes (the boxes' own signals call these).
    void leaveDefaultName();
    bool leaveZipName();
    // "Select folder to backup to", "Compress data", "Backup data to disk".
    void selectFolder();
    bool compress();
    bool backupToDisk();
    QString targetFolder() const { return target_; }
    // Where the keyboard focus is meant to be (the cursor of the Part).
    QWidget* cursor() const { return cursor_; }

    void done(int r) override;

private:
    void setCursorTo(QWidget* w);
    QString zipDefault() const;
    bool askReplace();
    QDate today_;
    QString target_;
    QWidget* cursor_ = nullptr;
    bool defaultEdited_ = false;
    bool zipEdited_ = false;
    bool replace_ = false;
    std::unique_ptr<DataSetArchive> archive_;
};

// "Retrieve data from another folder or drive": a zip backup checked and put
// into a backup folder, from which the quick retrieve brings it into data/.
class ZipRetrieveScreen : public ui::Screen {
    Q_OBJECT
public:
    ZipRetrieveScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* listLabel;
    QComboBox* folders;
    QLabel* locationLabel;
    QLineEdit* location;
    QPushButton* pickButton;
    QPushButton* retrieveButton;
    QLabel* progress;
    QLabel* none;
    QPushButton* help;
    QPushButton* exitButton;

    void pick(const QString& folder);
    void pickArchive();
    QString archive() const { return archive_; }
    // "Retrieve from disk": true when the archive's data set is in the folder.
    bool retrieveNow();

private:
    void showChoosing(bool on);
    QString chosen_;
    QString archive_;
};

} // namespace tv::backups::screens

#pragma once
#include "platform/printers.h"
#include "session/globals.h"
#include "store/database.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tv::shell {

// The program folder: the folder current at start. Every path is built from
// it, so a whole start-up can run in a temporary folder.
class ProgramFolder {
public:
    ProgramFolder() = default;
    explicit ProgramFolder(const QString& root);
    QString root() const { return root_; }
    QString path(const QString& relative) const;
    // Fixed folder and file names, found whatever their letter case.
    QString data() const;
    QString exportDir() const;
    QString sysdata() const;
    QString demobkup() const;
    QString bmps() const;
    QString reports() const;
    QString dataDb() const;
    QString sysdataDb() const;
    QString workDb() const;

private:
    QString root_;
};

// Holds the marker file qorcheck.dll locked for the life of the program, so a
// second copy started on the same program folder is refused.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    void acquire(const QString& file); // throws tv::Error when held elsewhere
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// What a running program holds: its folder, its settings, the business
// database (with work.db attached) and the shipped sysdata database.
struct Session {
    ProgramFolder folder;
    Globals g;
    store::Database db;
    store::Database sys;
    InstanceLock lock;
    // Things start-up has to tell the user once the window is up.
    QStringList notices;

    // The caption of the main window for the data set as it stands.
    QString caption();
    // The caption as start-up found the data set, before its upgrade: the
    // main window shows it until a hub sets the caption again.
    QString captionBeforeUpgrade;
};

// The printer detection of start-up: the system default printer, then an
// installed "PDF995" or (failing that) "PDFCreator" printer as the PDF
// printer, else the program's own PDF writer.
void detectPrinters(Globals& g, const platform::PrinterList& printers);

// The list of the data set's files that the zip backups read.
void writeListFile(const ProgramFolder& folder);

// Start-up up to the point where the window is shown: folders, first-run
// seeding, the hand-over and business records, the schema upgrade, the
// country words, the kept settings and work-table clean-up. Throws tv::Error
// with a message for the user; nothing of the data set is changed then.
void startSession(Session& s, const platform::PrinterList& printers);

// Close-down: the kept settings written into general, everything closed.
void writeKeptSettings(Session& s);
void endSession(Session& s);

} // namespace tv::shell

#pragma once
#include "imports/importbatch.h"
#include "ui/screen.h"

#include <QString>

class QLabel;
class QPushButton;

namespace tv::imports::screens {

// "Retrieve data": the import batch from the AUTOENTRY files. It works as
// soon as it is shown, is captioned "Retrieve cashflow data" while the
// cashflow is posted, and closes itself; its Exit button shows, disabled,
// only while it works.
class ImportDataScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ImportDataScreen(shell::Session& s, QWidget* parent = nullptr);

    QLabel* note;
    QPushButton* exitButton;

    // The run, once; the screen closes at its end.
    void runNow();
    const ImportBatchResult& outcome() const { return outcome_; }
    // The refusal that stopped the batch, empty when none.
    const QString& failure() const { return failure_; }
    // The technical text of the failure, for the message's details.
    const QString& failureDetails() const { return failureDetails_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool started_ = false;
    ImportBatchResult outcome_;
    QString failure_;
    QString failureDetails_;
};

// The batch program: the screen above, then (when something was imported)
// the base-year cashflow CSV export, then the report with the file written.
void runImportData(shell::Session& s, QWidget* parent);

} // namespace tv::imports::screens

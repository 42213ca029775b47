#pragma once
#include "ui/screen.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::margins::screens {

// "Export rotations to Excel": every paddock use of every year into a
// workbook. A typed path is checked first and an existing file is replaced
// only after a question.
class ExportRotationsScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ExportRotationsScreen(shell::Session& s, QWidget* parent = nullptr);
    QLineEdit* pathBox;
    QPushButton* exportButton;
    QLabel* notice;
    void exportData();
};

// "Rotation colours": a colour number of the palette for each crop and
// pasture enterprise, written back to every listed enterprise on leaving.
class RotationColoursScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit RotationColoursScreen(shell::Session& s, QWidget* parent = nullptr);
    QTableWidget* crops;
    QTableWidget* pastures;
    QList<QPushButton*> swatches; // numbers 1 to 16

    void chooseColour(int number);
    void select(QTableWidget* grid, int row);
    int chosen() const { return chosen_; }
    bool leave();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    struct Entry {
        int entid = 0;
        int colno = 0;
    };
    void fill(QTableWidget* grid, QList<Entry>& entries, const QString& lorp, int first, int last);
    void paint(QTableWidget* grid, const QList<Entry>& entries, int first, int last);

    QList<Entry> cropEntries_, pastureEntries_;
    int chosen_ = 0;
    bool left_ = false;
};

} // namespace tv::margins::screens

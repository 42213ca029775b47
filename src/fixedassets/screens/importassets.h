#pragma once
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::fixedassets::screens {

// "Import asset register": the opening non-land assets read once from the
// register workbook, offered only while the business has no asset.
class ImportAssetsScreen : public ui::Screen {
    Q_OBJECT
public:
    ImportAssetsScreen(shell::Session& s, QWidget* parent = nullptr);

    void selectFile();
    // Returns true when the lines were stored.
    bool importData();

    QLineEdit* fileBox;
    QLabel* rule;
    QLabel* copied;
    QLabel* notFound;
    QLabel* result;
    // The day, month, year and purchase date of the line last read.
    QLineEdit* dayBox;
    QLineEdit* monthBox;
    QLineEdit* yearBox;
    QLineEdit* dateBox;
    QPushButton* importButton;
    QPushButton* selectButton;
};

} // namespace tv::fixedassets::screens

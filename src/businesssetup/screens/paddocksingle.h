#pragma once
#include "ui/screen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tv::ui {
class NumberEdit;
}

namespace tv::businesssetup::screens {

// The older one-paddock screen ("Paddocks"): pick a paddock by name and edit
// its areas, soil and comments. New paddocks, renames and deletions are
// stored at once; the other fields on Save. Nothing opens it.
class SinglePaddockScreen : public ui::EditScreen {
    Q_OBJECT
public:
    SinglePaddockScreen(shell::Session& s, QWidget* parent = nullptr);

    QComboBox* paddock;
    QPushButton* newPaddock;
    QPushButton* changeName;
    QLabel* nameLabel;
    QLineEdit* nameBox;
    ui::NumberEdit* size;
    ui::NumberEdit* usable;
    QLineEdit* soil;
    QPlainTextEdit* notes;
    QWidget* details;

    int current() const { return current_; }
    void select(int paddid);
    // What leaving the name box does: adds or renames the paddock.
    void nameEntered();

protected:
    void load() override;
    void save() override;
    void remove() override;

private:
    void fillChooser();
    void askName(bool renaming);
    int current_ = 0;
    bool renaming_ = false;
};

} // namespace tv::businesssetup::screens

#pragma once
#include "platform/spreadsheet.h"
#include "risk/sheepbooks.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::risk::screens {

// "Retrieve sheep data" from a workbook: the fixed layout (getsheep3) or the
// self-describing one (getsheep). Browse reads the first sheet in memory;
// Save replaces `sheep` with its rows and their derived values in one
// transaction; leaving without saving keeps `sheep` as it was.
class SheepBookScreen : public ui::Screen {
    Q_OBJECT
public:
    enum Layout { Fixed, SelfDescribing };
    SheepBookScreen(shell::Session& s, Layout layout, QWidget* parent = nullptr);
    bool browse();
    bool save();

    QLabel* hint;
    QLabel* saved;
    QPushButton* browseButton;
    QPushButton* saveButton;
    QPushButton* exitButton;
    // The fixed layout's read-only count of the records saved, shown while Save runs.
    QLineEdit* progress;

protected:
    void done(int r) override;

private:
    Layout layout_;
    platform::Sheet sheet_;
    SheepLayout described_;
    bool loaded_ = false;
};

} // namespace tv::risk::screens

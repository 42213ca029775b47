#pragma once
#include "ui/screen.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tv::businesssetup::screens {

// "New business": resets the current data set for another business. The
// reset asks first (default No), offers a backup when one is due, runs in
// one transaction, and says "New business created" only once it has
// succeeded; it runs at most once per opening.
class NewBusinessScreen : public ui::Screen {
    Q_OBJECT
public:
    NewBusinessScreen(shell::Session& s, QWidget* parent = nullptr);

    QCheckBox* retainChart() const { return retain_; }
    QPushButton* createButton() const { return create_; }
    QLabel* createdLabel() const { return created_; }
    QPushButton* exitButton() const { return exit_; }
    bool resetDone() const { return done_; }

    // "Create new business": true when the reset ran.
    bool createNewBusiness();
    // The day the reset takes as today (tests fix it).
    void setToday(const QDate& d) { today_ = d; }

private:
    bool confirm();

    QCheckBox* retain_;
    QPushButton* create_;
    QLabel* created_;
    QPushButton* exit_;
    bool done_ = false;
    QDate today_;
};

} // namespace tv::businesssetup::screens

#pragma once
#include "accounting/recalc.h"
#include "store/database.h"
#include "ui/screen.h"

#include <QDate>
#include <QIcon>

#include <array>

class QLabel;
class QPushButton;

namespace tv::ui {
class DateEdit;
}

namespace tv::accounting::screens {

// "Recalculate totals": runs the recalculation of the accounting data set in
// demo/data.db to a chosen date, ticking eight progress rows. Its flags live in
// that data set's gentemp and general; the business database is not touched.
class DemoRecalcScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit DemoRecalcScreen(shell::Session& s, QWidget* parent = nullptr);

    // Why the data set could not be opened; empty when it was.
    QString openError() const { return openError_; }
    // What the screen does each time it becomes active (called on show; public
    // for tests): closes at once after a run that asked so, or runs at once.
    void activated();
    // The date box's check on leaving it; true when the date is accepted.
    bool checkDate();
    // The Recalculate button's run; true when it completed.
    bool autocalc();
    void doExit();
    bool isTicked(RecalcRow r) const { return ticked_[int(r)]; }
    bool finished() const { return finished_; }

    QLabel* title;
    QLabel* dateLabel;
    ui::DateEdit* dateBox;
    QPushButton* recalcButton;
    QPushButton* exitButton;
    std::array<QPushButton*, kRecalcRows> pictures{};

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setTick(RecalcRow r, bool on);
    void finish();
    int flag(const QString& table, const QString& field);
    void setFlags(const QString& table, const QVariantMap& values);

    store::Database demo_;
    QString openError_;
    QDate yearStart_, yearEnd_, cdate_;
    QIcon tick_, cross_;
    std::array<bool, kRecalcRows> ticked_{};
    bool finished_ = false;
    bool activatedOnce_ = false;
};

} // namespace tv::accounting::screens

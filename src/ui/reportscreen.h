#pragma once
#include "ui/reportbuttons.h"
#include "ui/screen.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tv::ui {

// One entry of a report screen's enterprise list: the name shown and what the
// screen keeps for it (an id, or a row).
struct ChoiceEntry {
    QString text;
    QVariant data;
};

// The frame every report screen shares: a "Year" list of the plan years, an
// optional "Enterprise" list and Management / Taxation option, a read-only
// "Scenario" box with the current scenario's name, the Preview / Print / Pdf
// row and Exit. The screen supplies the fill; the frame runs it when a button
// is pressed (or, with reuseFill, only when a choice changed since the last
// fill, so Print after Preview prints the same rows) and calls leave() once
// when the screen closes, however it closes, so work tables end up empty.
class ReportScreen : public Screen {
    Q_OBJECT
public:
    struct Options {
        bool years = true;
        bool enterprises = false;
        bool basis = false;
        QString managementText = QStringLiteral("  Management");
        QString taxationText = QStringLiteral("  Taxation");
        // Keep the last fill until refill() is called (any choice calls it).
        bool reuseFill = false;
        ReportButtons::Options buttons;
        int helpDoc = 0; // 0: no help button
        // The current scenario's name for the "Scenario" box.
        QString scenario;
        bool scenarioBox = true; // false: no Scenario box and label at all
        // A close box, which leaves the screen as Exit does.
        bool closeBox = false;
    };

    ReportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title, const Options& o);

    // The plan years, from firstyear to lastyear of the business record.
    int firstYear() const { return firstYear_; }
    int yearCount() const { return yearCount_; }
    // The chosen plan year by its calendar name, and its place q (1 = base year).
    int chosenYear() const { return firstYear_ + chosenIndex() - 1; }
    int chosenIndex() const;
    // Chooses plan year q as the user would (yearChosen runs).
    void chooseYear(int q);

    // 1 management, 2 taxation.
    int basis() const { return basis_; }
    void chooseBasis(int basis);

    // Fills the enterprise list and chooses its first entry (enterpriseChosen
    // runs only when chooseEnterprise is called or the user picks one).
    void setEnterprises(const QList<ChoiceEntry>& entries);
    int enterpriseCount() const;
    std::optional<ChoiceEntry> chosenEnterprise() const;
    void chooseEnterprise(int index);
    void showEnterpriseChooser(bool on);

    QComboBox* yearList() const { return years_; }
    QComboBox* enterpriseList() const { return enterprises_; }
    QRadioButton* managementOption() const { return management_; }
    QRadioButton* taxationOption() const { return taxation_; }
    QLineEdit* scenarioBox() const { return scenario_; }
    ReportButtons* buttons() const { return buttons_; }
    QPushButton* exitButton() const { return exit_; }

    // The job the buttons print: filled afresh unless reuseFill keeps the last
    // one; busname and scenname are added to its values when the fill leaves them out.
    ReportJob job();
    // The next button press fills again.
    void refill() { filled_.reset(); }
    bool hasFill() const { return filled_.has_value(); }

    // Exit: leave() and close.
    void doExit();

protected:
    // The rows and values of the report; throw ReportRefusal when there is
    // nothing to print, tv::Error on a failure.
    virtual ReportJob fill() = 0;
    virtual void yearChosen(int q) {}
    virtual void enterpriseChosen() {}
    virtual void basisChosen() {}
    // Clean-up when the screen closes (empty its work tables).
    virtual void leave() {}

    // Where a screen adds choices of its own, below the standard ones.
    QBoxLayout* extraChoices() const { return extra_; }
    QLabel* enterpriseLabel() const { return enterpriseLabel_; }

    void done(int r) override;

private:
    Options o_;
    int firstYear_ = 0;
    int yearCount_ = 0;
    int basis_ = 1;
    bool left_ = false;
    std::optional<ReportJob> filled_;
    QComboBox* years_ = nullptr;
    QLabel* enterpriseLabel_ = nullptr;
    QComboBox* enterprises_ = nullptr;
    QRadioButton* management_ = nullptr;
    QRadioButton* taxation_ = nullptr;
    QLineEdit* scenario_ = nullptr;
    ReportButtons* buttons_ = nullptr;
    QPushButton* exit_ = nullptr;
    QBoxLayout* extra_ = nullptr;
};

} // namespace tv::ui

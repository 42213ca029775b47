#pragma once
#include "margins/marginareas.h"
#include "margins/screens/lineentryscreen.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tv::margins::screens {

// `gmbypaddock`: one paddock's lines of a plan year, whatever enterprise-year
// each was entered under; quantities per area unit times the paddock's usable
// area. The paddock chosen with a year is the year's first allocation in
// stored order; a name shared by two picks the one stored first. New lines
// go to the enterprise-year that uses the paddock that year.
LineEntryScreenOptions paddockMarginOptions(const shell::Session& s, std::shared_ptr<const PaddocksInUse> paddocks,
                                            std::shared_ptr<const LineAreas> areas);

class PaddockMarginScreen : public LineEntryScreen {
    Q_OBJECT
public:
    PaddockMarginScreen(shell::Session& s, QWidget* parent = nullptr);
    QComboBox* paddockBox;
    QLineEdit* areaBox;
    QLineEdit* enterpriseName;
    QLabel* notice; // shown alone, with Exit, when the register is empty

    void choosePaddock(const QString& name);

private:
    PaddockMarginScreen(shell::Session& s, std::shared_ptr<const PaddocksInUse> paddocks, QWidget* parent);
    void showPaddock();
    void offerExitOnly();
    std::shared_ptr<const PaddocksInUse> paddocks_;
};

// `gmpadd`: the older per-paddock screen of one enterprise-year, as the
// launcher handed the type over: its lines of one paddock (of none when it
// uses none), the paddock chooser left enabled while editing, and Save over
// the enterprise-year's lines of every paddock. No multiplier: amounts are
// quantity x price in whole units like every other grid.
LineEntryScreenOptions olderPaddockMarginOptions(const QString& type, std::shared_ptr<const PaddocksInUse> paddocks);

class OlderPaddockMarginScreen : public LineEntryScreen {
    Q_OBJECT
public:
    OlderPaddockMarginScreen(shell::Session& s, QWidget* parent = nullptr);
    QComboBox* paddockBox;

    void choosePaddock(const QString& name);

private:
    OlderPaddockMarginScreen(shell::Session& s, std::shared_ptr<const PaddocksInUse> paddocks, QWidget* parent);
    void showPaddocks();
    std::shared_ptr<const PaddocksInUse> paddocks_;
};

} // namespace tv::margins::screens

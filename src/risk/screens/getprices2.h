#pragma once
#include "risk/mapping.h"
#include "risk/randomsource.h"
#include "ui/grideditor.h"
#include "ui/screen.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace tv::risk::screens {

// The mapping grid of the risk screens: only column 4 takes typing, and the
// grid never grows a line of its own.
class MappingGrid : public ui::GridEditor {
    Q_OBJECT
public:
    MappingGrid(MappingScreen screen, QWidget* parent);
    void setLines(const QList<MappingRow>& lines, const QList<MappingRow>& list);
    // A further check of a typed number that the name check let stand; it
    // returns why the number is refused, empty when it stands.
    void setExtraCheck(std::function<QString(int typed)> f) { extra_ = std::move(f); }
    MappingRow line(int row) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    MappingScreen screen_;
    QList<MappingRow> list_;
    std::function<QString(int)> extra_;
};

// "Retrieve historic price data": the shipped crop price series and one
// "Sheep" series per livestock enterprise mapped to the business's
// enterprises; Save writes one generation of percentile price runs.
class Getprices2Screen : public ui::Screen {
    Q_OBJECT
public:
    explicit Getprices2Screen(shell::Session& s, QWidget* parent = nullptr, std::unique_ptr<RandomSource> random = {});
    // Save's work; false when refused (a message says why) or failed.
    bool save();

    MappingGrid* grid;
    QLabel* result;
    QPushButton* saveButton;
    QPushButton* exitButton;

private:
    std::unique_ptr<RandomSource> random_;
    int cropSeries_ = 0;
};

} // namespace tv::risk::screens

#pragma once
#include "engine/cashflow.h"
#include "exports/screens/exportscreen.h"

namespace tv::exports::screens {

// "Cashflow summary export": opening stores the interest walk and rebuilds
// GST once; each press writes the chart rows' year totals of the plan years.
class CashflowSummaryScreen : public ExportScreen {
    Q_OBJECT
public:
    explicit CashflowSummaryScreen(shell::Session& s, QWidget* parent = nullptr);
    bool opened() const { return opened_; }

protected:
    QString write(const QString& boxText) override;

private:
    engine::Cashflow cash_;
    bool opened_ = false;
};

} // namespace tv::exports::screens

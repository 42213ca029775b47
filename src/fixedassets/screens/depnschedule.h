#pragma once
#include "fixedassets/assetrecord.h"
#include "ui/reportscreen.h"

namespace tv::fixedassets::screens {

// "Depreciation schedule": the engine's figures of one plan year on the
// management or taxation basis. The engine runs on opening and at every
// choice of year; the basis only picks which figures print.
class DepnScheduleScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit DepnScheduleScreen(shell::Session& s, QWidget* parent = nullptr);
    const QList<Asset>& assets() const { return assets_; }

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;

private:
    void runEngine(int q);
    QList<Asset> assets_;
};

} // namespace tv::fixedassets::screens

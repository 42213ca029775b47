#pragma once
#include "trading/reports.h"
#include "ui/reportscreen.h"

class QRadioButton;

namespace tv::trading::screens {

// "List movements": the budget lines and trading movements of one plan year,
// for all enterprises, one, or the non-enterprise lines. The list is filled
// at the first button press after a choice changes, so Print after Preview
// prints the same rows.
class MovementsListScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    explicit MovementsListScreen(shell::Session& s, QWidget* parent = nullptr);
    MovementSelection selection() const { return kind_; }
    void choose(MovementSelection kind);
    QString title() const;
    QRadioButton* option(MovementSelection kind) const;

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;
    void leave() override;

private:
    void loadEnterprises();
    MovementSelection kind_ = MovementSelection::AllEnterprises;
    QList<EnterpriseChoice> enterprises_;
    QRadioButton* options_[3] = {nullptr, nullptr, nullptr};
};

// The screens that pick one enterprise from a list and print its trading
// figures: the trading account of a year, the schedules of every year, and
// the transfers and fed-out schedule.
class EnterpriseReportScreen : public ui::ReportScreen {
    Q_OBJECT
public:
    EnterpriseReportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title, const Options& o);
    EnterpriseChoice chosen() const;

protected:
    void offer(const QList<EnterpriseChoice>& list);
    void leave() override;
    virtual QString workTable() const = 0;
    ui::ReportJob jobOf(const ReportRows& r) const;

private:
    QList<EnterpriseChoice> enterprises_;
};

// "Trading accounts".
class TradingAccountScreen : public EnterpriseReportScreen {
    Q_OBJECT
public:
    explicit TradingAccountScreen(shell::Session& s, QWidget* parent = nullptr);

protected:
    ui::ReportJob fill() override;
    void yearChosen(int q) override;
    QString workTable() const override { return QStringLiteral("traddata"); }
};

// A report over every plan year of one crop or livestock enterprise: no year
// list; the depreciation period is the base year's.
class EveryYearReportScreen : public EnterpriseReportScreen {
    Q_OBJECT
public:
    EveryYearReportScreen(shell::Session& s, QWidget* parent, const QString& name, const QString& title);
};

// "Trading schedules summary".
class TradingSchedulesScreen : public EveryYearReportScreen {
    Q_OBJECT
public:
    explicit TradingSchedulesScreen(shell::Session& s, QWidget* parent = nullptr);

protected:
    ui::ReportJob fill() override;
    QString workTable() const override { return QStringLiteral("traddata"); }
};

// "Trading schedule transfers and fed out".
class TransfersReportScreen : public EveryYearReportScreen {
    Q_OBJECT
public:
    explicit TransfersReportScreen(shell::Session& s, QWidget* parent = nullptr);

protected:
    ui::ReportJob fill() override;
    QString workTable() const override { return QStringLiteral("transrep"); }
};

} // namespace tv::trading::screens

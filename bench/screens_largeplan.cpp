// Every statement, summary, ratio, export and gross-margin screen on a
// ten-year plan of many budget lines (10,000, 100,000 or 200,000): the
// demonstration farm with the plan run out to ten years, twenty Other
// enterprises a year and the lines spread over them and over the
// non-enterprise rows. Each screen is opened by name as the menu opens it,
// then each of its buttons is pressed (Preview painted to a PDF, Export,
// Save after one changed line) and it is left.
//
// Counters, in milliseconds: "first open" is the opening after a change to
// the plan (the plan read again), "first export" the Export of that round,
// "open", "preview", "export", "save" and
// "leave" the mean of the later rounds ("preview figures" the part of a
// Preview until the report is laid out, "preview drawing" its layout and
// drawing); "peak MiB" the process's peak so far
// (run one size per process for its own peak, e.g.
// --benchmark_filter='BM_Screen/pl/100000').
#include "margins/screens/lineentryscreen.h"
#include "otherlines.h"
#include "sessionfixture.h"
#include "shell/launchers.h"
#include "store/database.h"
#include "ui/grideditor.h"
#include "ui/registry.h"
#include "ui/reportbuttons.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <memory>

#include <sys/resource.h>

using namespace tv;

namespace {

const char* const kScreens[] = {"cashflow", "pl",  "balsheet", "cashflow2", "pl2",          "balsheet2",    "ratios",
                                "gm",       "gmc", "gmb",      "expexcel",  "expcashflow2", "expbalsheet2", "exportpl2"};

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

struct LargeFarm {
    test::SessionFixture f;
    test::MessageRecorder messages{true};
    // One line in five of no enterprise.
    explicit LargeFarm(int lines) { bench::addOtherLines(f.s.db, lines, 5); }
};

LargeFarm& farm(int lines)
{
    static std::map<int, std::unique_ptr<LargeFarm>> farms;
    // Sessions end while the application is still there.
    static const bool cleared = [] {
        qAddPostRoutine([] { farms.clear(); });
        return true;
    }();
    (void)cleared;
    auto& p = farms[lines];
    if (!p)
        p = std::make_unique<LargeFarm>(lines);
    return *p;
}

struct Round {
    double open = 0, preview = 0, exported = 0, save = 0, leave = 0;
    double figures = 0, drawing = 0; // the preview's figures, and its layout and drawing
    bool opened = false;
};

double msSince(QElapsedTimer& t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

// Opens the screen by name and presses what it has, as a user would.
Round drive(LargeFarm& farm, const QString& name, const QString& pdf)
{
    Round r;
    QElapsedTimer t;
    std::function<void()> act = [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            QTimer::singleShot(0, act);
            return;
        }
        r.open = msSince(t);
        r.opened = true;
        if (auto* rb = w->findChild<ui::ReportButtons*>()) {
            rb->setPreviewHook([&](QPrinter& p, const std::function<void(QPrinter*)>& paint) {
                r.figures = t.nsecsElapsed() / 1e6;
                QElapsedTimer d;
                d.start();
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
                paint(&p);
                r.drawing = d.nsecsElapsed() / 1e6;
            });
            t.restart();
            rb->preview();
            r.preview = msSince(t);
        }
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("export")); b && b->isVisible()) {
            t.restart();
            b->click();
            r.exported = msSince(t);
        }
        if (auto* s = dynamic_cast<margins::screens::LineEntryScreen*>(w); s && s->grid->shownCount() > 0) {
            static int value = 100;
            s->grid->typeInto(0, s->column(margins::screens::LineEntryScreen::Total), QString::number(++value));
            t.restart();
            if (auto* save = w->findChild<QPushButton*>(QStringLiteral("save")))
                save->click();
            r.save = msSince(t);
        }
        t.restart();
        if (auto* exit = w->findChild<QPushButton*>(QStringLiteral("exit")); exit && exit->isVisible())
            exit->click();
        else
            w->close();
    };
    // Gross margins of crops and breeding stock open through their launchers,
    // which hand over the enterprise type first.
    QString target = name;
    t.start();
    if (const shell::Launcher* l = shell::findLauncher(name)) {
        if (!shell::prepareLaunch(farm.f.s.db, *l).isEmpty())
            return r;
        target = QString::fromLatin1(l->screen);
    }
    QTimer::singleShot(0, act);
    ui::openTarget(target, farm.f.s, nullptr);
    if (r.opened)
        r.leave = msSince(t);
    return r;
}

void BM_Screen(benchmark::State& state, const char* name)
{
    LargeFarm& f = farm(int(state.range(0)));
    const QString pdf = f.f.pf.path(QStringLiteral("EXPORT/bench.pdf"));
    // A change to the plan, so the first opening reads it again.
    f.f.s.db.exec(QStringLiteral("UPDATE items SET amt=amt+1 WHERE num=200001"));
    const Round first = drive(f, QString::fromLatin1(name), pdf);
    if (!first.opened) {
        state.SkipWithError("the screen did not open");
        return;
    }
    Round sum;
    int n = 0;
    for (auto _ : state) {
        const Round r = drive(f, QString::fromLatin1(name), pdf);
        sum.open += r.open;
        sum.preview += r.preview;
        sum.figures += r.figures;
        sum.drawing += r.drawing;
        sum.exported += r.exported;
        sum.save += r.save;
        sum.leave += r.leave;
        ++n;
    }
    state.counters["first open"] = first.open;
    state.counters["first export"] = first.exported;
    state.counters["open"] = sum.open / n;
    state.counters["preview"] = sum.preview / n;
    state.counters["preview figures"] = sum.figures / n;
    state.counters["preview drawing"] = sum.drawing / n;
    state.counters["export"] = sum.exported / n;
    state.counters["save"] = sum.save / n;
    state.counters["leave"] = sum.leave / n;
    state.counters["peak MiB"] = peakMiB();
}

[[maybe_unused]] const bool registered = [] {
    for (const char* name : kScreens)
        benchmark::RegisterBenchmark(QStringLiteral("BM_Screen/%1").arg(QLatin1String(name)).toStdString().c_str(), BM_Screen, name)
            ->Arg(10000)
            ->Arg(100000)
            ->Arg(200000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

} // namespace

// The line-entry grid on a plan of 100,000 gross-margin lines: ten plan years
// of twenty Other enterprises (500 lines an enterprise-year) on the
// demonstration farm. Opening `gm` (the buffer filled, one enterprise-year
// shown), a Save of one enterprise-year after one changed line, and leaving
// after one deletion.
#include "margins/screens/linescreens.h"
#include "otherlines.h"
#include "sessionfixture.h"
#include "store/database.h"
#include "ui/grideditor.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tv;
using margins::screens::LineEntryScreen;

namespace {

constexpr int kLines = 100000;

struct Plan {
    test::SessionFixture f;
    Plan() { bench::addOtherLines(f.s.db, kLines); }
};

Plan& plan()
{
    static Plan p;
    return p;
}

void BM_OpenTheGrossMarginScreen(benchmark::State& state)
{
    Plan& p = plan();
    int buffered = 0, shown = 0;
    for (auto _ : state) {
        LineEntryScreen w(p.f.s, margins::screens::otherMarginOptions(p.f.s.db));
        buffered = w.lines().lineCount();
        shown = w.grid->shownCount();
    }
    state.counters["buffer lines"] = buffered;
    state.counters["shown lines"] = shown;
}
BENCHMARK(BM_OpenTheGrossMarginScreen)->Unit(benchmark::kMillisecond);

void BM_SaveOneEnterpriseYear(benchmark::State& state)
{
    Plan& p = plan();
    LineEntryScreen w(p.f.s, margins::screens::otherMarginOptions(p.f.s.db));
    int value = 100;
    for (auto _ : state) {
        state.PauseTiming();
        w.grid->typeInto(3, w.column(LineEntryScreen::Total), QString::number(++value));
        state.ResumeTiming();
        if (!w.doSave())
            state.SkipWithError("Save failed");
    }
    state.counters["lines written"] = w.grid->shownCount();
}
BENCHMARK(BM_SaveOneEnterpriseYear)->Unit(benchmark::kMillisecond);

void BM_LeaveAfterOneDeletion(benchmark::State& state)
{
    Plan& p = plan();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<LineEntryScreen>(p.f.s, margins::screens::otherMarginOptions(p.f.s.db));
        w->lines().markDeleted(w->grid->value(w->grid->shownRow(0), "idx").toInt());
        state.ResumeTiming();
        w->lines().leave(p.f.s.db);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaveAfterOneDeletion)->Unit(benchmark::kMillisecond);

} // namespace

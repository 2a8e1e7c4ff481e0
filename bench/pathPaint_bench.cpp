// Cost of drawing View, Predicted Paths: BM_PaintPredictedPaths/P/T paints
// a 600 x 450 frame of P + 1 bodies without trails, with P paths of T + 1
// points each (circles 20 to 200 px round the centre, every point in the
// frame: the expensive case), against the same frame without them
// (BM_PaintPredictedPaths/P/0).
//
// Part of gui_bench, which needs a display: run under xvfb-run -a.

#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <memory>

#include "benchSupport.h"
#include "framePainter.h"
#include "univArray.h"

namespace
{
void BM_PaintPredictedPaths(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int ticks = static_cast<int>(state.range(1));
    const univers now = benchsupport::OrbitingBodies(count + 1, 0);
    auto paths = std::make_shared<PredictedPaths>();
    for (int i = 1; i <= count; ++i)
    {
        PredictedPath p;
        p.body = i;
        p.red = static_cast<unsigned char>(37 * i);
        const double radius = 1e7 + 9e7 * (i % 97) / 97.0; // m: 20 to 200 px
        for (int k = 0; k <= ticks; ++k)
        {
            const double angle = 6.283185307179586 * k / (ticks > 0 ? ticks : 1);
            p.points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        paths->push_back(std::move(p));
    }
    ViewSettings settings;
    settings.showTrace = false;
    settings.showPredictedPaths = ticks > 0;
    settings.predictedPaths = paths;
    const wxSize size(600, 450);
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    const univArray history;
    for (auto _ : state)
    {
        PaintFrame(dc, size, &now, history, settings);
        benchmark::DoNotOptimize(dc);
    }
    state.counters["points"] = static_cast<double>(count) * (ticks + 1);
}
BENCHMARK(BM_PaintPredictedPaths)
    ->Args({50, 0})
    ->Args({5, 1000})
    ->Args({50, 1000})
    ->Args({50, 20000})
    ->Unit(benchmark::kMillisecond);
} // namespace

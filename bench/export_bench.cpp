// Cost of Record Animation and Export Picture per frame.
//
// Frames are the start-up universe's view (600 x 450) after 1000 ticks, with
// its full history as trails, painted at 64 consecutive ticks: what a
// recording of the running clock gets.
//
// BM_RecordFrame adds one frame to an animation: quantise with wxQuantize,
// store the changed rectangle with giflib, write into the temporary file
// (the recording restarts every 2000 frames, outside the timing).
// BM_RecordFramePainted adds the paint of that frame, the whole extra cost
// of a tick while recording. BM_QuantiseFrame is the quantiser alone and
// BM_ExportPicture the PNG of one frame with its text, written and renamed.
//
// Part of gui_bench, which needs a display: run under xvfb-run -a.

#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/quantize.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "constants.h"
#include "framePainter.h"
#include "gifRecorder.h"
#include "integrator.h"
#include "pngPicture.h"
#include "startingUniverse.h"
#include "univArray.h"

namespace
{
const wxSize kView(600, 450); // px, the view's opening size
constexpr int kFrames = 64;
constexpr int kTicks = 1000;

// The start-up universe stepped to tick kTicks - kFrames, history and all;
// each call of Next steps and records once more.
class Run
{
public:
    Run()
    {
        AddStartingBodies(universe);
        for (int k = 0; k < kTicks - kFrames; ++k)
            Next();
    }
    void Next()
    {
        integrator.Step(universe, pelastrum::kDefaultTimeStep);
        if (history.GetCount() >= pelastrum::kHistoryCap)
            history.RemoveAt(0);
        history.Add(universe);
    }
    wxImage Paint() const
    {
        wxBitmap bitmap(kView, 24);
        {
            wxMemoryDC dc(bitmap);
            PaintFrame(dc, kView, &universe, history, ViewSettings());
        }
        return bitmap.ConvertToImage();
    }

private:
    univers universe;
    univArray history;
    Integrator integrator;
};

const std::vector<wxImage>& Frames()
{
    static const std::vector<wxImage> frames = [] {
        Run run;
        std::vector<wxImage> out;
        for (int i = 0; i < kFrames; ++i)
        {
            run.Next();
            out.push_back(run.Paint());
        }
        return out;
    }();
    return frames;
}

// A folder of its own under the system's temporary folder, removed at the end.
struct Scratch
{
    Scratch()
    {
        std::string name =
            (std::filesystem::temp_directory_path() / "pelastrum-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr)
            path = name;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void RecordFrames(benchmark::State& state, bool paint)
{
    const std::vector<wxImage>& frames = Frames();
    Run run;
    Scratch scratch;
    const wxString target = (scratch.path / "bench.gif").string();
    GifRecorder recorder;
    if (!recorder.Open(target, kView))
    {
        state.SkipWithError("cannot create the animation");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state)
    {
        if (recorder.Frames() == 2000)
        {
            state.PauseTiming();
            recorder.Finish();
            recorder.Open(target, kView);
            state.ResumeTiming();
        }
        bool added;
        if (paint)
        {
            run.Next();
            added = recorder.AddFrame(run.Paint());
        }
        else
        {
            added = recorder.AddFrame(frames[i++ % frames.size()]);
        }
        if (!added)
        {
            state.SkipWithError("a frame could not be written");
            break;
        }
    }
    recorder.Finish();
}

void BM_RecordFrame(benchmark::State& state)
{
    RecordFrames(state, false);
}
BENCHMARK(BM_RecordFrame)->Apply(benchsupport::FiveRuns);

void BM_RecordFramePainted(benchmark::State& state)
{
    RecordFrames(state, true);
}
BENCHMARK(BM_RecordFramePainted)->Apply(benchsupport::FiveRuns);

void BM_QuantiseFrame(benchmark::State& state)
{
    const wxImage& frame = Frames().back();
    std::vector<unsigned char*> in(kView.y), out(kView.y);
    std::vector<unsigned char> indices(static_cast<std::size_t>(kView.x * kView.y));
    for (int y = 0; y < kView.y; ++y)
    {
        in[y] = frame.GetData() + static_cast<std::size_t>(y) * kView.x * 3;
        out[y] = indices.data() + static_cast<std::size_t>(y) * kView.x;
    }
    std::array<unsigned char, 768> palette{};
    for (auto _ : state)
    {
        wxQuantize::DoQuantize(kView.x, kView.y, in.data(), out.data(), palette.data(), 256);
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_QuantiseFrame)->Apply(benchsupport::FiveRuns);

void BM_ExportPicture(benchmark::State& state)
{
    Scratch scratch;
    const wxString target = (scratch.path / "bench.png").string();
    PngPicture picture(Frames().back());
    picture.AddText("Time", "1.500000e+05 s");
    picture.AddText("Origin", "Object 0");
    for (auto _ : state)
    {
        if (!picture.Save(target))
        {
            state.SkipWithError("the picture could not be written");
            break;
        }
    }
}
BENCHMARK(BM_ExportPicture)->Apply(benchsupport::FiveRuns);
} // namespace

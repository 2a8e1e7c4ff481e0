// Runner for the benchmarks that draw: starts the toolkit on the display
// (run under xvfb-run -a) and prints BM_Tick / BM_ExactKernel and
// BM_TickWithGraphs / BM_Tick at the end.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "benchSupport.h"

namespace
{
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "cannot open a display: run under xvfb-run -a\n");
        return 1;
    }
    wxGetApp().CallOnInit();
    benchsupport::RatioReporter reporter(benchsupport::RatioReporter::Pairs{
        {"BM_Tick", "BM_ExactKernel"}, {"BM_TickWithGraphs", "BM_Tick"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

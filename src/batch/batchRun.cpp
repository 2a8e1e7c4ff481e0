#include "batchRun.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include <wx/string.h>

#include "batchReport.h"
#include "csvOutput.h"
#include "outputFile.h"
#include "progressMeter.h"
#include "rangeGuard.h"
#include "univers.h"

namespace
{
void Say(std::FILE* err, const std::string& message)
{
    std::fprintf(err, "pelastrum-batch: %s\n", message.c_str());
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::string Narrow(const wxString& text)
{
    return std::string(text.mb_str(wxConvWhateverWorks));
}

// Whether two command-line paths end up at the same file, also when neither
// exists yet ("out.csv" and "./out.csv").
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec1, ec2;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec1);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2)
        return a == b;
    return pa == pb;
}

// The save goes through the model's writer, which writes a temporary file
// beside the target and renames it over the target at the end. Finding out
// now that this cannot work spares the user a long run whose end is lost.
std::optional<std::string> SaveProblem(const std::string& path)
{
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISDIR(existing.st_mode))
        return std::string("not a regular file (the save replaces the file as a whole)");
    OutputFile probe;
    if (!probe.Open(path))
        return probe.Error();
    probe.Discard();
    return std::nullopt;
}
} // namespace

int RunBatch(const BatchOptions& o, const BatchEnvironment& env)
{
    if (!o.csvPath.empty() && SameFile(o.csvPath, o.input))
    {
        Say(env.err, "--csv " + Quoted(o.csvPath) + " would overwrite the universe file");
        return 2;
    }
    if (!o.csvPath.empty() && !o.savePath.empty() && SameFile(o.csvPath, o.savePath))
    {
        Say(env.err, "--csv and --save name the same file " + Quoted(o.csvPath));
        return 2;
    }

    univers u;
    const UniverseFileResult loaded = u.LoadUniverse(wxString(o.input.c_str(), *wxConvFileName));
    if (!loaded.ok)
    {
        Say(env.err, "cannot read " + Quoted(o.input) + ": " + Narrow(loaded.error));
        return 1;
    }
    if (loaded.droppedBlocks > 0)
        Say(env.err, "warning: " + Quoted(o.input) + ": " + std::to_string(loaded.droppedBlocks) +
                         (loaded.droppedBlocks == 1 ? " body block was" : " body blocks were") +
                         " dropped (a value did not convert or the file ended inside the block)");
    if (loaded.bodies == 0)
        Say(env.err, "warning: " + Quoted(o.input) + " holds no bodies");

    // Both outputs are checked before the run, so that a long run is not
    // wasted on a path that cannot be written.
    OutputFile csv;
    if (!o.csvPath.empty() && !csv.Open(o.csvPath))
    {
        Say(env.err, "cannot write --csv " + Quoted(o.csvPath) + ": " + csv.Error());
        return 1;
    }
    if (!o.savePath.empty())
        if (const std::optional<std::string> problem = SaveProblem(o.savePath))
        {
            Say(env.err, "cannot write --save " + Quoted(o.savePath) + ": " + *problem);
            return 1;
        }

    const double dt = static_cast<double>(o.dt);
    std::string rows;
    const auto writeRows = [&](std::uint64_t step) {
        rows = step == 0 ? CsvHeader() : std::string();
        AppendCsvRows(&rows, step, static_cast<double>(step) * dt, u);
        if (csv.Write(rows))
            return true;
        Say(env.err, "cannot write --csv " + Quoted(o.csvPath) + ": " + csv.Error() +
                         " (an earlier file of that name is left as it was)");
        return false;
    };
    if (!o.csvPath.empty() && !writeRows(0))
        return 1;

    ClosestApproach closest;
    ConservedFigures start;
    if (o.report)
    {
        start = Measure(u);
        closest.Observe(u, 0);
    }

    ProgressMeter meter(o.steps, ProgressMeter::Clock::now());
    RangeGuard guard;
    std::uint64_t stepsDone = 0;
    bool leftRange = false;
    for (std::uint64_t step = 1; step <= o.steps; ++step)
    {
        const int stopSignal = env.interrupted != nullptr ? env.interrupted->load() : 0;
        if (stopSignal != 0)
        {
            if (env.showProgress)
                std::fputs(meter.Clear().c_str(), env.err);
            Say(env.err, "interrupted after " + std::to_string(step - 1) + " of " +
                             std::to_string(o.steps) + " steps; nothing written");
            return 128 + stopSignal;
        }
        if (!guard.Step(u, o.dt))
        {
            // u is the last finite state; the outputs end with it.
            leftRange = true;
            break;
        }
        stepsDone = step;
        if (o.report)
            closest.Observe(u, step);
        if (!o.csvPath.empty() && step % o.every == 0 && !writeRows(step))
        {
            if (env.showProgress)
                std::fputs(meter.Clear().c_str(), env.err);
            return 1;
        }
        if (env.showProgress)
        {
            const std::string line = meter.Update(step, ProgressMeter::Clock::now());
            if (!line.empty())
            {
                std::fputs(line.c_str(), env.err);
                std::fflush(env.err);
            }
        }
    }
    if (env.showProgress)
    {
        std::fputs(meter.Clear().c_str(), env.err);
        std::fflush(env.err);
    }
    if (leftRange)
        Say(env.err, "step " + std::to_string(stepsDone + 1) +
                         " would carry objects out of the range of numbers (the time step of " +
                         wxString::FromCDouble(static_cast<double>(o.dt)).ToStdString() +
                         " s is too large); stopped after step " + std::to_string(stepsDone) +
                         ", which the outputs hold");

    if (!o.csvPath.empty() && !csv.Commit())
    {
        Say(env.err, "cannot write --csv " + Quoted(o.csvPath) + ": " + csv.Error() +
                         " (an earlier file of that name is left as it was)");
        return 1;
    }
    if (!o.savePath.empty())
    {
        const UniverseFileResult saved =
            u.SaveUniverse(wxString(o.savePath.c_str(), *wxConvFileName));
        if (!saved.ok)
        {
            Say(env.err, "cannot write --save " + Quoted(o.savePath) + ": " + Narrow(saved.error) +
                             " (an earlier file of that name is left as it was)");
            return 1;
        }
    }
    if (o.report)
    {
        RunSummary run;
        run.bodies = u.GetSystemNumber();
        run.steps = stepsDone;
        run.dt = o.dt;
        const std::string text = FormatReport(run, start, Measure(u), closest);
        if (std::fputs(text.c_str(), env.out) < 0 || std::fflush(env.out) != 0)
        {
            Say(env.err, "cannot write the report to standard output");
            return 1;
        }
    }
    return leftRange ? 1 : 0;
}

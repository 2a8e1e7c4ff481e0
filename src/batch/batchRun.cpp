#include "batchRun.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include <wx/string.h>

#include "atomicFile.h"
#include "batchReport.h"
#include "csvOutput.h"
#include "progressLine.h"
#include "rangeGuard.h"
#include "savedSessionFile.h"
#include "simulation.h"
#include "univers.h"
#include "universeFile.h"

namespace
{
// Exit statuses (see RunBatch).
constexpr int kFailed = 1;
constexpr int kConflictingPaths = 2;
constexpr int kBadOptions = 2; // as a bad command line: --until cannot be counted
constexpr int kInterruptedBase = 128;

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

wxString FileName(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

// Whether two command-line paths end up at the same file, also when neither
// exists yet ("out.csv" and "./out.csv"): the same absolute path once "." and
// ".." are taken out, or the same path once links are followed, or, for files
// that exist, the same file (a hard link).
bool SameFile(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    const fs::path pa = fs::absolute(a, ec1).lexically_normal();
    const fs::path pb = fs::absolute(b, ec2).lexically_normal();
    if (ec1 || ec2)
        return a == b;
    if (pa == pb)
        return true;
    const fs::path ca = fs::weakly_canonical(pa, ec1);
    const fs::path cb = fs::weakly_canonical(pb, ec2);
    if (!ec1 && !ec2 && ca == cb)
        return true;
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The save goes through the model's writer, which writes a temporary file
// beside the target and renames it over the target at the end (and refuses a
// target that is not a regular file). Finding out now that this cannot work
// spares the user a long run whose end is lost.
std::optional<std::string> SaveProblem(const std::string& path)
{
    AtomicFile probe;
    if (!probe.Open(path))
        return probe.Error();
    probe.Discard();
    return std::nullopt;
}

// One run, phase by phase. Each phase that can end the run returns the exit
// status it ends it with, nullopt to go on.
class BatchRun
{
public:
    BatchRun(const BatchOptions& options, const BatchEnvironment& environment)
        : o(options), env(environment)
    {
        sim.SetWorker(env.worker);
        sim.SetMathPath(env.path);
    }

    int Run()
    {
        if (const std::optional<int> status = CheckPaths())
            return *status;
        if (const std::optional<int> status = Load())
            return *status;
        if (const std::optional<int> status = OpenOutputs())
            return *status;
        if (const std::optional<int> status = Start())
            return *status;
        if (const std::optional<int> status = Steps())
            return *status;
        if (const std::optional<int> status = WriteOutputs())
            return *status;
        if (const std::optional<int> status = Report())
            return *status;
        return leftRange ? kFailed : 0;
    }

private:
    // How the steps ended.
    struct StepsEnd
    {
        enum class Kind
        {
            AllTaken,
            LeftRange,   // the next step would have left the range of numbers
            Interrupted, // by signal
            CsvFailed,   // already said
        };
        Kind kind = Kind::AllTaken;
        int signal = 0;
    };

    // Outputs that would overwrite the input or each other.
    std::optional<int> CheckPaths() const
    {
        if (!o.csvPath.empty() && SameFile(o.csvPath, o.input))
        {
            Say(env.err, "--csv " + Quoted(o.csvPath) + " would overwrite the universe file");
            return kConflictingPaths;
        }
        if (!o.csvPath.empty() && !o.savePath.empty() && SameFile(o.csvPath, o.savePath))
        {
            Say(env.err, "--csv and --save name the same file " + Quoted(o.csvPath));
            return kConflictingPaths;
        }
        return std::nullopt;
    }

    std::optional<int> Load()
    {
        sessionfile::Loaded file;
        const UniverseFileResult loaded =
            sessionfile::LoadFile(FileName(o.input), &file, [this] { return StopSignal() != 0; });
        if (loaded.stopped)
        {
            Say(env.err, "interrupted while reading " + Quoted(o.input) + "; nothing written");
            return kInterruptedBase + StopSignal();
        }
        if (!loaded.ok)
        {
            Say(env.err, "cannot read " + Quoted(o.input) + ": " + Narrow(loaded.error));
            return kFailed;
        }
        if (loaded.droppedBlocks > 0)
            Say(env.err,
                "warning: " + Quoted(o.input) + ": " + std::to_string(loaded.droppedBlocks) +
                    (loaded.droppedBlocks == 1 ? " body block was" : " body blocks were") +
                    " dropped (a value did not convert or the file ended inside the block)");
        const wxString count = universefile::CountWarning(loaded);
        if (!count.empty())
            Say(env.err, "warning: " + Quoted(o.input) + ": " + Narrow(count));
        if (loaded.bodies == 0)
            Say(env.err, "warning: " + Quoted(o.input) + " holds no bodies");
        for (const std::string& ignored : file.session.warnings)
            Say(env.err, "warning: " + Quoted(o.input) + ": " + ignored);
        u = std::move(file.universe);
        return Continue(file.session);
    }

    // The session lines' step and integrator where the command line gives
    // none, then the exact state to continue from.
    std::optional<int> Continue(const sessionfile::Restored& restored)
    {
        if (const std::optional<sessionfile::Settings>& s = restored.settings)
        {
            view = *s;
            if (!o.dtSet)
                dt = s->step;
            if (!o.integratorSet)
                integrator = s->integrator;
            startTime = static_cast<double>(s->time);
        }
        if (o.until && !o.dtSet)
        {
            const std::optional<std::uint64_t> n = StepsUntil(*o.until, static_cast<double>(dt));
            if (!n)
            {
                Say(env.err, "--until with the file's step needs more steps than can be counted");
                return kBadOptions;
            }
            steps = *n;
        }
        sim.SetTimeStep(dt);
        sim.SetIntegratorKind(integrator);
        sim.SetMerging(o.merge);
        sessionfile::Resume(sim, restored);
        return std::nullopt;
    }

    // Both outputs are checked before the run, so that a long run is not
    // wasted on a path that cannot be written.
    std::optional<int> OpenOutputs()
    {
        if (!o.csvPath.empty() && !csv.Open(o.csvPath, AtomicFile::SpecialFiles::WriteInto))
        {
            Say(env.err, "cannot write --csv " + Quoted(o.csvPath) + ": " + csv.Error());
            return kFailed;
        }
        if (o.savePath.empty())
            return std::nullopt;
        const std::optional<std::string> problem = SaveProblem(o.savePath);
        if (!problem)
            return std::nullopt;
        Say(env.err, "cannot write --save " + Quoted(o.savePath) + ": " + *problem);
        return kFailed;
    }

    // Step 0: the CSV's first rows and the report's starting figures.
    std::optional<int> Start()
    {
        if (!o.csvPath.empty() && !WriteRows(0))
            return kFailed;
        if (o.report)
        {
            start = Measure(sim);
            closest.Observe(u, 0);
        }
        return std::nullopt;
    }

    std::optional<int> Steps()
    {
        const StepsEnd end = TakeStepsShowingProgress();
        switch (end.kind)
        {
        case StepsEnd::Kind::Interrupted:
            Say(env.err, "interrupted after " + std::to_string(stepsDone) + " of " +
                             std::to_string(steps) + " steps; nothing written");
            return kInterruptedBase + end.signal;
        case StepsEnd::Kind::CsvFailed:
            return kFailed;
        case StepsEnd::Kind::LeftRange:
            leftRange = true;
            TellLeftRange();
            return std::nullopt;
        case StepsEnd::Kind::AllTaken:
            break;
        }
        return std::nullopt;
    }

    // Why the next step was refused, on standard error and, for --report,
    // in stopped. u and sim are the last good state.
    void TellLeftRange()
    {
        const std::string next = "step " + std::to_string(stepsDone + 1) +
                                 " would carry objects out of the range of numbers";
        const std::string held =
            "stopped after step " + std::to_string(stepsDone) + ", which the outputs hold";
        if (const std::optional<CrowdedPair> pair = PairNoStepCanFollow(u, integrator, dt))
        {
            // No smaller step is advice here: the pair must merge or part.
            const bool mergeHelps = pair->touching && !o.merge;
            Say(env.err, next + "; " + held + ". " +
                             CrowdedPairText(u, *pair, FormatNumber(pair->distance) + " m") +
                             (mergeHelps ? " Run with --merge to merge them, or move one of them."
                                         : " Move one of them, or remove one."));
            stopped = next + " (objects " + std::to_string(pair->first) + " and " +
                      std::to_string(pair->second) + " nearly share a place, " +
                      FormatNumber(pair->distance) + " m apart: no time step can follow them)";
            return;
        }
        if (LeavesRangeAtAnyStep(u, integrator))
        {
            Say(env.err, next + ", and so would any smaller step; " + held + ". " +
                             AnyStepLeavesRangeText());
            stopped = next + ", and so would any smaller step";
            return;
        }
        const std::string tooLarge = "the time step of " +
                                     wxString::FromCDouble(static_cast<double>(dt)).ToStdString() +
                                     " s is too large";
        Say(env.err, next + " (" + tooLarge + "); " + held);
        stopped = next + " (" + tooLarge + ")";
    }

    // The progress line is wiped when this returns, before anything more is said.
    StepsEnd TakeStepsShowingProgress()
    {
        ProgressLine progress(env.showProgress ? env.err : nullptr, steps);
        return TakeSteps(progress);
    }

    StepsEnd TakeSteps(ProgressLine& progress)
    {
        for (std::uint64_t step = 1; step <= steps; ++step)
        {
            const int stopSignal = StopSignal();
            if (stopSignal != 0)
                return {StepsEnd::Kind::Interrupted, stopSignal};
            // The tick of the window: the step, refused out of range (u is
            // then the last finite state, which the outputs end with), and
            // the merges.
            const StepReport report = sim.Step();
            if (report.refused)
                return {StepsEnd::Kind::LeftRange};
            merges += report.merges.merges.size();
            for (const std::string& text : refusedMerges.Tell(report.merges))
                SayDuringSteps(progress, "warning: step " + std::to_string(step) + ": " + text);
            stepsDone = step;
            if (o.report)
                closest.Observe(u, step);
            if (!o.csvPath.empty() && step % o.every == 0 && !WriteRows(step))
                return {StepsEnd::Kind::CsvFailed};
            progress.Update(step);
        }
        return {StepsEnd::Kind::AllTaken};
    }

    // A message while the progress line may be shown.
    void SayDuringSteps(ProgressLine& progress, const std::string& message) const
    {
        progress.Wipe();
        Say(env.err, message);
    }

    // Says why when the rows could not be written.
    bool WriteRows(std::uint64_t step)
    {
        rows.clear();
        if (step == 0)
            rows = CsvHeader();
        AppendCsvRows(&rows, step, startTime + static_cast<double>(step) * static_cast<double>(dt),
                      u);
        if (csv.Write(rows))
            return true;
        SayCsvFailed();
        return false;
    }

    void SayCsvFailed() const
    {
        Say(env.err, "cannot write --csv " + Quoted(o.csvPath) + ": " + csv.Error() +
                         " (an earlier file of that name is left as it was)");
    }

    // The save is written whole into its temporary file before either output
    // is put in place: a signal until then leaves both as they were.
    std::optional<int> WriteOutputs()
    {
        AtomicFile save;
        if (!o.savePath.empty())
        {
            // Without a window, the view's zoom and origin are the file's.
            sessionfile::Snapshot snapshot = sessionfile::Capture(
                sim, view.zoom, ViewOrigin(view.originBody, view.centreOfMass));
            // The file's units and calendar go on with it.
            snapshot.settings.units = view.units;
            snapshot.settings.epoch = view.epoch;
            const universefile::Additions additions =
                o.plain ? universefile::Additions() : sessionfile::AdditionsOf(snapshot);
            const bool written =
                save.Open(o.savePath) && universefile::Write(
                                             u.GetBodies(),
                                             [&](const std::string& piece) {
                                                 return StopSignal() == 0 && save.Write(piece);
                                             },
                                             additions);
            if (StopSignal() != 0)
            {
                Say(env.err,
                    "interrupted while saving " + Quoted(o.savePath) + "; nothing written");
                return kInterruptedBase + StopSignal();
            }
            if (!written)
                return SaveFailed(save);
        }
        if (!o.csvPath.empty() && !csv.Commit())
        {
            SayCsvFailed();
            return kFailed;
        }
        if (!o.savePath.empty() && !save.Commit())
            return SaveFailed(save);
        return std::nullopt;
    }

    int SaveFailed(const AtomicFile& save) const
    {
        Say(env.err, "cannot write --save " + Quoted(o.savePath) + ": " + save.Error() +
                         " (an earlier file of that name is left as it was)");
        return kFailed;
    }

    // The signal that asks the run to stop, 0 while none has come.
    int StopSignal() const { return env.interrupted != nullptr ? env.interrupted->load() : 0; }

    std::optional<int> Report() const
    {
        if (!o.report)
            return std::nullopt;
        RunSummary run;
        run.bodies = u.GetSystemNumber();
        run.steps = stepsDone;
        run.stepsAsked = steps;
        run.stopped = stopped;
        run.dt = dt;
        run.integrator = IntegratorName(integrator);
        run.mergeOn = o.merge;
        run.merges = merges;
        run.forceEvaluations = sim.GetIntegrator().GetForceEvaluations();
        // Of the state that was stepped: with Leapfrog, PEFRL and IAS15 the
        // double-precision one, not the bodies rounded to single precision,
        // also after a refused step (the guard puts that state back).
        const std::string text = FormatReport(run, start, Measure(sim), closest);
        if (std::fputs(text.c_str(), env.out) >= 0 && std::fflush(env.out) == 0)
            return std::nullopt;
        Say(env.err, "cannot write the report to standard output");
        return kFailed;
    }

    const BatchOptions& o;
    const BatchEnvironment& env;
    Simulation sim;                 // its integrator counts the force evaluations for the report
    univers& u = sim.GetUniverse(); // the universe sim steps
    AtomicFile csv;
    std::string rows; // the rows of one step, reused
    ConservedFigures start;
    ClosestApproach closest;
    std::uint64_t stepsDone = 0;
    std::uint64_t merges = 0;          // bodies merged into others over the run (--merge)
    RefusedMergeNotices refusedMerges; // pairs too heavy or large to merge, told once each
    bool leftRange = false;
    std::string stopped; // why the steps ended early, for --report; empty when all were taken
    // The run's step, integrator and number of steps: the command line's, or
    // the session file's where the command line gives none.
    float dt = o.dt; // s
    IntegratorKind integrator = o.integrator;
    std::uint64_t steps = o.steps;
    double startTime = 0.0;     // s: the file's time
    sessionfile::Settings view; // the file's zoom and origin, for --save
};
} // namespace

int RunBatch(const BatchOptions& options, const BatchEnvironment& env)
{
    return BatchRun(options, env).Run();
}

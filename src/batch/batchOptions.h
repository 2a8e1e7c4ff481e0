#ifndef PELASTRUM_BATCH_BATCHOPTIONS_H
#define PELASTRUM_BATCH_BATCHOPTIONS_H

// Command line of pelastrum-batch: what to run, how far, and what to write.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "constants.h"
#include "integratorKind.h"

/// One run of the batch tool, as the command line asked for it.
struct BatchOptions
{
    std::string input; ///< the universe file to run (FILE.plm)
    /// time step as written on the command line, s
    double dtGiven = pelastrum::kDefaultTimeStep;
    /// the step actually taken by the model (dtGiven as a float), s
    float dt = pelastrum::kDefaultTimeStep;
    /// --dt was given: it wins over a session file's step
    bool dtSet = false;
    std::uint64_t steps = 0; ///< number of steps to take (from --steps or --until)
    /// --until, s, when given: steps is ceil(until / dt), worked out again
    /// with a session file's step when --dt is not given
    std::optional<double> until;
    std::uint64_t every = 1; ///< CSV rows every this many steps, step 0 included; >= 1
    std::string csvPath;     ///< --csv target; empty when no CSV is wanted
    std::string savePath;    ///< --save target; empty when no final save is wanted
    bool report = false;     ///< --report: conservation figures on standard output
    /// --integrator: how each step is taken (the window's Time, Integrator)
    IntegratorKind integrator = IntegratorKind::Classic;
    /// --integrator was given: it wins over a session file's integrator
    bool integratorSet = false;
    bool merge = false; ///< --merge: bodies that touch merge after each step
    /// --plain: --save writes the plain universe file, without session lines
    bool plain = false;
};

/// What the command line amounts to.
struct ParsedCommandLine
{
    enum class Action
    {
        Run,     ///< options is filled in
        Help,    ///< --help: print HelpText() and succeed
        Version, ///< --version: print VersionText() and succeed
        Error    ///< error says what is wrong; exit status 2 with the usage line
    };
    Action action = Action::Error;
    BatchOptions options;
    std::string error; ///< one line, no program name, no trailing newline
};

/// Reads argv[1] to argv[argc - 1]. Options may be written "--dt 10" or
/// "--dt=10"; "--" ends the options. Every option may be given once.
/// Steps: --steps N, or --until T giving ceil(T / dt) steps (a quotient
/// within a relative 1e-9 of a whole number counts as that number, so that
/// --dt 0.7 --until 2.1 takes 3 steps). One of the two is required.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// Steps for --until: the smallest count whose simulated time, with steps of
/// dt seconds, reaches until seconds (a quotient within rounding of a whole
/// number counts as that number); empty beyond 2^53 steps.
std::optional<std::uint64_t> StepsUntil(double until, double dt);

/// Every option ParseCommandLine takes besides --help, -h and --version, by
/// its long name ("--dt", ...), in the order --help lists them.
std::vector<std::string> OptionNames();

/// "usage: pelastrum-batch FILE.plm [...]", without a trailing newline.
std::string UsageLine();
/// The full --help text, ending with a newline.
std::string HelpText();
/// "pelastrum-batch VERSION", ending with a newline.
std::string VersionText();

#endif // PELASTRUM_BATCH_BATCHOPTIONS_H

#include "batchOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#ifndef PELASTRUM_VERSION
#define PELASTRUM_VERSION "unknown"
#endif

namespace
{
// A whole-text decimal number; from_chars ignores the locale, so "1,5" is
// refused under every locale rather than read as 1 under some.
std::optional<double> ParseReal(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseCount(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ParsedCommandLine Fail(std::string message)
{
    ParsedCommandLine result;
    result.action = ParsedCommandLine::Action::Error;
    result.error = std::move(message);
    return result;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Steps for --until: the smallest count whose simulated time reaches until.
// The quotient is taken with the step as written, and one that lies within
// rounding of a whole number counts as that number: 2.1 / 0.7 comes out as
// 3.0000000000000004 and must not give a fourth step.
std::optional<std::uint64_t> StepsUntil(double until, double dt)
{
    const double q = until / dt;
    const double nearest = std::round(q);
    const double count =
        std::fabs(q - nearest) <= 1e-9 * std::fmax(1.0, q) ? nearest : std::ceil(q);
    // Beyond 2^53 consecutive counts are no longer doubles; no run gets there.
    if (!(count <= 9007199254740992.0))
        return std::nullopt;
    return static_cast<std::uint64_t>(count);
}
} // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv)
{
    ParsedCommandLine result;
    BatchOptions& o = result.options;
    bool haveInput = false, haveDt = false, haveSteps = false, haveUntil = false, haveEvery = false;
    double until = 0.0;
    std::string untilText, dtText = "150";
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
        {
            if (haveInput)
                return Fail("only one universe file can be run, got " + Quoted(o.input) + " and " +
                            Quoted(arg));
            o.input = std::string(arg);
            haveInput = true;
            continue;
        }
        if (arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
        {
            result.action = ParsedCommandLine::Action::Help;
            return result;
        }
        if (arg == "--version")
        {
            result.action = ParsedCommandLine::Action::Version;
            return result;
        }

        // --name value or --name=value
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const std::size_t eq = arg.find('='); eq != std::string_view::npos)
        {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (name == "--report")
        {
            if (inlineValue)
                return Fail("--report takes no value");
            if (o.report)
                return Fail("--report is given twice");
            o.report = true;
            continue;
        }

        bool* seen = nullptr;
        if (name == "--dt")
            seen = &haveDt;
        else if (name == "--steps")
            seen = &haveSteps;
        else if (name == "--until")
            seen = &haveUntil;
        else if (name == "--every")
            seen = &haveEvery;
        else if (name == "--csv" || name == "--save")
            seen = nullptr;
        else
            return Fail("unknown option " + Quoted(arg));

        std::string_view value;
        if (inlineValue)
            value = *inlineValue;
        else if (i + 1 < argc)
            value = argv[++i];
        else
            return Fail(std::string(name) + " needs a value");

        if (name == "--csv" || name == "--save")
        {
            std::string& path = name == "--csv" ? o.csvPath : o.savePath;
            if (!path.empty())
                return Fail(std::string(name) + " is given twice");
            if (value.empty())
                return Fail(std::string(name) + " needs a file name");
            path = std::string(value);
            continue;
        }
        if (*seen)
            return Fail(std::string(name) + " is given twice");
        *seen = true;

        if (name == "--dt")
        {
            const std::optional<double> dt = ParseReal(value);
            // The model steps in single precision: the value must survive
            // the narrowing as a positive, finite float.
            const bool fits = dt && std::isfinite(*dt) && *dt > 0.0 &&
                              *dt <= static_cast<double>(std::numeric_limits<float>::max()) &&
                              static_cast<float>(*dt) > 0.0f;
            if (!fits)
                return Fail("--dt needs a positive, finite number of seconds within single "
                            "precision, not " +
                            Quoted(value));
            o.dtGiven = *dt;
            dtText = std::string(value);
            o.dt = static_cast<float>(*dt);
        }
        else if (name == "--steps")
        {
            const std::optional<std::uint64_t> n = ParseCount(value);
            if (!n)
                return Fail("--steps needs a whole number of steps, 0 or more, not " +
                            Quoted(value));
            o.steps = *n;
        }
        else if (name == "--until")
        {
            const std::optional<double> t = ParseReal(value);
            if (!t || !std::isfinite(*t) || *t < 0.0)
                return Fail("--until needs a finite number of seconds, 0 or more, not " +
                            Quoted(value));
            until = *t;
            untilText = std::string(value);
        }
        else // --every
        {
            const std::optional<std::uint64_t> k = ParseCount(value);
            if (!k || *k == 0)
                return Fail("--every needs a whole number of steps, 1 or more, not " +
                            Quoted(value));
            o.every = *k;
        }
    }

    if (!haveInput)
        return Fail("no universe file given");
    if (haveSteps && haveUntil)
        return Fail("--steps and --until exclude each other");
    if (!haveSteps && !haveUntil)
        return Fail("say how far to run, with --steps N or --until SECONDS");
    if (haveUntil)
    {
        const std::optional<std::uint64_t> n = StepsUntil(until, o.dtGiven);
        if (!n)
            return Fail("--until " + untilText + " with --dt " + dtText +
                        " needs more steps than can be counted");
        o.steps = *n;
    }
    result.action = ParsedCommandLine::Action::Run;
    return result;
}

std::string UsageLine()
{
    return "usage: pelastrum-batch FILE.plm [--dt SECONDS] [--steps N | --until SECONDS] "
           "[--every K] [--csv OUT.csv] [--save OUT.plm] [--report]";
}

std::string HelpText()
{
    return UsageLine() +
           "\n"
           "\n"
           "Runs a Pelastrum universe file forward without a window, with the same\n"
           "gravity step as the program's clock, and writes what it finds.\n"
           "\n"
           "  --dt SECONDS     time step (default 150); taken in single precision, as the\n"
           "                   program does\n"
           "  --steps N        run N steps (0 runs none: a report or a conversion only)\n"
           "  --until SECONDS  run ceil(SECONDS / dt) steps; one of --steps and --until\n"
           "                   is required\n"
           "  --every K        CSV rows every K steps, step 0 included (default 1)\n"
           "  --csv OUT.csv    trajectories: step,time_s,object,x_m,y_m,vx_m_s,vy_m_s, one\n"
           "                   row per body; numbers with nine significant digits, which\n"
           "                   read back to the same float, always with a '.'\n"
           "  --save OUT.plm   the final universe as a save file, to open in the program\n"
           "  --report         energy, momentum, angular momentum about the origin and\n"
           "                   the closest approach, at the start and the end, on\n"
           "                   standard output\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "\n"
           "time_s is step x dt, with dt as the single-precision step actually taken\n"
           "(--dt 0.1 steps 0.100000001 s). Outputs are written through a temporary\n"
           "file and renamed into place, so an earlier file of that name stays whole\n"
           "until the new one is complete. Progress is shown on standard error when\n"
           "it is a terminal.\n"
           "\n"
           "A step that would carry bodies out of the range of numbers ends the run;\n"
           "the outputs then hold the last step before it.\n"
           "\n"
           "Exit status: 0 done; 1 a file could not be read, was not a universe or\n"
           "could not be written, or a step left the range of numbers; 2 bad options;\n"
           "130 or 143 interrupted (nothing written).\n";
}

std::string VersionText()
{
    return std::string("pelastrum-batch ") + PELASTRUM_VERSION + "\n";
}

#include "batchOptions.h"

#include <wx/string.h>

#include "quantityUnits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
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

// The shortest text that reads back as value: "150", "0.5".
std::string ShortestText(double value)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// What is wrong with an option, one line; nullopt when nothing is.
using Problem = std::optional<std::string>;

// The command line as read so far.
struct Reading
{
    BatchOptions options;
    bool haveInput = false;
    std::set<std::string_view> given; // the options met, by name
    std::string dtText;               // --dt as written; empty when not given
    double until = 0.0;               // --until, s
    std::string untilText;            // --until as written
};

// A time: a number of seconds, or a number with a unit of time ("6 h",
// "1 d", "2 yr"; units::Parse). *why is set when a unit was refused.
std::optional<double> ParseTime(std::string_view value, std::string* why)
{
    if (const std::optional<double> seconds = ParseReal(value))
        return seconds;
    // The tool runs in the "C" locale: a '.' separates the decimals.
    const units::Reading r =
        units::Parse(wxString::FromUTF8(value.data(), value.size()), units::Dimension::Time);
    if (!r.value && r.numberRead)
        *why = r.why.utf8_string();
    return r.value;
}

Problem StoreDt(std::string_view value, Reading& r)
{
    std::string why;
    const std::optional<double> dt = ParseTime(value, &why);
    if (!why.empty())
        return "--dt: " + why;
    // The model steps in single precision: the value must survive the
    // narrowing as a positive, finite float.
    const bool fits = dt && std::isfinite(*dt) && *dt > 0.0 &&
                      *dt <= static_cast<double>(std::numeric_limits<float>::max()) &&
                      static_cast<float>(*dt) > 0.0f;
    if (!fits)
        return "--dt needs a positive, finite number of seconds within single precision, not " +
               Quoted(value);
    r.options.dtGiven = *dt;
    r.options.dt = static_cast<float>(*dt);
    r.options.dtSet = true;
    r.dtText = std::string(value);
    return std::nullopt;
}

Problem StoreSteps(std::string_view value, Reading& r)
{
    const std::optional<std::uint64_t> n = ParseCount(value);
    if (!n)
        return "--steps needs a whole number of steps, 0 or more, not " + Quoted(value);
    r.options.steps = *n;
    return std::nullopt;
}

Problem StoreUntil(std::string_view value, Reading& r)
{
    std::string why;
    const std::optional<double> t = ParseTime(value, &why);
    if (!why.empty())
        return "--until: " + why;
    if (!t || !std::isfinite(*t) || *t < 0.0)
        return "--until needs a finite number of seconds, 0 or more, not " + Quoted(value);
    r.until = *t;
    r.untilText = std::string(value);
    return std::nullopt;
}

Problem StoreEvery(std::string_view value, Reading& r)
{
    const std::optional<std::uint64_t> k = ParseCount(value);
    if (!k || *k == 0)
        return "--every needs a whole number of steps, 1 or more, not " + Quoted(value);
    r.options.every = *k;
    return std::nullopt;
}

Problem StorePath(std::string_view name, std::string_view value, std::string* path)
{
    if (value.empty())
        return std::string(name) + " needs a file name";
    *path = std::string(value);
    return std::nullopt;
}

Problem StoreCsv(std::string_view value, Reading& r)
{
    return StorePath("--csv", value, &r.options.csvPath);
}

Problem StoreSave(std::string_view value, Reading& r)
{
    return StorePath("--save", value, &r.options.savePath);
}

Problem StoreReport(std::string_view /*no value*/, Reading& r)
{
    r.options.report = true;
    return std::nullopt;
}

Problem StoreIntegrator(std::string_view value, Reading& r)
{
    if (!IntegratorFromName(std::string(value), &r.options.integrator))
        return "--integrator needs classic, leapfrog, pefrl or ias15, not " + Quoted(value);
    r.options.integratorSet = true;
    return std::nullopt;
}

Problem StoreMerge(std::string_view /*no value*/, Reading& r)
{
    r.options.merge = true;
    return std::nullopt;
}

Problem StorePlain(std::string_view /*no value*/, Reading& r)
{
    r.options.plain = true;
    return std::nullopt;
}

// An option of the form --name VALUE, --name=VALUE or, without a value,
// --name.
struct Option
{
    std::string_view name;
    bool takesValue;
    Problem (*store)(std::string_view value, Reading& r); // checks and keeps the value
};

constexpr Option kOptions[] = {
    {"--dt", true, StoreDt},                 // s per step
    {"--steps", true, StoreSteps},           // a count
    {"--until", true, StoreUntil},           // s of simulated time
    {"--every", true, StoreEvery},           // steps between CSV rows
    {"--csv", true, StoreCsv},               // a file name
    {"--save", true, StoreSave},             // a file name
    {"--report", false, StoreReport},        // no value
    {"--integrator", true, StoreIntegrator}, // classic, leapfrog, pefrl or ias15
    {"--merge", false, StoreMerge},          // no value
    {"--plain", false, StorePlain},          // no value
};

const Option* FindOption(std::string_view name)
{
    for (const Option& option : kOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// The arguments after the program's name, taken one by one.
class Arguments
{
public:
    Arguments(int argc, const char* const* argv) : next(argv + 1), end(argv + argc) {}
    bool Left() const { return next < end; }
    std::string_view Take() { return *next++; }

private:
    const char* const* next;
    const char* const* end;
};

// arg starts with "-" and is not "--"; a value it needs may be the next argument.
Problem TakeOption(std::string_view arg, Arguments& args, Reading& r)
{
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos)
    {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
    }
    const Option* option = FindOption(name);
    if (option == nullptr)
        return "unknown option " + Quoted(arg);
    std::string_view value;
    if (!option->takesValue && inlineValue)
        return std::string(name) + " takes no value";
    if (option->takesValue && inlineValue)
        value = *inlineValue;
    else if (option->takesValue && args.Left())
        value = args.Take();
    else if (option->takesValue)
        return std::string(name) + " needs a value";
    if (!r.given.insert(option->name).second)
        return std::string(name) + " is given twice";
    return option->store(value, r);
}

Problem TakeInput(std::string_view arg, Reading& r)
{
    if (r.haveInput)
        return "only one universe file can be run, got " + Quoted(r.options.input) + " and " +
               Quoted(arg);
    r.options.input = std::string(arg);
    r.haveInput = true;
    return std::nullopt;
}

// What the options say together, once all are read.
Problem Finish(Reading& r)
{
    const bool haveSteps = r.given.count("--steps") > 0;
    const bool haveUntil = r.given.count("--until") > 0;
    if (!r.haveInput)
        return "no universe file given";
    if (haveSteps && haveUntil)
        return "--steps and --until exclude each other";
    if (!haveSteps && !haveUntil)
        return "say how far to run, with --steps N or --until SECONDS";
    if (!haveUntil)
        return std::nullopt;
    const std::optional<std::uint64_t> n = StepsUntil(r.until, r.options.dtGiven);
    if (!n)
        return "--until " + r.untilText + " with --dt " +
               (r.dtText.empty() ? ShortestText(r.options.dtGiven) : r.dtText) +
               " needs more steps than can be counted";
    r.options.steps = *n;
    r.options.until = r.until;
    return std::nullopt;
}

// --help and --version, written exactly so, end the reading at once.
std::optional<ParsedCommandLine::Action> ActionOf(std::string_view arg)
{
    if (arg == "--help" || arg == "-h")
        return ParsedCommandLine::Action::Help;
    if (arg == "--version")
        return ParsedCommandLine::Action::Version;
    return std::nullopt;
}
} // namespace

// The quotient is taken with the step as written, and one that lies within
// rounding of a whole number counts as that number: 2.1 / 0.7 comes out as
// 3.0000000000000004 and must not give a fourth step.
std::vector<std::string> OptionNames()
{
    std::vector<std::string> names;
    for (const Option& option : kOptions)
        names.emplace_back(option.name);
    return names;
}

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

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv)
{
    Reading r;
    Arguments args(argc, argv);
    bool optionsEnded = false;
    while (args.Left())
    {
        const std::string_view arg = args.Take();
        Problem problem;
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            problem = TakeInput(arg, r);
        else if (arg == "--")
            optionsEnded = true;
        else if (const std::optional<ParsedCommandLine::Action> action = ActionOf(arg))
        {
            ParsedCommandLine result;
            result.action = *action;
            return result;
        }
        else
            problem = TakeOption(arg, args, r);
        if (problem)
            return Fail(std::move(*problem));
    }
    if (Problem problem = Finish(r))
        return Fail(std::move(*problem));
    ParsedCommandLine result;
    result.action = ParsedCommandLine::Action::Run;
    result.options = std::move(r.options);
    return result;
}

std::string UsageLine()
{
    return "usage: pelastrum-batch FILE.plm [--dt SECONDS] [--steps N | --until SECONDS] "
           "[--every K] [--csv OUT.csv] [--save OUT.plm] [--report] "
           "[--integrator classic|leapfrog|pefrl|ias15] [--merge] [--plain]";
}

std::string HelpText()
{
    return UsageLine() +
           "\n"
           "\n"
           "Runs a Pelastrum universe file forward without a window, with the same\n"
           "gravity step as the program's clock, and writes what it finds.\n"
           "\n"
           "  --dt SECONDS     time step (default: the file's session step, else " +
           ShortestText(pelastrum::kDefaultTimeStep) +
           ");\n"
           "                   taken in single precision, as the program does;\n"
           "                   SECONDS may carry a unit of time: 6h, '1 d', 2yr\n"
           "  --steps N        run N steps (0 runs none: a report or a conversion only)\n"
           "  --until SECONDS  run ceil(SECONDS / dt) steps (a unit of time may follow,\n"
           "                   as for --dt); one of --steps and --until is required\n"
           "  --every K        CSV rows every K steps, step 0 included (default 1)\n"
           "  --csv OUT.csv    trajectories: step,time_s,object,x_m,y_m,vx_m_s,vy_m_s, one\n"
           "                   row per body; numbers with nine significant digits, which\n"
           "                   read back to the same float, always with a '.'\n"
           "  --save OUT.plm   the final universe as a save file, to open in the program,\n"
           "                   with its session lines: the time, step, integrator and\n"
           "                   exact state, so that a run from it continues this one\n"
           "                   to the last bit\n"
           "  --plain          --save writes the plain universe file alone (seven\n"
           "                   digits per value, as File, Save does)\n"
           "  --report         energy, momentum, angular momentum about the origin and\n"
           "                   the closest approach, at the start and the end, the\n"
           "                   change of momentum and the force evaluations, on\n"
           "                   standard output; the energy and momentum of the state\n"
           "                   stepped (in double precision but for classic)\n"
           "  --integrator NAME\n"
           "                   classic (default, or the file's session integrator):\n"
           "                   the program's original step;\n"
           "                   leapfrog: kick-drift-kick, 2nd order; pefrl: 4th order;\n"
           "                   both symplectic; ias15: 15th order, adaptive, as many\n"
           "                   substeps per step as its accuracy needs; all three in\n"
           "                   double precision, with the same results as the window's\n"
           "                   Time, Integrator\n"
           "  --merge          bodies that touch (distance at most the sum of the\n"
           "                   radii) merge after each step, as the window's\n"
           "                   Universe, Merge Bodies That Touch; with ias15 also the\n"
           "                   pair of an encounter closer than its shortest substep\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "\n"
           "A file saved with its session lines (File, Save Session, or --save) starts\n"
           "at its time, with its step and integrator unless --dt or --integrator is\n"
           "given, from its exact state; a session line that cannot be read is\n"
           "ignored with a warning.\n"
           "\n"
           "time_s is the file's time plus step x dt, with dt as the single-precision\n"
           "step actually taken (--dt 0.1 steps 0.100000001 s). Outputs are written\n"
           "through a temporary file and renamed into place, so an earlier file of\n"
           "that name stays whole until the new one is complete. Progress is shown on standard "
           "error when\n"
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

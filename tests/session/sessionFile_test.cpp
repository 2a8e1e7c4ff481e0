// Session files: the lines File, Save Session adds, so that opening the file
// continues the run that wrote it to the last bit, while a plain reader sees
// exactly the plain file.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "savedSessionFile.h"
#include "session.h"
#include "startingUniverse.h"
#include "support/localeSupport.h"
#include "support/modelSupport.h"
#include "universeFile.h"
#include "universeFingerprint.h"

using testsupport::Bits;
using testsupport::FirstDifference;

namespace
{
// A simulation of the starting universe with kind, stepped steps times by step seconds.
Simulation SteppedRun(IntegratorKind kind, float step, int steps)
{
    Simulation sim;
    sim.GetUniverse() = testsupport::StartingUniverse();
    sim.SetIntegratorKind(kind);
    sim.SetTimeStep(step);
    for (int i = 0; i < steps; ++i)
        EXPECT_FALSE(sim.Step().refused);
    return sim;
}

// The session text of sim as Save Session writes it.
std::string SessionText(const Simulation& sim, float zoom = 4e-7f, const ViewOrigin& origin = {})
{
    return sessionfile::Format(sim.GetUniverse().GetBodies(),
                               sessionfile::Capture(sim, zoom, origin));
}

// text read as Open reads it: the universe and what the session lines restore.
sessionfile::Loaded Read(const std::string& text)
{
    universefile::Parsed parsed = universefile::Parse(text);
    sessionfile::Loaded loaded;
    loaded.session = sessionfile::Resolve(parsed.session, parsed.bodies);
    loaded.universe.GetBodies() = parsed.bodies;
    if (loaded.session.settings)
        loaded.universe.SetAbsoluteTime(loaded.session.settings->time);
    return loaded;
}

// A simulation that continues loaded as the window and the batch tool do.
Simulation Continue(const sessionfile::Loaded& loaded)
{
    Simulation sim;
    sim.GetUniverse() = loaded.universe;
    EXPECT_TRUE(loaded.session.settings.has_value());
    if (loaded.session.settings)
    {
        sim.SetTimeStep(loaded.session.settings->step);
        sim.SetIntegratorKind(loaded.session.settings->integrator);
    }
    sessionfile::Resume(sim, loaded.session);
    return sim;
}

// Replaces the first occurrence of from in text.
std::string Edit(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the text lacks \"" << from << "\"";
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The lines of text that start with prefix, each without its end.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();)
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0)
            lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// text without the lines that start with any of the session prefixes.
std::string WithoutSessionLines(const std::string& text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size();)
    {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        at = end;
        bool session = false;
        for (std::string_view p :
             {sessionfile::kSessionPrefix, sessionfile::kExactPrefix, sessionfile::kIas15Prefix})
            session = session || line.compare(0, p.size(), p) == 0;
        if (!session)
            kept += line;
    }
    return kept;
}

struct ContinueCase
{
    IntegratorKind kind;
    float step; // s: IAS15 takes a long one, so that its substeps and their memory matter
};

class SessionContinues : public ::testing::TestWithParam<ContinueCase>
{
};

// Saved at step 500, read back and run 500 more: the same bits as 1000 steps
// straight, the double-precision state included.
TEST_P(SessionContinues, AsTheRunThatWroteIt)
{
    const ContinueCase c = GetParam();
    const Simulation straight = SteppedRun(c.kind, c.step, 1000);
    const Simulation half = SteppedRun(c.kind, c.step, 500);
    const sessionfile::Loaded loaded = Read(SessionText(half));
    ASSERT_TRUE(loaded.session.warnings.empty()) << loaded.session.warnings.front();
    EXPECT_EQ(FirstDifference(loaded.universe, half.GetUniverse()), "")
        << "the single-precision bodies come back bit for bit";

    Simulation resumed = Continue(loaded);
    for (int i = 0; i < 500; ++i)
        ASSERT_FALSE(resumed.Step().refused);
    EXPECT_EQ(FirstDifference(resumed.GetUniverse(), straight.GetUniverse()), "");
    EXPECT_EQ(UniverseFingerprint(resumed.GetUniverse()),
              UniverseFingerprint(straight.GetUniverse()));
    if (c.kind == IntegratorKind::Classic)
        return;
    const PhaseState& a = resumed.GetIntegrator().GetState();
    const PhaseState& b = straight.GetIntegrator().GetState();
    ASSERT_EQ(a.Count(), b.Count());
    for (std::size_t i = 0; i < a.Count(); ++i)
        for (auto [p, q] :
             {std::pair{a.x[i], b.x[i]}, {a.y[i], b.y[i]}, {a.vx[i], b.vx[i]}, {a.vy[i], b.vy[i]}})
            ASSERT_EQ(Bits(p), Bits(q)) << "body " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryIntegrator, SessionContinues,
                         ::testing::Values(ContinueCase{IntegratorKind::Classic, 150.0f},
                                           ContinueCase{IntegratorKind::Leapfrog, 150.0f},
                                           ContinueCase{IntegratorKind::Pefrl, 150.0f},
                                           ContinueCase{IntegratorKind::Ias15, 20000.0f}),
                         [](const ::testing::TestParamInfo<ContinueCase>& c) {
                             return IntegratorName(c.param.kind);
                         });

// IAS15's memory is what makes its continuation exact: dropped, the
// double-precision state drifts from the straight run's (so the test above
// does test it).
TEST(SessionFile, Ias15WithoutItsMemoryIsNotTheSameRun)
{
    const Simulation half = SteppedRun(IntegratorKind::Ias15, 20000.0f, 500);
    const Simulation straight = SteppedRun(IntegratorKind::Ias15, 20000.0f, 1000);
    std::string text = SessionText(half);
    for (const std::string& line : LinesStarting(text, std::string(sessionfile::kIas15Prefix)))
        text = Edit(text, line + "\n", "");
    const sessionfile::Loaded loaded = Read(text);
    EXPECT_FALSE(loaded.session.ias15.has_value());
    EXPECT_EQ(loaded.session.exactBodies, 6u);
    Simulation resumed = Continue(loaded);
    for (int i = 0; i < 500; ++i)
        resumed.Step();
    // The bodies' floats may still agree; the double-precision state does not.
    const PhaseState& a = resumed.GetIntegrator().GetState();
    const PhaseState& b = straight.GetIntegrator().GetState();
    bool differs = false;
    for (std::size_t i = 0; i < a.Count(); ++i)
        differs = differs || Bits(a.x[i]) != Bits(b.x[i]) || Bits(a.vy[i]) != Bits(b.vy[i]);
    EXPECT_TRUE(differs);
}

namespace
{
// text with Object 0's IAS15 line changed: its numbers from first to last
// (b0 ... b6 of x, of y, then the carries of x, y, vx, vy) times factor.
std::string ScaleIas15(const std::string& text, std::size_t first, std::size_t last, double factor)
{
    const std::string line = LinesStarting(text, std::string(sessionfile::kIas15Prefix)).at(0);
    std::string why;
    std::optional<sessionfile::Ias15Body> v = sessionfile::ParseIas15(line, &why);
    EXPECT_TRUE(v.has_value()) << why;
    if (!v)
        return text;
    for (std::size_t n = first; n <= last; ++n)
        (*v)[n] *= factor;
    return Edit(text, line, sessionfile::FormatIas15(*v));
}

// text without its IAS15 lines.
std::string WithoutIas15(std::string text)
{
    for (const std::string& line : LinesStarting(text, std::string(sessionfile::kIas15Prefix)))
        text = Edit(text, line + "\n", "");
    return text;
}

// The double-precision state of sim, bit for bit.
std::vector<std::uint64_t> StateBits(const Simulation& sim)
{
    std::vector<std::uint64_t> bits;
    const PhaseState& s = sim.GetIntegrator().GetState();
    for (const std::vector<double>* v : {&s.x, &s.y, &s.vx, &s.vy})
        for (double d : *v)
            bits.push_back(Bits(d));
    return bits;
}
} // namespace

// IAS15's memory is checked against the exact state it comes with: a
// polynomial far larger than the pull on its body, or carries
// larger than the rounding of the values they belong to, cannot be the
// memory of that state. It is ignored with a warning naming the line, and
// the run starts IAS15 afresh from the exact state, as without IAS15 lines.
// Object 0's IAS15 line is line 17 (its Exact line 16).
TEST(SessionFile, ImplausibleIas15MemoryIsIgnoredWithAWarning)
{
    const Simulation sim = SteppedRun(IntegratorKind::Ias15, 20000.0f, 50);
    const std::string text = SessionText(sim);
    constexpr std::size_t k = Ias15Memory::kCoefficients;
    struct Case
    {
        const char* name;
        std::string edited;
        const char* warning;
    };
    const Case cases[] = {
        {"polynomial times 1e12", ScaleIas15(text, 0, 2 * k - 1, 1e12),
         "Line 17 ignored: its IAS15 polynomial is far larger than the pull on the object; "
         "IAS15 starts afresh"},
        {"y's polynomial times 1e12", ScaleIas15(text, k, 2 * k - 1, 1e12),
         "Line 17 ignored: its IAS15 polynomial is far larger than the pull on the object; "
         "IAS15 starts afresh"},
        {"carries times 1e12", ScaleIas15(text, 2 * k, 2 * k + 3, 1e12),
         "Line 17 ignored: its IAS15 rounding errors are larger than the rounding of the values "
         "they belong to; IAS15 starts afresh"},
    };
    Simulation afresh = Continue(Read(WithoutIas15(text)));
    for (int i = 0; i < 20; ++i)
        ASSERT_FALSE(afresh.Step().refused);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.edited, text);
        const sessionfile::Loaded loaded = Read(c.edited);
        EXPECT_EQ(loaded.session.warnings, std::vector<std::string>{c.warning});
        EXPECT_FALSE(loaded.session.ias15.has_value());
        EXPECT_TRUE(loaded.session.settings.has_value());
        EXPECT_EQ(loaded.session.exactBodies, 6u);
        Simulation resumed = Continue(loaded);
        for (int i = 0; i < 20; ++i)
            ASSERT_FALSE(resumed.Step().refused);
        EXPECT_EQ(StateBits(resumed), StateBits(afresh));
    }
}

// The check leaves alone the memory of runs where accuracy was lost: a pass
// at 1 km, where the pull changes by orders of magnitude within a tick and
// the substep meets its minimum, saved after every step; and a tick of a
// binary whose period is half a second, where the substep cap takes the
// rest of the tick in one substep whose polynomial nothing bounds.
TEST(SessionFile, Ias15MemoryOfALostAccuracyIsKept)
{
    const float orbital = std::sqrt(6.67e-11f * 2e24f / 1e4f) / 2.0f; // m/s, each of the pair
    struct Case
    {
        const char* name;
        std::vector<systeme> bodies;
        float step; // s
        int steps;
        bool capped; // the cap is hit at the first step
    };
    const Case cases[] = {
        {"a close pass",
         {systeme(0, 0, 0, 0, 5.98e24f, 1), systeme(-2e6f, 1e3f, 1e4f, 0, 1e3f, 1)},
         40.0f,
         10,
         false},
        {"a tick past the substep cap",
         {systeme(-5e3f, 0, 0, -orbital, 1e24f, 1), systeme(5e3f, 0, 0, orbital, 1e24f, 1)},
         1e5f,
         1,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Simulation sim;
        sim.GetUniverse() = testsupport::UniverseOf(c.bodies);
        sim.SetIntegratorKind(IntegratorKind::Ias15);
        sim.SetTimeStep(c.step);
        bool lost = false;
        for (int i = 0; i < c.steps; ++i)
        {
            ASSERT_FALSE(sim.Step().refused);
            lost = lost || sim.GetIntegrator().MinimumSubstepHit();
            EXPECT_TRUE(!c.capped || sim.GetIntegrator().SubstepCapHit());
            const sessionfile::Loaded loaded = Read(SessionText(sim));
            EXPECT_EQ(loaded.session.warnings, std::vector<std::string>{})
                << "after step " << i + 1;
            EXPECT_TRUE(loaded.session.ias15.has_value()) << "after step " << i + 1;
        }
        EXPECT_TRUE(lost || c.capped) << "accuracy was lost";
    }
}

// The session lines are lines the plain reader passes over: taken out, the
// bytes are those of File, Save for the same bodies, and read with them in,
// the plain reader gives the plain file's universe.
TEST(SessionFile, IsThePlainFileWithLinesAdded)
{
    for (const IntegratorKind kind : {IntegratorKind::Classic, IntegratorKind::Ias15})
    {
        const Simulation sim = SteppedRun(kind, 20000.0f, 7);
        const systemeTab& bodies = sim.GetUniverse().GetBodies();
        const std::string session = SessionText(sim);
        const std::string plain = universefile::Format(bodies);
        EXPECT_EQ(WithoutSessionLines(session), plain) << IntegratorName(kind);
        EXPECT_EQ(LinesStarting(session, "// Exact:").size(), 6u);
        EXPECT_EQ(LinesStarting(session, "// IAS15:").size(),
                  kind == IntegratorKind::Ias15 ? 6u : 0u);

        universefile::Parsed a = universefile::Parse(session);
        universefile::Parsed b = universefile::Parse(plain);
        ASSERT_EQ(a.bodies.GetCount(), b.bodies.GetCount());
        for (std::size_t i = 0; i < a.bodies.GetCount(); ++i)
            EXPECT_EQ(FirstDifference(a.bodies[i], b.bodies[i]), "") << "body " << i;
        EXPECT_EQ(a.declaredBodies, 6);
        EXPECT_TRUE(a.headerFirst);
    }
}

// A plain file restores nothing but its bodies: no settings, no exact state.
TEST(SessionFile, PlainFileRestoresNothingMore)
{
    const Simulation sim = SteppedRun(IntegratorKind::Pefrl, 150.0f, 10);
    const sessionfile::Loaded loaded = Read(universefile::Format(sim.GetUniverse().GetBodies()));
    EXPECT_FALSE(loaded.session.settings.has_value());
    EXPECT_EQ(loaded.session.state.Count(), 0u);
    EXPECT_TRUE(loaded.session.warnings.empty());
    EXPECT_EQ(loaded.universe.GetAbsoluteTime(), 0.0f);
}

// A body whose block was edited by hand takes the block's seven digits;
// the others keep their exact values, and IAS15's memory, which needs every
// body exact, is dropped.
TEST(SessionFile, HandEditedBodyFallsBackToItsSevenDigits)
{
    const Simulation sim = SteppedRun(IntegratorKind::Ias15, 20000.0f, 50);
    const std::string text = SessionText(sim);
    const std::string massOf2 = LinesStarting(text.substr(text.find("Object 2\n")), "Mass =")[0];
    const std::string edited = Edit(text, massOf2, "Mass = 1.000000e+22 kg");
    const sessionfile::Loaded loaded = Read(edited);
    const sessionfile::Loaded plain = Read(universefile::Format(sim.GetUniverse().GetBodies()));

    EXPECT_TRUE(loaded.session.warnings.empty());
    EXPECT_EQ(loaded.session.exactBodies, 5u);
    EXPECT_FALSE(loaded.session.ias15.has_value());
    const systeme body2 = loaded.universe.GetSystem(2);
    EXPECT_EQ(body2.GetMass(), 1e22f);
    EXPECT_EQ(Bits(body2.GetX()), Bits(plain.universe.GetSystem(2).GetX()));
    EXPECT_EQ(Bits(body2.GetVy()), Bits(plain.universe.GetSystem(2).GetVy()));
    EXPECT_EQ(loaded.session.state.x[2], static_cast<double>(body2.GetX()));
    for (int i : {0, 1, 3, 4, 5})
    {
        EXPECT_EQ(FirstDifference(loaded.universe.GetSystem(i), sim.GetUniverse().GetSystem(i)), "")
            << "body " << i;
        EXPECT_EQ(Bits(loaded.session.state.x[static_cast<std::size_t>(i)]),
                  Bits(sim.GetIntegrator().GetState().x[static_cast<std::size_t>(i)]));
    }
}

// The first line of text that starts with prefix, with its end.
std::string FirstLine(const std::string& text, const std::string& prefix)
{
    const std::vector<std::string> lines = LinesStarting(text, prefix);
    EXPECT_FALSE(lines.empty()) << "no line starts with " << prefix;
    return lines.empty() ? std::string() : lines.front() + "\n";
}

// Object 0's Exact line, cut to its first five numbers.
std::string ShortExact(const std::string& text)
{
    const std::string line = FirstLine(text, "// Exact:");
    std::size_t at = 0;
    for (int words = 0; words < 7 && at != std::string::npos; ++words)
        at = line.find(' ', at + 1);
    return Edit(text, line, line.substr(0, at) + "\n");
}

struct BadLineCase
{
    const char* name;
    std::string (*edit)(const std::string& text); // of a session file of the starting universe
    const char* warning;                          // the whole warning
    bool settingsKept;                            // the Session line still applies
    std::size_t exactBodies;                      // Exact lines still used
};

class SessionBadLine : public ::testing::TestWithParam<BadLineCase>
{
};

// A line that does not parse is ignored with a warning that names it and
// says why; everything else in the file still applies.
TEST_P(SessionBadLine, IsIgnoredWithAWarning)
{
    const BadLineCase& c = GetParam();
    const Simulation sim = SteppedRun(IntegratorKind::Pefrl, 150.0f, 3);
    const sessionfile::Loaded loaded = Read(c.edit(SessionText(sim)));
    ASSERT_EQ(loaded.session.warnings.size(), 1u);
    EXPECT_EQ(loaded.session.warnings[0], c.warning);
    EXPECT_EQ(loaded.session.settings.has_value(), c.settingsKept);
    EXPECT_EQ(loaded.session.exactBodies, c.exactBodies);
    EXPECT_EQ(loaded.universe.GetSystemNumber(), 6);
}

// Line 4 is the Session line; Object 0's block is lines 6 to 15, its Exact
// line 16.
const BadLineCase kBadLines[] = {
    {"NegativeStep", [](const std::string& t) { return Edit(t, "step = 150 s", "step = -150 s"); },
     "Line 4 ignored: the step is not a positive number of seconds", false, 6},
    {"UnknownIntegrator",
     [](const std::string& t) { return Edit(t, "integrator = pefrl", "integrator = verlet"); },
     "Line 4 ignored: the integrator is not classic, leapfrog, pefrl or ias15", false, 6},
    {"NoZoom", [](const std::string& t) { return Edit(t, "zoom = 4e-07 px/m, ", ""); },
     "Line 4 ignored: it gives no zoom", false, 6},
    {"ZoomTwice",
     [](const std::string& t) {
         return Edit(t, "zoom = 4e-07 px/m", "zoom = 4e-07 px/m, zoom = 1 px/m");
     },
     "Line 4 ignored: it gives the zoom twice", false, 6},
    {"OriginNotInFile",
     [](const std::string& t) { return Edit(t, "origin = Object 0", "origin = Object 6"); },
     "Line 4 ignored: its origin, Object 6, is not in the file", false, 6},
    {"UnknownUnits",
     [](const std::string& t) {
         return Edit(t, "integrator = pefrl", "integrator = pefrl, units = imperial");
     },
     "Line 4 ignored: the units are not scientific, astronomical or everyday", false, 6},
    {"EpochNotAnInstant",
     [](const std::string& t) {
         return Edit(t, "integrator = pefrl", "integrator = pefrl, epoch = 2026-02-30T00:00:00Z");
     },
     "Line 4 ignored: the epoch is not a date and time such as 2026-01-01T00:00:00Z", false, 6},
    {"SessionTwice",
     [](const std::string& t) {
         return Edit(t, "integrator = pefrl\n",
                     "integrator = pefrl\n// Session: time = 1 s, step = 1 s, zoom = 1 px/m, "
                     "origin = Object 0, integrator = classic\n");
     },
     "Line 5 ignored: the Session line of line 4 is the one used", true, 6},
    {"ExactTooShort", ShortExact,
     "Line 16 ignored: it needs 6 or 8 finite numbers (x y vx vy mass radius [old vx old vy])",
     true, 5},
    {"ExactNotANumber",
     [](const std::string& t) { return Edit(t, FirstLine(t, "// Exact:"), "// Exact: zero\n"); },
     "Line 16 ignored: it needs 6 or 8 finite numbers (x y vx vy mass radius [old vx old vy])",
     true, 5},
    {"ExactAwayFromItsBlock",
     [](const std::string& t) {
         const std::string line = FirstLine(t, "// Exact:");
         return Edit(t, line, "\n" + line);
     },
     "Line 17 ignored: it does not follow the nine lines of an object", true, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, SessionBadLine, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLineCase>& c) {
                             return std::string(c.param.name);
                         });

// The step and the zoom come back bit for bit, whatever the value and the
// locale: the texts never take the locale's separator.
TEST(SessionFile, SettingsComeBackBitForBit)
{
    testsupport::GermanLocale german;
    ASSERT_NO_FATAL_FAILURE(german.Start());
    const float values[] = {pelastrum::kOpeningZoom,
                            pelastrum::kDefaultTimeStep,
                            0.1f,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            FLT_MAX,
                            1.0f / 3.0f,
                            16777215.0f,
                            1e-30f};
    for (const float v : values)
    {
        sessionfile::Settings s;
        s.time = -v;
        s.step = v;
        s.zoom = v;
        s.integrator = IntegratorKind::Leapfrog;
        s.centreOfMass = true;
        const std::string text = sessionfile::FormatSettings(s);
        EXPECT_EQ(text.find(','), text.find(", ")) << text << ": no decimal comma";
        std::string why;
        const std::optional<sessionfile::Settings> back = sessionfile::ParseSettings(text, &why);
        ASSERT_TRUE(back.has_value()) << text << ": " << why;
        EXPECT_EQ(Bits(back->step), Bits(v)) << text;
        EXPECT_EQ(Bits(back->zoom), Bits(v)) << text;
        EXPECT_EQ(Bits(back->time), Bits(-v)) << text;
        EXPECT_TRUE(back->centreOfMass);
        EXPECT_EQ(back->integrator, IntegratorKind::Leapfrog);
    }
}

// Open of a session file through the session: one announcement with the
// view's zoom, the step, integrator and origin restored, and Undo puts back
// the universe before it as for any Open.
TEST(SessionFile, SessionLoadIsOneChangeThatUndoes)
{
    Simulation saved = SteppedRun(IntegratorKind::Leapfrog, 600.0f, 20);
    const sessionfile::Loaded loaded = Read(SessionText(saved, 3e-8f, ViewOrigin(3, false)));

    Session session(testsupport::StartingUniverse());
    std::vector<SessionChanged> heard;
    session.Subscribe([&heard](const SessionChanged& c) { heard.push_back(c); });
    session.Apply(Change::Load(loaded));

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].Has(SessionChanged::kZoom | SessionChanged::kTimeStep |
                             SessionChanged::kIntegrator | SessionChanged::kOrigin |
                             SessionChanged::kUniverse | SessionChanged::kUndo));
    EXPECT_EQ(heard[0].zoom, 3e-8f);
    EXPECT_EQ(session.GetClock().GetTimeStep(), 600.0f);
    EXPECT_EQ(session.GetSimulation().GetIntegratorKind(), IntegratorKind::Leapfrog);
    EXPECT_EQ(session.GetOrigin().body, 3);
    EXPECT_EQ(session.GetUniverse().GetAbsoluteTime(), saved.GetUniverse().GetAbsoluteTime());
    EXPECT_TRUE(session.GetSimulation().GetIntegrator().IsLive(session.GetUniverse()));
    EXPECT_EQ(session.GetUndoStack().UndoLabel(), "Open");

    session.GetClock().Tick();
    saved.Step();
    EXPECT_EQ(FirstDifference(session.GetUniverse(), saved.GetUniverse()), "");

    session.Undo();
    EXPECT_EQ(FirstDifference(session.GetUniverse(), testsupport::StartingUniverse()), "");
}

// A file's units and epoch: written only when there are any (a session in
// Scientific units without a calendar keeps its bytes), taken on opening,
// and the epoch gone with New or a file without one; the units are the
// user's until a file names others.
TEST(SessionFile, UnitsAndEpochTravelWithTheFile)
{
    Session session(testsupport::StartingUniverse());
    EXPECT_EQ(session.GetUnits(), units::Style::Scientific);
    EXPECT_EQ(sessionfile::FormatSettings(session.Capture(2e-6f).settings).find("units"),
              std::string::npos);

    Simulation saved = SteppedRun(IntegratorKind::Leapfrog, 600.0f, 2);
    std::string text = SessionText(saved);
    text = Edit(text, "integrator = leapfrog",
                "integrator = leapfrog, units = astronomical, epoch = 2026-01-01T00:00:00Z");
    std::vector<SessionChanged> heard;
    session.Subscribe([&heard](const SessionChanged& c) { heard.push_back(c); });
    session.Apply(Change::Load(Read(text)));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].Has(SessionChanged::kUnits));
    EXPECT_EQ(session.GetUnits(), units::Style::Astronomical);
    EXPECT_EQ(session.GetEpoch(), units::ParseEpoch("2026-01-01T00:00:00Z"));

    const std::string line = sessionfile::FormatSettings(session.Capture(2e-6f).settings);
    EXPECT_NE(line.find(", units = astronomical, epoch = 2026-01-01T00:00:00Z"), std::string::npos)
        << line;

    session.Apply(Change::Load(testsupport::StartingUniverse()));
    EXPECT_FALSE(session.GetEpoch().has_value());
    // Undo and Redo take the calendar back and forth with the universe.
    session.Undo();
    EXPECT_EQ(session.GetEpoch(), units::ParseEpoch("2026-01-01T00:00:00Z"));
    session.Undo();
    EXPECT_FALSE(session.GetEpoch().has_value()) << "before the dated file, none";
    session.Redo();
    EXPECT_EQ(session.GetEpoch(), units::ParseEpoch("2026-01-01T00:00:00Z"));
    session.Redo();
    EXPECT_FALSE(session.GetEpoch().has_value());
    EXPECT_EQ(session.GetUnits(), units::Style::Astronomical);
    session.SetUnits(units::Style::EverydaySi);
    EXPECT_TRUE(heard.back().Has(SessionChanged::kUnits));
    const std::size_t announced = heard.size();
    session.SetUnits(units::Style::EverydaySi);
    EXPECT_EQ(heard.size(), announced) << "no change, no announcement";
    EXPECT_FALSE(session.GetUndoStack().UndoLabel().empty());
    EXPECT_EQ(session.GetUndoStack().UndoLabel(), "Open") << "the units are no change to undo";
}

// View, Reset View: the opening zoom and step on body 0, announced once, the
// trails kept and nothing to undo.
TEST(SessionFile, ResetViewKeepsTheTrails)
{
    Session session(testsupport::StartingUniverse());
    session.GetClock().SetTimeStep(1200.0f);
    session.SetOrigin(ViewOrigin(2, true));
    session.GetClock().Tick();
    session.GetClock().Tick();
    std::vector<SessionChanged> heard;
    session.Subscribe([&heard](const SessionChanged& c) { heard.push_back(c); });
    session.ResetViewSettings(pelastrum::kDefaultTimeStep, pelastrum::kOpeningZoom);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(
        heard[0].Has(SessionChanged::kZoom | SessionChanged::kTimeStep | SessionChanged::kOrigin));
    EXPECT_TRUE(heard[0].TrailsKept());
    EXPECT_EQ(heard[0].zoom, pelastrum::kOpeningZoom);
    EXPECT_EQ(session.GetClock().GetTimeStep(), pelastrum::kDefaultTimeStep);
    EXPECT_EQ(session.GetOrigin().body, 0);
    EXPECT_FALSE(session.GetOrigin().centreOfMass);
    EXPECT_EQ(session.GetHistory().GetCount(), 2u);
}
} // namespace

// The session: the one owner of the simulation, its history, undo stack and
// view origin. Each kind of change is checked for what it announces, the undo
// entry it makes and the E0 it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "constants.h"
#include "session.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "universeFingerprint.h"

using testsupport::FirstDifference;
using testsupport::UniverseOf;

namespace
{
univers Starting()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

// Every announcement a session makes, in order.
struct Heard
{
    explicit Heard(Session& s)
    {
        s.Subscribe([this](const SessionChanged& c) { changes.push_back(c); });
    }
    unsigned All() const
    {
        unsigned what = 0;
        for (const SessionChanged& c : changes)
            what |= c.what;
        return what;
    }
    std::vector<SessionChanged> changes;
};

using F = SessionChanged;

// One kind of change, made on a session of the starting bodies that has
// ticked three times, centred on body 2.
struct Case
{
    const char* name;
    std::function<void(Session&)> make;
    const char* undoLabel;    // the entry made; "" for none
    unsigned announced;       // flags that must all be announced
    std::size_t historyAfter; // recorded states left (three before)
    int originAfter;          // the origin body after the change
    int bodiesAfter;
};

const systeme kExtra(1e8f, 2e8f, 10, -20, 3e22f, 1e6f);

univers TwoBodies()
{
    return UniverseOf({systeme(0, 0, 0, 0, 1e24f, 1e6f), systeme(1e8f, 0, 0, 800, 1e20f, 1e5f)},
                      42.0f);
}
} // namespace

TEST(Session, EachKindOfChangeAnnouncesRecordsAndSetsE0)
{
    const Case cases[] = {
        {"add", [](Session& s) { s.Apply(Change::AddBody(kExtra)); }, "Add Object",
         F::kUniverse | F::kTrails | F::kBaseline, 0, 2, 7},
        {"remove", [](Session& s) { s.Apply(Change::RemoveBodies({1})); }, "Remove Object",
         F::kUniverse | F::kTrails | F::kBaseline | F::kOrigin, 0, 0, 5},
        {"set a body", [](Session& s) { s.Apply(Change::SetBody(3, kExtra)); }, "Object Properties",
         F::kUniverse | F::kTrails | F::kBaseline, 0, 2, 6},
        {"clear", [](Session& s) { s.Apply(Change::Clear()); }, "New",
         F::kUniverse | F::kTrails | F::kOrigin, 0, 0, 0},
        {"load", [](Session& s) { s.Apply(Change::Load(TwoBodies())); }, "Open",
         F::kUniverse | F::kTrails | F::kOrigin | F::kBaseline, 0, 0, 2},
        {"back", [](Session& s) { s.Apply(Change::Back(1)); }, "Back",
         F::kUniverse | F::kHistory | F::kBaseline, 2, 2, 6},
        {"integrator", [](Session& s) { s.Apply(Change::Integrator(IntegratorKind::Pefrl)); }, "",
         F::kIntegrator | F::kBaseline, 3, 2, 6},
        {"reset the view", [](Session& s) { s.Apply(Change::ResetView()); }, "",
         F::kTrails | F::kOrigin | F::kBaseline, 0, 0, 6},
        {"restart the trails", [](Session& s) { s.Apply(Change::RestartTrails()); }, "",
         F::kTrails | F::kBaseline, 0, 2, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Session s(Starting());
        for (int i = 0; i < 3; ++i)
            s.GetClock().Tick();
        s.SetOrigin(2);
        // A stale E0, so that setting it anew shows.
        s.Apply(Change::Integrator(IntegratorKind::Leapfrog));
        const std::size_t entriesBefore = s.GetUndoStack().UndoCount();
        Heard heard(s);

        c.make(s);

        EXPECT_EQ(heard.All() & c.announced, c.announced) << std::hex << heard.All();
        EXPECT_EQ(s.GetUndoStack().UndoCount(), entriesBefore + (*c.undoLabel ? 1 : 0));
        EXPECT_EQ(s.GetUndoStack().UndoLabel(), *c.undoLabel ? c.undoLabel : "");
        EXPECT_EQ(s.GetHistory().GetCount(), c.historyAfter);
        EXPECT_EQ(s.GetOrigin().body, c.originAfter);
        EXPECT_EQ(s.GetUniverse().GetSystemNumber(), c.bodiesAfter);
        // E0 is the energy of the bodies as they are after the change; after
        // Back, the E0 the state was recorded with.
        const UniverseEnergy expected = c.historyAfter == 2
                                            ? s.GetHistory().GetBaselines().back()
                                            : MeasureEnergy(s.GetUniverse().GetBodies());
        EXPECT_EQ(s.GetBaseline().total, expected.total);
        EXPECT_EQ(heard.changes.size(), 1u) << "one change, one announcement";
    }
}

// Each Change says what it is as it is made: none is a Reset View, or any
// other edit, by default.
static_assert(!std::is_default_constructible_v<Change>);

// Undo puts back the universe and the origin before the change, Redo those
// after; both restart the trails and E0.
TEST(Session, UndoAndRedoWalkTheEntries)
{
    Session s(Starting());
    s.SetOrigin(3);
    const univers start = s.GetUniverse();
    s.Apply(Change::RemoveBodies({1}));
    const univers removed = s.GetUniverse();
    s.GetClock().Tick();
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Remove Object") << "a lone tick is no entry";

    Heard heard(s);
    s.Undo();
    EXPECT_EQ(FirstDifference(s.GetUniverse(), start), "");
    EXPECT_EQ(s.GetOrigin().body, 3);
    EXPECT_EQ(s.GetHistory().GetCount(), 0u);
    EXPECT_TRUE(heard.All() & F::kUndo);
    EXPECT_EQ(s.GetBaseline().total, MeasureEnergy(start.GetBodies()).total);
    s.Redo();
    EXPECT_EQ(FirstDifference(s.GetUniverse(), removed), "");
    EXPECT_EQ(s.GetOrigin().body, 0);
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Remove Object");
}

// A file whose Session line sets the view (its zoom, its centre) is undone
// with the view it replaced, and redone with its own; entries that did not
// touch the view leave it alone, and so does a load whose caller did not say
// what was shown.
TEST(Session, UndoingALoadThatSetTheViewGivesTheViewBack)
{
    sessionfile::Loaded loaded;
    loaded.universe = TwoBodies();
    sessionfile::Settings settings;
    settings.zoom = 5e-9f;
    settings.originBody = 1;
    settings.centreOfMass = true;
    loaded.session.settings = settings;
    // The zoom the last announcement asked the view for; 0 for none.
    const auto askedZoom = [](const Heard& h) {
        return !h.changes.empty() && h.changes.back().Has(F::kZoom) ? h.changes.back().zoom : 0.0f;
    };

    Session s(Starting());
    s.SetOrigin(ViewOrigin(2, false));
    s.Apply(Change::Load(loaded, 2e-6f));
    ASSERT_TRUE(s.GetOrigin().centreOfMass);
    s.Apply(Change::AddBody(kExtra));
    Heard heard(s);
    s.Undo();
    EXPECT_EQ(askedZoom(heard), 0.0f) << "undoing Add asks for no zoom";
    EXPECT_TRUE(s.GetOrigin().centreOfMass);
    s.Undo();
    EXPECT_EQ(askedZoom(heard), 2e-6f) << "undoing the load";
    EXPECT_EQ(s.GetOrigin().body, 2);
    EXPECT_FALSE(s.GetOrigin().centreOfMass);
    EXPECT_EQ(FirstDifference(s.GetUniverse(), Starting()), "");
    s.Redo();
    EXPECT_EQ(askedZoom(heard), 5e-9f) << "redoing it";
    EXPECT_EQ(s.GetOrigin().body, 1);
    EXPECT_TRUE(s.GetOrigin().centreOfMass);

    for (const Change& load : {Change::Load(TwoBodies()), Change::Load(loaded)})
    {
        Session plain(Starting());
        plain.SetOrigin(ViewOrigin(2, false));
        plain.Apply(load);
        Heard told(plain);
        plain.Undo();
        EXPECT_EQ(askedZoom(told), 0.0f);
        EXPECT_EQ(plain.GetOrigin().body, 2);
    }
}

// The ticks from Run to Pause are one "Run" entry; an edit made while the
// clock runs closes the run so far and opens the next.
TEST(Session, TicksBetweenRunAndPauseAreOneEntry)
{
    Session s(Starting());
    Heard heard(s);
    s.GetClock().Run();
    EXPECT_TRUE(s.GetClock().IsRunning());
    EXPECT_TRUE(heard.All() & F::kClock);
    for (int i = 0; i < 4; ++i)
        s.GetClock().Tick();
    s.Apply(Change::AddBody(kExtra));
    s.GetClock().Tick();
    s.GetClock().Pause();
    ASSERT_EQ(s.GetUndoStack().UndoCount(), 3u);
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Run");
    s.Undo();
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Add Object");
    s.Undo();
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Run");
    s.Undo();
    EXPECT_EQ(FirstDifference(s.GetUniverse(), Starting()), "");
}

// A dialog asks while the clock ticks: the ticks belong to its entry when it
// makes its change, and make a "Run" when it is cancelled.
TEST(Session, EditTakesTheTicksThatCameWhileItAsked)
{
    for (bool made : {true, false})
    {
        SCOPED_TRACE(made ? "made" : "cancelled");
        Session s(Starting());
        s.GetClock().Run();
        s.Edit("Object Properties", [&] {
            s.GetClock().Tick(); // the clock ticks behind the dialog
            s.GetClock().Tick();
            if (made)
                s.Apply(Change::SetBody(1, kExtra));
            return made;
        });
        EXPECT_EQ(s.GetUndoStack().UndoLabel(), made ? "Object Properties" : "Run");
        EXPECT_TRUE(s.GetUndoStack().IsOpen()) << "the clock still runs: a new run is open";
        s.GetClock().Pause();
        s.Undo();
        EXPECT_EQ(FirstDifference(s.GetUniverse(), Starting()), "") << "one entry held it all";
    }
}

// A tick records its state with the E0 then in force: a later E0 does not
// rewrite the earlier ones.
TEST(Session, TicksRecordTheirStateWithItsE0)
{
    Session s(Starting());
    Heard heard(s);
    s.GetClock().Tick();
    const UniverseEnergy first = s.GetBaseline();
    s.Apply(Change::Integrator(IntegratorKind::Pefrl));
    s.GetClock().Tick();
    ASSERT_EQ(s.GetHistory().GetCount(), 2u);
    EXPECT_EQ(s.GetHistory().GetBaselines()[0].total, first.total);
    EXPECT_EQ(s.GetHistory().GetBaselines()[1].total, s.GetBaseline().total);
    EXPECT_NE(first.total, s.GetBaseline().total);
    EXPECT_EQ(FirstDifference(s.GetHistory().GetSnapshots()[1], s.GetUniverse()), "");
    ASSERT_FALSE(heard.changes.empty());
    EXPECT_TRUE(heard.changes.back().Has(F::kUniverse | F::kStepped));
}

// Merges happen in the tick; the origin follows its body; the trails
// restart. Held merges wait.
TEST(Session, TickMergesTouchingBodiesAndTheOriginFollows)
{
    const univers touching =
        UniverseOf({systeme(5e9f, 0, 0, 0, 0, 1), systeme(-100, 0, 0, 0, 3e10f, 150),
                    systeme(100, 0, 0, 0, 1e10f, 150)});
    Session s(touching);
    s.GetClock().SetMerging(true);
    s.SetOrigin(2);
    s.RecordNow();
    {
        const SessionClock::IndexHold naming = s.GetClock().KeepIndices();
        EXPECT_FALSE(s.GetClock().Tick().Merged()) << "held while a window names bodies";
    }
    EXPECT_EQ(s.GetUniverse().GetSystemNumber(), 3);
    Heard heard(s);
    const StepReport r = s.GetClock().Tick();
    ASSERT_TRUE(r.Merged());
    EXPECT_EQ(s.GetUniverse().GetSystemNumber(), 2);
    EXPECT_EQ(s.GetOrigin().body, 1) << "the origin went into body 1";
    EXPECT_EQ(s.GetHistory().GetCount(), 1u) << "only the merged state";
    EXPECT_EQ(s.GetBaseline().total, MeasureEnergy(s.GetUniverse().GetBodies()).total);
    ASSERT_EQ(heard.changes.size(), 1u) << "one tick, one announcement";
    EXPECT_TRUE(heard.changes[0].Has(F::kMerged | F::kTrails | F::kStepped));
    EXPECT_EQ(heard.changes[0].step.merges.merges.size(), 1u);
}

// A step that would leave the range of numbers is refused: nothing moves,
// nothing is recorded, the clock stops.
TEST(Session, RefusedStepPausesAndChangesNothing)
{
    const univers edge = UniverseOf({systeme(0, 0, 0, 0, 1, 1), systeme(3e38f, 0, 3e37f, 0, 1, 1)});
    Session s(edge);
    s.GetClock().Run();
    Heard heard(s);
    const StepReport r = s.GetClock().Tick();
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(s.GetClock().IsRunning());
    EXPECT_EQ(FirstDifference(s.GetUniverse(), edge), "");
    EXPECT_EQ(s.GetHistory().GetCount(), 0u);
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_TRUE(heard.changes[0].Has(F::kRefused | F::kClock));
}

// The origin, the step, merging and the file are the session's too, each
// announced.
TEST(Session, SettingsAreAnnouncedAndKeepTheTrails)
{
    Session s(Starting());
    s.GetClock().Tick();
    Heard heard(s);
    s.SetOrigin(ViewOrigin(4, true));
    s.GetClock().SetTimeStep(600.0f);
    s.GetClock().SetMerging(true);
    ASSERT_EQ(heard.changes.size(), 3u);
    EXPECT_EQ(heard.changes[0].what, unsigned(F::kOrigin));
    EXPECT_EQ(heard.changes[1].what, unsigned(F::kTimeStep));
    EXPECT_EQ(heard.changes[2].what, unsigned(F::kMerging));
    EXPECT_TRUE(s.GetOrigin().centreOfMass);
    EXPECT_EQ(s.GetClock().GetTimeStep(), 600.0f);
    EXPECT_TRUE(s.GetSimulation().IsMerging());
    EXPECT_EQ(s.GetHistory().GetCount(), 1u);
    EXPECT_EQ(s.GetUndoStack().UndoCount(), 0u) << "settings are not undone";
}

// A listener may leave while it is told (a window closing): the others are
// still told, and the one that left is not called again.
TEST(Session, AListenerMayUnsubscribeWhileTold)
{
    Session s(Starting());
    int first = 0, second = 0;
    int key = 0;
    key = s.Subscribe([&](const SessionChanged&) {
        ++first;
        s.Unsubscribe(key);
    });
    s.Subscribe([&](const SessionChanged&) { ++second; });
    s.GetClock().Tick();
    s.GetClock().Tick();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// The window's tick is the session's, which is the simulation's step: the
// same bits as stepping a Simulation by hand, for every integrator.
TEST(Session, TickIsTheSimulationsStep)
{
    for (IntegratorKind kind :
         {IntegratorKind::Classic, IntegratorKind::Leapfrog, IntegratorKind::Pefrl})
    {
        SCOPED_TRACE(IntegratorName(kind));
        Session s(Starting());
        s.Apply(Change::Integrator(kind));
        Simulation sim;
        sim.GetUniverse() = Starting();
        sim.SetIntegratorKind(kind);
        for (int i = 0; i < 50; ++i)
        {
            s.GetClock().Tick();
            sim.Step();
        }
        EXPECT_EQ(UniverseFingerprint(s.GetUniverse()), UniverseFingerprint(sim.GetUniverse()));
    }
}

// The adaptive integrator's loss of accuracy in a close encounter is told
// in the one tick that met it, not in every tick after.
TEST(Simulation, AccuracyLostInAnEncounterIsReportedOnce)
{
    Simulation sim;
    sim.GetUniverse() =
        UniverseOf({systeme(-75000, 1, 1000, 0, 1e24f, 1), systeme(75000, 0, -1000, 0, 1e24f, 1)});
    sim.SetIntegratorKind(IntegratorKind::Ias15);
    int told = 0;
    std::uint64_t most = 0;
    for (int i = 0; i < 6; ++i)
    {
        const StepReport r = sim.Step();
        told += r.accuracyLost ? 1 : 0;
        most = std::max(most, r.substeps);
        if (r.accuracyLost)
        {
            EXPECT_GT(r.accuracyLostAt, 0.0);
        }
    }
    EXPECT_EQ(told, 1);
    EXPECT_GT(most, 1u) << "the pass took substeps";
}

// Back returns to the E0 in force when the state it goes back to was
// recorded, not to the energy of that state.
TEST(Session, BackReturnsToTheE0OfItsState)
{
    Session s(Starting());
    s.GetClock().Tick();
    s.GetClock().Tick();
    const UniverseEnergy first = s.GetBaseline();
    s.Apply(Change::Integrator(IntegratorKind::Pefrl)); // a new E0
    s.GetClock().Tick();
    ASSERT_NE(s.GetBaseline().total, first.total);
    s.Apply(Change::Back(1));
    EXPECT_EQ(s.GetBaseline().total, first.total);
    EXPECT_NE(MeasureEnergy(s.GetUniverse().GetBodies()).total, first.total)
        << "the state's own energy is not its E0";
}

namespace
{
// Two red dwarfs (1.2e30 and 8e29 kg, the binary star example's pair) on a
// circular orbit 6e9 m apart about their centre of mass at the origin: a
// period of 252,830 s, some 1,686 ticks of 150 s.
univers CircularBinary(double* period)
{
    const double g = 6.67e-11, m1 = 1.2e30, m2 = 8e29, r = 6e9; // m^3 kg^-1 s^-2, kg, kg, m
    const double v = std::sqrt(g * (m1 + m2) / r);              // relative speed, m/s
    *period = 2.0 * M_PI * r / v;
    const double share1 = m2 / (m1 + m2), share2 = m1 / (m1 + m2);
    return UniverseOf({systeme(static_cast<float>(-share1 * r), 0, 0,
                               static_cast<float>(-share1 * v), static_cast<float>(m1), 4.2e8f),
                       systeme(static_cast<float>(share2 * r), 0, 0, static_cast<float>(share2 * v),
                               static_cast<float>(m2), 3e8f)});
}
} // namespace

// The drift the status bar shows (EnergyDriftText of the E0 and the newest
// recorded energy) over 100 orbits of a circular binary. With Leapfrog, PEFRL
// and IAS15 it is the drift of the double-precision state that is stepped,
// far below the 1e-7 that the same bodies rounded to single precision show;
// Classic's bodies are its state, and its figure is their energy, as always.
TEST(Session, DriftFigureIsThatOfTheStateThatIsStepped)
{
    struct Case
    {
        IntegratorKind kind;
        double most; // largest |drift| allowed over the run; 0 for Classic
    };
    for (const Case c : {Case{IntegratorKind::Pefrl, 1e-10}, Case{IntegratorKind::Leapfrog, 1e-9},
                         Case{IntegratorKind::Ias15, 1e-12}, Case{IntegratorKind::Classic, 0.0}})
    {
        SCOPED_TRACE(IntegratorName(c.kind));
        double period = 0;
        Session s(CircularBinary(&period));
        s.Apply(Change::Integrator(c.kind));
        // E0 from the bodies, which the double-precision state starts from exactly.
        EXPECT_EQ(s.GetBaseline().total, MeasureEnergy(s.GetUniverse().GetBodies()).total);
        const auto ticks = static_cast<long>(std::lround(100.0 * period / 150.0));
        double worst = 0.0, worstRounded = 0.0;
        for (long i = 0; i < ticks; ++i)
        {
            s.GetClock().Tick();
            const UniverseEnergy& shown = s.GetHistory().GetEnergies().back();
            const UniverseEnergy rounded = MeasureEnergy(s.GetUniverse().GetBodies());
            ASSERT_TRUE(HasEnergyDrift(s.GetBaseline(), shown));
            const double drift = EnergyDrift(s.GetBaseline(), shown);
            const double roundedDrift = EnergyDrift(s.GetBaseline(), rounded);
            worst = std::max(worst, std::fabs(drift));
            worstRounded = std::max(worstRounded, std::fabs(roundedDrift));
            if (c.kind == IntegratorKind::Classic)
                ASSERT_EQ(testsupport::Bits(drift), testsupport::Bits(roundedDrift))
                    << "tick " << i;
            else
                ASSERT_EQ(shown.total,
                          MeasureEnergy(s.GetSimulation().GetIntegrator().GetState()).total)
                    << "tick " << i;
        }
        std::printf("%s, 100 orbits: largest drift shown %.2e, of the bodies in single "
                    "precision %.2e\n",
                    IntegratorName(c.kind), worst, worstRounded);
        if (c.kind == IntegratorKind::Classic)
            continue;
        EXPECT_LE(worst, c.most);
        EXPECT_GT(worstRounded, 1e-8) << "the single-precision bodies' rounding shows";
        EXPECT_LT(worst, worstRounded / 100.0);
    }
}

// Which state the simulation measures: the bodies until the double-precision
// kinds have stepped, then their state, until an edit, a switch or a change
// of the bodies behind their back makes the bodies the state again.
TEST(Simulation, MeasuresTheStateItSteps)
{
    double period = 0;
    Simulation sim;
    sim.GetUniverse() = CircularBinary(&period);
    const auto bodiesEnergy = [&] { return MeasureEnergy(sim.GetUniverse().GetBodies()).total; };
    const auto measured = [&] { return sim.MeasureEnergy().total; };

    sim.Step(); // Classic
    EXPECT_EQ(sim.SteppedState(), nullptr);
    EXPECT_EQ(measured(), bodiesEnergy());

    sim.SetIntegratorKind(IntegratorKind::Pefrl);
    EXPECT_EQ(sim.SteppedState(), nullptr) << "a switch: the bodies are the state";
    EXPECT_EQ(measured(), bodiesEnergy());
    sim.Step();
    ASSERT_EQ(sim.SteppedState(), &sim.GetIntegrator().GetState());
    EXPECT_EQ(measured(), MeasureEnergy(sim.GetIntegrator().GetState()).total);
    EXPECT_NE(measured(), bodiesEnergy()) << "the bodies are its rounding";

    sim.Edited();
    EXPECT_EQ(sim.SteppedState(), nullptr) << "an edit";
    EXPECT_EQ(measured(), bodiesEnergy());
    sim.Step();
    ASSERT_NE(sim.SteppedState(), nullptr);
    sim.GetUniverse().GetBodies()[0].SetX(sim.GetUniverse().GetSystem(0).GetX() + 1e3f);
    EXPECT_EQ(sim.SteppedState(), nullptr) << "bodies changed without Edited";
    EXPECT_EQ(measured(), bodiesEnergy());
}

// Two bodies falling onto each other, head on or nearly (a pass 10 m wide),
// with a far third body (0) that pulls them a little: their pass needs
// substeps below IAS15's minimum, some 2875 s in. With merging on they merge
// into one body in that tick, and accuracy lost is not said; with merging
// off, or held back for the tick, they go on and it is said once. A pass
// 100 km wide needs nothing of the kind.
TEST(Simulation, AnEncounterBelowTheSmallestSubstepMergesItsPairWhenMergingIsOn)
{
    struct Case
    {
        const char* name;
        float offset; // m, sideways: how wide the pair passes
        bool merging;
        bool allowed; // merges allowed in the ticks
        bool merges;
    };
    const Case cases[] = {
        {"head on, merging on", 0.0f, true, true, true},
        {"10 m pass, merging on", 10.0f, true, true, true},
        {"head on, merging off", 0.0f, false, true, false},
        {"10 m pass, merging held back", 10.0f, true, false, false},
        {"100 km pass, merging on", 1e5f, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Simulation sim;
        sim.GetUniverse() =
            UniverseOf({systeme(-3e9f, 0, 0, 0, 5e24f, 6e6f), systeme(0, 0, 0, 0, 1e24f, 1),
                        systeme(1e7f, c.offset, -1000, 0, 3e23f, 1)});
        sim.SetIntegratorKind(IntegratorKind::Ias15);
        sim.SetMerging(c.merging);
        sim.SetTimeStep(1000.0f);
        double mass = 0, px = 0, py = 0; // kg, kg m/s
        for (int i = 0; i < 3; ++i)
        {
            const systeme b = sim.GetUniverse().GetSystem(i);
            mass += b.GetMass();
            px += double(b.GetMass()) * b.GetVx();
            py += double(b.GetMass()) * b.GetVy();
        }
        int told = 0, merged = 0;
        double scale = 0; // kg m/s: the pair's momenta, summed as magnitudes, when it merged
        for (int tick = 0; tick < 6; ++tick)
        {
            const StepReport r = sim.Step(c.allowed);
            told += r.accuracyLost ? 1 : 0;
            if (!r.Merged())
                continue;
            ++merged;
            // The state the step ended with, which the merged bodies are the rounding of.
            const PhaseState& s = sim.GetIntegrator().GetState();
            for (std::size_t i : {1u, 2u})
                scale += s.m[i] * std::hypot(s.vx[i], s.vy[i]);
            EXPECT_EQ(tick, 2) << "the tick of the pass";
            ASSERT_EQ(r.merges.merges.size(), 1u);
            EXPECT_EQ(r.merges.merges[0].kept, 1);
            EXPECT_EQ(r.merges.merges[0].removed, 2);
        }
        const univers& u = sim.GetUniverse();
        ASSERT_EQ(u.GetSystemNumber(), c.merges ? 2 : 3);
        EXPECT_EQ(merged, c.merges ? 1 : 0);
        EXPECT_EQ(told, c.merges || c.offset > 1e3f ? 0 : 1);
        double massAfter = 0, pxAfter = 0, pyAfter = 0;
        for (int i = 0; i < u.GetSystemNumber(); ++i)
        {
            const systeme b = u.GetSystem(i);
            ASSERT_TRUE(std::isfinite(b.GetX()) && std::isfinite(b.GetVx())) << i;
            massAfter += b.GetMass();
            pxAfter += double(b.GetMass()) * b.GetVx();
            pyAfter += double(b.GetMass()) * b.GetVy();
        }
        EXPECT_NEAR(massAfter, mass, 1e-7 * mass);
        if (!c.merges)
            continue;
        EXPECT_EQ(u.GetSystem(1).GetMass(), 1e24f + 3e23f);
        EXPECT_FLOAT_EQ(u.GetSystem(1).GetRadius(), std::cbrt(2.0f)); // the summed volumes
        // Momentum is kept to the rounding, to single precision, of the
        // velocities the pair had when it merged (the pass, stepped with
        // lost accuracy, may fling it apart far faster than it came) and of
        // the bodies' since.
        EXPECT_NEAR(pxAfter, px, 1e-6 * (scale + std::fabs(px)));
        EXPECT_NEAR(pyAfter, py, 1e-6 * (scale + std::fabs(px)));
    }
}

// A tight pair (1e24 kg each, 1 km apart, a period of 0.017 s) would hold a
// tick of 150 s for some 375,000 substeps (up to a billion, closer in): the
// tick of the clock stops at the cap instead, ends on time with finite
// bodies, and says that accuracy was lost. The rest of the tick, taken in
// one substep, breaks the pair up; the ticks after it need few substeps and
// say nothing.
TEST(Simulation, ATickOfATightPairStopsAtTheSubstepCapAndSaysSo)
{
    const double mu = 6.67e-11 * 2e24, r = 1e3; // m^3/s^2, m
    const auto v = static_cast<float>(std::sqrt(mu / r) / 2.0);
    Simulation sim;
    sim.GetUniverse() =
        UniverseOf({systeme(0, 0, 0, -v, 1e24f, 1), systeme(1e3f, 0, 0, v, 1e24f, 1)});
    sim.SetIntegratorKind(IntegratorKind::Ias15);
    for (int tick = 1; tick <= 3; ++tick)
    {
        const StepReport report = sim.Step();
        ASSERT_FALSE(report.refused);
        EXPECT_EQ(sim.GetUniverse().GetAbsoluteTime(), 150.0f * static_cast<float>(tick));
        EXPECT_EQ(report.substeps == pelastrum::kIas15MaximumSubsteps, tick == 1) << tick;
        EXPECT_EQ(report.accuracyLost, tick == 1) << tick;
        if (tick == 1)
        {
            EXPECT_GT(report.accuracyLostAt, 0.0);
            EXPECT_LT(report.accuracyLostAt, 150.0);
        }
    }
}

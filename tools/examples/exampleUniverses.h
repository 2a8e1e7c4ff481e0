#ifndef PELASTRUM_EXAMPLEUNIVERSES_H
#define PELASTRUM_EXAMPLEUNIVERSES_H

// The example universes shipped in examples/: how each one is built. The
// files themselves are written from these by pelastrum-examples.

#include <string>
#include <vector>

#include "savedSessionLines.h"
#include "univers.h"

namespace examples
{
struct Example
{
    const char* file;    ///< file name in examples/, with its .plm extension
    const char* summary; ///< one line for the tool's listing
    univers (*build)();  ///< the universe, time 0 s
    /// When set, the file's whole text, written instead of the save file's
    /// writer's: for values that need more than its seven digits.
    std::string (*text)() = nullptr;
    /// The Session line the file opens with: a zoom and step at which it
    /// looks right, and an integrator that keeps it together (time 0).
    sessionfile::Settings session;
};

/// The Session line of an example at time 0: the view unzoomed unzooms times
/// from the opening zoom (as - does) and the step doubled faster times from
/// the opening step (as L does), stepped by kind, centred on body 0 or on the
/// centre of mass.
sessionfile::Settings Opening(int unzooms, int faster, IntegratorKind kind,
                              bool centreOfMass = false);

/// s shown in Astronomical units when opened (its Session line's units).
sessionfile::Settings Astronomical(sessionfile::Settings s);
/// s with an epoch ("2026-01-01T00:00:00Z": units::ParseEpoch), so that the
/// window shows the calendar date of its time.
sessionfile::Settings Dated(sessionfile::Settings s, const char* epoch);

/// The instant the Solar System example's state is for: 2026-01-01 00:00
/// TT, which is 69.184 s after UTC in 2026 (37 leap seconds and TT - TAI =
/// 32.184 s), to the second.
inline constexpr const char* kSolarSystemEpoch = "2025-12-31T23:58:51Z";

/// text, a universe file's whole text, with the Session line of session
/// after its count line (its third line).
std::string WithSessionLine(const std::string& text, const sessionfile::Settings& session);

/// Every example, in the order the tool writes them.
const std::vector<Example>& All();

// The builders, for tests that look at one universe by name.
univers EarthSatellites(); ///< the universe the program starts with
univers InnerPlanets();    ///< Sun, Mercury, Venus, Earth, Moon and Mars
univers BinaryStar();      ///< two stars in a mutual orbit, a planet around the pair
univers FigureEight();     ///< three equal masses on the figure-eight orbit
univers Ring1000();        ///< a planet and 1000 massless particles on circular orbits
univers Galaxy10000();     ///< a heavy centre and a disc of 10,000 light bodies
univers SolarSystem2026(); ///< the Sun and the eight planets on 1 January 2026, as floats
/// solar-system-2026.plm's text: the save file's layout with every value to
/// 17 significant digits, so that each is rounded once, to the nearest float.
std::string SolarSystem2026Text();
} // namespace examples

#endif // PELASTRUM_EXAMPLEUNIVERSES_H

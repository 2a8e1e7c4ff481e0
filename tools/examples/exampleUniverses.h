#ifndef PELASTRUM_EXAMPLEUNIVERSES_H
#define PELASTRUM_EXAMPLEUNIVERSES_H

// The example universes shipped in examples/: how each one is built. The
// files themselves are written from these by pelastrum-examples.

#include <vector>

#include "univers.h"

namespace examples
{
struct Example
{
    const char* file;    ///< file name in examples/, with its .plm extension
    const char* summary; ///< one line for the tool's listing
    univers (*build)();  ///< the universe, time 0 s
};

/// Every example, in the order the tool writes them.
const std::vector<Example>& All();

// The builders, for tests that look at one universe by name.
univers EarthSatellites(); ///< the universe the program starts with
univers InnerPlanets();    ///< Sun, Mercury, Venus, Earth, Moon and Mars
univers BinaryStar();      ///< two stars in a mutual orbit, a planet around the pair
univers FigureEight();     ///< three equal masses on the figure-eight orbit
univers Ring1000();        ///< a planet and 1000 massless particles on circular orbits
} // namespace examples

#endif // PELASTRUM_EXAMPLEUNIVERSES_H

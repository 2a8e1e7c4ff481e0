#ifndef PELASTRUM_STARTINGUNIVERSE_H
#define PELASTRUM_STARTINGUNIVERSE_H

#include "univers.h"

/// Appends the six built-in bodies the program opens with: a planet-sized
/// body at the centre (index 0) and five satellites (indices 1 to 5).
void AddStartingBodies(univers& universe);

#endif // PELASTRUM_STARTINGUNIVERSE_H

#ifndef PELASTRUM_UNIVERSEENERGY_H
#define PELASTRUM_UNIVERSEENERGY_H

#include <cstddef>

#include "mathPath.h"
#include "phaseState.h"
#include "systemeTab.h"

class PairWorker;

/// The energy of a universe at one moment, J, in double precision.
struct UniverseEnergy
{
    double kinetic = 0.0;   ///< sum of m v^2 / 2, J
    double potential = 0.0; ///< sum over pairs of bodies with non-zero mass of -G m_i m_j / r, J
    double total = 0.0;     ///< kinetic + potential, J
    bool massivePair =
        false; ///< at least two bodies have non-zero mass, so potential means something
};

/// The energy of bodies from their single-precision values. A massless body
/// adds nothing and is left out of the potential altogether, so that one
/// sitting on another body cannot make it 0/0. The sums run in a fixed order
/// (rows in index order, each over its later partners in index order), so the
/// result is the same to the last bit on one core or two (worker borrowed,
/// its helper used from 128 bodies on when free; null: one core) and on
/// every instruction-set path.
UniverseEnergy MeasureEnergy(const systemeTab& bodies, PairWorker* worker = nullptr,
                             MathPath path = BestMathPath());

/// The same for the double-precision state of an integrator.
UniverseEnergy MeasureEnergy(const PhaseState& state, PairWorker* worker = nullptr,
                             MathPath path = BestMathPath());

/// Whether now has an energy drift against baseline: now has a pair of
/// bodies with mass (so that its potential means something) and baseline's
/// total is not 0 J.
bool HasEnergyDrift(const UniverseEnergy& baseline, const UniverseEnergy& now);

/// The relative energy drift of now against baseline, (E - E0) / |E0| with
/// E = now.total and E0 = baseline.total (J); a plain ratio. Meaningful only
/// where HasEnergyDrift holds.
double EnergyDrift(const UniverseEnergy& baseline, const UniverseEnergy& now);

#endif // PELASTRUM_UNIVERSEENERGY_H

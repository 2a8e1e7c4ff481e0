#ifndef PELASTRUM_NEWTONPULL_H
#define PELASTRUM_NEWTONPULL_H

#include <cstddef>

#include "mathPath.h"
#include "phaseState.h"

class PairWorker;

/// Works out every body's acceleration (m/s^2) into state.ax and state.ay
/// from state.x, state.y and state.m: the plain Newtonian vector sum
/// a_i = sum over j of G m_j (x_j - x_i) / r^3, in double precision, added up
/// in increasing j. A partner of mass 0 pulls nothing, and a partner in the
/// same place or whose pull is not finite adds nothing. The result is the
/// same to the last bit whether one core or two share the rows (worker
/// borrowed, its helper used from 128 bodies on when free; null: one core)
/// and whichever instruction-set path works out the rows.
void NewtonAccelerations(PhaseState& state, PairWorker* worker = nullptr,
                         MathPath path = BestMathPath());

#endif // PELASTRUM_NEWTONPULL_H

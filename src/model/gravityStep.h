#ifndef PELASTRUM_GRAVITYSTEP_H
#define PELASTRUM_GRAVITYSTEP_H

#include "systemeTab.h"

/// Advances every body of bodies by deltat seconds under mutual gravitation,
/// in index order and in place: body i feels the bodies before it where they
/// already moved to in this step and the bodies after it where they were when
/// it began. Per body, the velocity takes an explicit Euler step in single
/// precision, then the position moves by the mean of the old and the new
/// velocity. A body of mass 0 is a test particle, a pair in the same place or
/// with a pull beyond the float range adds nothing. The result is the same to
/// the last bit whatever the number of cores and whichever instruction-set
/// path (mathPath.h) works out the pairs. bodies is borrowed for the call.
void StepGravity(systemeTab& bodies, float deltat);

/// Whether steps of 128 bodies or more (any integrator's, and the energy
/// sums) may share their work with a second core when the machine has one
/// (true at start); false keeps every step on the calling thread, so that
/// tests can compare the two. Not to be changed while a step runs.
void AllowSharedStep(bool allowed);

#endif // PELASTRUM_GRAVITYSTEP_H

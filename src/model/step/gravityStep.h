#ifndef PELASTRUM_GRAVITYSTEP_H
#define PELASTRUM_GRAVITYSTEP_H

#include "mathPath.h"
#include "systemeTab.h"

class PairWorker;

/// Advances every body of bodies by deltat seconds under mutual gravitation,
/// in index order and in place: body i feels the bodies before it where they
/// already moved to in this step and the bodies after it where they were when
/// it began. Per body, the velocity takes an explicit Euler step in single
/// precision, then the position moves by the mean of the old and the new
/// velocity. A body of mass 0 is a test particle, a pair in the same place or
/// with a pull beyond the float range adds nothing. The result is the same to
/// the last bit whatever the number of cores and whichever instruction-set
/// path (mathPath.h) works out the pairs; path is the caller's choice (one
/// the processor lacks counts as BestMathPath()). bodies is borrowed for the
/// call; from 128 bodies on the rows are shared with worker's second core
/// when it is free (worker borrowed; null: the calling thread alone).
void StepGravity(systemeTab& bodies, float deltat, PairWorker* worker = nullptr,
                 MathPath path = BestMathPath());

/// Pins where StepGravity, on the calling thread, splits the rows of a
/// shared step between the two threads: middle (-0.45 to 0.45) is the share
/// of N by which the body h between the halves lies past N/2, ring (-1 to
/// 1) the share by which the helper's part of a first-half row starts before
/// h (at partner i+1 at the earliest, at N at the latest). NaN lets both
/// follow the cores' speeds again, as they do from the start. Every split
/// gives the same bits; tests pin the extremes.
void PinStepSplit(double middle, double ring);

#endif // PELASTRUM_GRAVITYSTEP_H

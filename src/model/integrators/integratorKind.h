#ifndef PELASTRUM_INTEGRATORKIND_H
#define PELASTRUM_INTEGRATORKIND_H

#include <string>

/// The ways a universe can be stepped forward in time.
enum class IntegratorKind
{
    Classic,  ///< the original step (StepGravity): single precision, in place
    Leapfrog, ///< kick-drift-kick in double precision: 2nd order, symplectic
    Pefrl,    ///< position-extended Forest-Ruth-like: 4th order, symplectic
    Ias15     ///< adaptive Gauss-Radau predictor-corrector: 15th order (ias15.h)
};

/// The lower-case name of kind, as the batch tool's --integrator takes it:
/// "classic", "leapfrog", "pefrl" or "ias15".
const char* IntegratorName(IntegratorKind kind);

/// The kind named name (as IntegratorName writes it); false for any other
/// text, leaving kind untouched.
bool IntegratorFromName(const std::string& name, IntegratorKind* kind);

#endif // PELASTRUM_INTEGRATORKIND_H

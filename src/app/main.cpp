// Entry point of the desktop program.
#include "Pelastrum.h"
#include "mathPath.h"

// The gravity step's instruction-set path, from PELASTRUM_MATH, set before
// the toolkit starts and so before anything steps.
[[maybe_unused]] static const bool kMathPathSet = (SetMathPathFromEnvironment(), true);

wxIMPLEMENT_APP(MyApp);

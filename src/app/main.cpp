// Entry point of the desktop program.
#include "Pelastrum.h"

wxIMPLEMENT_APP(MyApp);

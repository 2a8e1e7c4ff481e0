#ifndef PELASTRUM_SAVEDSESSIONFILE_H
#define PELASTRUM_SAVEDSESSIONFILE_H

// The session lines of a universe file: what File, Save Session adds to the
// file that File, Save writes, so that opening it continues the run to the
// last bit. Every one of them contains "//", which the plain reader passes
// over (universeParser.h), so a session file is also a plain universe file.
//
//   // There are 2 Objects in this Universe
//   // Session: time = 75000 s, step = 150 s, zoom = 2e-06 px/m, origin = Object 0, integrator =
//   pefrl (empty line) Object 0
//   ... its nine lines ...
//   // Exact: 0x1.5p+20 -0x1.8p+3 0x0p+0 0x1.f4p+9 0x1.5bf0a8p+82 0x1.84d8p+22
//   (empty line)
//
// The Session line follows the count line. Its time, step and zoom are the
// shortest decimal texts that read back as the same single-precision number
// (a hexadecimal float is taken too); origin is "Object N" or "centre of
// mass"; integrator is a name of IntegratorName. With IAS15 it adds
// "ias15 substeps = NEXT LAST s": the substep to try next and the last one
// (hexadecimal). A field it does not know is passed over.
//
// The Exact line follows a block's ninth line: x, y (m), vx, vy (m/s), mass
// (kg) and radius (m) as C99 hexadecimal floats ("%a") of the double state
// the next step continues from, then, when the old velocity (systeme::GetOVx)
// differs from the velocity, that old velocity. With IAS15 an "// IAS15:"
// line follows the Exact line: the body's part of Ias15Memory, the
// polynomial's b0 ... b6 of x, then of y, then the rounding errors of x, y,
// vx and vy, all hexadecimal. The texts never depend on the locale.
//
// No GUI header here: tested without a display.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "ias15.h"
#include "phaseState.h"
#include "savedSessionLines.h"
#include "simulation.h"
#include "universeFile.h"
#include "viewOrigin.h"

namespace sessionfile
{
/// What the session lines of a file restore, once checked against its blocks.
struct Restored
{
    /// The Session line's values; absent for a plain file or an ignored line.
    std::optional<Settings> settings;
    /// The double-precision bodies to continue from (Simulation::Resume):
    /// each body's Exact values where they were used, its single-precision
    /// values widened elsewhere. Empty when no Exact line was used.
    PhaseState state;
    /// IAS15's memory, when the file carries it whole for bodies that all
    /// came back exactly, and it can be the memory of their exact state:
    /// each body's polynomial within a million times the size of the pulls
    /// on it (unless the last substep was the one the substep cap took past
    /// the criterion), each rounding carry within about a thousand roundings
    /// of its value (savedSessionFile.cpp gives the rules). A memory that cannot
    /// is dropped with a warning, and IAS15 starts afresh from the state.
    std::optional<Ias15Memory> ias15;
    /// Bodies whose Exact line was used.
    std::size_t exactBodies = 0;
    /// The session lines that were ignored, one sentence each: "Line 4 ignored:
    /// the step is not a positive number".
    std::vector<std::string> warnings;
};

/// The session lines' values for bodies, the blocks read in file order:
/// a body whose block still holds its Exact values rounded as the writer
/// rounds them (%e, then to single precision) takes those values, bit for
/// bit (its old velocity too); any other keeps its block's values, as a
/// plain file gives them (a file edited by hand, body by body).
Restored Resolve(const Collected& collected, systemeTab& bodies);

/// The session as Save Session writes it: the simulation's time, step and
/// integrator, the view's zoom and origin, each body's double-precision
/// state (the integrator's while it is live, else the bodies' own values)
/// and IAS15's memory while it is live.
struct Snapshot
{
    Settings settings;
    std::vector<ExactBody> exact;     ///< one per body, in index order
    std::optional<Ias15Memory> ias15; ///< with IAS15 while its memory belongs to the bodies
};

/// What Save Session writes for simulation seen at zoom (px/m) from origin.
Snapshot Capture(const Simulation& simulation, float zoom, const ViewOrigin& origin);

/// The lines that Save Session adds to universefile::Write's file.
universefile::Additions AdditionsOf(const Snapshot& snapshot);

/// The whole text of a session file for bodies and snapshot.
std::string Format(const systemeTab& bodies, const Snapshot& snapshot);

/// Saves bodies with snapshot's session lines as universefile::SaveFile
/// saves a plain file: the same temporary file, replacement and errors.
UniverseFileResult SaveFile(const systemeTab& bodies, const Snapshot& snapshot,
                            const wxString& filename);

/// Makes simulation continue from restored's exact state (Simulation::
/// Resume) when it has one: simulation's universe must already hold the
/// loaded bodies, and its integrator be the kind to step with (the Session
/// line's, or another the user chose). Nothing when no Exact line was used.
void Resume(Simulation& simulation, const Restored& restored);

/// A file read with its session lines (LoadFile).
struct Loaded
{
    univers universe; ///< the bodies, exact where the file allowed, at the file's time
    Restored session; ///< what else the file restores
};

/// Reads filename as universefile::LoadFile does, with its session lines:
/// when the result is ok, *loaded holds the universe (at the Session line's
/// time, else 0 s) and what the session lines restore; otherwise *loaded is
/// untouched.
UniverseFileResult LoadFile(const wxString& filename, Loaded* loaded,
                            const universefile::StopRequest& stop = {});

} // namespace sessionfile

#endif // PELASTRUM_SAVEDSESSIONFILE_H

#ifndef PELASTRUM_UNIVERS_H
#define PELASTRUM_UNIVERS_H

// Glossary. The model's class and method names mix French and English; they
// are part of the program's public interface and stay as they are:
//   systeme            one body: position (m), velocity (m/s), mass (kg),
//                      radius (m), colour
//   systemeTab         an ordered table of bodies (owning)
//   univers            the universe: the bodies and the simulated time (s)
//   univArray          the trace history: snapshots of the universe, oldest first
//   GetSystemNumber    number of bodies; GetSystem(i) / AddSystem / RemoveSystem
//                      read, append and remove body i
//   absolutetime       simulated time since the universe began, s
//   UpdateTime(dt)     one gravity step of dt seconds
//   view2DWindow       the plane view (the window that draws the universe)
//   systemOrigin       the index of the body the view is centred on

#include <wx/string.h>

#include "mathPath.h"
#include "systemeTab.h"
#include "universeFile.h"

class PairWorker;

/// The simulated universe: bodies in index order and the simulated time.
/// Copies are deep and independent.
class univers
{
public:
    /// No bodies, time 0 s.
    univers() = default;

    /// Number of bodies.
    int GetSystemNumber() const { return static_cast<int>(mysys.GetCount()); }
    /// Appends a copy of csystem; its index is the previous count.
    void AddSystem(systeme csystem) { mysys.Add(csystem); }
    /// Copy of the body at index csysnumber. Callers pass 0 to count - 1; any
    /// other index yields a default body rather than reading outside the table.
    systeme GetSystem(int csysnumber) const
    {
        // Inline: painting reads every body of every snapshot through here.
        if (csysnumber < 0 || csysnumber >= GetSystemNumber())
            return systeme();
        return mysys[static_cast<std::size_t>(csysnumber)];
    }
    /// Removes the body at csysnumber and renumbers the later ones;
    /// an index outside 0 to count - 1 changes nothing.
    void RemoveSystem(int csysnumber);
    /// The bodies themselves, for the integrators that step them in place.
    systemeTab& GetBodies() { return mysys; }
    const systemeTab& GetBodies() const { return mysys; }

    /// Removes every body and sets the time to 0 s.
    void Clear();

    /// Simulated time, s.
    void SetAbsoluteTime(float secondfromstart) { absolutetime = secondfromstart; }
    float GetAbsoluteTime() const { return absolutetime; }

    /// Advances every body by deltat seconds under mutual gravitation
    /// (StepGravity: bodies in index order, each in place), then the time by
    /// deltat; worker (borrowed, may be null) lends a second core and path
    /// chooses the instruction set, with the same bits.
    void UpdateTime(float deltat, PairWorker* worker = nullptr, MathPath path = BestMathPath());

    /// Writes every body to the save file filename (numbers under the current
    /// numeric locale) through a temporary file beside it, which replaces
    /// filename only once it has been written whole and flushed; on failure
    /// the earlier file stays as it was. The universe is not changed.
    UniverseFileResult SaveUniverse(wxString filename) const;
    /// Reads the save file filename whole. When it was read, its bodies replace
    /// this universe's and the time becomes 0 s; when it could not be opened or
    /// read, or holds no universe (universefile::RefusalOf), the universe is
    /// left exactly as it was.
    /// stop, when set, can end the reading early (universefile::LoadFile);
    /// the universe is then left as it was.
    UniverseFileResult LoadUniverse(wxString filename, const universefile::StopRequest& stop = {});

private:
    systemeTab mysys;
    float absolutetime = 0.0f; // s
};

#endif // PELASTRUM_UNIVERS_H

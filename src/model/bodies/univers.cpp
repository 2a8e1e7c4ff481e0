#include "univers.h"

#include "gravityStep.h"

void univers::RemoveSystem(int csysnumber)
{
    if (csysnumber < 0)
        return;
    mysys.RemoveAt(static_cast<std::size_t>(csysnumber));
}

void univers::Clear()
{
    mysys.Clear();
    absolutetime = 0.0f;
}

void univers::UpdateTime(float deltat, PairWorker* worker, MathPath path)
{
    StepGravity(mysys, deltat, worker, path);
    absolutetime = absolutetime + deltat;
}

// Both take the file name by value, as the public interface declares them; a
// copy per save or load costs nothing that matters.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
UniverseFileResult univers::SaveUniverse(wxString filename) const
{
    return universefile::SaveFile(mysys, filename);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
UniverseFileResult univers::LoadUniverse(wxString filename, const universefile::StopRequest& stop)
{
    // LoadFile replaces the bodies only once the file has been read whole, so
    // a mistyped name or an unreadable file leaves the universe as it was.
    const UniverseFileResult result = universefile::LoadFile(filename, &mysys, stop);
    if (result.ok)
        absolutetime = 0.0f;
    return result;
}

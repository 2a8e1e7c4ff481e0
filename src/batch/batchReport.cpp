#include "batchReport.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "csvOutput.h"
#include "universeEnergy.h"
#include "universeFingerprint.h"

namespace
{
struct Point
{
    double x, y;
};

std::vector<Point> Positions(const univers& u)
{
    std::vector<Point> p(static_cast<std::size_t>(u.GetSystemNumber()));
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        const systeme b = u.GetSystem(static_cast<int>(i));
        p[i] = {static_cast<double>(b.GetX()), static_cast<double>(b.GetY())};
    }
    return p;
}

std::string Row(const char* label, const std::string& start, const std::string& end)
{
    char line[160];
    std::snprintf(line, sizeof line, "%-30s %-18s %s\n", label, start.c_str(), end.c_str());
    return line;
}
} // namespace

ConservedFigures Measure(const univers& u, const PhaseState* stepped)
{
    ConservedFigures f;
    // The same sums as the window's energy drift read-out.
    const UniverseEnergy energy =
        stepped != nullptr ? MeasureEnergy(*stepped) : MeasureEnergy(u.GetBodies());
    f.kinetic = energy.kinetic;
    f.potential = energy.potential;
    f.total = energy.total;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        // Mass and radius too: a merge or a file can leave them infinite
        // while the body still sits at a finite place.
        if (!(std::isfinite(b.GetX()) && std::isfinite(b.GetY()) && std::isfinite(b.GetVx()) &&
              std::isfinite(b.GetVy()) && std::isfinite(b.GetMass()) &&
              std::isfinite(b.GetRadius())))
            ++f.nonFinite;
        const auto k = static_cast<std::size_t>(i);
        const bool precise = stepped != nullptr && k < stepped->Count();
        const double m = b.GetMass();
        const double x = precise ? stepped->x[k] : b.GetX();
        const double y = precise ? stepped->y[k] : b.GetY();
        const double vx = precise ? stepped->vx[k] : b.GetVx();
        const double vy = precise ? stepped->vy[k] : b.GetVy();
        f.momentumX += m * vx;
        f.momentumY += m * vy;
        f.angularMomentum += m * (x * vy - y * vx);
    }
    f.fingerprint = UniverseFingerprint(u);
    return f;
}

ConservedFigures Measure(const Simulation& sim)
{
    return Measure(sim.GetUniverse(), sim.SteppedState());
}

void ClosestApproach::Observe(const univers& u, std::uint64_t atStep)
{
    const std::vector<Point> pos = Positions(u);
    for (std::size_t i = 0; i < pos.size(); ++i)
        for (std::size_t j = i + 1; j < pos.size(); ++j)
        {
            const double dx = pos[i].x - pos[j].x;
            const double dy = pos[i].y - pos[j].y;
            const double d2 = dx * dx + dy * dy;
            // Strictly smaller: the first step at which the minimum is met is
            // kept. A NaN distance never compares smaller and is passed over.
            if (!seen || d2 < squared)
            {
                if (std::isnan(d2))
                    continue;
                seen = true;
                squared = d2;
                distance = std::hypot(dx, dy);
                first = static_cast<int>(i);
                second = static_cast<int>(j);
                step = atStep;
            }
        }
}

std::string FormatReport(const RunSummary& run, const ConservedFigures& start,
                         const ConservedFigures& end, const ClosestApproach& closest)
{
    const double dt = static_cast<double>(run.dt);
    const auto counted = [](std::uint64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text = "pelastrum-batch report: " +
                       counted(static_cast<std::uint64_t>(run.bodies), "body", "bodies") + ", " +
                       counted(run.steps, "step", "steps") + " of " + FormatNumber(dt) + " s, " +
                       FormatNumber(static_cast<double>(run.steps) * dt) + " s simulated, " +
                       run.integrator + " integrator\n";
    if (!run.stopped.empty())
        text += "stopped after step " + std::to_string(run.steps) + " of " +
                std::to_string(run.stepsAsked) + ": " + run.stopped + "\n";
    text += Row("", "start", "end");
    const auto figure = [&text](const char* label, double a, double b) {
        text += Row(label, FormatNumber(a), FormatNumber(b));
    };
    figure("kinetic energy (J)", start.kinetic, end.kinetic);
    figure("potential energy (J)", start.potential, end.potential);
    figure("total energy (J)", start.total, end.total);
    const double drift = end.total - start.total;
    text += Row("energy drift (J)", "-", FormatNumber(drift));
    // Relative to the start's magnitude; a zero start energy has no scale.
    const double scale = std::fabs(start.total);
    text += Row("relative energy drift", "-",
                scale > 0.0 && std::isfinite(scale) ? FormatNumber(drift / scale) : "n/a");
    figure("momentum x (kg m/s)", start.momentumX, end.momentumX);
    figure("momentum y (kg m/s)", start.momentumY, end.momentumY);
    text += Row(
        "momentum change (kg m/s)", "-",
        FormatNumber(std::hypot(end.momentumX - start.momentumX, end.momentumY - start.momentumY)));
    figure("angular momentum (kg m^2/s)", start.angularMomentum, end.angularMomentum);
    text +=
        Row("non-finite bodies", std::to_string(start.nonFinite), std::to_string(end.nonFinite));
    if (closest.Seen())
        text += "minimum pair distance (m)      " + FormatNumber(closest.Distance()) + " (bodies " +
                std::to_string(closest.First()) + " and " + std::to_string(closest.Second()) +
                ", step " + std::to_string(closest.Step()) + ", " +
                FormatNumber(static_cast<double>(closest.Step()) * dt) + " s)\n";
    else
        text += "minimum pair distance (m)      none (fewer than two bodies)\n";
    if (run.mergeOn)
        text += Row("merges", "-", std::to_string(run.merges));
    text += Row("force evaluations", "-", std::to_string(run.forceEvaluations));
    // The exact bits of each state: equal on every machine for the same run.
    for (const auto& [fingerprint, when] :
         {std::pair{start.fingerprint, "start"}, std::pair{end.fingerprint, "end"}})
    {
        char hex[19];
        std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(fingerprint));
        text += std::string("state fingerprint: ") + hex + " (" + when + ")\n";
    }
    return text;
}

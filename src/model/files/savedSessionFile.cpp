#include "savedSessionFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "constants.h"
#include "ias15Tables.h"
#include "sameBits.h"

namespace sessionfile
{
namespace
{
// double to float, rounded to nearest, to infinity beyond the float range
// (as the plain reader narrows), without the out-of-range cast C++ leaves
// undefined.
float Narrow(double value)
{
    constexpr double overflow = 0x1.ffffffp127; // halfway to 2^128
    if (value >= overflow)
        return std::numeric_limits<float>::infinity();
    if (value <= -overflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// value as the plain writer rounds it and the plain reader reads it back:
// "%e" (seven significant digits), then to single precision. The locale's
// separator is taken back to '.' before the text is read.
float AsWritten(float value)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%e", static_cast<double>(value));
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof text)
        return std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < n; ++i)
        if (text[i] == ',')
            text[i] = '.';
    double read = 0.0;
    const auto [end, ec] = std::from_chars(text, text + n, read);
    if (ec != std::errc() || end != text + n)
        return std::numeric_limits<float>::quiet_NaN();
    return Narrow(read);
}

// The body an Exact line gives, with block's colour.
systeme BodyOf(const ExactBody& e, const systeme& block)
{
    const float vx = Narrow(e.vx), vy = Narrow(e.vy);
    const std::array<float, 2> old = e.oldVelocity ? *e.oldVelocity : std::array<float, 2>{vx, vy};
    // The constructor makes the old velocity the velocity; SetVx moves it.
    systeme b(Narrow(e.x), Narrow(e.y), old[0], old[1], static_cast<float>(e.mass),
              static_cast<float>(e.radius));
    b.SetVx(vx);
    b.SetVy(vy);
    b.SetRGB(block.GetRed(), block.GetGreen(), block.GetBlue());
    return b;
}

// The block still holds the exact body's values as the writer rounds them:
// nobody has edited it by hand since it was saved.
bool BlockAgrees(const systeme& exact, const systeme& block)
{
    const std::pair<float, float> pairs[] = {
        {exact.GetMass(), block.GetMass()}, {exact.GetRadius(), block.GetRadius()},
        {exact.GetX(), block.GetX()},       {exact.GetY(), block.GetY()},
        {exact.GetVx(), block.GetVx()},     {exact.GetVy(), block.GetVy()}};
    for (const auto& [e, b] : pairs)
        if (!SameBits(AsWritten(e), b))
            return false;
    return true;
}

std::string Sentence(const LineWarning& w)
{
    return "Line " + std::to_string(w.line) + " ignored: " + w.why;
}

// IAS15's memory from the Session line's substeps and one IAS15 line per
// body; empty when any of them is missing.
std::optional<Ias15Memory> JoinIas15(const Collected& collected, std::size_t count)
{
    const std::optional<Settings>& s = collected.GetSettings();
    if (!s || !s->ias15Substeps || count == 0)
        return std::nullopt;
    constexpr std::size_t k = Ias15Memory::kCoefficients;
    Ias15Memory m;
    m.planned = (*s->ias15Substeps)[0];
    m.lastDt = (*s->ias15Substeps)[1];
    m.b.assign(k * 2 * count, 0.0);
    m.posCarry.assign(2 * count, 0.0);
    m.velCarry.assign(2 * count, 0.0);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::optional<Ias15Body>& line = collected.Ias15(i);
        if (!line)
            return std::nullopt;
        const Ias15Body& v = *line;
        for (std::size_t d = 0; d < 2; ++d)
            for (std::size_t c = 0; c < k; ++c)
                m.b[c * 2 * count + 2 * i + d] = v[d * k + c];
        m.posCarry[2 * i] = v[2 * k];
        m.posCarry[2 * i + 1] = v[2 * k + 1];
        m.velCarry[2 * i] = v[2 * k + 2];
        m.velCarry[2 * i + 1] = v[2 * k + 3];
    }
    return m;
}

// How far IAS15's remembered polynomial may reach beyond the pull on its
// body: b0 ... b6 add up to the change of the body's acceleration over the
// last substep (a(1) - a(0)), which, in a substep the integrator took,
// stays within the sizes of the pulls on it. This much more is left for an
// encounter, where a pull changes fast within a substep (its distance a
// thousandth of the end's), and for the polynomial's own coefficients, which
// can exceed the change they add up to. Dimensionless.
constexpr double kIas15PolynomialReach = 1e6;

// How many roundings of the number it belongs to a compensated sum's carry
// may be: Kahan's carry is the part of the last term the sum could not
// hold, at most about one rounding of the larger of the two. Dimensionless.
constexpr double kIas15CarryRoundings = 1024.0;

// The size of the pull on each body of state: the sum of the magnitudes of
// the pulls G m_j / r^2 of every other body with mass (none from one in the
// same place), m/s^2. Unlike the acceleration, no pull cancels another: a
// body balanced between two others still has the scale of their pulls.
std::vector<double> PullSizes(const PhaseState& state)
{
    const std::size_t n = state.Count();
    std::vector<double> size(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
        {
            const double dx = state.x[j] - state.x[i];
            const double dy = state.y[j] - state.y[i];
            const double r2 = dx * dx + dy * dy;
            if (!(r2 > 0.0))
                continue;
            size[i] += pelastrum::kGravitationalConstant * state.m[j] / r2;
            size[j] += pelastrum::kGravitationalConstant * state.m[i] / r2;
        }
    return size;
}

// The polynomial's b0 ... b6 of coordinate j (2 i for body i's x, 2 i + 1
// for its y) of memory for count bodies, summed in magnitude, m/s^2.
double PolynomialSize(const Ias15Memory& m, std::size_t j, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t c = 0; c < Ias15Memory::kCoefficients; ++c)
        sum += std::fabs(m.b[c * 2 * count + j]);
    return sum;
}

// Why memory, read for the exact bodies state, cannot be IAS15's memory of
// that state; empty when it can. What is checked (every value is finite
// already), body by body:
// - without a last substep (its length 0) there is no polynomial: b all 0;
// - the polynomial, summed in magnitude over b0 ... b6 for each of x and y,
//   is at most kIas15PolynomialReach times the size of the pull on the body
//   (PullSizes, from the exact positions and masses): all 0 on a body that
//   nothing pulls. Not for a last substep taken past what the criterion
//   allowed (the tick's substep cap took the rest of the tick in one): its
//   polynomial spans more than the bodies' timescale and nothing bounds it.
//   The integrator marks such a substep itself: after any other, the
//   substep it plans next is at least kSafety of the last (a try is taken
//   again shorter below that, and a cut-short one keeps its plan), so one
//   planned below half that is taken as capped;
// - each carry is at most kIas15CarryRoundings roundings (2^-53 each) of
//   the magnitudes its sum was made of: for a position |x| + |v| L + A L^2,
//   for a velocity |v| + A L, with L the last substep and A the pull's size
//   and the polynomial's sum together (bounding the acceleration over it).
// A memory that passes is used bit for bit; one that does not is dropped
// whole, and IAS15 starts afresh from the exact state.
std::optional<LineWarning> ImplausibleIas15(const Ias15Memory& m, const PhaseState& exact,
                                            const Collected& collected)
{
    const std::size_t count = exact.Count();
    const auto lineOf = [&collected](std::size_t i) {
        return collected.Ias15Line(i) != 0 ? collected.Ias15Line(i) : collected.SettingsLine();
    };
    const std::vector<double> pull = PullSizes(exact); // m/s^2
    const double L = std::fabs(m.lastDt);              // s
    const bool capped = m.planned < 0.5 * ias15tables::kSafety * L;
    const double rounding = kIas15CarryRoundings * std::numeric_limits<double>::epsilon() / 2.0;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t d = 0; d < 2; ++d)
        {
            const std::size_t j = 2 * i + d;
            const double sum = PolynomialSize(m, j, count); // m/s^2
            if (L == 0.0 && sum != 0.0)
                return LineWarning{lineOf(i), "it holds an IAS15 polynomial, but the Session line "
                                              "gives no last substep; IAS15 starts afresh"};
            if (!capped && sum > kIas15PolynomialReach * pull[i])
                return LineWarning{lineOf(i),
                                   "its IAS15 polynomial is far larger than the pull on the "
                                   "object; IAS15 starts afresh"};
            const double x = std::fabs(d == 0 ? exact.x[i] : exact.y[i]);
            const double v = std::fabs(d == 0 ? exact.vx[i] : exact.vy[i]);
            const double a = pull[i] + sum;
            if (std::fabs(m.posCarry[j]) > rounding * (x + v * L + a * L * L) ||
                std::fabs(m.velCarry[j]) > rounding * (v + a * L))
                return LineWarning{lineOf(i),
                                   "its IAS15 rounding errors are larger than the rounding of "
                                   "the values they belong to; IAS15 starts afresh"};
        }
    return std::nullopt;
}

// Body i's IAS15 line from memory of count bodies.
Ias15Body Ias15LineOf(const Ias15Memory& m, std::size_t i, std::size_t count)
{
    constexpr std::size_t k = Ias15Memory::kCoefficients;
    Ias15Body v{};
    for (std::size_t d = 0; d < 2; ++d)
        for (std::size_t c = 0; c < k; ++c)
            v[d * k + c] = m.b[c * 2 * count + 2 * i + d];
    v[2 * k] = m.posCarry[2 * i];
    v[2 * k + 1] = m.posCarry[2 * i + 1];
    v[2 * k + 2] = m.velCarry[2 * i];
    v[2 * k + 3] = m.velCarry[2 * i + 1];
    return v;
}
} // namespace

Restored Resolve(const Collected& collected, systemeTab& bodies)
{
    Restored r;
    for (const LineWarning& w : collected.Warnings())
        r.warnings.push_back(Sentence(w));
    const std::size_t count = bodies.GetCount();
    if (const std::optional<Settings>& s = collected.GetSettings())
    {
        const bool originHeld = s->centreOfMass || static_cast<std::size_t>(s->originBody) <
                                                       std::max<std::size_t>(count, 1);
        if (originHeld)
            r.settings = s;
        else
            r.warnings.push_back(Sentence(
                {collected.SettingsLine(),
                 "its origin, Object " + std::to_string(s->originBody) + ", is not in the file"}));
    }
    PhaseState state;
    state.Load(bodies);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::optional<ExactBody>& e = collected.Exact(i);
        if (!e)
            continue;
        const systeme exact = BodyOf(*e, bodies[i]);
        if (!BlockAgrees(exact, bodies[i]))
            continue; // edited by hand: its seven digits stand
        bodies[i] = exact;
        state.x[i] = e->x;
        state.y[i] = e->y;
        state.vx[i] = e->vx;
        state.vy[i] = e->vy;
        state.m[i] = e->mass;
        ++r.exactBodies;
    }
    if (r.exactBodies > 0)
        r.state = std::move(state);
    if (r.exactBodies == count && r.settings && r.settings->integrator == IntegratorKind::Ias15)
        r.ias15 = JoinIas15(collected, count);
    if (r.ias15)
        if (const std::optional<LineWarning> w = ImplausibleIas15(*r.ias15, r.state, collected))
        {
            r.ias15.reset();
            r.warnings.push_back(Sentence(*w));
        }
    return r;
}

Snapshot Capture(const Simulation& simulation, float zoom, const ViewOrigin& origin)
{
    Snapshot snapshot;
    const univers& u = simulation.GetUniverse();
    Settings& s = snapshot.settings;
    s.time = u.GetAbsoluteTime();
    s.step = simulation.GetTimeStep();
    s.zoom = zoom;
    s.centreOfMass = origin.centreOfMass;
    s.originBody = origin.centreOfMass ? 0 : origin.body;
    s.integrator = simulation.GetIntegratorKind();

    const Integrator& integrator = simulation.GetIntegrator();
    const bool live = integrator.IsLive(u);
    const PhaseState& state = integrator.GetState();
    const systemeTab& bodies = u.GetBodies();
    const std::size_t count = bodies.GetCount();
    snapshot.exact.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const systeme& b = bodies[i];
        ExactBody e;
        e.x = live ? state.x[i] : static_cast<double>(b.GetX());
        e.y = live ? state.y[i] : static_cast<double>(b.GetY());
        e.vx = live ? state.vx[i] : static_cast<double>(b.GetVx());
        e.vy = live ? state.vy[i] : static_cast<double>(b.GetVy());
        e.mass = static_cast<double>(b.GetMass());
        e.radius = static_cast<double>(b.GetRadius());
        if (!SameBits(b.GetOVx(), b.GetVx()) || !SameBits(b.GetOVy(), b.GetVy()))
            e.oldVelocity = std::array<float, 2>{b.GetOVx(), b.GetOVy()};
        snapshot.exact.push_back(e);
    }
    if (live && s.integrator == IntegratorKind::Ias15)
    {
        Ias15Memory m = integrator.GetIas15Memory();
        if (m.posCarry.size() == 2 * count && count > 0)
        {
            s.ias15Substeps = std::array<double, 2>{m.planned, m.lastDt};
            snapshot.ias15 = std::move(m);
        }
    }
    return snapshot;
}

void Resume(Simulation& simulation, const Restored& restored)
{
    if (restored.state.Count() == 0)
        return;
    simulation.Resume(restored.state, restored.ias15 ? &*restored.ias15 : nullptr);
}

universefile::Additions AdditionsOf(const Snapshot& snapshot)
{
    universefile::Additions a;
    a.afterCount = [&snapshot] { return FormatSettings(snapshot.settings) + "\n"; };
    a.afterBlock = [&snapshot](std::size_t i) {
        if (i >= snapshot.exact.size())
            return std::string();
        std::string lines = FormatExact(snapshot.exact[i]) + "\n";
        if (snapshot.ias15)
            lines += FormatIas15(Ias15LineOf(*snapshot.ias15, i, snapshot.exact.size())) + "\n";
        return lines;
    };
    return a;
}

std::string Format(const systemeTab& bodies, const Snapshot& snapshot)
{
    std::string text;
    universefile::Write(
        bodies,
        [&text](const std::string& piece) {
            text += piece;
            return true;
        },
        AdditionsOf(snapshot));
    return text;
}

UniverseFileResult SaveFile(const systemeTab& bodies, const Snapshot& snapshot,
                            const wxString& filename)
{
    return universefile::SaveFile(bodies, AdditionsOf(snapshot), filename);
}

UniverseFileResult LoadFile(const wxString& filename, Loaded* loaded,
                            const universefile::StopRequest& stop)
{
    universefile::Parsed parsed;
    const UniverseFileResult result = universefile::LoadParsed(filename, &parsed, stop);
    if (!result.ok)
        return result;
    Loaded out;
    out.session = Resolve(parsed.session, parsed.bodies);
    out.universe.GetBodies() = std::move(parsed.bodies);
    out.universe.SetAbsoluteTime(out.session.settings ? out.session.settings->time : 0.0f);
    *loaded = std::move(out);
    return result;
}
} // namespace sessionfile

#include "univers.h"

#include <algorithm>
#include <cmath>

#include "universeFile.h"

namespace
{
// Gravitational constant, m^3 kg^-1 s^-2, held in double precision.
constexpr double G = 6.67e-11;

// A body of mass exactly 0 is stepped as a test particle: its own pull and
// its acceleration use 1 kg in place of its mass, so it feels the field per
// unit mass instead of dividing 0 by 0.
float EffectiveMass(float mass)
{
    return mass == 0.0f ? 1.0f : mass;
}
} // namespace

void systemeTab::Insert(const systeme& item, std::size_t index, std::size_t n)
{
    if (index > items.size())
        return;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), n, item);
}

void systemeTab::RemoveAt(std::size_t index, std::size_t n)
{
    if (index >= items.size())
        return;
    const std::size_t last = index + std::min(n, items.size() - index);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index),
                items.begin() + static_cast<std::ptrdiff_t>(last));
}

systeme univers::GetSystem(int csysnumber) const
{
    if (csysnumber < 0 || csysnumber >= GetSystemNumber())
        return systeme();
    return mysys[static_cast<std::size_t>(csysnumber)];
}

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

// Every intermediate below is rounded where the comments say: the rounding
// points are part of the trajectories, so keep single and double exactly as
// they are (and build without floating-point contraction).
void univers::AddGravityForce(float /*deltat*/, unsigned int i)
{
    fx = 0.0f;
    fy = 0.0f;
    const systeme& bi = mysys[i];
    const float xi = bi.GetX();
    const float yi = bi.GetY();
    const double miG = static_cast<double>(EffectiveMass(bi.GetMass())) * G;
    const std::size_t count = mysys.GetCount();
    for (std::size_t j = 0; j < count; ++j)
    {
        if (j == i)
            continue;
        const systeme& bj = mysys[j];
        const float dx = xi - bj.GetX(); // single
        const float dy = yi - bj.GetY(); // single
        const float r2 = dy * dy + dx * dx; // single squares, single sum
        double q = static_cast<double>(dy) / std::sqrt(static_cast<double>(r2));
        // Rounding can push |q| just past 1 for (nearly) equal x; keep the
        // angle on the line between the bodies instead of losing its y part.
        if (q > 1.0)
            q = 1.0;
        else if (q < -1.0)
            q = -1.0;
        float alpha = static_cast<float>(std::asin(q));
        if (std::isnan(alpha))
            alpha = 0.0f;
        const float F = static_cast<float>(miG * static_cast<double>(bj.GetMass()) /
                                           static_cast<double>(r2));
        // Coincident bodies (r2 = 0) or a pull beyond the float range would
        // poison the whole universe with inf/NaN; such a pair adds nothing.
        if (!std::isfinite(F))
            continue;
        const double a = static_cast<double>(alpha);
        const double Fd = static_cast<double>(F);
        if (dx < 0.0f)
            fx = static_cast<float>(static_cast<double>(fx) + Fd * std::cos(a));
        else
            fx = static_cast<float>(static_cast<double>(fx) - Fd * std::cos(a));
        fy = static_cast<float>(static_cast<double>(fy) - Fd * std::sin(a));
    }
}

void univers::UpdateTime(float deltat)
{
    const std::size_t count = mysys.GetCount();
    const double half = 0.5; // trapezoidal mean of old and new velocity
    for (std::size_t i = 0; i < count; ++i)
    {
        fx = 0.0f;
        fy = 0.0f;
        AddGravityForce(deltat, static_cast<unsigned int>(i));
        systeme& body = mysys[i];
        const float m = EffectiveMass(body.GetMass());

        // Explicit Euler on the velocity, all in single precision.
        body.SetVx((fx / m) * deltat + body.GetVx());
        body.SetVy((fy / m) * deltat + body.GetVy());

        // Position with the mean of old and new velocity: the sum in single,
        // the products and the addition in double.
        const float sx = body.GetVx() + body.GetOVx();
        const float sy = body.GetVy() + body.GetOVy();
        body.SetX(static_cast<float>(static_cast<double>(body.GetX()) +
                                     static_cast<double>(sx) * half *
                                         static_cast<double>(deltat)));
        body.SetY(static_cast<float>(static_cast<double>(body.GetY()) +
                                     static_cast<double>(sy) * half *
                                         static_cast<double>(deltat)));
    }
    absolutetime = absolutetime + deltat;
}

UniverseFileResult univers::SaveUniverse(wxString filename) const
{
    return universefile::SaveFile(mysys, filename);
}

UniverseFileResult univers::LoadUniverse(wxString filename)
{
    // LoadFile replaces the bodies only once the file has been read whole, so
    // a mistyped name or an unreadable file leaves the universe as it was.
    const UniverseFileResult result = universefile::LoadFile(filename, &mysys);
    if (result.ok)
        absolutetime = 0.0f;
    return result;
}

bool univers::CheckPointAsNumericSeparator()
{
    return universefile::CheckPointAsNumericSeparator();
}

void univers::ChangeCommaToPoint(wxString* str)
{
    universefile::ChangeCommaToPoint(str);
}

void univers::ChangePointToComma(wxString* str)
{
    universefile::ChangePointToComma(str);
}

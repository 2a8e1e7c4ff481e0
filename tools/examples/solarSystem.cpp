// The Sun and the eight planets on 1 January 2026, in one plane: the
// example written with every digit of its double-precision state, so that
// the reader rounds each value once, to the nearest float.

#include <cstdio>
#include <string>

#include "exampleUniverses.h"

namespace examples
{
namespace
{
struct Body
{
    double mass;           // kg: the body's GM (DE440) over the program's G
    double radius;         // m, mean
    double x, y, vx, vy;   // m, m/s: barycentric, ecliptic plane, x to the J2000 equinox
    unsigned char r, g, b; // colour
    const char* name;
};

// 2026-01-01 00:00 TT, from solar-system-2026.md of the project's shared
// data. Heliocentric positions from the VSOP87 theory, the
// Earth and the Moon as one body at their barycentre; a Newtonian nine-body
// state fitted to them over 2026-2036, each orbit turned into the ecliptic
// about its line of nodes (which keeps its size, shape and period), the whole
// moved to the barycentre.
const Body kBodies[] = {
    {1.98969175474182046e+30, 6.957e8, -4.59092355175380886e+08, -8.27939365935378432e+08,
     1.24271510774146012e+01, 3.08109444062227733e-01, 255, 200, 0, "Sun"},
    {3.30312871829085463e+23, 2.4397e6, -3.25595869957979927e+10, -6.21277157873900986e+10,
     3.35267010284956268e+04, -2.05152636334743147e+04, 140, 140, 140, "Mercury"},
    {4.87044365817091487e+24, 6.0518e6, 1.29023045463550625e+10, -1.08817494980346527e+11,
     3.45908979513635641e+04, 4.14344445676514624e+03, 220, 170, 80, "Venus"},
    {6.04952377064467793e+24, 6.371e6, -2.65295023799597054e+10, 1.43950664082871613e+11,
     -2.97887214688409913e+04, -5.39084444633791918e+03, 0, 90, 255, "Earth-Moon"},
    {6.42104584947526246e+23, 3.3895e6, 5.05596679196315002e+10, -2.08379285858554474e+11,
     2.44648813901825670e+04, 7.85693045035335945e+03, 210, 70, 30, "Mars"},
    {1.89974159070464758e+27, 6.9911e7, -2.53910128658571442e+11, 7.36512160150281250e+11,
     -1.25104183966252094e+04, -3.63901419586152042e+03, 200, 160, 120, "Jupiter"},
    {5.68824360446776632e+26, 5.8232e7, 1.42293210949965283e+12, 3.81567720855226898e+10,
     -7.86187704146789770e+02, 9.63664990789201329e+03, 230, 200, 130, "Saturn"},
    {8.68749085457271352e+25, 2.5362e7, 1.47765700313358447e+12, 2.51235588305368408e+12,
     -5.92051967225600583e+03, 3.13512943173317990e+03, 150, 210, 230, "Uranus"},
    {1.02496658179610199e+26, 2.4622e7, 4.46962945541147949e+12, 7.81453523773619080e+10,
     -1.28192664845101064e+02, 5.46731587785938791e+03, 60, 90, 220, "Neptune"},
};

std::string Line(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

univers SolarSystem2026()
{
    univers u;
    for (const Body& b : kBodies)
    {
        systeme body(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.vx),
                     static_cast<float>(b.vy), static_cast<float>(b.mass),
                     static_cast<float>(b.radius));
        body.SetRGB(b.r, b.g, b.b);
        u.AddSystem(body);
        u.GetBodies().SetName(u.GetBodies().GetCount() - 1, b.name);
    }
    return u;
}

std::string SolarSystem2026Text()
{
    // The save file's own layout, with 17 significant digits (%.16e: enough
    // to give back each double exactly) where the writer's %e keeps seven;
    // a line holding "//" outside a body's block is skipped by the reader.
    std::string text = "// Pelastrum save file\n"
                       "// Saved under Macintosh operating system\n"
                       "// There are 9 Objects in this Universe\n"
                       "// The Sun, Mercury, Venus, the Earth-Moon barycentre, Mars, Jupiter, "
                       "Saturn, Uranus and Neptune on 2026-01-01 00:00 TT, in the ecliptic plane.\n"
                       "// Heliocentric positions from the VSOP87 theory (as astronomy-engine "
                       "2.1.19 computes it); a Newtonian nine-body "
                       "state fitted to them over 2026-2036, each orbit turned into the ecliptic "
                       "about its line of nodes, moved to the barycentre.\n"
                       "// Masses are GM (DE440) over G = 6.67e-11. x points to the J2000 "
                       "equinox. Values to 17 digits; the program keeps them as floats.\n\n";
    int index = 0;
    for (const Body& b : kBodies)
    {
        text += "Object " + std::to_string(index++) + "\n";
        text += Line("Mass = %.16e kg\n", b.mass);
        text += Line("Radius = %.16e m\n", b.radius);
        text += Line("X = %.16e m\n", b.x);
        text += Line("Y = %.16e m\n", b.y);
        text += Line("VX = %.16e m/s\n", b.vx);
        text += Line("VY = %.16e m/s\n", b.vy);
        text += "R = " + std::to_string(b.r) + "\nG = " + std::to_string(b.g) +
                "\nB = " + std::to_string(b.b) + "\n" + sessionfile::FormatName(b.name) + "\n";
    }
    return text;
}
} // namespace examples

#include "startingUniverse.h"

namespace
{
struct StartingBody
{
    float x, y, vx, vy, mass, radius; // m, m, m/s, m/s, kg, m
    unsigned char r, g, b;
};

const StartingBody kStartingBodies[] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 5.98e24f, 6378000.0f, 0, 0, 255},
    {4.22e7f, 0.0f, 0.0f, 3100.0f, 250.0f, 20.0f, 255, 0, 0},
    {0.0f, 4.22e7f, -3100.0f, 0.0f, 500.0f, 20.0f, 0, 255, 0},
    {0.0f, -4.22e7f, 3100.0f, 0.0f, 250.0f, 20.0f, 0, 255, 255},
    {-4.22e7f, 0.0f, 0.0f, -3100.0f, 250.0f, 20.0f, 255, 0, 255},
    {2e7f, 0.0f, 0.0f, -3970.0f, 500.0f, 15.0f, 100, 100, 220},
};
} // namespace

void AddStartingBodies(univers& universe)
{
    for (const StartingBody& s : kStartingBodies)
    {
        systeme body(s.x, s.y, s.vx, s.vy, s.mass, s.radius);
        body.SetRGB(s.r, s.g, s.b);
        universe.AddSystem(body);
    }
}

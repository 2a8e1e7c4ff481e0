#ifndef PELASTRUM_TESTS_PLANEMAPPINGCASES_H
#define PELASTRUM_TESTS_PLANEMAPPINGCASES_H

// Where the plane view puts a body, for a 600 x 450 area whose centre is
// (300, 225): checked on the mapping's own numbers (no display) and on the
// pixels of a painted frame.

namespace testsupport
{
/// One body around an origin body, and the pixel and radius it must get.
struct MappingCase
{
    const char* what;
    float zoom;         // px/m
    float ox, oy;       // origin body, m
    float x, y, radius; // the body under test, m
    int px, py, r;      // where it must be drawn, px
};

inline const MappingCase kMappingCases[] = {
    {"right of the origin", 2e-6f, 0, 0, 4.22e7f, 0, 20, 384, 225, 3},
    {"above the origin", 2e-6f, 0, 0, 0, 4.22e7f, 20, 300, 141, 3},
    {"left of the origin", 2e-6f, 0, 0, -4.22e7f, 0, 20, 216, 225, 3},
    {"below the origin", 2e-6f, 0, 0, 0, -4.22e7f, 20, 300, 309, 3},
    {"radius 6378000 m is 12 px", 2e-6f, 0, 0, 4.22e7f, 0, 6378000, 384, 225, 12},
    {"-1.9 px truncates to -1", 2e-6f, 0, 0, -950000, 4.22e7f, 20, 299, 141, 3},
    {"1.9 px truncates to 1", 2e-6f, 0, 0, 950000, -4.22e7f, 20, 301, 309, 3},
    {"zoomed in: 168.8 px", 4e-6f, 0, 0, 4.22e7f, 0, 20, 468, 225, 3},
    {"zoomed in: radius 25.5 px", 4e-6f, 0, 0, 4.22e7f, 0, 6378000, 468, 225, 25},
    {"zoomed out: 42.2 px, radius 6.4 px", 1e-6f, 0, 0, 4.22e7f, 0, 6378000, 342, 225, 6},
    {"origin body away from world origin", 2e-6f, 1e7f, -3e7f, 5.22e7f, -3e7f, 20, 384, 225, 3},
};
} // namespace testsupport

#endif // PELASTRUM_TESTS_PLANEMAPPINGCASES_H

/*
 * Gets one pair's pull by running the one-lane kernel with count 1.
 */
#include "pairPull.h"

#include "kernels.h"

PairPull PairPullOf(float xi, float yi, double miG, float xj, float yj, float mj)
{
    PairPull p{};
    KernelsPurec().pulls(xi, yi, miG, &xj, &yj, &mj, 1, &p.x, &p.y);
    return p;
}

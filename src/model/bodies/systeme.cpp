#include "systeme.h"

systeme::systeme(float x, float y, float vx, float vy, float mass, float radius)
    : covx(vx), covy(vy), cx(x), cy(y), cvx(vx), cvy(vy), cmass(mass), cradius(radius)
{
}

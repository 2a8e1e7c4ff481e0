/*
 * Turns an integrator kind into its lower-case name and back; the reverse lookup tries each listed
 * kind through IntegratorName, so the spellings stand in one switch only.
 */
#include "integratorKind.h"

namespace
{
// A kind missing from this list would still have a name but could not be found by it.
constexpr IntegratorKind kKinds[] = {IntegratorKind::Classic, IntegratorKind::Leapfrog,
                                     IntegratorKind::Pefrl, IntegratorKind::Ias15};
} // namespace

const char* IntegratorName(IntegratorKind kind)
{
    switch (kind)
    {
    case IntegratorKind::Leapfrog:
        return "leapfrog";
    case IntegratorKind::Pefrl:
        return "pefrl";
    case IntegratorKind::Ias15:
        return "ias15";
    case IntegratorKind::Classic:
        break;
    }
    return "classic";
}

bool IntegratorFromName(const std::string& name, IntegratorKind* kind)
{
    for (const IntegratorKind k : kKinds)
        if (name == IntegratorName(k))
        {
            *kind = k;
            return true;
        }
    return false;
}

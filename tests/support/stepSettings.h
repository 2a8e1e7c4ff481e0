#ifndef PELASTRUM_TESTS_STEPSETTINGS_H
#define PELASTRUM_TESTS_STEPSETTINGS_H

// The ways this machine can take a gravity step: every instruction-set path
// its processor runs, each on the calling thread alone and shared with the
// second core. A step's bits must not depend on which one is taken.

#include <string>
#include <vector>

#include "gravityStep.h"
#include "mathPath.h"

namespace testsupport
{
/// One way of taking steps.
struct StepSetting
{
    MathPath path;
    bool shared; ///< steps of 128 bodies or more may use the second core
};

/// "avx, shared", "purec, one thread", ...
inline std::string NameOf(const StepSetting& setting)
{
    return std::string(MathPathName(setting.path)) + (setting.shared ? ", shared" : ", one thread");
}

/// Every path the processor runs, slowest first, each alone and shared.
inline std::vector<StepSetting> AllStepSettings()
{
    std::vector<StepSetting> settings;
    for (MathPath path : {MathPath::Purec, MathPath::Sse2, MathPath::Avx})
        if (MathPathRuns(path))
            for (bool shared : {false, true})
                settings.push_back({path, shared});
    return settings;
}

/// Steps take setting while this lives, then the best path, shared, again.
class UsingStepSetting
{
public:
    explicit UsingStepSetting(const StepSetting& setting)
    {
        SetMathPath(setting.path);
        AllowSharedStep(setting.shared);
    }
    ~UsingStepSetting()
    {
        SetMathPath(BestMathPath());
        AllowSharedStep(true);
    }
    UsingStepSetting(const UsingStepSetting&) = delete;
    UsingStepSetting& operator=(const UsingStepSetting&) = delete;
};
} // namespace testsupport

#endif // PELASTRUM_TESTS_STEPSETTINGS_H

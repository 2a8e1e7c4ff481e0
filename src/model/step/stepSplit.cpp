#include "stepSplit.h"

#include <algorithm>
#include <cmath>

void StepSplit::Begin(std::size_t count)
{
    const double n = static_cast<double>(count);
    middle = static_cast<std::size_t>(std::clamp((0.5 + middleShift) * n, 1.0, n - 1.0));
    const double from = static_cast<double>(middle) - ringShift * n;
    ringFrom = static_cast<std::size_t>(std::clamp(from, 0.0, n));
    for (std::size_t half : {0, 1})
    {
        stepperWaited[half] = 0;
        helperWaited[half] = 0;
    }
}

// The helper's waiting means it can take more partners of each row, the
// stepping thread's that it should take fewer. A share of the step's time
// waited calls for about as large a share of N moved (measured on a 2-core
// machine); half of it is moved at a time, so that the splits settle over a
// few steps.
void StepSplit::Rebalance(std::int64_t stepNs)
{
    constexpr double kGain = 0.5;
    constexpr double kLimit = 0.25; // share of N either way
    if (stepNs <= 0 || pinned)
        return;
    const auto imbalance = [&](std::size_t half) {
        return kGain * static_cast<double>(helperWaited[half] - stepperWaited[half]) /
               static_cast<double>(stepNs);
    };
    ringShift = std::clamp(ringShift + imbalance(0), -kLimit, kLimit);
    middleShift = std::clamp(middleShift + imbalance(1), -kLimit, kLimit);
}

void StepSplit::Pin(double middleShare, double ringShare)
{
    pinned = !std::isnan(middleShare) && !std::isnan(ringShare);
    middleShift = pinned ? std::clamp(middleShare, -0.45, 0.45) : 0.0;
    ringShift = pinned ? std::clamp(ringShare, -1.0, 1.0) : 0.0;
}

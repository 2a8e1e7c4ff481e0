#include "progressMeter.h"

#include <cmath>
#include <cstdio>

ProgressMeter::ProgressMeter(std::uint64_t totalSteps, Clock::time_point startTime)
    : total(totalSteps), start(startTime), lastShown(startTime)
{
}

std::string ProgressMeter::Update(std::uint64_t done, Clock::time_point now)
{
    if (now - start < kFirstDelay || (shownLength > 0 && now - lastShown < kInterval))
        return {};
    const double elapsed = std::chrono::duration<double>(now - start).count();
    std::string line = FormatLine(done, total, elapsed);
    const std::size_t length = line.size();
    if (length < shownLength)
        line.append(shownLength - length, ' ');
    shownLength = length;
    lastShown = now;
    return "\r" + line;
}

std::string ProgressMeter::Clear() const
{
    if (shownLength == 0)
        return {};
    return "\r" + std::string(shownLength, ' ') + "\r";
}

std::string ProgressMeter::FormatLine(std::uint64_t done, std::uint64_t total,
                                      double elapsedSeconds)
{
    // Rounded down, so that 100% means finished.
    const unsigned percent =
        total == 0
            ? 100u
            : static_cast<unsigned>(static_cast<double>(done) / static_cast<double>(total) * 100.0);
    const double rate = elapsedSeconds > 0.0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
    char text[96];
    if (rate <= 0.0 || done > total)
    {
        std::snprintf(text, sizeof text, "%3u%% | %.0f steps/s | --:--:-- left", percent, rate);
        return text;
    }
    // Rounded up: "0:00:00 left" only once nothing is left.
    const double left = std::ceil(static_cast<double>(total - done) / rate);
    const unsigned long long secs =
        left < 3.6e9 ? static_cast<unsigned long long>(left) : 3599999999ull;
    std::snprintf(text, sizeof text, "%3u%% | %.0f steps/s | %llu:%02llu:%02llu left", percent,
                  rate, secs / 3600, secs / 60 % 60, secs % 60);
    return text;
}

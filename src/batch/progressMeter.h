#ifndef PELASTRUM_BATCH_PROGRESSMETER_H
#define PELASTRUM_BATCH_PROGRESSMETER_H

// The progress line of a long run: percentage, steps per second, time left.
// Time is passed in, so that the meter can be driven without waiting.

#include <chrono>
#include <cstdint>
#include <string>

/// Decides when to show a progress line and what it says. Short runs show
/// nothing: the first line comes after kFirstDelay, later ones at most every
/// kInterval.
class ProgressMeter
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kFirstDelay = std::chrono::milliseconds(500);
    static constexpr Clock::duration kInterval = std::chrono::milliseconds(250);

    /// A run of totalSteps steps that starts at start.
    ProgressMeter(std::uint64_t totalSteps, Clock::time_point start);

    /// The text to write after done steps at now: a carriage return and the
    /// line, padded to wipe a longer earlier one; empty when no line is due.
    std::string Update(std::uint64_t done, Clock::time_point now);
    /// The text that wipes the line last shown; empty when none was shown.
    std::string Clear() const;

    /// " 42% | 1234 steps/s | 0:01:05 left" for done of total steps after
    /// elapsed seconds; the time left assumes the rate so far holds.
    static std::string FormatLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds);

private:
    std::uint64_t total;
    Clock::time_point start;
    Clock::time_point lastShown;
    std::size_t shownLength = 0; // characters of the line on screen, 0 when none
};

#endif // PELASTRUM_BATCH_PROGRESSMETER_H

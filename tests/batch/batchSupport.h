#ifndef PELASTRUM_TESTS_BATCH_BATCHSUPPORT_H
#define PELASTRUM_TESTS_BATCH_BATCHSUPPORT_H

// Helpers shared by the tests of pelastrum-batch: bodies and universes to
// run, universe files both ways, and the tool's CSV and report read back.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/modelSupport.h"
#include "univers.h"

namespace batchtest
{
/// Whether part occurs in text.
inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

/// A body at (x, y) m moving at (vx, vy) m/s, of mass kg and radius m.
inline systeme Body(float x, float y, float vx, float vy, float mass, float radius = 1000.0f)
{
    return systeme(x, y, vx, vy, mass, radius);
}

/// Earth and Moon with values that are not round in binary.
inline univers EarthMoon()
{
    systeme earth = Body(0, 0, 0, -12.6f, 5.98e24f, 6.378e6f);
    earth.SetRGB(0, 0, 255);
    systeme moon = Body(3.844e8f, 1.25e6f, -3.3f, 1022.0f, 7.35e22f, 1.737e6f);
    moon.SetRGB(200, 200, 200);
    return testsupport::UniverseOf({earth, moon});
}

/// Saves u to path with the model's writer; returns path.
inline std::string SaveTo(const univers& u, const std::string& path)
{
    const UniverseFileResult r = u.SaveUniverse(path);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    return path;
}

/// The universe in path, read with the model's reader.
inline univers LoadFrom(const std::string& path)
{
    univers u;
    const UniverseFileResult r = u.LoadUniverse(path);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    return u;
}

/// Reads the whole of text as a T, as from_chars does (no locale, no
/// blanks); false when text holds anything else.
template <typename T> bool ParseField(const std::string& text, T* value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

/// One row of the trajectory CSV.
struct CsvRow
{
    std::uint64_t step = 0;
    double time = 0; ///< s
    int object = 0;
    float x = 0, y = 0;   ///< m
    float vx = 0, vy = 0; ///< m/s
};

/// Every row of a CSV that the tool wrote; a wrong header or a malformed
/// line fails the test.
inline std::vector<CsvRow> ReadCsv(const std::string& text)
{
    std::vector<CsvRow> rows;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "step,time_s,object,x_m,y_m,vx_m_s,vy_m_s")
    {
        ADD_FAILURE() << "header: " << line;
        return rows;
    }
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string part; std::getline(fields, part, ',');)
            f.push_back(part);
        CsvRow r;
        // from_chars reads the float nearest to the text: bit for bit what
        // the tool printed, if it printed enough digits.
        if (f.size() != 7 || !ParseField(f[0], &r.step) || !ParseField(f[1], &r.time) ||
            !ParseField(f[2], &r.object) || !ParseField(f[3], &r.x) || !ParseField(f[4], &r.y) ||
            !ParseField(f[5], &r.vx) || !ParseField(f[6], &r.vy))
        {
            ADD_FAILURE() << "row: " << line;
            return rows;
        }
        rows.push_back(r);
    }
    return rows;
}

/// The numbers after label on the report line that starts with it; a
/// report without that line fails the test.
inline std::vector<double> ReportNumbers(const std::string& report, const std::string& label)
{
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(label, 0) != 0)
            continue;
        std::vector<double> numbers;
        std::istringstream rest(line.substr(label.size()));
        for (std::string token; rest >> token;)
        {
            double v = 0;
            if (ParseField(token, &v))
                numbers.push_back(v);
        }
        return numbers;
    }
    ADD_FAILURE() << "no line " << label << " in\n" << report;
    return {};
}
} // namespace batchtest

#endif // PELASTRUM_TESTS_BATCH_BATCHSUPPORT_H

#include "csvOutput.h"

#include <charconv>
#include <system_error>

std::string FormatNumber(double value)
{
    // to_chars with a precision is defined to match printf under the C locale,
    // and it never looks at the process's locale: no ',' can slip in.
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    if (ec != std::errc())
        return "nan"; // cannot happen: 9 digits and an exponent fit in 64 bytes
    return std::string(buffer, end);
}

std::string CsvHeader()
{
    return "step,time_s,object,x_m,y_m,vx_m_s,vy_m_s\n";
}

void AppendCsvRows(std::string* out, std::uint64_t step, double time, const univers& u)
{
    // The step and time are the same on every row of this step.
    const std::string prefix = std::to_string(step) + "," + FormatNumber(time) + ",";
    const int count = u.GetSystemNumber();
    for (int i = 0; i < count; ++i)
    {
        const systeme b = u.GetSystem(i);
        *out += prefix;
        *out += std::to_string(i);
        for (const float v : {b.GetX(), b.GetY(), b.GetVx(), b.GetVy()})
        {
            *out += ',';
            *out += FormatNumber(static_cast<double>(v));
        }
        *out += '\n';
    }
}

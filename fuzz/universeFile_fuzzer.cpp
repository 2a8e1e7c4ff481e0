// libFuzzer target for the save-file reader. Every input is read twice, under
// the C locale ('.' as decimal separator) and under German (','), and after
// each read the fuzzer checks what the program relies on:
//   - every body read is finite in every value (a non-finite body would
//     spread NaN through the gravity step and the view);
//   - the reader's answer does not depend on the locale: both reads give the
//     same bodies, bit for bit, and the same count of dropped blocks;
//   - no more bodies and dropped blocks than lines that can start a block;
//   - saving what was read and reading that back gives the same bodies (to
//     the seven significant digits the file keeps) and drops nothing.
// A broken invariant aborts, which libFuzzer reports as a crash with the input.
//
// Build and run: make fuzz (FUZZ_SECONDS=60 by default).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "support/modelSupport.h"
#include "systeme.h"
#include "univers.h"
#include "universeFile.h"

namespace
{
[[noreturn]] void Broken(const char* what, std::size_t body = 0)
{
    std::fprintf(stderr, "universe file fuzzer: %s (body %zu)\n", what, body);
    std::abort();
}

bool BitEqual(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBody(const systeme& a, const systeme& b)
{
    return BitEqual(a.GetX(), b.GetX()) && BitEqual(a.GetY(), b.GetY()) &&
           BitEqual(a.GetVx(), b.GetVx()) && BitEqual(a.GetVy(), b.GetVy()) &&
           BitEqual(a.GetOVx(), b.GetOVx()) && BitEqual(a.GetOVy(), b.GetOVy()) &&
           BitEqual(a.GetMass(), b.GetMass()) && BitEqual(a.GetRadius(), b.GetRadius()) &&
           a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
}

// Lines that contain "Object" and no "//": only these can start a block.
std::size_t BlockStarts(std::string_view bytes)
{
    std::size_t starts = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i)
    {
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        const std::string_view line = bytes.substr(begin, i - begin);
        if (line.find("Object") != std::string_view::npos &&
            line.find("//") == std::string_view::npos)
            ++starts;
        begin = i + 1;
    }
    return starts;
}

void CheckRead(const universefile::Parsed& read, std::string_view bytes)
{
    const systemeTab& bodies = read.bodies;
    if (read.droppedBlocks < 0 ||
        bodies.GetCount() + static_cast<std::size_t>(read.droppedBlocks) > BlockStarts(bytes))
        Broken("more bodies and dropped blocks than lines that start a block");
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
    {
        const systeme& b = bodies[i];
        const float values[] = {b.GetX(),   b.GetY(),   b.GetVx(),   b.GetVy(),
                                b.GetOVx(), b.GetOVy(), b.GetMass(), b.GetRadius()};
        for (float v : values)
            if (!std::isfinite(v))
                Broken("a body read is not finite", i);
        if (!BitEqual(b.GetOVx(), b.GetVx()) || !BitEqual(b.GetOVy(), b.GetVy()))
            Broken("a body read has an old velocity of its own", i);
    }

    // Save what was read, under the current locale, and read it back.
    const std::string saved = universefile::Format(bodies);
    const universefile::Parsed again = universefile::Parse(saved);
    if (again.droppedBlocks != 0)
        Broken("a re-saved file drops blocks");
    if (again.bodies.GetCount() != bodies.GetCount())
        Broken("a re-saved file reads back a different number of bodies");
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
    {
        const systeme& a = bodies[i];
        const systeme& b = again.bodies[i];
        const float pairs[][2] = {{a.GetX(), b.GetX()},       {a.GetY(), b.GetY()},
                                  {a.GetVx(), b.GetVx()},     {a.GetVy(), b.GetVy()},
                                  {a.GetMass(), b.GetMass()}, {a.GetRadius(), b.GetRadius()}};
        for (const auto& p : pairs)
            if (!testsupport::SameToSevenDigits(p[0], p[1]))
                Broken("a re-saved body reads back with another value", i);
        if (a.GetRed() != b.GetRed() || a.GetGreen() != b.GetGreen() || a.GetBlue() != b.GetBlue())
            Broken("a re-saved body reads back with another colour", i);
    }
}

// The German locale for as long as it lives; the C locale again after it.
std::unique_ptr<wxLocale> German()
{
    wxLogNull quiet;
    auto locale = std::make_unique<wxLocale>(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT);
    if (universefile::CheckPointAsNumericSeparator())
        Broken("the German locale did not take effect");
    return locale;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // wxLocale needs the toolkit's base library; it stays up for the whole run.
    if (!wxInitialize())
        Broken("the toolkit's base library did not initialise");
    if (!wxLocale::IsAvailable(wxLANGUAGE_GERMAN))
    {
        std::fprintf(stderr, "universe file fuzzer: the de_DE.UTF-8 locale is missing "
                             "(run make deps)\n");
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (!universefile::CheckPointAsNumericSeparator())
        Broken("the C locale is not in effect");
    const universefile::Parsed point = universefile::Parse(bytes);
    CheckRead(point, bytes);

    const std::unique_ptr<wxLocale> german = German();
    const universefile::Parsed comma = universefile::Parse(bytes);
    CheckRead(comma, bytes);

    if (comma.droppedBlocks != point.droppedBlocks ||
        comma.bodies.GetCount() != point.bodies.GetCount())
        Broken("the locale changed which blocks were read");
    for (std::size_t i = 0; i < point.bodies.GetCount(); ++i)
        if (!SameBody(point.bodies[i], comma.bodies[i]))
            Broken("the locale changed a body read", i);
    return 0;
}

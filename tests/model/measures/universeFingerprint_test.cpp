#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "integrator.h"
#include "rangeGuard.h"
#include "startingUniverse.h"
#include "support/lcgCloud.h"
#include "support/modelSupport.h"
#include "support/stepSettings.h"
#include "univers.h"
#include "universeFingerprint.h"

namespace
{
// FNV-1a, 64 bits, over bytes: written out here as the oracle for the model's.
std::uint64_t Fnv1a(const std::vector<unsigned char>& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 0x100000001b3ull;
    return h;
}

void AppendFloat(std::vector<unsigned char>& bytes, float v)
{
    const std::uint32_t b = testsupport::Bits(v);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(b >> shift));
}

std::string Hex(std::uint64_t v)
{
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

univers Of(std::initializer_list<systeme> bodies)
{
    return testsupport::UniverseOf(bodies);
}

systeme Coloured(systeme b, unsigned char r, unsigned char g, unsigned char bl)
{
    b.SetRGB(r, g, bl);
    return b;
}
} // namespace

TEST(UniverseFingerprint, HashesTheBytesOfEveryFieldInOrder)
{
    // The oracle itself against the published FNV-1a test vectors.
    ASSERT_EQ(Fnv1a({}), 0xcbf29ce484222325ull);
    ASSERT_EQ(Fnv1a({'a'}), 0xaf63dc4c8601ec8cull);
    ASSERT_EQ(Fnv1a({'f', 'o', 'o', 'b', 'a', 'r'}), 0x85944171f73967e8ull);

    systeme a(1.5f, -2e7f, 3.25f, -0.0f, 6e24f, 6.4e6f);
    a.SetVx(-7.5f); // old vx 3.25 now differs from vx
    a = Coloured(a, 1, 128, 255);
    const systeme b = Coloured(systeme(-1e-40f, 9e9f, 0.0f, 12.0f, 0.0f, 1.0f), 200, 0, 17);
    univers u = Of({a, b});
    u.SetAbsoluteTime(4500.0f);

    std::vector<unsigned char> bytes;
    for (const systeme& s : {a, b})
    {
        for (float v : {s.GetX(), s.GetY(), s.GetVx(), s.GetVy(), s.GetOVx(), s.GetOVy(),
                        s.GetMass(), s.GetRadius()})
            AppendFloat(bytes, v);
        bytes.insert(bytes.end(), {s.GetRed(), s.GetGreen(), s.GetBlue()});
    }
    AppendFloat(bytes, 4500.0f);
    EXPECT_EQ(Hex(UniverseFingerprint(u)), Hex(Fnv1a(bytes)));

    std::vector<unsigned char> emptyAtZero;
    AppendFloat(emptyAtZero, 0.0f);
    EXPECT_EQ(Hex(UniverseFingerprint(univers())), Hex(Fnv1a(emptyAtZero)));
}

// Any one bit of any field, the order of the bodies and their number all
// change the fingerprint; a copy does not.
TEST(UniverseFingerprint, SeesEveryChange)
{
    const univers base =
        Of({Coloured(systeme(1e7f, -2e7f, 30.0f, -40.0f, 6e24f, 6.4e6f), 10, 20, 30),
            Coloured(systeme(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), 0, 0, 0)});
    const std::uint64_t baseHash = UniverseFingerprint(base);
    EXPECT_EQ(UniverseFingerprint(univers(base)), baseHash);

    auto next = [](float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); };
    using Change = std::function<void(univers&)>;
    auto onBody = [](int i, const std::function<void(systeme&)>& change) {
        return [i, change](univers& u) {
            systeme b = u.GetSystem(i);
            change(b);
            // Rebuild in order with body i replaced.
            univers out;
            for (int k = 0; k < u.GetSystemNumber(); ++k)
                out.AddSystem(k == i ? b : u.GetSystem(k));
            out.SetAbsoluteTime(u.GetAbsoluteTime());
            u = out;
        };
    };
    struct Case
    {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"x", onBody(0, [&](systeme& b) { b.SetX(next(b.GetX())); })},
        {"y", onBody(0, [&](systeme& b) { b.SetY(next(b.GetY())); })},
        {"vx (and old vx)", onBody(0, [&](systeme& b) { b.SetVx(next(b.GetVx())); })},
        {"old vx alone", onBody(0,
                                [&](systeme& b) {
                                    b.SetVx(b.GetVx() + 1.0f);
                                    b.SetVx(30.0f);
                                })},
        {"old vy alone", onBody(0,
                                [&](systeme& b) {
                                    b.SetVy(b.GetVy() + 1.0f);
                                    b.SetVy(-40.0f);
                                })},
        {"mass", onBody(0,
                        [&](systeme& b) {
                            b = Coloured(systeme(b.GetX(), b.GetY(), b.GetVx(), b.GetVy(),
                                                 next(b.GetMass()), b.GetRadius()),
                                         10, 20, 30);
                        })},
        {"radius", onBody(0,
                          [&](systeme& b) {
                              b = Coloured(systeme(b.GetX(), b.GetY(), b.GetVx(), b.GetVy(),
                                                   b.GetMass(), next(b.GetRadius())),
                                           10, 20, 30);
                          })},
        {"red", onBody(0, [](systeme& b) { b.SetRGB(11, 20, 30); })},
        {"green", onBody(0, [](systeme& b) { b.SetRGB(10, 21, 30); })},
        {"blue", onBody(0, [](systeme& b) { b.SetRGB(10, 20, 31); })},
        {"-0 for +0", onBody(1, [](systeme& b) { b.SetX(-0.0f); })},
        {"time", [&](univers& u) { u.SetAbsoluteTime(next(u.GetAbsoluteTime())); }},
        {"order",
         [](univers& u) {
             univers out = Of({u.GetSystem(1), u.GetSystem(0)});
             u = out;
         }},
        {"one more body", [](univers& u) { u.AddSystem(systeme()); }},
        {"one body less", [](univers& u) { u.RemoveSystem(1); }},
    };
    for (const Case& c : cases)
    {
        univers changed = base;
        c.change(changed);
        ASSERT_NE(testsupport::FirstDifference(changed, base), "") << c.name << ": no change made";
        EXPECT_NE(UniverseFingerprint(changed), baseHash) << c.name;
    }
}

class UniverseFingerprintOnPath : public testsupport::OnEveryMathPath
{
};
INSTANTIATE_EVERY_MATH_PATH(UniverseFingerprintOnPath);

// Fingerprints of universes after many steps, committed once: every machine,
// every path and both thread counts must reproduce them bit for bit.
//
// Produced on an x86-64 machine with AVX by this test itself: first run with
// the constants at 0, which fails and prints each universe's fingerprint for
// every setting (all six agreed, in a gcc and in a clang build), then
// pasted; the AVX-512 path, added later, gives them unchanged. Change them only together with a
// deliberate change of the step's bits, and say why. The IAS15 rows also fix its choice of
// substeps: any change of its step-size control changes them.
TEST_P(UniverseFingerprintOnPath, CommittedFingerprintsHold)
{
    auto starting = [] {
        univers u;
        AddStartingBodies(u);
        return u;
    };
    struct Case
    {
        const char* name;
        univers start;
        int steps;
        float dt; // s
        std::uint64_t want;
        IntegratorKind kind = IntegratorKind::Classic;
    };
    const univers coincident = Of({systeme(0, 0, 0, 0, 1e24f, 1), systeme(0, 0, 0, 0, 1e24f, 1),
                                   systeme(3e7f, 1e7f, 0, 0, 1e22f, 1)});
    const univers massless = Of({systeme(0, 0, -0.0f, 0, 0, 1), systeme(1e7f, 0, 0, 6000, 0, 1),
                                 systeme(1e7f, 0, -3, -0.0f, 0, 1)});
    const univers equalX =
        Of({systeme(5, 0, 0, 0, 1e24f, 1), systeme(5, 1.0000001e7f, 0, 0, 1e24f, 1),
            systeme(5, -2.3e7f, 0, 0, 1e20f, 1)});
    const Case cases[] = {
        {"starting universe, 20,000 steps of 150 s", starting(), 20000, 150.0f,
         0x3f8606cab338e1ceull},
        // Every third body a test particle; enough bodies for a shared step.
        {"cloud of 301 with test particles, 200 steps", testsupport::LcgCloud(301, 11, 1e9f, 1e22f),
         200, 600.0f, 0x48a29d2f5749efd9ull},
        {"coincident pair", coincident, 50, 150.0f, 0x34fa5abf91cdb8a9ull},
        {"massless only", massless, 100, 150.0f, 0x038381990007e9a9ull},
        {"equal x", equalX, 20, 60.0f, 0xa5f665b1e79bef1dull},
        // IAS15, whose substeps do not follow the ticks: a tick may be one
        // shortened substep or many.
        {"ias15, starting universe, 2,000 steps of 150 s", starting(), 2000, 150.0f,
         0x791c15748fe9ee1aull, IntegratorKind::Ias15},
        {"ias15, cloud of 301 with test particles, 10 steps of 600 s",
         testsupport::LcgCloud(301, 11, 1e9f, 1e22f), 10, 600.0f, 0xe855422191c1b3a4ull,
         IntegratorKind::Ias15},
        {"ias15, coincident pair", coincident, 50, 150.0f, 0x7b6a971fa41cf92dull,
         IntegratorKind::Ias15},
        // With nothing pulling, the same straight lines as Classic's.
        {"ias15, massless only", massless, 100, 150.0f, 0x038381990007e9a9ull,
         IntegratorKind::Ias15},
        {"ias15, equal x, 20 steps of 600 s", equalX, 20, 600.0f, 0x6e53fd6b3cd3576eull,
         IntegratorKind::Ias15},
        {"ias15, starting universe backwards, 500 steps of -150 s", starting(), 500, -150.0f,
         0x3818fdd0b6a882fcull, IntegratorKind::Ias15},
    };
    for (const Case& c : cases)
        for (const testsupport::StepSetting& setting : testsupport::StepSettingsOn(GetParam()))
        {
            const testsupport::UsingStepSetting scope(setting);
            univers u = c.start;
            Integrator integrator(c.kind);
            integrator.SetWorker(scope.Worker());
            integrator.SetMathPath(scope.Path());
            for (int s = 0; s < c.steps; ++s)
                integrator.Step(u, c.dt);
            EXPECT_TRUE(IsFinite(u)) << c.name << ", " << testsupport::NameOf(setting);
            EXPECT_EQ(Hex(UniverseFingerprint(u)), Hex(c.want))
                << c.name << ", " << testsupport::NameOf(setting);
        }
}

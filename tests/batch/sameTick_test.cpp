// The window's tick and the batch tool's step are one piece of code: the
// same universe ticked by a session and run by the tool ends in the same
// state, merges and all.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "batch/batchSupport.h"
#include "batch/childProcess.h"
#include "session.h"
#include "universeFingerprint.h"

using batchtest::Body;
using batchtest::ChildResult;
using batchtest::Contains;
using batchtest::RunTool;
using testsupport::TempFolder;
using testsupport::UniverseOf;

TEST(BatchTool, EndsWhereTheWindowsTicksEnd)
{
    TempFolder dir;
    // Two bodies that touch at once and a third that falls onto them later.
    const univers start =
        UniverseOf({Body(-100, 0, 0, 0, 3e10f, 150), Body(100, 0, 0, 0, 1e10f, 150),
                    Body(0, 3000, 0, -1, 1e9f, 100), Body(5e6f, 0, 0, 30, 1e3f, 1)});
    const std::string input = batchtest::SaveTo(start, dir / "in.plm");
    for (const char* integrator : {"classic", "pefrl"})
    {
        SCOPED_TRACE(integrator);
        const ChildResult r = RunTool(
            {input, "--integrator", integrator, "--merge", "--steps", "400", "--report"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;

        Session window(batchtest::LoadFrom(input));
        IntegratorKind kind = IntegratorKind::Classic;
        ASSERT_TRUE(IntegratorFromName(integrator, &kind));
        window.Apply(Change::Integrator(kind));
        window.GetClock().SetMerging(true);
        int merged = 0;
        for (int i = 0; i < 400; ++i)
            merged += static_cast<int>(window.GetClock().Tick().merges.merges.size());
        EXPECT_GE(merged, 2) << "the run merges";
        char expected[64];
        std::snprintf(expected, sizeof expected, "state fingerprint: 0x%016llx (end)\n",
                      static_cast<unsigned long long>(UniverseFingerprint(window.GetUniverse())));
        EXPECT_TRUE(Contains(r.out, expected)) << r.out;
    }
}

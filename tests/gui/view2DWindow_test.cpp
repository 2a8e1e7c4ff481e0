// The plane view window: its history of snapshots, zoom, origin and size,
// and the frame it paints through its own event table onto the screen.

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "framePainter.h"
#include "gui/framePaintSupport.h"
#include "gui/guiTestSupport.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "univArray.h"
#include "view2DWindow.h"

using namespace painttest;
using testsupport::FirstDifference;

namespace
{
class ViewWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "view test");
        view = new view2DWindow(frame, wxID_ANY);
        AddStartingBodies(universe);
        view->SetUnivers(&universe);
    }
    void TearDown() override
    {
        wxWeakRef<wxFrame> gone(frame);
        frame->Destroy();
        EXPECT_TRUE(guitest::PumpUntil([&] { return !gone; }));
    }

    univers universe;
    wxFrame* frame = nullptr;
    view2DWindow* view = nullptr; // owned by frame
};

TEST_F(ViewWindow, StartsWithTheBuiltInSettings)
{
    const ViewSettings& s = view->GetSettings();
    EXPECT_EQ(s.zoom, 2e-6f);
    EXPECT_EQ(view->GetZoom(), 2e-6f);
    EXPECT_EQ(s.vectorzoom, 0.05f);
    EXPECT_EQ(view->GetSystemOrigin(), 0);
    EXPECT_TRUE(s.showTrace);
    EXPECT_FALSE(s.showVectors);
    EXPECT_TRUE(s.showInfo);
    EXPECT_TRUE(view->GetHistory().IsEmpty());
    EXPECT_EQ(view->GetSize(), wxSize(600, 450));
    EXPECT_EQ(view->GetName(), "2DWindow");
    EXPECT_TRUE(view->GetAutoLayout());
}

TEST_F(ViewWindow, HistoryKeeps1001SnapshotsOldestFirst)
{
    auto expectTimes = [&](float first) {
        const univArray& h = view->GetHistory();
        for (std::size_t k = 0; k < h.GetCount(); ++k)
            ASSERT_EQ(h[k].GetAbsoluteTime(), first + static_cast<float>(k)) << "at " << k;
    };
    for (int i = 0; i < 1001; ++i)
    {
        universe.SetAbsoluteTime(static_cast<float>(i));
        view->Record();
    }
    ASSERT_EQ(view->GetHistory().GetCount(), 1001u);
    expectTimes(0.0f);

    universe.SetAbsoluteTime(1001.0f);
    view->Record(); // the 1002nd drops the first
    ASSERT_EQ(view->GetHistory().GetCount(), 1001u);
    expectTimes(1.0f);

    // Running on at the cap, round the storage several times.
    for (int i = 1002; i < 3500; ++i)
    {
        universe.SetAbsoluteTime(static_cast<float>(i));
        view->Record();
    }
    ASSERT_EQ(view->GetHistory().GetCount(), 1001u);
    expectTimes(2499.0f);
}

TEST_F(ViewWindow, SnapshotsAreDeepCopiesOfTheirMoment)
{
    const univers atRecording = universe;
    view->Record();
    for (int i = 0; i < 3; ++i)
        universe.UpdateTime(150.0f);
    view->Record();
    const univArray& h = view->GetHistory();
    ASSERT_EQ(h.GetCount(), 2u);
    EXPECT_EQ(FirstDifference(h[0], atRecording), "");
    EXPECT_EQ(FirstDifference(h[1], universe), "");
    EXPECT_NE(FirstDifference(h[0], universe), "");

    // Snapshots of many bodies reuse storage once the history is at its cap;
    // the reused snapshots must still be exact copies.
    universe = testsupport::RandomCloud(200, 3);
    for (int i = 0; i < 1005; ++i)
    {
        universe.SetAbsoluteTime(static_cast<float>(i));
        view->Record();
    }
    univers smaller = testsupport::RandomCloud(50, 4);
    view->SetUnivers(&smaller);
    view->Record();
    EXPECT_EQ(FirstDifference(h[h.GetCount() - 1], smaller), "");
    EXPECT_EQ(FirstDifference(h[h.GetCount() - 2], universe), "");
}

TEST_F(ViewWindow, ClearCacheEmptiesAndRecordingStartsAfresh)
{
    view->ClearCache(); // on an empty history: nothing happens
    EXPECT_TRUE(view->GetHistory().IsEmpty());
    for (int i = 0; i < 5; ++i)
        view->Record();
    view->ClearCache();
    EXPECT_EQ(view->GetHistory().GetCount(), 0u);
    universe.UpdateTime(150.0f);
    view->Record();
    ASSERT_EQ(view->GetHistory().GetCount(), 1u);
    EXPECT_EQ(FirstDifference(view->GetHistory()[0], universe), "");
}

TEST_F(ViewWindow, RecordWithoutAUniverseDoesNothing)
{
    view->SetUnivers(nullptr);
    view->Record();
    EXPECT_TRUE(view->GetHistory().IsEmpty());
}

TEST_F(ViewWindow, ZoomDoublesAndHalvesExactly)
{
    view->ZoomX2();
    EXPECT_EQ(view->GetZoom(), 4e-6f);
    view->UnZoomX2();
    EXPECT_EQ(view->GetZoom(), 2e-6f);
    for (int i = 0; i < 20; ++i)
        view->UnZoomX2();
    for (int i = 0; i < 20; ++i)
        view->ZoomX2();
    EXPECT_EQ(view->GetZoom(), 2e-6f);
    EXPECT_EQ(view->GetSettings().vectorzoom, 0.05f);
    EXPECT_EQ(view->GetSystemOrigin(), 0);
}

TEST_F(ViewWindow, OriginIsStoredAsGiven)
{
    view->SetSystemOrigin(-1);
    EXPECT_EQ(view->GetSystemOrigin(), -1);
    EXPECT_EQ(view->GetSettings().systemOrigin, -1);
    view->SetSystemOrigin(5);
    EXPECT_EQ(view->GetSystemOrigin(), 5);
}

TEST_F(ViewWindow, OnResizeFollowsTheParentsClientArea)
{
    frame->SetClientSize(800, 600);
    ASSERT_EQ(frame->GetClientSize(), wxSize(800, 600));
    view->OnResize();
    EXPECT_EQ(view->GetMinSize(), wxSize(800, 600));
    EXPECT_EQ(view->GetMaxSize(), wxSize(800, 600));
}

TEST_F(ViewWindow, DestroyingTheViewLeavesTheUniverseAlone)
{
    const univers before = universe;
    for (int i = 0; i < 3; ++i)
        view->Record();
    wxWeakRef<view2DWindow> gone(view);
    view->Destroy();
    EXPECT_TRUE(guitest::PumpUntil([&] { return !gone; }));
    EXPECT_EQ(FirstDifference(universe, before), "");
}

// The window paints through its event table, from its own settings, for its
// client area: even when the paint buffer, shared between windows, is still
// the larger one of an earlier, larger view, the centre and the read-out stay
// where the user sees them.
TEST_F(ViewWindow, PaintsItsClientAreaWhenShown)
{
    {
        wxFrame* big = new wxFrame(nullptr, wxID_ANY, "larger view");
        view2DWindow* bigView = new view2DWindow(big, wxID_ANY);
        bigView->SetUnivers(&universe);
        big->SetClientSize(900, 700);
        big->Show();
        ASSERT_TRUE(guitest::PumpUntil([&] { return bigView->IsShownOnScreen(); }));
        guitest::PumpFor(50);
        ASSERT_EQ(bigView->GetClientSize(), wxSize(900, 700));
        bigView->Refresh();
        bigView->Update();
        wxWeakRef<wxFrame> gone(big);
        big->Destroy();
        ASSERT_TRUE(guitest::PumpUntil([&] { return !gone; }));
    }

    frame->SetClientSize(600, 450);
    view->SetSystemOrigin(4); // body 4, at (-4.22e7, 0) m, drawn at the centre
    view->ZoomX2();
    view->Record();
    frame->Show();
    ASSERT_TRUE(guitest::PumpUntil([&] { return view->IsShownOnScreen(); }));
    guitest::PumpFor(50);
    ASSERT_EQ(view->GetClientSize(), wxSize(600, 450));
    view->Refresh();
    view->Update();

    // Read the window back from the screen.
    wxBitmap shot(600, 450, 24);
    {
        wxClientDC client(view);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, 600, 450, &client, 0, 0);
    }
    const wxImage img = shot.ConvertToImage();
    ExpectDisc(img, 300, 225, 3, Rgb{255, 0, 255}); // body 4
    ExpectDisc(img, 468, 225, 25, kBlue);           // body 0: 168.8 px right, radius 25.5 px
    EXPECT_EQ(At(img, 5, 5), kWhite);
    const ReadoutInk ink = InkOf(img);
    EXPECT_GT(ink.line1, 20);
    EXPECT_GT(ink.line2, 20);
}
} // namespace

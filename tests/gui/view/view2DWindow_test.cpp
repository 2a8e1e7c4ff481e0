// The plane view window: its zoom, the session's origin and history it
// shows, its size, and the frame it paints through its own event table onto
// the screen.

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "framePainter.h"
#include "gui/framePaintSupport.h"
#include "gui/guiTestSupport.h"
#include "session.h"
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
        view = new view2DWindow(frame, wxID_ANY, session);
    }
    void TearDown() override
    {
        wxWeakRef<wxFrame> gone(frame);
        frame->Destroy();
        EXPECT_TRUE(guitest::PumpUntil([&] { return !gone; }));
    }

    static univers Starting()
    {
        univers u;
        AddStartingBodies(u);
        return u;
    }

    Session session{Starting()};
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

TEST_F(ViewWindow, ShowsTheSessionsHistoryAndRepaintsWhenItChanges)
{
    int paints = 0;
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    frame->Show();
    ASSERT_TRUE(guitest::PumpUntil([&] { return view->IsShownOnScreen(); }));
    guitest::PumpFor(50);
    session.GetClock().Tick();
    session.GetClock().Tick();
    EXPECT_EQ(&view->GetHistory(), &session.GetHistory().GetSnapshots());
    EXPECT_EQ(view->GetHistory().GetCount(), 2u);
    EXPECT_GE(paints, 2) << "each tick is painted at once";
    const int before = paints;
    session.GetClock().SetTimeStep(300.0f); // nothing the view draws
    EXPECT_EQ(paints, before);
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

TEST_F(ViewWindow, OriginIsTheSessionsAsGiven)
{
    session.SetOrigin(-1);
    EXPECT_EQ(view->GetSystemOrigin(), -1);
    EXPECT_EQ(view->GetSettings().systemOrigin, -1);
    session.SetOrigin(ViewOrigin(5, true));
    EXPECT_EQ(view->GetSystemOrigin(), 5);
    EXPECT_TRUE(view->IsCentreOfMass());
    EXPECT_TRUE(view->GetSettings().centreOfMass);
}

TEST_F(ViewWindow, OnResizeFollowsTheParentsClientArea)
{
    frame->SetClientSize(800, 600);
    ASSERT_EQ(frame->GetClientSize(), wxSize(800, 600));
    view->OnResize();
    EXPECT_EQ(view->GetMinSize(), wxSize(800, 600));
    EXPECT_EQ(view->GetMaxSize(), wxSize(800, 600));
}

TEST_F(ViewWindow, DestroyingTheViewLeavesTheSessionAlone)
{
    for (int i = 0; i < 3; ++i)
        session.RecordNow();
    const univers before = session.GetUniverse();
    wxWeakRef<view2DWindow> gone(view);
    view->Destroy();
    EXPECT_TRUE(guitest::PumpUntil([&] { return !gone; }));
    EXPECT_EQ(FirstDifference(session.GetUniverse(), before), "");
    EXPECT_EQ(session.GetHistory().GetCount(), 3u);
    session.GetClock().Tick(); // no listener is left to call
    EXPECT_EQ(session.GetHistory().GetCount(), 4u);
}

// The window paints through its event table, from its own settings, for its
// client area: even when the paint buffer, shared between windows, is still
// the larger one of an earlier, larger view, the centre and the read-out stay
// where the user sees them.
TEST_F(ViewWindow, PaintsItsClientAreaWhenShown)
{
    {
        wxFrame* big = new wxFrame(nullptr, wxID_ANY, "larger view");
        view2DWindow* bigView = new view2DWindow(big, wxID_ANY, session);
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
    session.SetOrigin(4); // body 4, at (-4.22e7, 0) m, drawn at the centre
    view->ZoomX2();
    session.RecordNow();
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

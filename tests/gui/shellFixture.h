#ifndef PELASTRUM_TESTS_SHELLFIXTURE_H
#define PELASTRUM_TESTS_SHELLFIXTURE_H

#include "gui/guiTestSupport.h"

#include <wx/weakref.h>

#include "Pelastrum.h"

/// A main window as the program opens it, shown and painted once; destroyed
/// (and the destruction waited for) after each test.
class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
        frame->Show(true);
        frame->Raise();
        // No window manager under Xvfb: activation and the first paint come
        // from the event loop.
        guitest::PumpUntil([&] { return frame->IsActive(); }, 2000);
        guitest::PumpFor(50);
    }

    void TearDown() override
    {
        wxWeakRef<MyFrame> ref(frame);
        frame->Destroy();
        guitest::PumpUntil([&] { return ref.get() == nullptr; }, 2000);
    }

    /// Sends a menu command as the menu or its accelerator would.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    univers& Universe() { return *frame->GetUnivers(); }
    view2DWindow& View() { return *frame->GetView(); }

    MyFrame* frame = nullptr;
};

#endif // PELASTRUM_TESTS_SHELLFIXTURE_H

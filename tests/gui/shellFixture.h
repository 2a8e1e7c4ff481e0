#ifndef PELASTRUM_TESTS_SHELLFIXTURE_H
#define PELASTRUM_TESTS_SHELLFIXTURE_H

#include "gui/guiTestSupport.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "Pelastrum.h"
#include "configFile.h"
#include "graphsWindow.h"
#include "planeMapping.h"
#include "support/fileSupport.h"
#include "view2DWindow.h"

/// A main window as the program opens it, shown and painted once; destroyed
/// (and the destruction waited for) after each test.
class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each window starts from no configuration, as under ctest: nothing
        // one test chose (an integrator, recent files) reaches the next.
        if (wxFileExists(configfile::DefaultPath()))
            wxRemoveFile(configfile::DefaultPath());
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

    /// Sends a menu command as the menu or its accelerator would, then waits
    /// for a step it started on the step thread (Step) and applies it, so
    /// that the test reads the universe the command left.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        if (frame)
            frame->GetSession().GetClock().Settle();
    }

    const univers& Universe() const { return frame->GetSession().GetUniverse(); }
    /// Puts universe in place of the window's, as Open does (trails restart
    /// on body 0, one undo entry).
    void SetUniverse(const univers& universe) { Session().Apply(Change::Load(universe)); }
    ::Session& Session() { return frame->GetSession(); }
    /// Centres the view on body, the centre-of-mass switch kept.
    void SetOriginBody(int body)
    {
        Session().SetOrigin(ViewOrigin(body, Session().GetOrigin().centreOfMass));
    }
    /// The status bar's clock field, as UTF-8.
    std::string ClockField() const { return frame->GetStatusBar()->GetStatusText(1).utf8_string(); }
    view2DWindow& View() { return *frame->GetView(); }
    /// Where body i is drawn in the view now (its pan included), client px.
    wxPoint PixelOfBody(int i)
    {
        const wxSize size = View().GetClientSize();
        const ViewPan& pan = View().GetPan();
        const PlaneMapping m(size.GetWidth(), size.GetHeight(), View().GetZoom(), pan.x, pan.y);
        PlaneMapping::Origin o;
        double x = 0, y = 0;
        EXPECT_TRUE(m.OriginOf(Universe(), View().GetSettings().Origin(), o));
        EXPECT_TRUE(m.PixelOf(o, Universe().GetSystem(i), x, y));
        return wxPoint(static_cast<int>(x), static_cast<int>(y));
    }

    MyFrame* frame = nullptr;
};

/// A main window whose file dialogs are answered with `answer`, and a fresh
/// temporary folder `dir` for the files, removed after each test.
class FileShellTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The native dialog still goes through the modal hook; its answer
        // (OK or Cancel) decides whether the path the test chose is used.
        frame->SetFileDialogRunner([this](wxFileDialog& dialog) {
            return dialog.ShowModal() == wxID_OK ? answer : wxString();
        });
    }

    testsupport::TempFolder folder;
    const wxString dir = wxString(folder.path.string()); ///< the test's own folder
    wxString answer; ///< the path the user "chooses" in the next file dialog
};

/// A ShellTest that drives the real pointer: its simulator, and the pointer
/// moved off the window after each test, so that no hover or drag reaches
/// the next one.
class PointerShellTest : public ShellTest
{
protected:
    void TearDown() override
    {
        sim.MouseMove(0, 0);
        guitest::PumpFor(50);
        ShellTest::TearDown();
    }

    wxUIActionSimulator sim;
};

#endif // PELASTRUM_TESTS_SHELLFIXTURE_H

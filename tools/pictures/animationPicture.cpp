// pelastrum-animation-picture: the user guide's animation, made by the program's
// own Record Animation on its main window: opens a universe file, centres on
// the centre of mass, fits all bodies in the view, then records STEPS steps
// into OUTPUT.gif. Needs a display (run it under xvfb-run).
// Usage: pelastrum-animation-picture UNIVERSE.plm OUTPUT.gif STEPS [FASTER]
// FASTER is how many times the time step is doubled first (0 by default).

#include <wx/filedlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdio>
#include <cstdlib>

#include "Pelastrum.h"
#include "graphsWindow.h"
#include "pictureApp.h"
#include "view2DWindow.h"

namespace
{
void Command(MyFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// Lets the event loop run for about ms milliseconds (layout, first paint).
void Pump(int ms)
{
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(2);
    }
}

class AnimationPicture : public PictureApp
{
    int Make() override
    {
        long steps = 0, faster = 0;
        if ((argc != 4 && argc != 5) || !argv[3].ToLong(&steps) || steps <= 0 ||
            (argc == 5 && (!argv[4].ToLong(&faster) || faster < 0)))
        {
            std::fputs(
                "usage: pelastrum-animation-picture UNIVERSE.plm OUTPUT.gif STEPS [FASTER]\n",
                stderr);
            return 2;
        }
        const wxString output = argv[2];
        MyFrame* frame = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
        frame->Show(true);
        Pump(300);
        if (!frame->OpenUniverseFile(argv[1]))
            return 1;
        // The file dialog of Record Animation is answered with the output.
        frame->SetFileDialogRunner([output](wxFileDialog&) { return output; });
        Command(frame, ID_INTEGRATOR_PEFRL);
        Command(frame, ID_CENTRE_OF_MASS);
        Command(frame, ID_FIT_ALL);
        for (long i = 0; i < faster; ++i)
            Command(frame, ID_TIME_ACC);
        Command(frame, ID_RECORD_ANIMATION);
        for (long i = 0; i < steps && frame->IsRecordingAnimation(); ++i)
            Command(frame, ID_TIME_STEP);
        if (frame->IsRecordingAnimation())
            Command(frame, ID_RECORD_ANIMATION);
        const wxString status = frame->GetStatusBar()->GetStatusText(0);
        std::printf("pelastrum-animation-picture: %s\n",
                    static_cast<const char*>(status.utf8_str()));
        const int made = status.StartsWith("Animation of") ? 0 : 1;

        wxWeakRef<MyFrame> ref(frame);
        frame->Destroy();
        for (int i = 0; i < 1000 && ref.get() != nullptr; ++i)
            Pump(2);
        return made;
    }
};
} // namespace

wxIMPLEMENT_APP(AnimationPicture);

// pelastrum-graphs-picture: the user guide's picture of the Graphs window. Opens
// a universe file in the main window as the program does, makes the time
// step 2^faster times the opening one (Time, Faster), takes 1000 steps
// (Time, Step), opens View, Graphs and writes what the Graphs window shows
// into a PNG. Needs a display (run it under xvfb-run).
// Usage: pelastrum-graphs-picture UNIVERSE.plm OUTPUT.png [FASTER] [INTEGRATOR]
//   INTEGRATOR is classic (the default), leapfrog or pefrl.

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>

#include "Pelastrum.h"
#include "graphsWindow.h"
#include "pictureApp.h"
#include "view2DWindow.h"

namespace
{
using picture::Command;
using picture::PumpUntil;

constexpr int kSteps = 1000;

class GraphsPicture : public PictureApp
{
    int Make() override
    {
        if (argc < 3 || argc > 5)
        {
            std::fputs("usage: pelastrum-graphs-picture UNIVERSE.plm OUTPUT.png [FASTER] "
                       "[classic|leapfrog|pefrl]\n",
                       stderr);
            return 2;
        }
        long faster = 0;
        if (argc >= 4)
            argv[3].ToLong(&faster);
        int integrator = ID_INTEGRATOR_CLASSIC;
        if (argc == 5)
            integrator = argv[4] == "pefrl"      ? ID_INTEGRATOR_PEFRL
                         : argv[4] == "leapfrog" ? ID_INTEGRATOR_LEAPFROG
                                                 : ID_INTEGRATOR_CLASSIC;

        MyFrame* frame = ShowMainWindow(argv[1]);
        PumpUntil([&] { return frame->IsShownOnScreen(); }, 2000);
        Command(frame, integrator);
        for (long k = 0; k < faster; ++k)
            Command(frame, ID_TIME_ACC);
        for (int k = 0; k < kSteps; ++k)
            Command(frame, ID_TIME_STEP);
        Command(frame, ID_GRAPHS);
        graphsWindow* graphs = frame->GetGraphs();
        PumpUntil([&] { return graphs->IsShownOnScreen(); }, 2000);
        wxMilliSleep(300);
        PumpUntil([] { return false; }, 500);

        // The window as it is on the screen, controls and plots.

        const int status = SaveClientArea(*graphs, argv[2], "pelastrum-graphs-picture");
        frame->Destroy();
        return status;
    }
};
} // namespace

wxIMPLEMENT_APP(GraphsPicture);

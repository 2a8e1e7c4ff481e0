// pelastrum-inspector-picture: the user guide's picture of the inspector. Opens
// a universe file in the main window as the program does, opens View,
// Inspector and View, Labels, selects body SELECTED (its row ringed in the
// view, its sliders and orbit shown) and writes the whole window's client
// area into a PNG. Needs a display (run it under xvfb-run).
// Usage: pelastrum-inspector-picture UNIVERSE.plm OUTPUT.png [SELECTED]

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>

#include "Pelastrum.h"
#include "inspectorDock.h"
#include "inspectorPanel.h"
#include "pictureApp.h"

namespace
{
using picture::Command;
using picture::PumpUntil;

class InspectorPicture : public PictureApp
{
    int Make() override
    {
        if (argc < 3 || argc > 4)
        {
            std::fputs("usage: pelastrum-inspector-picture UNIVERSE.plm OUTPUT.png [SELECTED]\n",
                       stderr);
            return 2;
        }
        long selected = 3;
        if (argc == 4)
            argv[3].ToLong(&selected);

        MyFrame* frame = ShowMainWindow(argv[1]);
        PumpUntil([&] { return frame->IsShownOnScreen(); }, 2000);
        // Not remembered: the picture leaves the configuration as it was.
        frame->GetInspector().Open(false);
        Command(frame, ID_LABELS);
        frame->GetInspector().GetPanel()->SelectBody(static_cast<int>(selected));
        wxMilliSleep(300);
        PumpUntil([] { return false; }, 700);

        const int status = SaveClientArea(*frame, argv[2], "pelastrum-inspector-picture");
        frame->Destroy();
        return status;
    }
};
} // namespace

wxIMPLEMENT_APP(InspectorPicture);

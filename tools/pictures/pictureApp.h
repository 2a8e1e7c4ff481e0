#ifndef PELASTRUM_TOOLS_PICTUREAPP_H
#define PELASTRUM_TOOLS_PICTUREAPP_H

// What the README's picture tools share: each makes its picture once, from
// OnInit, and ends with an exit status instead of running an event loop.

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdio>
#include <functional>

/// A picture tool: Make does the whole work and gives the exit status (0
/// made, 1 failed, 2 wrong arguments), which the program then ends with.
class PictureApp : public wxApp
{
public:
    bool OnInit() override
    {
        exitStatus = Make();
        return true;
    }

    // Everything was done in OnInit: no event loop, just the outcome.
    int OnRun() override { return exitStatus; }

protected:
    /// The tool's work, with argc and argv set; the exit status.
    virtual int Make() = 0;

    /// Writes image to path as a PNG: 0, or 1 with "tool: cannot write
    /// path" on stderr.
    static int SavePng(const wxImage& image, const wxString& path, const char* tool)
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        {
            const wxLogNull quiet; // the message below says it, without a dialog box
            if (image.SaveFile(path, wxBITMAP_TYPE_PNG))
                return 0;
        }
        std::fprintf(stderr, "%s: cannot write %s\n", tool,
                     static_cast<const char*>(path.utf8_str()));
        return 1;
    }

    /// Writes window's client area, as it is on the screen (controls and
    /// all), to path as a PNG (SavePng).
    static int SaveClientArea(wxWindow& window, const wxString& path, const char* tool)
    {
        const wxSize size = window.GetClientSize();
        wxBitmap shot(size, 24);
        {
            wxClientDC from(&window);
            wxMemoryDC to(shot);
            to.Blit(0, 0, size.x, size.y, &from, 0, 0);
        }
        return SavePng(shot.ConvertToImage(), path, tool);
    }

private:
    int exitStatus = 0;
};

namespace picture
{
/// Lets the event loop run (paints, layout) until done() or about timeoutMs.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!done() && wxGetLocalTimeMillis() < end)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(2);
    }
    return done();
}

/// Sends menu command id to window as its menu would.
inline void Command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}
} // namespace picture

#endif // PELASTRUM_TOOLS_PICTUREAPP_H

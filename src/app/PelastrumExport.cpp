// The File menu's Export Picture and Record Animation commands of the main
// window: the view's frame as a PNG picture, and as an animated GIF that
// gains a frame with each recorded step.

#include "Pelastrum.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "framePainter.h"
#include "pngPicture.h"
#include "viewOrigin.h"

namespace
{
// path with extension (".png", in any case) appended unless its file's own
// name ends with it: "view.PNG" stays.
wxString WithExtension(const wxString& path, const wxString& extension)
{
    return wxFileName(path).GetFullName().Lower().EndsWith(extension) ? path : path + extension;
}

// The picture's origin as the view's read-out names it, without "Origin : ".
wxString OriginText(const univers& u, const ViewOrigin& origin)
{
    if (origin.OnCentreOfMass(u))
        return "Centre of mass";
    return wxString::Format("Object %d", origin.centreOfMass ? 0 : origin.body);
}
} // namespace

void MyFrame::SetUpExport()
{
    Bind(wxEVT_MENU, &MyFrame::OnExportPicture, this, ID_EXPORT_PICTURE);
    Bind(wxEVT_MENU, &MyFrame::OnRecordAnimation, this, ID_RECORD_ANIMATION);
}

wxImage MyFrame::PaintedView(const wxSize& size) const
{
    // What OnPaint draws into the view's buffer, drawn into a bitmap instead.
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        PaintFrame(dc, size, m_universe.get(), view2D->GetHistory(), view2D->GetSettings());
    }
    return bitmap.ConvertToImage();
}

void MyFrame::OnExportPicture(wxCommandEvent& /*event*/)
{
    const PausedClock paused(this);
    wxFileDialog dialog(this, _("Export a picture"), "", "", _("PNG pictures (*.png)|*.png"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = ChooseSavePath(
        dialog, [](const wxString& chosen) { return WithExtension(chosen, ".png"); },
        "Export Picture");
    if (!path.empty())
    {
        PngPicture picture(PaintedView(view2D->GetClientSize()));
        picture.AddText(
            "Time", wxString::Format("%e s", static_cast<double>(m_universe->GetAbsoluteTime())));
        picture.AddText("Origin", OriginText(*m_universe, view2D->GetSettings().Origin()));
        if (picture.Save(path))
            SetStatusText(wxString::Format(_("Picture saved to %s"), path), 0);
        else
            wxMessageBox(WithReason(wxString::Format(_("Cannot save the picture to %s"), path),
                                    picture.Error()),
                         "Export Picture", wxOK | wxICON_ERROR, this);
    }
}

void MyFrame::OnRecordAnimation(wxCommandEvent& /*event*/)
{
    if (animation)
    {
        FinishAnimation();
        return;
    }
    const PausedClock paused(this);
    wxFileDialog dialog(this, _("Record an animation"), "", "", _("GIF animations (*.gif)|*.gif"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = ChooseSavePath(
        dialog, [](const wxString& chosen) { return WithExtension(chosen, ".gif"); },
        "Record Animation");
    if (!path.empty())
    {
        // Frames keep the size the view has now, should the window change.
        auto recorder = std::make_unique<GifRecorder>();
        if (recorder->Open(path, view2D->GetClientSize()))
        {
            animation = std::move(recorder);
            animationPath = path;
            SetStatusText(wxString::Format(_("Recording: %d frames"), 0), 0);
        }
        else
        {
            wxMessageBox(WithReason(wxString::Format(_("Cannot save the animation to %s"), path),
                                    recorder->Error()),
                         "Record Animation", wxOK | wxICON_ERROR, this);
        }
        ShowRecordingItem();
    }
}

void MyFrame::AddAnimationFrame()
{
    if (!animation)
        return;
    if (!animation->AddFrame(PaintedView(animation->FrameSize())))
    {
        // The recorder has already removed its temporary file. The message
        // waits until the tick is over, so that the clock is not held inside it.
        const wxString message =
            WithReason(wxString::Format(_("Cannot save the animation to %s"), animationPath),
                       animation->Error());
        animation.reset();
        ShowRecordingItem();
        SetStatusText(wxString(), 0);
        CallAfter([this, message] {
            wxMessageBox(message, "Record Animation", wxOK | wxICON_ERROR, this);
        });
        return;
    }
    if (animation->Frames() >= animationFrameLimit)
        FinishAnimation();
    else
        SetStatusText(wxString::Format(_("Recording: %d frames"), animation->Frames()), 0);
}

bool MyFrame::FinishAnimation()
{
    const std::unique_ptr<GifRecorder> recorder = std::move(animation);
    ShowRecordingItem();
    const int frames = recorder->Frames();
    if (frames == 0)
    {
        // Nothing to save: the file chosen, if any, stays as it was.
        recorder->Discard();
        SetStatusText(_("No frame was recorded: no animation saved"), 0);
        return true;
    }
    if (recorder->Finish())
    {
        SetStatusText(
            wxString::Format(_("Animation of %d frames saved to %s"), frames, animationPath), 0);
        return true;
    }
    SetStatusText(wxString(), 0);
    wxMessageBox(WithReason(wxString::Format(_("Cannot save the animation to %s"), animationPath),
                            recorder->Error()),
                 "Record Animation", wxOK | wxICON_ERROR, this);
    return false;
}

void MyFrame::ShowRecordingItem()
{
    wxMenuItem* item = GetMenuBar()->FindItem(ID_RECORD_ANIMATION);
    const bool recording = animation != nullptr;
    ShowEditItem(ID_RECORD_ANIMATION,
                 recording ? _("Stop Recording &Animation") : _("Record &Animation..."), true);
    item->SetHelp(recording ? _("Stop recording and save the animated GIF")
                            : _("Record the view as an animated GIF"));
}

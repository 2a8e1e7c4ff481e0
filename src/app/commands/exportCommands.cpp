#include "exportCommands.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "commandIds.h"
#include "elidedPath.h"
#include "fileCommands.h"
#include "framePainter.h"
#include "pngPicture.h"
#include "view2DWindow.h"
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

// Gives item label and enables it or not, where that changes it:
// relabelling a menu item costs the toolkit a rebuild of its accelerators.
void ShowItem(wxMenuItem& item, const wxString& label, bool enabled)
{
    if (item.GetItemLabel() != label)
        item.SetItemLabel(label);
    if (item.IsEnabled() != enabled)
        item.Enable(enabled);
}
} // namespace

ExportCommands::ExportCommands(const CommandContext& context, int frameLimit)
    : ctx(context), animationFrameLimit(frameLimit)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &ExportCommands::OnExportPicture, this, ID_EXPORT_PICTURE);
    frame.Bind(wxEVT_MENU, &ExportCommands::OnRecordAnimation, this, ID_RECORD_ANIMATION);
    sessionKey = ctx.session.Subscribe([this](const SessionChanged& change) {
        if (change.Has(SessionChanged::kStepped))
            AddAnimationFrame();
    });
}

ExportCommands::~ExportCommands()
{
    ctx.session.Unsubscribe(sessionKey);
}

wxImage ExportCommands::PaintedView(const wxSize& size) const
{
    // What OnPaint draws into the view's buffer, drawn into a bitmap instead.
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        PaintFrame(dc, size, &ctx.session.GetUniverse(), ctx.view.GetHistory(),
                   ctx.view.GetSettings(), ctx.view.GetPairWorker());
    }
    return bitmap.ConvertToImage();
}

void ExportCommands::OnExportPicture(wxCommandEvent& /*event*/)
{
    const PausedClock paused(ctx.session);
    wxFileDialog dialog(&ctx.host.Window(), _("Export a picture"), "", "",
                        _("PNG pictures (*.png)|*.png"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = ChooseSavePath(
        ctx.host, dialog, [](const wxString& chosen) { return WithExtension(chosen, ".png"); },
        "Export Picture");
    if (!path.empty())
    {
        const univers& u = ctx.session.GetUniverse();
        PngPicture picture(PaintedView(ctx.view.GetClientSize()));
        picture.AddText("Time", wxString::Format("%e s", static_cast<double>(u.GetAbsoluteTime())));
        picture.AddText("Origin", OriginText(u, ctx.session.GetOrigin()));
        if (picture.Save(path))
            ctx.host.ShowStatus(wxString::Format(_("Picture saved to %s"), path));
        else
            wxMessageBox(
                WithReason(wxString::Format(_("Cannot save the picture to %s"), ElidePath(path)),
                           picture.Error()),
                "Export Picture", wxOK | wxICON_ERROR, &ctx.host.Window());
    }
}

void ExportCommands::OnRecordAnimation(wxCommandEvent& /*event*/)
{
    if (animation)
    {
        FinishAnimation();
        return;
    }
    const PausedClock paused(ctx.session);
    wxFileDialog dialog(&ctx.host.Window(), _("Record an animation"), "", "",
                        _("GIF animations (*.gif)|*.gif"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = ChooseSavePath(
        ctx.host, dialog, [](const wxString& chosen) { return WithExtension(chosen, ".gif"); },
        "Record Animation");
    if (!path.empty())
    {
        // Frames keep the size the view has now, should the window change.
        auto recorder = std::make_unique<GifRecorder>();
        if (recorder->Open(path, ctx.view.GetClientSize()))
        {
            animation = std::move(recorder);
            animationPath = path;
            ctx.host.ShowStatus(wxString::Format(_("Recording: %d frames"), 0));
        }
        else
        {
            wxMessageBox(
                WithReason(wxString::Format(_("Cannot save the animation to %s"), ElidePath(path)),
                           recorder->Error()),
                "Record Animation", wxOK | wxICON_ERROR, &ctx.host.Window());
        }
        ShowRecordingItem();
    }
}

void ExportCommands::AddAnimationFrame()
{
    if (!animation)
        return;
    if (!animation->AddFrame(PaintedView(animation->FrameSize())))
    {
        // The recorder has already removed its temporary file. The message
        // waits until the tick is over, so that the clock is not held inside it.
        const wxString message = WithReason(
            wxString::Format(_("Cannot save the animation to %s"), ElidePath(animationPath)),
            animation->Error());
        animation.reset();
        ShowRecordingItem();
        ctx.host.ShowStatus(wxString());
        wxWindow* frame = &ctx.host.Window();
        frame->CallAfter([frame, message] {
            wxMessageBox(message, "Record Animation", wxOK | wxICON_ERROR, frame);
        });
        return;
    }
    if (animation->Frames() >= animationFrameLimit)
        FinishAnimation();
    else
        ctx.host.ShowStatus(wxString::Format(_("Recording: %d frames"), animation->Frames()));
}

bool ExportCommands::FinishAnimation()
{
    const std::unique_ptr<GifRecorder> recorder = std::move(animation);
    ShowRecordingItem();
    const int frames = recorder->Frames();
    if (frames == 0)
    {
        // Nothing to save: the file chosen, if any, stays as it was.
        recorder->Discard();
        ctx.host.ShowStatus(_("No frame was recorded: no animation saved"));
        return true;
    }
    if (recorder->Finish())
    {
        ctx.host.ShowStatus(
            wxString::Format(_("Animation of %d frames saved to %s"), frames, animationPath));
        return true;
    }
    ctx.host.ShowStatus(wxString());
    wxMessageBox(
        WithReason(wxString::Format(_("Cannot save the animation to %s"), ElidePath(animationPath)),
                   recorder->Error()),
        "Record Animation", wxOK | wxICON_ERROR, &ctx.host.Window());
    return false;
}

void ExportCommands::ShowRecordingItem()
{
    wxMenuItem* item = ctx.host.MenuItem(ID_RECORD_ANIMATION);
    const bool recording = animation != nullptr;
    ShowItem(*item, recording ? _("Stop Recording &Animation") : _("Record &Animation..."), true);
    item->SetHelp(recording ? _("Stop recording and save the animated GIF")
                            : _("Record the view as an animated GIF"));
}

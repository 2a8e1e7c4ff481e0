#include "bodyCommands.h"

#include <wx/window.h>

#include "addObjectDialog.h"
#include "commandIds.h"
#include "listObjectDialog.h"
#include "objectPropertiesDialog.h"
#include "removeObjectDialog.h"
#include "view2DWindow.h"

BodyCommands::BodyCommands(const CommandContext& context) : ctx(context)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &BodyCommands::OnAddObject, this, ID_ADD_OBJECT);
    frame.Bind(wxEVT_MENU, &BodyCommands::OnRemoveObject, this, ID_REMOVE_OBJECT);
    frame.Bind(wxEVT_MENU, &BodyCommands::OnList, this, ID_LIST_OBJECTS);
    frame.Bind(wxEVT_MENU, &BodyCommands::OnDragLaunch, this, view2DWindow::ID_DRAG_LAUNCH);
    frame.Bind(wxEVT_MENU, &BodyCommands::OnPickCentre, this, view2DWindow::ID_PICK_CENTRE);
    frame.Bind(wxEVT_MENU, &BodyCommands::OnPickRemove, this, view2DWindow::ID_PICK_REMOVE);
    frame.Bind(wxEVT_MENU, &BodyCommands::OnPickProperties, this, view2DWindow::ID_PICK_PROPERTIES);
}

bool BodyCommands::IsBody(int body) const
{
    return body >= 0 && body < ctx.session.GetUniverse().GetSystemNumber();
}

bool BodyCommands::RunAddDialog(const systeme* prefill)
{
    Session& session = ctx.session;
    systeme body;
    {
        const SessionClock::IndexHold naming = ctx.session.GetClock().KeepIndices();
        addObjectDialog dialog(&ctx.host.Window(), session.GetUniverse().GetSystemNumber(),
                               session.GetUnits());
        if (prefill)
            dialog.Prefill(*prefill, ctx.view.GetLastAdded().any);
        dialog.ShowModal();
        if (!dialog.Created())
            return false;
        body = dialog.CreatedBody();
    }
    ctx.view.GetLastAdded().Remember(body);
    session.Apply(Change::AddBody(body));
    return true;
}

void BodyCommands::OnAddObject(wxCommandEvent& /*event*/)
{
    ctx.session.Edit("Add Object", [this] {
        if (RunAddDialog(nullptr))
            return true;
        // A cancelled Add still restarts the trails; the origin stays.
        ctx.session.Apply(Change::RestartTrails());
        return false;
    });
}

void BodyCommands::OnDragLaunch(wxCommandEvent& event)
{
    const auto* released = dynamic_cast<const LaunchEvent*>(&event);
    if (released == nullptr)
        return;
    const LaunchDrag::Launch& l = released->GetLaunch();
    const LastAdded& added = ctx.view.GetLastAdded();
    const systeme prefill(l.x, l.y, l.vx, l.vy, added.mass, added.radius);
    // Unlike Add, a cancelled launch keeps the trails.
    ctx.session.Edit("Add Object", [&] { return RunAddDialog(&prefill); });
}

void BodyCommands::OnRemoveObject(wxCommandEvent& /*event*/)
{
    ctx.session.Edit("Remove Object", [this] {
        std::vector<int> chosen;
        {
            const SessionClock::IndexHold naming = ctx.session.GetClock().KeepIndices();
            removeObjectDialog dialog(&ctx.host.Window(),
                                      ctx.session.GetUniverse().GetSystemNumber());
            dialog.ShowModal();
            chosen = dialog.GetChosen();
        }
        const int before = ctx.session.GetUniverse().GetSystemNumber();
        // Cancelled or not, the view restarts on body 0.
        ctx.session.Apply(chosen.empty() ? Change::ResetView() : Change::RemoveBodies(chosen));
        return ctx.session.GetUniverse().GetSystemNumber() != before;
    });
}

void BodyCommands::OnList(wxCommandEvent& /*event*/)
{
    const PausedClock paused(ctx.session);
    const SessionClock::IndexHold naming = ctx.session.GetClock().KeepIndices();
    listObjectDialog dialog(&ctx.host.Window(), &ctx.session.GetUniverse(), ctx.session.GetUnits());
    dialog.ShowModal();
}

void BodyCommands::OnPickCentre(wxCommandEvent& event)
{
    const int body = event.GetInt();
    if (!IsBody(body))
        return;
    // As Change Origin: the trails stay.
    ctx.session.SetOrigin(ViewOrigin(body, false));
}

void BodyCommands::OnPickRemove(wxCommandEvent& event)
{
    const int body = event.GetInt();
    if (!IsBody(body))
        return;
    ctx.session.Apply(Change::RemoveBodies({body}));
}

void BodyCommands::OnPickProperties(wxCommandEvent& event)
{
    const int body = event.GetInt();
    if (!IsBody(body))
        return;
    ctx.session.Edit("Object Properties", [&] {
        systeme edited;
        std::string name;
        {
            const SessionClock::IndexHold naming = ctx.session.GetClock().KeepIndices();
            const univers& u = ctx.session.GetUniverse();
            objectPropertiesDialog dialog(&ctx.host.Window(), u.GetSystem(body), body,
                                          u.GetBodies().GetName(static_cast<std::size_t>(body)),
                                          ctx.session.GetUnits());
            dialog.ShowModal();
            if (!dialog.Applied())
                return false;
            edited = dialog.GetBody();
            name = dialog.GetBodyName();
        }
        if (!IsBody(body))
            return false; // gone meanwhile: nothing to replace
        ctx.session.Apply(Change::SetBody(body, edited, name));
        return true;
    });
}

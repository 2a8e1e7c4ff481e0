#include "editCommands.h"

#include <wx/menu.h>
#include <wx/window.h>

#include "commandIds.h"

EditCommands::EditCommands(const CommandContext& context) : ctx(context)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &EditCommands::OnUndo, this, ID_UNDO);
    frame.Bind(wxEVT_MENU, &EditCommands::OnRedo, this, ID_REDO);
    frame.Bind(wxEVT_UPDATE_UI, &EditCommands::OnUpdateUndo, this, ID_UNDO);
    frame.Bind(wxEVT_UPDATE_UI, &EditCommands::OnUpdateRedo, this, ID_REDO);
}

// The status bar's message told of the universe before the undo or redo
// (the file opened, a merge, "Nothing to go back to"): it goes with it.
void EditCommands::OnUndo(wxCommandEvent& /*event*/)
{
    const UndoStack& undo = ctx.session.GetUndoStack();
    const bool undoing = undo.CanUndo() || undo.IsOpen();
    ctx.session.Undo(); // a run under way is paused and becomes the change undone
    if (undoing)
        ctx.host.ShowStatus(wxString());
}

void EditCommands::OnRedo(wxCommandEvent& /*event*/)
{
    const bool redoing = ctx.session.GetUndoStack().CanRedo();
    ctx.session.Redo(); // pauses the clock, with or without a change to redo
    if (redoing)
        ctx.host.ShowStatus(wxString());
}

void EditCommands::Label(wxUpdateUIEvent& event, const wxString& label) const
{
    const wxMenuItem* item = ctx.host.MenuItem(event.GetId());
    if (item == nullptr || item->GetItemLabel() != label)
        event.SetText(label);
}

void EditCommands::OnUpdateUndo(wxUpdateUIEvent& event)
{
    // While the clock runs, Undo first pauses, ending the run, then undoes it.
    const UndoStack& undo = ctx.session.GetUndoStack();
    const bool canUndo = undo.CanUndo() || undo.IsOpen();
    const wxString undoing = undo.IsOpen() ? wxString("Run") : wxString(undo.UndoLabel());
    Label(event, canUndo ? wxString::Format(_("&Undo %s\tCtrl+Z"), wxGetTranslation(undoing))
                         : wxString(_("&Undo\tCtrl+Z")));
    event.Enable(canUndo);
}

void EditCommands::OnUpdateRedo(wxUpdateUIEvent& event)
{
    const UndoStack& undo = ctx.session.GetUndoStack();
    Label(event, undo.CanRedo() ? wxString::Format(_("&Redo %s\tCtrl+Y"),
                                                   wxGetTranslation(wxString(undo.RedoLabel())))
                                : wxString(_("&Redo\tCtrl+Y")));
    event.Enable(undo.CanRedo());
}

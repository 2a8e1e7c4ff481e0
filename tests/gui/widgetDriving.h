#ifndef PELASTRUM_TESTS_WIDGETDRIVING_H
#define PELASTRUM_TESTS_WIDGETDRIVING_H

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <vector>

/// Finding a dialog's controls and working them as a user would, by sending
/// the events the controls themselves send.
namespace guitest
{
/// Every descendant of w of type T, in creation order; the windows belong to w.
template <class T> std::vector<T*> Find(wxWindow* w)
{
    std::vector<T*> out;
    for (wxWindow* child : w->GetChildren())
    {
        if (T* t = dynamic_cast<T*>(child))
            out.push_back(t);
        for (T* t : Find<T>(child))
            out.push_back(t);
    }
    return out;
}

/// The button of dlg with this label; a test failure and nullptr if none.
inline wxButton* ButtonLabelled(wxWindow* dlg, const wxString& label)
{
    for (wxButton* b : Find<wxButton>(dlg))
        if (b->GetLabel() == label)
            return b;
    ADD_FAILURE() << "no button " << label.utf8_string();
    return nullptr;
}

/// A click as the button itself sends it.
inline void Click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

/// Types values into the text fields of dlg, in creation order (for a body's
/// dialog: mass, radius, x, y, vx, vy); a test failure when the counts differ.
inline void Fill(wxWindow* dlg, const std::vector<wxString>& values)
{
    const std::vector<wxTextCtrl*> fields = Find<wxTextCtrl>(dlg);
    ASSERT_EQ(fields.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        fields[i]->SetValue(values[i]);
}

/// Ticks the box, with the event a user's tick sends.
inline void Check(wxCheckBox* box)
{
    box->SetValue(true);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(1);
    box->ProcessWindowEvent(event);
}
} // namespace guitest

#endif // PELASTRUM_TESTS_WIDGETDRIVING_H

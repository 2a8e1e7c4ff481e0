#ifndef PELASTRUM_INSPECTORPANEL_H
#define PELASTRUM_INSPECTORPANEL_H

// View, Inspector: the panel beside the plane view. A table of every body
// (a virtual list: only the rows on screen are read), a search box, the
// reason an edit was refused, sliders for the selected body's mass and
// radius, the figures of its orbit and the pull of the other bodies on it.

#include <wx/dataview.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "inspectorModel.h"
#include "inspectorTable.h"

class view2DWindow;

/// The inspector's panel; a child of the main window, listening to session.
/// Selecting a row rings its body in view; double-clicking it centres the
/// view on it. The values follow the clock at most kRefreshesPerSecond times
/// a second.
class InspectorPanel : public wxPanel
{
public:
    /// Refreshes of the values a second, at most, while the clock runs.
    static constexpr int kRefreshesPerSecond = 4;
    /// Each slider's span: a factor of kSliderDecades tens either way.
    static constexpr double kSliderDecades = 1.0;
    /// Slider positions from one end to the other; the middle is the value
    /// the drag starts from.
    static constexpr int kSliderSteps = 200;

    /// A panel over session showing its bodies, ringing the selected one in
    /// view (both borrowed: they outlive the panel).
    InspectorPanel(wxWindow* parent, Session& session, view2DWindow& view);
    ~InspectorPanel() override;
    InspectorPanel(const InspectorPanel&) = delete;
    InspectorPanel& operator=(const InspectorPanel&) = delete;

    /// The body selected; -1 for none.
    int GetSelectedBody() const { return selected; }
    /// Selects body's row (the search is cleared when it hides the body) and
    /// scrolls to it; -1 selects none.
    void SelectBody(int body);
    /// Edits body's cell of column to text as a confirmed edit in the table
    /// does: one undo entry, or the refusal shown under the table.
    void EditCell(int body, InspectorColumn column, const wxString& text);
    /// The reason the last edit was refused; empty when it went through.
    wxString GetRefusal() const { return refusal->GetLabel(); }
    /// The orbit figures of the selected body, as shown.
    wxString GetOrbitText() const { return orbit->GetLabel(); }
    /// The gravitational pull on the selected body and its acceleration, as shown.
    wxString GetPullText() const { return pull->GetLabel(); }
    /// Sorts as a click on column's header does (a second click turns it).
    void SortBy(InspectorColumn column);
    /// Searches as typing text in the search box does.
    void Search(const wxString& text);

    /// The table control and its rows (for tests and the benchmarks).
    wxDataViewCtrl* GetTableControl() const { return table; }
    /// The calendar date the panel shows; empty when the universe has no epoch.
    wxString GetDateText() const;
    const InspectorTable& GetRows() const { return rows; }
    /// The mass slider.
    wxSlider* GetMassSlider() const { return massSlider; }
    /// Refreshes the values on screen now, as the clock's refresh does.
    void RefreshValues();
    /// Stops following the session: the panel is closing.
    void StopListening();

private:
    void OnSessionChanged(const SessionChanged& change);
    void Rebuild();
    void ShowSelected();
    void OnSelectionChanged(wxDataViewEvent& event);
    void OnActivated(wxDataViewEvent& event);
    void OnHeaderClick(wxDataViewEvent& event);
    // A slider is dragged (or moved by its keys); released, it is one edit.
    void OnSlider(wxScrollEvent& event);
    void OnSliderDone(wxScrollEvent& event);
    void ShowHeaders();
    // The calendar date of the universe's time, when it has an epoch.
    void ShowDate();

    Session& session;
    view2DWindow& view;
    int sessionKey = 0;
    InspectorTable rows;
    wxObjectDataPtr<InspectorModel> model;
    wxSearchCtrl* searchBox = nullptr; // children of the panel
    wxDataViewCtrl* table = nullptr;
    wxStaticText* refusal = nullptr;
    wxStaticText* date = nullptr; // the calendar date; hidden without an epoch
    wxStaticText* title = nullptr;
    wxSlider* massSlider = nullptr;
    wxSlider* radiusSlider = nullptr;
    wxStaticText* massText = nullptr;
    wxStaticText* radiusText = nullptr;
    wxStaticText* orbit = nullptr;
    wxStaticText* pull = nullptr; // the selected body's pull and acceleration
    int selected = -1;
    int builtBodies = 0;        // the universe's bodies when the rows were worked out
    double massBase = 0.0;      // kg: the mass at the slider's middle
    double radiusBase = 0.0;    // m: the radius at the slider's middle
    wxLongLong lastRefresh = 0; // ms, wxGetLocalTimeMillis of the last refresh while running
};

#endif // PELASTRUM_INSPECTORPANEL_H

#ifndef PELASTRUM_INSPECTORMODEL_H
#define PELASTRUM_INSPECTORMODEL_H

// The inspector's rows as the table control asks for them: a virtual list,
// so that only the rows on screen are ever read.

#include <wx/dataview.h>

#include <functional>

#include "inspectorTable.h"

/// The rows of an InspectorTable over a session's universe, read when the
/// control draws them. Edits are handed to onEdit (body, column, text),
/// which makes them later: the control is still in the edit's call.
class InspectorModel : public wxDataViewVirtualListModel
{
public:
    /// Reads table's rows from session's universe; both are borrowed and
    /// must outlive the model.
    InspectorModel(
        const Session& session, const InspectorTable& table,
        std::function<void(int body, InspectorColumn column, const wxString& text)> onEdit);

    /// Where the view's centre is, for the distance and speed columns: set
    /// before the rows are read anew.
    void SetCentre(const ViewOrigin::State& centre) { viewCentre = centre; }

    unsigned int GetColumnCount() const override { return kInspectorColumns; }
    wxString GetColumnType(unsigned int column) const override;
    void GetValueByRow(wxVariant& value, unsigned int row, unsigned int column) const override;
    bool GetAttrByRow(unsigned int row, unsigned int column,
                      wxDataViewItemAttr& attr) const override;
    bool SetValueByRow(const wxVariant& value, unsigned int row, unsigned int column) override;

private:
    const Session& session;
    const InspectorTable& table;
    std::function<void(int, InspectorColumn, const wxString&)> edited;
    ViewOrigin::State viewCentre;
};

#endif // PELASTRUM_INSPECTORMODEL_H

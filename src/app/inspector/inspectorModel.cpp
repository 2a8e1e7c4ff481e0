#include "inspectorModel.h"

#include <utility>

InspectorModel::InspectorModel(
    const Session& s, const InspectorTable& t,
    std::function<void(int body, InspectorColumn column, const wxString& text)> onEdit)
    : wxDataViewVirtualListModel(static_cast<unsigned int>(t.GetCount())), session(s), table(t),
      edited(std::move(onEdit))
{
}

wxString InspectorModel::GetColumnType(unsigned int /*column*/) const
{
    return "string";
}

void InspectorModel::GetValueByRow(wxVariant& value, unsigned int row, unsigned int column) const
{
    const auto c = static_cast<InspectorColumn>(column);
    const InspectorRow r = RowOf(session.GetUniverse(), table.BodyAt(row), viewCentre);
    // The colour column is a swatch: its background (GetAttrByRow), no text.
    value = r.body < 0 || c == InspectorColumn::Colour ? wxString() : r.Text(c, session.GetUnits());
}

bool InspectorModel::GetAttrByRow(unsigned int row, unsigned int column,
                                  wxDataViewItemAttr& attr) const
{
    if (static_cast<InspectorColumn>(column) != InspectorColumn::Colour)
        return false;
    const int body = table.BodyAt(row);
    if (body < 0 || body >= session.GetUniverse().GetSystemNumber())
        return false;
    const systeme b = session.GetUniverse().GetSystem(body);
    attr.SetBackgroundColour(wxColour(b.GetRed(), b.GetGreen(), b.GetBlue()));
    return true;
}

bool InspectorModel::SetValueByRow(const wxVariant& value, unsigned int row, unsigned int column)
{
    const int body = table.BodyAt(row);
    if (body < 0 || !edited)
        return false;
    // An editor closed on the text it opened with changes nothing: the text
    // is the value rounded for reading, and taking it would round the value.
    const auto c = static_cast<InspectorColumn>(column);
    if (value.GetString() ==
        RowOf(session.GetUniverse(), body, viewCentre).Text(c, session.GetUnits()))
        return false;
    edited(body, c, value.GetString());
    return true;
}

#include "inspectorTable.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "bodyReadout.h"
#include "gravityPull.h"
#include "orbitFigures.h"

namespace
{
struct ColumnInfo
{
    const char* header;
    bool editable;
};

// Indexed by InspectorColumn.
const ColumnInfo kColumns[kInspectorColumns] = {
    {"No.", false},       {"Name", true},          {"Colour", false},      {"Mass (kg)", true},
    {"Radius (m)", true}, {"x (m)", true},         {"y (m)", true},        {"vx (m/s)", true},
    {"vy (m/s)", true},   {"Distance (m)", false}, {"Speed (m/s)", false},
};

const ColumnInfo& Info(InspectorColumn column)
{
    return kColumns[static_cast<int>(column)];
}

// The numeric value of column in row (the number for Number; 0 for the
// text columns, which sort by text).
double Value(const InspectorRow& row, InspectorColumn column)
{
    switch (column)
    {
    case InspectorColumn::Number:
        return row.body;
    case InspectorColumn::Colour:
        return (row.red << 16) | (row.green << 8) | row.blue;
    case InspectorColumn::Mass:
        return row.mass;
    case InspectorColumn::Radius:
        return row.radius;
    case InspectorColumn::X:
        return row.x;
    case InspectorColumn::Y:
        return row.y;
    case InspectorColumn::Vx:
        return row.vx;
    case InspectorColumn::Vy:
        return row.vy;
    case InspectorColumn::Distance:
        return row.distance;
    case InspectorColumn::Speed:
        return row.speed;
    case InspectorColumn::Name:
        break;
    }
    return 0.0;
}

double Norm(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// The body as Add Object builds it from its six numbers, with body's colour.
systeme Rebuilt(const systeme& body, const double (&v)[6])
{
    // mass, radius, x, y, vx, vy
    systeme b(static_cast<float>(v[2]), static_cast<float>(v[3]), static_cast<float>(v[4]),
              static_cast<float>(v[5]), static_cast<float>(v[0]), static_cast<float>(v[1]));
    b.SetRGB(body.GetRed(), body.GetGreen(), body.GetBlue());
    return b;
}
} // namespace

const char* InspectorHeader(InspectorColumn column)
{
    return Info(column).header;
}

bool IsEditable(InspectorColumn column)
{
    return Info(column).editable;
}

std::optional<units::Dimension> DimensionOf(InspectorColumn column)
{
    switch (column)
    {
    case InspectorColumn::Mass:
        return units::Dimension::Mass;
    case InspectorColumn::Radius:
    case InspectorColumn::X:
    case InspectorColumn::Y:
    case InspectorColumn::Distance:
        return units::Dimension::Length;
    case InspectorColumn::Vx:
    case InspectorColumn::Vy:
    case InspectorColumn::Speed:
        return units::Dimension::Speed;
    default:
        return std::nullopt;
    }
}

wxString InspectorHeaderText(InspectorColumn column, units::Style style)
{
    const wxString header = wxGetTranslation(InspectorHeader(column));
    if (style == units::Style::Scientific || !DimensionOf(column))
        return header;
    const int unit = header.Find(" (");
    return unit == wxNOT_FOUND ? header : header.Left(static_cast<std::size_t>(unit));
}

wxString InspectorRow::Text(InspectorColumn column, units::Style style) const
{
    switch (column)
    {
    case InspectorColumn::Number:
        return wxString::Format("%d", body);
    case InspectorColumn::Name:
        return wxString::FromUTF8(name);
    case InspectorColumn::Colour:
        return wxString::Format("#%02X%02X%02X", red, green, blue);
    default:
        if (style == units::Style::Scientific || !DimensionOf(column))
            return wxString::Format("%e", Value(*this, column));
        return units::Format(Value(*this, column), *DimensionOf(column), style);
    }
}

InspectorRow RowOf(const univers& u, int index, const ViewOrigin::State& centre)
{
    InspectorRow row;
    if (index < 0 || index >= u.GetSystemNumber())
        return row;
    const systeme b = u.GetSystem(index);
    row.body = index;
    row.name = u.GetBodies().GetName(static_cast<std::size_t>(index));
    row.red = b.GetRed();
    row.green = b.GetGreen();
    row.blue = b.GetBlue();
    row.mass = b.GetMass();
    row.radius = b.GetRadius();
    row.x = b.GetX();
    row.y = b.GetY();
    row.vx = b.GetVx();
    row.vy = b.GetVy();
    row.distance = Norm(row.x - centre.x, row.y - centre.y);
    row.speed = Norm(row.vx - centre.vx, row.vy - centre.vy);
    return row;
}

void InspectorTable::SetSort(InspectorColumn column, bool up)
{
    sortColumn = column;
    ascending = up;
}

void InspectorTable::SetSearch(const wxString& text)
{
    search = text;
    search.Trim(true).Trim(false);
}

void InspectorTable::Rebuild(const univers& u, const ViewOrigin& origin)
{
    ViewOrigin::State centre;
    origin.Locate(u, centre);
    const wxString wanted = search.Lower();
    std::vector<InspectorRow> rows;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const std::string& name = u.GetBodies().GetName(static_cast<std::size_t>(i));
        if (!wanted.empty() && wanted != wxString::Format("%d", i) &&
            !wxString::FromUTF8(name).Lower().Contains(wanted))
            continue;
        rows.push_back(RowOf(u, i, centre));
    }
    const InspectorColumn column = sortColumn;
    // Ties, and values that do not compare (NaN), go by number.
    const auto before = [column](const InspectorRow& a, const InspectorRow& b) {
        if (column == InspectorColumn::Name)
        {
            const int c = wxString::FromUTF8(a.name).CmpNoCase(wxString::FromUTF8(b.name));
            return c != 0 ? c < 0 : a.body < b.body;
        }
        const double va = Value(a, column), vb = Value(b, column);
        if (va < vb)
            return true;
        if (vb < va)
            return false;
        return a.body < b.body;
    };
    std::stable_sort(rows.begin(), rows.end(), before);
    if (!ascending)
        std::reverse(rows.begin(), rows.end());
    bodies.clear();
    rowOfBodies.assign(static_cast<std::size_t>(u.GetSystemNumber()), -1);
    for (const InspectorRow& row : rows)
    {
        rowOfBodies[static_cast<std::size_t>(row.body)] = static_cast<int>(bodies.size());
        bodies.push_back(row.body);
    }
}

int InspectorTable::BodyAt(std::size_t row) const
{
    return row < bodies.size() ? bodies[row] : -1;
}

int InspectorTable::RowOfBody(int body) const
{
    return body >= 0 && static_cast<std::size_t>(body) < rowOfBodies.size()
               ? rowOfBodies[static_cast<std::size_t>(body)]
               : -1;
}

InspectorEdit EditCell(const univers& u, int index, InspectorColumn column, const wxString& text)
{
    InspectorEdit edit;
    const wxString header = wxGetTranslation(InspectorHeader(column));
    if (index < 0 || index >= u.GetSystemNumber())
    {
        edit.refusal = wxString::Format(_("Object %d is no longer there"), index);
        return edit;
    }
    if (!IsEditable(column))
    {
        edit.refusal = wxString::Format(_("%s cannot be edited"), header);
        return edit;
    }
    const systeme body = u.GetSystem(index);
    const std::string& oldName = u.GetBodies().GetName(static_cast<std::size_t>(index));
    if (column == InspectorColumn::Name)
    {
        edit.change = Change::EditBody(index, body, CleanBodyName(text.utf8_string()));
        return edit;
    }
    const units::Reading reading =
        units::Parse(text, DimensionOf(column).value_or(units::Dimension::Length));
    if (!reading.value)
    {
        edit.refusal = reading.numberRead
                           ? header + ": " + reading.why
                           : wxString::Format(_("%s: \"%s\" is not a number"), header, text);
        return edit;
    }
    const double number = *reading.value;
    // As Add Object: a NaN or infinite body would spread NaN to every body it pulls.
    if (!std::isfinite(static_cast<float>(number)))
    {
        edit.refusal = wxString::Format(
            _("%s: %s is not finite in single precision (at most 3.4e38)"), header, text);
        return edit;
    }
    // As Add Object: a mass that single precision holds only as 0 would make
    // the body massless.
    if (column == InspectorColumn::Mass && number != 0.0 && static_cast<float>(number) == 0.0f)
    {
        edit.refusal = wxString::Format(
            _("%s: %s is too small for single precision (at least 1.4e-45)"), header, text);
        return edit;
    }
    if (column == InspectorColumn::Vx || column == InspectorColumn::Vy)
    {
        double v[6] = {body.GetMass(), body.GetRadius(), body.GetX(),
                       body.GetY(),    body.GetVx(),     body.GetVy()};
        v[column == InspectorColumn::Vx ? 4 : 5] = number;
        edit.change = Change::EditBody(index, Rebuilt(body, v), oldName);
        return edit;
    }
    // The old velocity stays: built from it, then the velocity set over it.
    double v[6] = {body.GetMass(), body.GetRadius(), body.GetX(),
                   body.GetY(),    body.GetOVx(),    body.GetOVy()};
    const int at = static_cast<int>(column) - static_cast<int>(InspectorColumn::Mass);
    v[at] = number;
    systeme edited = Rebuilt(body, v);
    edited.SetVx(body.GetVx());
    edited.SetVy(body.GetVy());
    edit.change = Change::EditBody(index, edited, oldName);
    return edit;
}

wxString OrbitFiguresText(const univers& u, int index, units::Style style)
{
    if (index < 0 || index >= u.GetSystemNumber())
        return wxString();
    const std::optional<OrbitFigures> f = OrbitOf(u.GetBodies(), index);
    if (!f)
        return wxString::Format(_("No body pulls %s"), BodyTitle(u, index));
    const wxString unbound = _("unbound");
    const bool scientific = style == units::Style::Scientific;
    const auto metres = [&](double value) {
        return units::Format(value, units::Dimension::Length, style, "%.4e");
    };
    const auto length = [&](double value) { return f->bound ? metres(value) : unbound; };
    const wxString period =
        !f->bound    ? unbound
        : scientific ? wxString::Format("%.4e s (%.4g days)", f->period, f->period / 86400.0)
                     : units::Format(f->period, units::Dimension::Time, style);
    return wxString::Format(_("Orbit about %s"), BodyTitle(u, f->attractor)) + "\n" +
           _("Semi-major axis: ") + length(f->semiMajorAxis) + "\n" +
           wxString::Format(_("Eccentricity: %.6f"), f->eccentricity) + "\n" + _("Period: ") +
           period + "\n" + _("Periapsis: ") + metres(f->periapsis) + "\n" + _("Apoapsis: ") +
           length(f->apoapsis);
}

wxString GravityPullText(const univers& u, int index, units::Style style)
{
    if (index < 0 || index >= u.GetSystemNumber())
        return wxString();
    const GravityPull p = GravityPull::On(u, index);
    return _("Pull: ") + units::Format(p.Force(), units::Dimension::Force, style, "%.4e") + "\n" +
           _("Acceleration: ") +
           units::Format(p.Acceleration(), units::Dimension::Acceleration, style, "%.4e");
}

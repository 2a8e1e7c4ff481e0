#ifndef PELASTRUM_INSPECTORTABLE_H
#define PELASTRUM_INSPECTORTABLE_H

// The inspector's table of bodies without a display: which body each row
// shows (search and sort), each cell's value and text, and a cell's edit as
// a change for the Session. wxBase only: no GUI header here.

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "session.h"

/// The table's columns, in the order shown.
enum class InspectorColumn
{
    Number,   ///< the body's index
    Name,     ///< its name (editable)
    Colour,   ///< a swatch of its colour
    Mass,     ///< kg (editable)
    Radius,   ///< m (editable)
    X,        ///< m (editable)
    Y,        ///< m (editable)
    Vx,       ///< m/s (editable)
    Vy,       ///< m/s (editable)
    Distance, ///< from the view's centre, m
    Speed,    ///< relative to the view's centre, m/s
};
/// The number of columns.
inline constexpr int kInspectorColumns = static_cast<int>(InspectorColumn::Speed) + 1;

/// The header of column, untranslated: "Mass (kg)".
const char* InspectorHeader(InspectorColumn column);
/// The header as shown under style, translated: InspectorHeader under
/// Scientific units; without its SI unit under others, whose every cell
/// names its own ("Mass").
wxString InspectorHeaderText(InspectorColumn column, units::Style style);
/// What a number column measures; empty for the number, name and colour.
std::optional<units::Dimension> DimensionOf(InspectorColumn column);
/// Whether a cell of column may be edited in place.
bool IsEditable(InspectorColumn column);

/// One body's values as a row shows them, read from the universe.
struct InspectorRow
{
    int body = -1;                              ///< index in the universe
    std::string name;                           ///< UTF-8; empty for none
    unsigned char red = 0, green = 0, blue = 0; ///< colour
    double mass = 0, radius = 0;                ///< kg, m
    double x = 0, y = 0, vx = 0, vy = 0;        ///< m, m/s
    double distance = 0, speed = 0;             ///< from the view's centre: m, m/s
    /// The row's value in column as text ("%e" under the current locale for
    /// numbers under Scientific units, else as style shows them; "#RRGGBB"
    /// for the colour).
    wxString Text(InspectorColumn column, units::Style style = units::Style::Scientific) const;
};

/// The row of body index of u, its distance and speed from centre (the
/// view's origin located in u: ViewOrigin::Locate).
InspectorRow RowOf(const univers& u, int index, const ViewOrigin::State& centre);

/// Which body each row shows: the bodies that match the search, in the
/// order of the sort column. The order is worked out when Rebuild is
/// called (a sort, a search, a change of the bodies), not as the clock
/// runs: rows stay put while their values move.
class InspectorTable
{
public:
    /// Orders by column, ascending or not (ties by number); by number at start.
    void SetSort(InspectorColumn column, bool ascending);
    InspectorColumn GetSortColumn() const { return sortColumn; }
    bool IsAscending() const { return ascending; }
    /// Shows only the bodies whose number is text or whose name contains
    /// text, whatever its case; an empty text (or spaces) shows every body.
    void SetSearch(const wxString& text);
    const wxString& GetSearch() const { return search; }

    /// Works the rows out anew for u seen from origin.
    void Rebuild(const univers& u, const ViewOrigin& origin);
    /// The rows shown.
    std::size_t GetCount() const { return bodies.size(); }
    /// The body row shows; -1 for a row past the end.
    int BodyAt(std::size_t row) const;
    /// The row that shows body; -1 when none does (filtered out, or gone).
    int RowOfBody(int body) const;

private:
    InspectorColumn sortColumn = InspectorColumn::Number;
    bool ascending = true;
    wxString search;
    std::vector<int> bodies;      // row -> body
    std::vector<int> rowOfBodies; // body -> row, -1 for none
};

/// What a cell's edit gives: the change to apply, or why it is refused.
struct InspectorEdit
{
    std::optional<Change> change; ///< an EditBody change ("Edit Object N")
    wxString refusal;             ///< set when change is empty: "Mass: "x" is not a number"
};

/// The edit of body index's cell of column to text: a number read as Add
/// Object reads its fields (the whole text a number that stays finite in
/// single precision, bare in SI or with a unit of the column's:
/// units::Parse), or a name (cleaned as names are kept). Refused, with
/// the reason naming the column and the value, for a read-only column, a
/// body that is not there or a value Add would refuse. The edited body keeps
/// its other values (a new velocity also becomes its old one, as Add gives).
InspectorEdit EditCell(const univers& u, int index, InspectorColumn column, const wxString& text);

/// The orbit figures of body index of u (OrbitOf), one a line: "Orbit about
/// Object 0 (Sun)", the semi-major axis, eccentricity, period, periapsis
/// and apoapsis, each "unbound" where the orbit has none; a line saying so
/// when no body pulls it, and nothing for an index outside the table. The
/// lengths and the period as style shows them ("%.4e" SI under Scientific).
wxString OrbitFiguresText(const univers& u, int index,
                          units::Style style = units::Style::Scientific);

/// The total gravitational pull on body index of u (GravityPull::On), one
/// a line: "Pull: " its force (N) and "Acceleration: " what it gives the
/// body (m/s^2), as style shows them ("%.4e" SI under Scientific); nothing
/// for an index outside the table. O(N).
wxString GravityPullText(const univers& u, int index,
                         units::Style style = units::Style::Scientific);

#endif // PELASTRUM_INSPECTORTABLE_H

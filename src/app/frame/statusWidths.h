#ifndef PELASTRUM_STATUSWIDTHS_H
#define PELASTRUM_STATUSWIDTHS_H

// The widths of the main window's status bar fields, and the whole text of a
// field too narrow for it.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxStatusBar;

/// The widths, px, that show whole texts in barWidth px of bar (what the
/// toolkit shares among the fields), given each field's text extent (px; 0
/// for an empty field); the toolkit cuts the last field's text gripWidth px
/// short for the size grip. Every field is given its text plus the
/// toolkit's margins around it (only those for an empty field). When the
/// bar holds them all, the first field (the commands' messages) is -1: it
/// takes what is left, at least its text. When it cannot, the first field
/// keeps its text whole as far as the others keep kLeastField px each, and
/// the others share the rest in proportion to their texts; a field narrower
/// than its text then shows it whole on demand (KeepStatusTextsWhole).
/// barWidth <= 0 (not laid out yet): every field its text, the first -1.
std::vector<int> StatusFieldWidths(const std::vector<int>& textWidths, int barWidth, int gripWidth);

/// Least width, px, a field after the first keeps while the first field's
/// text takes the room of the others.
constexpr int kLeastField = 60;

/// Gives the fields of bar the widths StatusFieldWidths finds for their
/// texts in the bar's font and the bar's width; a layout only on a change.
void FitStatusFields(wxStatusBar& bar);

/// The field of bar at p (bar client px), or -1 for none.
int StatusFieldAt(const wxStatusBar& bar, const wxPoint& p);

/// True when field i of bar shows less than its whole text: the toolkit cut
/// it with "..." when it last drew the field.
bool StatusFieldIsCut(const wxStatusBar& bar, int i);

/// Keeps bar fitted (FitStatusFields) as it is resized, and shows a cut
/// field's whole text in a small popup (a child of bar, named
/// kWholeStatusTextName, closed by the next click anywhere) when the field
/// is clicked. The toolkit itself gives a cut field's whole text as its
/// tooltip, bar being made with wxSTB_SHOW_TIPS (in the default style).
void KeepStatusTextsWhole(wxStatusBar& bar);

/// The name of the popup that shows a cut field's whole text.
extern const char kWholeStatusTextName[];

/// Shows field i's whole text in the popup below or above bar (what a click
/// on a cut field does).
void ShowWholeStatusText(wxStatusBar& bar, int i);

#endif // PELASTRUM_STATUSWIDTHS_H

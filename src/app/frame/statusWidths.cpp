#include "statusWidths.h"

#include <wx/statusbr.h>

#include <vector>

namespace
{
// Around a field's text: the toolkit's padding on both sides and the
// separator, px.
constexpr int kMargin = 20;
} // namespace

void FitStatusFields(wxStatusBar& bar)
{
    const int n = bar.GetFieldsCount();
    if (n < 2)
        return;
    std::vector<int> widths(static_cast<std::size_t>(n), -1);
    for (int i = 1; i < n; ++i)
    {
        const wxString text = bar.GetStatusText(i);
        // An empty field keeps the margins: a field of no width upsets the
        // toolkit's drawing.
        widths[static_cast<std::size_t>(i)] =
            (text.empty() ? 0 : bar.GetTextExtent(text).x) + kMargin;
    }
    // Only a change of width costs a new layout.
    bool same = true;
    for (int i = 1; i < n && same; ++i)
        same = bar.GetStatusWidth(i) == widths[static_cast<std::size_t>(i)];
    if (!same)
        bar.SetStatusWidths(n, widths.data());
}

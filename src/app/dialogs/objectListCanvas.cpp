#include "objectListCanvas.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include <algorithm>

#include "listObjectEntry.h"

namespace
{
// Border around every control of an entry, as the dialog's sizers give it.
const int kBorder = 1;
} // namespace

objectListCanvas::objectListCanvas(wxWindow* parent, const std::vector<systeme>& bodiesIn,
                                   int height, units::Style shownIn)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL),
      bodies(bodiesIn), style(shownIn)
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    swatch = dc.GetTextExtent(SwatchText());
    lineHeight = dc.GetCharHeight();
    titleHeight = std::max(swatch.y, lineHeight);
    // Every entry has the same layout; the widest parameter block sets the width.
    int titleWidth = 0;
    for (int i = 0; i < GetEntryCount(); ++i)
    {
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(GetEntryParameters(i), &w, &h);
        parametersWidth = std::max(parametersWidth, int(w));
        titleWidth = std::max(titleWidth, dc.GetTextExtent(GetEntryTitle(i)).x);
    }
    const int parametersHeight = 4 * lineHeight; // three lines and the closing line break
    const int titleRow = titleHeight + 2 * kBorder + 2 * kBorder;
    entryHeight = titleRow + parametersHeight + 2 * kBorder;
    width =
        std::max(parametersWidth + 2 * kBorder, swatch.x + titleWidth + 4 * kBorder + 2 * kBorder);

    SetBackgroundColour(parent->GetBackgroundColour());
    SetVirtualSize(width, entryHeight * GetEntryCount());
    SetScrollRate(0, std::max(1, lineHeight));
    const int scrollbar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    SetMinSize(wxSize(width + scrollbar, height));
}

wxString objectListCanvas::GetEntryTitle(int i) const
{
    return EntryTitle(i);
}

wxString objectListCanvas::GetEntryParameters(int i) const
{
    return EntryParameters(bodies[size_t(i)], style);
}

void objectListCanvas::OnDraw(wxDC& dc)
{
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // Only the entries that meet the visible part of the list.
    int viewX = 0, viewY = 0;
    GetViewStart(&viewX, &viewY);
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const int top = viewY * std::max(unitY, 1);
    const int visible = GetClientSize().y;
    const int first = std::max(0, top / entryHeight);
    const int last = std::min(GetEntryCount() - 1, (top + visible) / entryHeight);

    for (int i = first; i <= last; ++i)
    {
        const int y = i * entryHeight;
        const systeme& b = bodies[size_t(i)];
        const int rowTop = y + 2 * kBorder;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(b.GetRed(), b.GetGreen(), b.GetBlue(), 255)));
        dc.DrawRectangle(2 * kBorder, rowTop + (titleHeight - swatch.y) / 2, swatch.x, swatch.y);
        dc.DrawText(GetEntryTitle(i), 2 * kBorder + swatch.x + 2 * kBorder,
                    rowTop + (titleHeight - lineHeight) / 2);

        // The parameter block is centred; its lines start at the same x.
        const int x = std::max(kBorder, (width - parametersWidth) / 2);
        int lineY = rowTop + titleHeight + 2 * kBorder + kBorder;
        wxStringTokenizer lines(GetEntryParameters(i), "\n", wxTOKEN_RET_EMPTY);
        while (lines.HasMoreTokens())
        {
            dc.DrawText(lines.GetNextToken(), x, lineY);
            lineY += lineHeight;
        }
    }
}

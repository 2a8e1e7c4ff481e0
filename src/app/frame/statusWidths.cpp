#include "statusWidths.h"

#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstddef>
#include <numeric>

const char kWholeStatusTextName[] = "Whole status text";

namespace
{
// Around a field's text, px: the toolkit's border (2 px each side) and text
// margin (2 px each side); with less, it cuts the text.
constexpr int kTextRoom = 8;
// More for a field between the first and the last, px, so that its text
// stands clear of both neighbours (the first field's text starts at the
// bar's edge; right of the last one's the toolkit leaves the grip's room).
constexpr int kAir = 6;

// The size grip's width, px, when the toolkit draws one: as in
// wxStatusBarGeneric, 2 px less than the bar's client height, in the
// bottom-right corner of a resizable window that is not maximized.
int GripWidth(const wxStatusBar& bar)
{
    if (!bar.HasFlag(wxSTB_SIZEGRIP))
        return 0;
    const auto* top = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(bar.GetParent()));
    if (!top || top->IsMaximized() || !top->HasFlag(wxRESIZE_BORDER))
        return 0;
    return std::max(0, bar.GetClientSize().y - 2);
}

// Around the text in the popup, px.
constexpr int kPopupBorder = 6;
} // namespace

std::vector<int> StatusFieldWidths(const std::vector<int>& textWidths, int barWidth, int gripWidth)
{
    const std::size_t n = textWidths.size();
    std::vector<int> wanted(n);
    for (std::size_t i = 0; i < n; ++i)
        wanted[i] = textWidths[i] + kTextRoom + (i > 0 && i + 1 < n ? kAir : 0);
    if (n == 0)
        return wanted;
    if (n > 1)
        wanted[n - 1] += gripWidth;

    std::vector<int> widths = wanted;
    widths[0] = -1;
    const int others = std::accumulate(wanted.begin() + 1, wanted.end(), 0);
    if (barWidth <= 0 || n < 2 || wanted[0] + others <= barWidth)
        return widths;

    // Too narrow for all: the first field's text as far as the others keep
    // their least width (or their text, when shorter); the others share the
    // rest, each its least and of what is over in proportion to what it
    // wants over its least.
    std::vector<int> least(n, 0);
    int leastSum = 0;
    for (std::size_t i = 1; i < n; ++i)
    {
        least[i] = std::min(wanted[i], kLeastField);
        leastSum += least[i];
    }
    const int first = std::max(0, std::min(wanted[0], barWidth - leastSum));
    const long long over = std::max(0, barWidth - first - leastSum);
    const long long wantedOver = std::max(others - leastSum, 1);
    for (std::size_t i = 1; i < n; ++i)
        widths[i] = least[i] + static_cast<int>(over * (wanted[i] - least[i]) / wantedOver);
    return widths;
}

void FitStatusFields(wxStatusBar& bar)
{
    const int n = bar.GetFieldsCount();
    if (n < 2)
        return;
    std::vector<int> texts(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
    {
        const wxString text = bar.GetStatusText(i);
        texts[static_cast<std::size_t>(i)] = text.empty() ? 0 : bar.GetTextExtent(text).x;
    }
    // The toolkit keeps the size grip's width at the right out of the
    // fields, and cuts the last field's text that much short again.
    const int grip = GripWidth(bar);
    const std::vector<int> widths = StatusFieldWidths(texts, bar.GetClientSize().x - grip, grip);
    // Only a change of width costs a new layout.
    bool same = true;
    for (int i = 0; i < n && same; ++i)
        same = bar.GetStatusWidth(i) == widths[static_cast<std::size_t>(i)];
    if (!same)
        bar.SetStatusWidths(n, widths.data());
}

int StatusFieldAt(const wxStatusBar& bar, const wxPoint& p)
{
    for (int i = 0; i < bar.GetFieldsCount(); ++i)
    {
        wxRect rect;
        if (bar.GetFieldRect(i, rect) && rect.Contains(p))
            return i;
    }
    return -1;
}

bool StatusFieldIsCut(const wxStatusBar& bar, int i)
{
    return i >= 0 && i < bar.GetFieldsCount() && bar.GetField(i).IsEllipsized();
}

void ShowWholeStatusText(wxStatusBar& bar, int i)
{
    // One popup at a time.
    if (wxWindow* open = wxWindow::FindWindowByName(kWholeStatusTextName, &bar))
        open->Destroy();
    // Dismissed by the next click anywhere; the toolkit then hides it and it
    // goes with the next popup or with the bar.
    auto* popup = new wxPopupTransientWindow(&bar, wxBORDER_SIMPLE);
    popup->SetName(kWholeStatusTextName);
    auto* text = new wxStaticText(popup, wxID_ANY, bar.GetStatusText(i));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL, kPopupBorder);
    popup->SetSizerAndFit(sizer);
    wxRect field;
    bar.GetFieldRect(i, field);
    // Above the field, as the bar sits at the bottom of the window.
    const wxPoint corner = bar.ClientToScreen(field.GetTopLeft());
    popup->Position(corner, wxSize(0, 0));
    popup->Popup();
}

void KeepStatusTextsWhole(wxStatusBar& bar)
{
    bar.Bind(wxEVT_SIZE, [&bar](wxSizeEvent& event) {
        event.Skip();
        FitStatusFields(bar);
    });
    bar.Bind(wxEVT_LEFT_UP, [&bar](wxMouseEvent& event) {
        event.Skip();
        const int i = StatusFieldAt(bar, event.GetPosition());
        if (StatusFieldIsCut(bar, i))
            ShowWholeStatusText(bar, i);
    });
}

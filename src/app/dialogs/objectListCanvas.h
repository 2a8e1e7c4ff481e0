#ifndef PELASTRUM_OBJECTLISTCANVAS_H
#define PELASTRUM_OBJECTLISTCANVAS_H

#include <wx/scrolwin.h>

#include <vector>

#include "quantityUnits.h"
#include "systeme.h"

/// Scrolled list of bodies that draws its entries itself: a colour swatch,
/// "   Object N :" and the three parameter lines per body. Used by the list
/// dialog for universes too large for one control per text, so that a
/// thousand bodies open at once; only the visible entries are drawn.
class objectListCanvas : public wxScrolledCanvas
{
public:
    /// Keeps a copy of bodies (the list is a snapshot); height is the
    /// visible height in pixels; numbers as style shows them.
    objectListCanvas(wxWindow* parent, const std::vector<systeme>& bodies, int height,
                     units::Style style = units::Style::Scientific);

    /// Number of entries.
    int GetEntryCount() const { return static_cast<int>(bodies.size()); }
    /// Height of one entry, pixels.
    int GetEntryHeight() const { return entryHeight; }
    /// The title shown for entry i ("   Object i :").
    wxString GetEntryTitle(int i) const;
    /// The three parameter lines shown for entry i.
    wxString GetEntryParameters(int i) const;

private:
    void OnDraw(wxDC& dc) override;

    std::vector<systeme> bodies;
    units::Style style;
    wxSize swatch;      // size of the blank coloured label, pixels
    int lineHeight = 0; // one text line, pixels
    int titleHeight = 0;
    int parametersWidth = 0;
    int entryHeight = 0;
    int width = 0;
};

#endif // PELASTRUM_OBJECTLISTCANVAS_H

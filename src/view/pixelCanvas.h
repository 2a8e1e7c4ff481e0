#ifndef PELASTRUM_PIXELCANVAS_H
#define PELASTRUM_PIXELCANVAS_H

#include <cstdint>
#include <vector>

#include "planeMapping.h"
#include "systeme.h"
#include "univArray.h"

class PairWorker;
class wxColour;
class wxDC;

/// Draws straight into the rows of a 24-bit bitmap in the toolkit's native
/// byte order: the white background, trail dots and bodies small enough to
/// stamp, all clipped to the area. Every pixel it writes is exactly what the
/// toolkit's non-anti-aliased DrawEllipse would paint there. GUI thread only
/// (disc shapes are made by letting the toolkit draw them once).
class PixelCanvas
{
public:
    /// Largest radius that StampDisc takes, px; larger bodies are drawn
    /// through the context.
    static constexpr int kMaxStampRadius = 128;
    /// Discs whose outline box comes within this many pixels of an edge of
    /// the context's extent (ClipToContext) are stamped as the toolkit draws
    /// them against that edge, px: where it cuts a disc, it moves some of the
    /// outline pixels left inside.
    static constexpr int kClipMargin = 4;

    /// The width x height pixels (both above 0) whose top row starts at
    /// pixels, rows rowStride bytes apart. The memory is not owned and must
    /// outlive the canvas.
    PixelCanvas(unsigned char* pixels, int rowStride, int width, int height);

    /// The extent of the context the toolkit would draw these discs onto,
    /// width x height px from the area's top-left corner (both above 0): the
    /// edges at which it cuts them. The area itself until this is called.
    void ClipToContext(int width, int height);

    /// Every pixel of the area white.
    void FillWhite();

    /// The trail dots of every snapshot in history, oldest first, each placed
    /// by m around the snapshot's own origin (PlaneMapping::ForEachDot): a 5 x 5 box without
    /// its corners in the body's colour, as DrawEllipse(x, y, 4, 4) with a pen
    /// and brush of that colour draws it. m must map this canvas's area. A
    /// long history's later half is drawn on worker's helper thread when it
    /// is given and free (borrowed for the call), into a layer laid over the
    /// rest: the same pixels.
    void DrawTrails(const PlaneMapping& m, const univArray& history, const ViewOrigin& origin,
                    PairWorker* worker = nullptr);

    /// A body of b's colour with a 1-pixel black outline, radius r px (3 to
    /// kMaxStampRadius), whose outline box starts at pixel (x, y); as
    /// DrawEllipse(x, y, 2r, 2r) with a black pen would draw it onto the
    /// context (ClipToContext), cut where the context ends, clipped to the
    /// area. x and y lie within 2^20 px of the area. False, with nothing
    /// drawn, when the toolkit did not draw that disc crisply.
    bool StampDisc(int x, int y, int r, const systeme& b);

    /// A disc too large for the toolkit's ellipse, onto dc, clipped to the
    /// w x h area: the pixels whose centres lie within r + 0.5 of the centre
    /// pixel (X, Y) are the black outline, those within r - 0.5 the fill, as a
    /// 1-pixel stroke on a circle of radius r would cover them. X, Y and r
    /// may be far beyond the int range. dc's pen is put back.
    static void DrawLargeDisc(wxDC& dc, int w, int h, double X, double Y, double r,
                              const wxColour& fill);

private:
    unsigned char* base;                          // first byte of the top row; not owned
    int stride;                                   // bytes from one row to the next
    int w, h;                                     // px
    int clipW, clipH;                             // the context's extent, px
    std::vector<unsigned char> fillRow, blackRow; // one disc's width of pixels
    std::vector<std::uint32_t> layer;             // the helper's trail dots, w x h
};

#endif // PELASTRUM_PIXELCANVAS_H

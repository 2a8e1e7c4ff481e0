// The frames the plane view paints: PaintFrame into a 600 x 450 memory
// bitmap (what OnPaint does into the window's buffer), checked pixel by pixel
// against the toolkit's own non-anti-aliased drawing.

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framePainter.h"
#include "gui/framePaintSupport.h"
#include "pairWorker.h"
#include "startingUniverse.h"
#include "support/planeMappingCases.h"
#include "univArray.h"

using namespace painttest;
using testsupport::kMappingCases;
using testsupport::MappingCase;

namespace
{
// ---------------------------------------------------------------------------
// The plane mapping and the bodies

TEST(ViewPaint, MapsWorldPositionsAndRadiiToPixels)
{
    for (const MappingCase& c : kMappingCases)
    {
        SCOPED_TRACE(c.what);
        const univers u = UniverseOf({Body(c.ox, c.oy, 20, kBlue), Body(c.x, c.y, c.radius, kRed)});
        ViewSettings s = NoInfo();
        s.zoom = c.zoom;
        const wxImage img = Render(&u, univArray(), s);
        ExpectDisc(img, 300, 225, 3, kBlue); // the origin body, at the centre
        ExpectDisc(img, c.px, c.py, c.r, kRed);
    }
}

TEST(ViewPaint, LaterBodiesCoverEarlierOnes)
{
    const univers u = UniverseOf({Body(0, 0, 20, kBlue), Body(0, 0, 20, kRed)});
    const wxImage img = Render(&u, univArray(), NoInfo());
    ExpectDisc(img, 300, 225, 3, kRed);
}

// Position v less the origin's o, m, as the mapping takes it: in double,
// narrowed to float.
float Relative(float v, float o)
{
    return static_cast<float>(static_cast<double>(v) - o);
}

// A white frame on which the toolkit's own calls draw without anti-aliasing,
// to compare the stamped frame with.
void ClearForReference(wxMemoryDC& dc)
{
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, kW, kH);
}

// Every body painted as the toolkit's non-anti-aliased DrawEllipse(px - r,
// -py - r, 2r, 2r) with a black 1-pixel pen and a brush of its colour would
// paint it, in index order, around the origin body on the centre pixel (p its
// position less the origin's, truncated); zoom 1, so that world metres are
// pixels. Drawn into a bitmap of the given size, whose edges cut the discs;
// only its kW x kH top-left area is made white first.
wxImage BodiesDrawnWithEllipses(const univers& u, wxSize bitmapSize = wxSize(kW, kH))
{
    wxBitmap bmp(bitmapSize.x, bitmapSize.y, 24);
    {
        wxMemoryDC dc(bmp);
        ClearForReference(dc);
        const systeme o = u.GetSystem(0);
        dc.SetDeviceOrigin(kW / 2, kH / 2);
        dc.SetPen(wxPen(*wxBLACK, 1));
        for (int i = 0; i < u.GetSystemNumber(); ++i)
        {
            const systeme b = u.GetSystem(i);
            dc.SetBrush(wxBrush(wxColour(b.GetRed(), b.GetGreen(), b.GetBlue())));
            int r = static_cast<int>(b.GetRadius());
            if (r <= 3)
                r = 3;
            dc.DrawEllipse(static_cast<int>(Relative(b.GetX(), o.GetX())) - r,
                           -static_cast<int>(Relative(b.GetY(), o.GetY())) - r, 2 * r, 2 * r);
        }
    }
    return bmp.ConvertToImage();
}

// The bodies must come out exactly as those ellipses, whether they are
// stamped into the frame's pixels or drawn through the context: small and
// medium discs (up to 128 px), discs cut by every edge, and large discs
// among small ones, so that later bodies lie over earlier ones either way.
TEST(ViewPaint, BodiesMatchDrawnEllipsesPixelForPixel)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> px(-340.0f, 340.0f), py(-260.0f, 260.0f);
    std::uniform_real_distribution<float> small(0.0f, 40.0f), medium(40.0f, 129.0f),
        large(129.0f, 400.0f);
    std::uniform_int_distribution<int> channel(0, 254), pick(0, 9);
    auto randomBody = [&](std::uniform_real_distribution<float>& radius) {
        const Rgb c{static_cast<unsigned char>(channel(rng)),
                    static_cast<unsigned char>(channel(rng)),
                    static_cast<unsigned char>(channel(rng))};
        return Body(px(rng), py(rng), radius(rng), c);
    };
    // Discs centred on each edge and on two corners (the origin body, drawn
    // at (300, 225), is at (1.5, -2.5)), each cut in half or more, and discs
    // ending 0 to 4 pixels short of an edge.
    const float edges[][3] = {{301, 100, 3},  {301, -40, 60},  {-298, -100, 10}, {-298, 40, 90},
                              {100, 222, 5},  {-60, 222, 70},  {-100, -227, 20}, {150, -227, 128},
                              {301, 222, 30}, {-298, -227, 8}, {281, 0, 20},     {279, 60, 20},
                              {-267, 0, 30},  {-20, 195, 25},  {40, -211, 12}};

    struct Case
    {
        const char* what;
        int largeEvery; // every so many random bodies is a large one; 0: none
    };
    for (const Case& c : {Case{"up to 128 px", 0}, Case{"large ones among them", 7}})
    {
        SCOPED_TRACE(c.what);
        univers u;
        u.AddSystem(Body(1.5f, -2.5f, 7.9f, kBlue)); // the origin body, off the world origin
        for (int i = 1; i <= 150; ++i)
            u.AddSystem(c.largeEvery && i % c.largeEvery == 0 ? randomBody(large)
                        : pick(rng) < 7                       ? randomBody(small)
                                                              : randomBody(medium));
        for (const auto& e : edges)
            u.AddSystem(Body(e[0], e[1], e[2], kGreen));
        ViewSettings settings = NoInfo();
        settings.zoom = 1.0f;
        const wxImage painted = Render(&u, univArray(), settings);
        EXPECT_EQ(DifferingPixels(painted, BodiesDrawnWithEllipses(u)), 0);
        EXPECT_GT(MarkedOutsideReadout(painted), kW * kH / 2); // the discs are really there
    }
}

// A body of radius r (m, so px at zoom 1) and colour c whose outline box
// starts at pixel (left, top) of the area, around an origin body at the
// world's zero.
systeme DiscAt(int left, int top, int r, Rgb c)
{
    const int x = left + r - kW / 2, y = kH / 2 - top - r; // m from the origin
    return Body(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), c);
}

// Where the toolkit cuts a disc at the edge of what it draws onto, it moves
// some of the outline pixels left inside, so a disc cut by an edge or a
// corner, or ending a few pixels short of one, must come out as the toolkit
// draws it there, not as its whole shape clipped. A buffer larger than the
// area does not cut the discs at the area's right and bottom edges: what the
// area shows is then their whole shape.
TEST(ViewPaint, DiscsAtTheEdgesMatchDrawnEllipsesPixelForPixel)
{
    struct Context
    {
        const char* what;
        wxSize bitmap;
    };
    ViewSettings settings = NoInfo();
    settings.zoom = 1.0f;
    for (const Context& c : {Context{"area-sized", wxSize(kW, kH)},
                             Context{"larger buffer", wxSize(kW + 200, kH + 150)}})
        for (int r : {3, 4, 9, 30, 128})
            // Pixels of the outline box beyond the edge; below 0, short of it.
            for (int over : {2 * r, r + 1, r, r - 1, 2, 1, 0, -1, -3, -4, -5})
            {
                SCOPED_TRACE(std::string(c.what) + ", r " + std::to_string(r) + ", over " +
                             std::to_string(over));
                const int size = 2 * r;
                const int leftmost = -over, rightmost = kW - 1 - size + over;
                const int topmost = -over, bottommost = kH - 1 - size + over;
                const univers u = UniverseOf({
                    Body(0, 0, 3, kBlue), // the origin, at the centre
                    DiscAt(leftmost, kH / 2 - r - 20, r, Rgb{200, 30, 30}),
                    DiscAt(rightmost, kH / 2 - r + 20, r, Rgb{30, 200, 30}),
                    DiscAt(kW / 2 - r + 40, topmost, r, Rgb{30, 30, 200}),
                    DiscAt(kW / 2 - r - 40, bottommost, r, Rgb{200, 200, 30}),
                    DiscAt(leftmost, topmost, r, Rgb{200, 30, 200}),
                    DiscAt(rightmost, topmost, r, Rgb{30, 200, 200}),
                    DiscAt(leftmost, bottommost, r, Rgb{120, 60, 0}),
                    DiscAt(rightmost, bottommost, r, Rgb{0, 60, 120}),
                });
                const wxRect area(0, 0, kW, kH);
                const wxImage painted =
                    Render(&u, univArray(), settings, wxSize(kW, kH), c.bitmap).GetSubImage(area);
                const wxImage drawn = BodiesDrawnWithEllipses(u, c.bitmap).GetSubImage(area);
                EXPECT_EQ(DifferingPixels(painted, drawn), 0);
                EXPECT_GT(MarkedOutsideReadout(painted), 8); // something of each disc is there
            }
}

// A crowd: thousands of small bodies in a ring that runs off the top and
// bottom edges, a cluster over the top-left corner, and large discs among
// them (beyond the largest stamped radius, one cut by the right edge) that
// later bodies lie over. However the painter splits the work, the frame must
// be, byte for byte, every body drawn through the toolkit in index order.
TEST(ViewPaint, CrowdedBodiesMatchDrawnEllipsesInIndexOrder)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> channel(0, 254);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto colour = [&] {
        return Rgb{static_cast<unsigned char>(channel(rng)),
                   static_cast<unsigned char>(channel(rng)),
                   static_cast<unsigned char>(channel(rng))};
    };
    univers u;
    u.AddSystem(Body(0, 0, 3, kBlue)); // the origin, at the centre
    for (int i = 1; i <= 4000; ++i)
    {
        // Golden-angle order in the first half, then running round the ring
        // so that each body lies over the one before.
        const double angle = i <= 2000 ? 0.61803398875 * i * 6.283185307179586 : 0.0031 * i;
        const double radius = 205.0 + 30.0 * unit(rng); // px
        u.AddSystem(Body(static_cast<float>(radius * std::cos(angle)),
                         static_cast<float>(radius * std::sin(angle)), 7.9f * unit(rng), colour()));
        if (i % 10 == 0) // over the top-left corner, cut by both edges
            u.AddSystem(Body(-300.0f + 30.0f * unit(rng) - 10.0f,
                             225.0f - 30.0f * unit(rng) + 10.0f, 3.0f + 12.0f * unit(rng),
                             colour()));
        if (i == 900)
            u.AddSystem(Body(-120, 40, 160, kRed));
        if (i == 2300)
            u.AddSystem(Body(280, -10, 300, kGreen)); // cut by the right edge
        if (i == 3100)
            u.AddSystem(Body(0, -200, 129, kBlue));
    }
    ViewSettings settings = NoInfo();
    settings.zoom = 1.0f;
    const wxImage painted = Render(&u, univArray(), settings);
    EXPECT_EQ(DifferingPixels(painted, BodiesDrawnWithEllipses(u)), 0);
    EXPECT_GT(MarkedOutsideReadout(painted), kW * kH / 3); // the bodies are really there
}

// ---------------------------------------------------------------------------
// Trails

// Each snapshot's dots are placed around its own origin body; with origin 1
// the dots of body 1 all fall on the centre.
TEST(ViewPaint, TrailDotsFollowEachSnapshotsOwnOriginBody)
{
    univArray history;
    history.Add(UniverseOf({Body(0, 0, 20, kBlue), Body(4.22e7f, 0, 20, kRed)}));
    history.Add(UniverseOf({Body(2e7f, 0, 20, kBlue), Body(2e7f, 4.22e7f, 20, kRed)}));
    history.Add(
        UniverseOf({Body(-2.025e7f, 1.025e7f, 20, kBlue), Body(-6.245e7f, 1.025e7f, 20, kRed)}));

    struct Dot
    {
        int x, y;
        Rgb c;
    };
    struct Case
    {
        int origin;
        float zoom;
        std::vector<Dot> dots;
        int marked; // pixels not white
    };
    const Case cases[] = {
        // Around body 0: body 1 at +84 px, then +84 px up, then -84 px.
        {0, 2e-6f, {{300, 225, kBlue}, {384, 225, kRed}, {300, 141, kRed}, {216, 225, kRed}}, 84},
        // Zoomed in, distances double before truncation: 168.8 px.
        {0, 4e-6f, {{300, 225, kBlue}, {468, 225, kRed}, {300, 57, kRed}, {132, 225, kRed}}, 84},
        // Around body 1: its dots collapse onto the centre pixel, and body
        // 0's are placed around it.
        {1, 2e-6f, {{216, 225, kBlue}, {300, 309, kBlue}, {384, 225, kBlue}}, 4 * 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("origin " + std::to_string(c.origin) + " zoom " + std::to_string(c.zoom));
        ViewSettings s = NoInfo();
        s.systemOrigin = c.origin;
        s.zoom = c.zoom;
        const wxImage img = Render(nullptr, history, s);
        for (const Dot& d : c.dots)
            ExpectDot(img, d.x, d.y, d.c);
        EXPECT_EQ(MarkedOutsideReadout(img), c.marked);
        if (c.origin == 1)
        {
            EXPECT_EQ(RunThrough(img, 300, 225, false), std::make_pair(298, 302));
            EXPECT_EQ(At(img, 300, 225), kRed);
        }
    }
}

TEST(ViewPaint, TrailsLieUnderTheBodiesAndCanBeSwitchedOff)
{
    univers u = UniverseOf({Body(0, 0, 20, kBlue), Body(4.22e7f, 0, 20, kRed)});
    univArray history;
    history.Add(u);
    ViewSettings s = NoInfo();
    const wxImage withTrace = Render(&u, history, s);
    // The newest dots are hidden by the discs drawn over them.
    ExpectDisc(withTrace, 300, 225, 3, kBlue);
    ExpectDisc(withTrace, 384, 225, 3, kRed);
    s.showTrace = false;
    EXPECT_EQ(DifferingPixels(withTrace, Render(&u, history, s)), 0);

    // An older dot away from the bodies shows only with the switch on.
    history.Add(UniverseOf({Body(0, 0, 20, kBlue), Body(0, 4.22e7f, 20, kRed)}));
    EXPECT_EQ(At(Render(&u, history, s), 300, 141), kWhite);
    s.showTrace = true;
    ExpectDot(Render(&u, history, s), 300, 141, kRed);
}

// The stamped dots must be exactly what DrawEllipse(px - 2, -py - 2, 4, 4)
// with a 1-pixel pen and a brush of the body's colour draws without
// anti-aliasing, around each snapshot's origin, in order, and clipped at
// every edge of the area. The history holds enough dots for the painter to
// split them between two threads, which must not change a pixel: later dots
// of either half still cover earlier ones of different colours.
TEST(ViewPaint, StampedDotsMatchDrawnEllipsesPixelForPixel)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(-306.0f, 306.0f), py(-231.0f, 231.0f);
    std::uniform_real_distribution<float> originPos(-3.0f, 3.0f);
    std::uniform_int_distribution<int> channel(0, 255);

    univArray history;
    for (int s = 0; s < 400; ++s)
    {
        univers u;
        // The origin body moves a little from snapshot to snapshot, with
        // fractions, so that each snapshot's positions are taken from its own.
        u.AddSystem(Body(originPos(rng), originPos(rng), 1, kBlue));
        for (int i = 0; i < 60; ++i)
        {
            const Rgb c{static_cast<unsigned char>(channel(rng)),
                        static_cast<unsigned char>(channel(rng)),
                        static_cast<unsigned char>(channel(rng))};
            u.AddSystem(Body(px(rng), py(rng), 1, c));
        }
        // A dot on every edge and corner, half outside.
        const float edges[][2] = {{-300, 0},   {299, 0},    {0, 225},     {0, -224},
                                  {-301, 226}, {300, -225}, {-302, -226}, {301, 227}};
        for (const auto& e : edges)
            u.AddSystem(Body(e[0], e[1], 1, kGreen));
        history.Add(u);
    }

    ViewSettings settings = NoInfo();
    settings.zoom = 1.0f; // world metres are pixels
    PairWorker worker;
    const wxImage stamped =
        Render(nullptr, history, settings, wxSize(kW, kH), wxSize(kW, kH), &worker);
    const wxImage stampedOnOneCore = Render(nullptr, history, settings);

    wxBitmap bmp(kW, kH, 24);
    {
        wxMemoryDC dc(bmp);
        ClearForReference(dc);
        const float zoom = settings.zoom;
        dc.SetDeviceOrigin(kW / 2, kH / 2);
        for (std::size_t s = 0; s < history.GetCount(); ++s)
        {
            const univers& u = history[s];
            const systeme o = u.GetSystem(0);
            for (int i = 0; i < u.GetSystemNumber(); ++i)
            {
                const systeme b = u.GetSystem(i);
                const wxColour c(b.GetRed(), b.GetGreen(), b.GetBlue());
                dc.SetBrush(wxBrush(c));
                dc.SetPen(wxPen(c, 1));
                dc.DrawEllipse(static_cast<int>(Relative(b.GetX(), o.GetX()) * zoom) - 2,
                               -static_cast<int>(Relative(b.GetY(), o.GetY()) * zoom) - 2, 4, 4);
            }
        }
    }
    const wxImage drawn = bmp.ConvertToImage();
    EXPECT_EQ(DifferingPixels(stamped, drawn), 0);
    EXPECT_EQ(DifferingPixels(stampedOnOneCore, drawn), 0);
    EXPECT_GT(MarkedOutsideReadout(stamped), 200000); // the dots are really there
    int onEdges = 0;
    for (int x = 0; x < kW; ++x)
        onEdges += (At(stamped, x, 0) != kWhite) + (At(stamped, x, kH - 1) != kWhite);
    for (int y = 0; y < kH; ++y)
        onEdges += (At(stamped, 0, y) != kWhite) + (At(stamped, kW - 1, y) != kWhite);
    EXPECT_GT(onEdges, 100);
}

// ---------------------------------------------------------------------------
// The read-out

TEST(ViewPaint, EmptyUniverseShowsWhiteAndTheReadoutOnly)
{
    const univers empty;
    const wxImage img = Render(&empty, univArray(), ViewSettings());
    EXPECT_EQ(MarkedOutsideReadout(img), 0);
    const ReadoutInk ink = InkOf(img);
    EXPECT_GT(ink.line1, 20);
    EXPECT_GT(ink.line2, 20);
    EXPECT_EQ(ink.elsewhere, 0);
    EXPECT_GE(ink.leftmost, 450);
    EXPECT_LT(ink.leftmost, 460);
}

// The first line shows the origin index, the second the time: each changes
// with its own value only.
TEST(ViewPaint, ReadoutLinesShowOriginAndTime)
{
    const univers atZero = UniverseOf({}, 0.0f);
    const univers later = UniverseOf({}, 150.0f);
    ViewSettings s;
    const wxImage base = Render(&atZero, univArray(), s);
    const wxImage timeMoved = Render(&later, univArray(), s);
    s.systemOrigin = 3;
    const wxImage originMoved = Render(&atZero, univArray(), s);

    auto differing = [](const wxImage& a, const wxImage& b, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kW; ++x)
                n += At(a, x, y) != At(b, x, y);
        return n;
    };
    EXPECT_EQ(differing(base, timeMoved, 0, 425), 0);
    EXPECT_GT(differing(base, timeMoved, 425, 450), 0);
    EXPECT_GT(differing(base, originMoved, 400, 425), 0);
    EXPECT_EQ(differing(base, originMoved, 425, 450), 0);
    // Without its switch there is no read-out at all.
    ViewSettings off;
    off.showInfo = false;
    const wxImage none = Render(&atZero, univArray(), off);
    EXPECT_EQ(InkOf(none).line1 + InkOf(none).line2, 0);
}

// The area to draw is given apart from the context: a buffer larger than the
// window must not move the centre or the read-out toward the lower right.
TEST(ViewPaint, LargerBufferKeepsCentreAndReadoutInTheArea)
{
    const univers u = UniverseOf({Body(0, 0, 20, kBlue)});
    const wxImage img = Render(&u, univArray(), ViewSettings(), wxSize(kW, kH), wxSize(800, 600));
    ExpectDisc(img, 300, 225, 3, kBlue);
    const ReadoutInk ink = InkOf(img);
    EXPECT_GT(ink.line1, 20);
    EXPECT_GT(ink.line2, 20);
    // Beyond the area (below y = 450, right of x = 600) nothing is drawn.
    int touched = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if ((x >= kW || y >= kH) && At(img, x, y) != (Rgb{128, 128, 128}))
                ++touched;
    EXPECT_EQ(touched, 0);
}

// ---------------------------------------------------------------------------
// Velocity vectors

TEST(ViewPaint, VelocityVectorsOnlyUnderTheirSwitch)
{
    struct Case
    {
        float vx, vy;   // m/s
        int onX, onY;   // a pixel on the line
        int offX, offY; // a pixel just past its end
    };
    const Case cases[] = {
        {2000, 0, 350, 225, 402, 225}, // 0.05 px per m/s: 100 px to the right
        {0, 2000, 300, 150, 300, 123}, // up
        {-1e38f, 0, 5, 225, 5, 224},   // far beyond the area: clipped at the edge
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy));
        const univers u = UniverseOf({Body(0, 0, 20, kBlue, c.vx, c.vy)});
        ViewSettings s = NoInfo();
        EXPECT_EQ(At(Render(&u, univArray(), s), c.onX, c.onY), kWhite);
        s.showVectors = true;
        const wxImage img = Render(&u, univArray(), s);
        EXPECT_EQ(At(img, c.onX, c.onY), kBlack);
        EXPECT_EQ(At(img, c.offX, c.offY), kWhite);
    }
}

// ---------------------------------------------------------------------------
// Origin indices, positions and sizes the mapping cannot take as they are

// An origin index that names no body: that universe or snapshot draws
// nothing, and painting reads nothing outside the tables.
TEST(ViewPaint, OriginIndexOutsideTheTableDrawsNothingForThatState)
{
    univers u;
    AddStartingBodies(u);
    univArray history;
    for (int i = 0; i < 3; ++i)
    {
        u.UpdateTime(150.0f);
        history.Add(u);
    }
    // The longest indices' line runs left of the read-out's usual box, to
    // keep its end in view: above the read-out's rows nothing is drawn.
    auto markedAboveReadout = [](const wxImage& img) {
        int n = 0;
        for (int y = 0; y < kH - 50; ++y)
            for (int x = 0; x < kW; ++x)
                n += At(img, x, y) != kWhite;
        return n;
    };
    for (int origin : {-1, 6, 1000, INT_MIN, INT_MAX})
    {
        SCOPED_TRACE(origin);
        ViewSettings s;
        s.systemOrigin = origin;
        const wxImage img = Render(&u, history, s);
        EXPECT_EQ(markedAboveReadout(img), 0);
        if (origin > INT_MIN && origin < INT_MAX)
        {
            EXPECT_EQ(MarkedOutsideReadout(img), 0);
        }
        EXPECT_GT(InkOf(img).line1, 0); // the index is still shown
    }

    // Snapshots from before bodies were removed: origin 4 names a body of the
    // universe but not of the snapshots, which then draw nothing.
    u.Clear();
    AddStartingBodies(u);
    univArray small;
    small.Add(UniverseOf({Body(0, 0, 20, kBlue), Body(4.22e7f, 0, 20, kRed)}));
    small.Add(UniverseOf({Body(0, 0, 20, kBlue), Body(0, 4.22e7f, 20, kRed)}));
    ViewSettings s = NoInfo();
    s.systemOrigin = 4;
    const wxImage withSmall = Render(&u, small, s);
    EXPECT_EQ(DifferingPixels(withSmall, Render(&u, univArray(), s)), 0);
    const systeme origin = u.GetSystem(4);
    ExpectDisc(withSmall, 300, 225, 3, Rgb{origin.GetRed(), origin.GetGreen(), origin.GetBlue()});
}

// Positions far beyond the int range of pixels, or not finite, are skipped
// (dots and bodies alike) instead of being converted.
TEST(ViewPaint, NonFiniteAndFarPositionsAreSkipped)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float far[][2] = {
        {1e30f, 0},      {0, -1e30f}, {-1e30f, 1e30f}, {inf, 0},      {0, -inf},
        {nan, 0},        {0, nan},    {1.2e15f, 0},    {0, -1.2e15f}, // 2.4e9 px
        {-3e38f, 3e38f},
    };
    const univers alone = UniverseOf({Body(0, 0, 20, kBlue)});
    univArray aloneHistory;
    aloneHistory.Add(alone);
    const wxImage expected = Render(&alone, aloneHistory, ViewSettings());
    for (const auto& p : far)
    {
        SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]));
        const univers u = UniverseOf({Body(0, 0, 20, kBlue), Body(p[0], p[1], 20, kRed)});
        univArray history;
        history.Add(u);
        history.Add(u);
        EXPECT_EQ(DifferingPixels(Render(&u, history, ViewSettings()), expected), 0);
    }
    // A non-finite origin body puts everything out of reach.
    const univers lost = UniverseOf({Body(nan, 0, 20, kBlue), Body(0, 0, 20, kRed)});
    univArray lostHistory;
    lostHistory.Add(lost);
    EXPECT_EQ(MarkedOutsideReadout(Render(&lost, lostHistory, NoInfo())), 0);
}

// Discs whose radius or position is far beyond the int range of pixels:
// whatever part of them is in the area is drawn, with its outline.
TEST(ViewPaint, HugeDiscsAreClippedToTheArea)
{
    // 2^-10 px per m, so that the sizes below are exact powers of two.
    const float zoom = 1.0f / 1024.0f;
    const float r30 = 1099511627776.0f;  // 2^40 m: 2^30 px
    const float r35 = 35184372088832.0f; // 2^45 m: 2^35 px, beyond int
    struct Case
    {
        const char* what;
        float x, y, radius;
        // three pixels across the rim: outside, on the outline, inside
        int outX, outY, rimX, rimY, inX, inY;
    };
    const Case cases[] = {
        {"rim at x 300 from the right", r30, 0, r30, 299, 50, 300, 50, 301, 50},
        {"rim at x 300 from the left", -r30, 0, r30, 301, 400, 300, 400, 299, 400},
        {"rim at y 225 from above", 0, r30, r30, 50, 226, 50, 225, 50, 224},
        {"radius beyond int, rim at x 300", r35, 0, r35, 299, 10, 300, 10, 301, 10},
        {"radius beyond int, rim at y 225 from below", 0, -r35, r35, 550, 224, 550, 225, 550, 226},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const univers u = UniverseOf({Body(0, 0, 0, kBlue), Body(c.x, c.y, c.radius, kRed)});
        ViewSettings s = NoInfo();
        s.zoom = zoom;
        const wxImage img = Render(&u, univArray(), s);
        EXPECT_EQ(At(img, c.outX, c.outY), kWhite);
        EXPECT_EQ(At(img, c.rimX, c.rimY), kBlack);
        EXPECT_EQ(At(img, c.inX, c.inY), kRed);
    }

    ViewSettings s = NoInfo();
    s.zoom = zoom;
    // Centred on the view and larger than it: the whole area is its fill.
    const univers covering = UniverseOf({Body(0, 0, r35, kRed)});
    const wxImage full = Render(&covering, univArray(), s);
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 7)
            ASSERT_EQ(At(full, x, y), kRed) << x << ", " << y;
    // Its outline box holds the whole area, but the area lies outside the
    // disc, beyond the rim's curve: nothing.
    const univers beside =
        UniverseOf({Body(0, 0, 0, kBlue), Body(0.75f * r35, 0.75f * r35, r35, kRed)});
    const univers alone = UniverseOf({Body(0, 0, 0, kBlue)});
    EXPECT_EQ(DifferingPixels(Render(&beside, univArray(), s), Render(&alone, univArray(), s)), 0);
}

// ---------------------------------------------------------------------------
// The centre of mass as origin

// A body of mass (kg) and colour at (x, y) m.
systeme Weighing(float x, float y, float mass, Rgb c)
{
    systeme b(x, y, 0, 0, mass, 20);
    b.SetRGB(c.r, c.g, c.b);
    return b;
}

// Each snapshot's dots sit around that snapshot's own centre of mass: blue
// weighs three times red, so the centre of mass is a quarter of the way from
// blue to red, 20 px from blue and 60 px from red, along x in the first
// snapshot and along y in the second.
TEST(ViewPaint, TrailDotsFollowEachSnapshotsCentreOfMass)
{
    univArray history;
    history.Add(UniverseOf({Weighing(0, 0, 3e24f, kBlue), Weighing(4e7f, 0, 1e24f, kRed)}));
    history.Add(UniverseOf({Weighing(1e7f, 0, 3e24f, kBlue), Weighing(1e7f, 4e7f, 1e24f, kRed)}));
    ViewSettings s = NoInfo();
    s.centreOfMass = true;
    s.systemOrigin = 1; // not used while on the centre of mass
    const wxImage img = Render(nullptr, history, s);
    ExpectDot(img, 280, 225, kBlue);
    ExpectDot(img, 360, 225, kRed);
    ExpectDot(img, 300, 245, kBlue);
    ExpectDot(img, 300, 165, kRed);
    EXPECT_EQ(MarkedOutsideReadout(img), 4 * 21);

    // Without mass anywhere it falls back on body 0, read-out included.
    const univers massless =
        UniverseOf({Weighing(0, 0, 0, kBlue), Weighing(4e7f, 1e7f, 0, kRed)}, 300.0f);
    univArray trail;
    trail.Add(massless);
    ViewSettings byBody;
    byBody.systemOrigin = 0;
    ViewSettings byMass = byBody;
    byMass.centreOfMass = true;
    byMass.systemOrigin = 1;
    EXPECT_EQ(DifferingPixels(Render(&massless, trail, byMass), Render(&massless, trail, byBody)),
              0);
}

// The read-out's first line names the centre of mass: the same pixels as the
// text drawn where and as the read-out draws it.
TEST(ViewPaint, ReadoutNamesTheCentreOfMass)
{
    const univers u = UniverseOf({Weighing(0, 0, 3e24f, kBlue), Weighing(4e7f, 0, 1e24f, kRed)});
    ViewSettings s;
    s.centreOfMass = true;
    const wxImage img = Render(&u, univArray(), s);

    wxBitmap bmp(kW, kH, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText("Origin : Centre of mass", kW - 150, kH - 50);
    }
    const wxImage text = bmp.ConvertToImage();
    int inked = 0;
    for (int y = kH - 50; y < kH - 25; ++y)
        for (int x = kW - 150; x < kW; ++x)
        {
            ASSERT_EQ(At(img, x, y), At(text, x, y)) << x << ", " << y;
            inked += IsDark(At(text, x, y));
        }
    EXPECT_GT(inked, 20);
}

// A read-out line drawn alone, as the painter draws it, at (x, y) in a white
// area of the given width.
wxImage LineDrawnAt(const wxString& text, int x, int y, int width)
{
    wxBitmap bmp(width, kH, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, x, y);
    }
    return bmp.ConvertToImage();
}

// Dark pixels in rows [y0, y1), and the right-most column holding one.
std::pair<int, int> DarkIn(const wxImage& img, int y0, int y1)
{
    int n = 0, right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (IsDark(At(img, x, y)))
            {
                ++n;
                right = std::max(right, x);
            }
    return {n, right};
}

// A line too long for the 150 px from its start to the right edge is moved
// left just enough that all of its ink is inside the area, a few pixels from
// the edge; a line that fits, as at start, keeps its place at w - 150.
TEST(ViewPaint, ReadoutLinesKeepTheirInkInsideTheRightEdge)
{
    struct Case
    {
        const char* name;
        int origin;  // body index, or -1 with the centre of mass
        float time;  // s
        bool panned; // adds the third line; it always fits
        int lineTop; // px above the bottom of the line looked at
        const char* text;
        bool fits; // the line keeps x = w - 150
    };
    const Case cases[] = {
        {"start-up time", 0, 0.0f, false, 25, "Time : 0.000000e+00 s", true},
        {"start-up origin", 0, 0.0f, false, 50, "Origin : Object 0", true},
        {"centre of mass", -1, 0.0f, false, 50, "Origin : Centre of mass", true},
        {"panned", 0, 0.0f, true, 75, "View : panned", true},
        {"longest time", 0, -std::numeric_limits<float>::max(), false, 25, "Time : -3.402823e+38 s",
         false},
        {"longest index", INT_MIN, 0.0f, false, 50, "Origin : Object -2147483648", false},
        {"long positive index", INT_MAX, 0.0f, false, 50, "Origin : Object 2147483647", false},
    };
    // Bodies of mass for the centre of mass; far away, so that only the
    // read-out is drawn near the bottom right.
    univers u = UniverseOf({Weighing(0, 4e9f, 3e24f, kBlue), Weighing(4e7f, 4e9f, 1e24f, kRed)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        u.SetAbsoluteTime(c.time);
        ViewSettings s;
        s.showTrace = false;
        s.centreOfMass = c.origin == -1;
        s.systemOrigin = c.origin == -1 ? 0 : c.origin;
        if (c.panned)
            s.pan.x = 1e6;
        // The 600 px area inside a wider bitmap, which shows ink past its edge.
        const int wide = kW + 200;
        const wxImage img = Render(&u, univArray(), s, wxSize(kW, kH), wxSize(wide, kH));
        const int top = kH - c.lineTop, bottom = top + 25;
        const std::pair<int, int> drawn = DarkIn(img, top, bottom);

        const wxImage alone = LineDrawnAt(wxString::FromUTF8(c.text), kW - 150, top, wide);
        const std::pair<int, int> whole = DarkIn(alone, top, bottom);
        ASSERT_GT(whole.first, 20);
        EXPECT_EQ(drawn.first, whole.first) << "the whole line, nothing else, is inked";
        EXPECT_LT(drawn.second, kW) << "no ink past the right edge";
        if (c.fits)
        {
            ASSERT_LT(whole.second, kW);
            for (int y = top; y < bottom; ++y)
                for (int x = kW - 160; x < kW; ++x)
                    ASSERT_EQ(IsDark(At(img, x, y)), IsDark(At(alone, x, y))) << x << ", " << y;
        }
        else
        {
            ASSERT_GE(whole.second, kW) << "the case needs a line that passes the edge";
            EXPECT_GE(drawn.second, kW - 8) << "moved no farther than it needs";
        }
    }
}

// ---------------------------------------------------------------------------
// A launch drag

TEST(ViewPaint, LaunchDragShowsArrowCircleAndDashedPath)
{
    const univers u = UniverseOf({Body(0, 0, 0, kBlue)});
    ViewSettings s = NoInfo();
    LaunchSketch& l = s.launch;
    l.active = true;
    l.pressX = 400;
    l.pressY = 225;
    l.pointerX = 400;
    l.pointerY = 125;
    l.circlePx = 100.0;
    // 100 px below the centre, from 150 px left of it to 150 px right: at
    // 2e-6 px/m, 5e7 m down and 7.5e7 m to either side; then far away, to
    // be clipped.
    for (int k = -15; k <= 15; ++k)
        l.path.push_back({k * 5e6, -5e7});
    l.path.push_back({1e30, -5e7});
    const wxImage img = Render(&u, univArray(), s);

    // The arrow: the shaft straight up from the press point, the head at the
    // pointer.
    for (int y = 130; y <= 220; ++y)
        ASSERT_EQ(At(img, 400, y), kBlack) << "shaft at y " << y;
    EXPECT_TRUE(IsDark(At(img, 397, 131)) || IsDark(At(img, 396, 131)) || IsDark(At(img, 397, 130)))
        << "head";
    // The circle: faint grey, 100 px around the press point.
    const Rgb faint{190, 190, 190};
    EXPECT_TRUE(At(img, 500, 225) == faint || At(img, 499, 225) == faint) << "circle";
    EXPECT_TRUE(At(img, 400, 325) == faint || At(img, 400, 324) == faint ||
                At(img, 400, 326) == faint)
        << "circle";
    // The path: dashes along row 325, grey ink with gaps between.
    int ink = 0, gaps = 0;
    for (int x = 160; x <= 440; ++x)
    {
        const Rgb c = At(img, x, 325);
        if (c == Rgb{80, 80, 80})
            ++ink;
        else if (c == kWhite)
            ++gaps;
    }
    EXPECT_GT(ink, 60);
    EXPECT_GT(gaps, 60);
    EXPECT_EQ(At(img, 100, 325), kWhite) << "the path starts at its first point";
    int beyond = 0; // toward the far point, clipped at the edge
    for (int x = 460; x < kW; ++x)
        beyond += At(img, x, 325) == Rgb{80, 80, 80};
    EXPECT_GT(beyond, 40);

    // Inactive, nothing of it is drawn.
    l.active = false;
    const ViewSettings plain = NoInfo();
    EXPECT_EQ(DifferingPixels(Render(&u, univArray(), s), Render(&u, univArray(), plain)), 0);
}
} // namespace

// View, Labels zoomed out: of two named bodies drawn almost on one pixel
// only the heavier's name is drawn; apart, both are.
TEST(ViewPaint, OverlappingNamesShowTheHeavierBodysOnly)
{
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    ViewSettings s = painttest::NoInfo();
    s.showLabels = true;
    // Body 0 at the centre; the light body 1 and the heavy body 2 side by
    // side, 0.2 px apart at the opening zoom, or 150 px apart.
    for (const double apart : {1e5, 7.5e7})
    {
        SCOPED_TRACE(apart);
        univers u;
        u.AddSystem(systeme(0, 0, 0, 0, 1e30f, 1e6f));
        u.AddSystem(systeme(5e7f, 0, 0, 0, 1e20f, 1e5f));
        u.AddSystem(systeme(static_cast<float>(5e7 + apart), 0, 0, 0, 3e24f, 1e5f));
        u.GetBodies().SetName(2, "Heavy");
        const wxImage heavyOnly = Render(&u, univArray(), s);
        u.GetBodies().SetName(1, "Light");
        const wxImage both = Render(&u, univArray(), s);
        u.GetBodies().SetName(2, "");
        const wxImage lightOnly = Render(&u, univArray(), s);
        EXPECT_FALSE(same(heavyOnly, lightOnly)) << "the names are drawn where they are";
        if (apart < 1e6)
            EXPECT_TRUE(same(both, heavyOnly)) << "the light body's name is left out";
        else
            EXPECT_FALSE(same(both, heavyOnly)) << "both names";
    }
}

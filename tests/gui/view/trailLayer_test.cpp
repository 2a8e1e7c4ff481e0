// The trail dots the view keeps from one paint to the next: after each change
// of the history or the view, a frame painted with the kept dots must be the
// frame painted from scratch, pixel for pixel, and only the changes that move
// every dot may draw them all again.

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framePainter.h"
#include "gui/framePaintSupport.h"
#include "pairWorker.h"
#include "trailLayer.h"
#include "univArray.h"

using namespace painttest;

namespace
{
// Bodies wandering at random around the middle of the area, each of its own
// colour, so that their trails cross and cover each other in many places:
// the order in which dots are drawn shows in the pixels.
class Wanderers
{
public:
    Wanderers(int count, unsigned seed) : rng(seed)
    {
        std::uniform_real_distribution<float> place(-2e8f, 2e8f);
        std::uniform_int_distribution<int> channel(0, 255);
        for (int i = 0; i < count; ++i)
        {
            systeme b(place(rng), place(rng), 0.0f, 0.0f, 1e20f, 1e6f);
            b.SetRGB(static_cast<unsigned char>(channel(rng)),
                     static_cast<unsigned char>(channel(rng)),
                     static_cast<unsigned char>(channel(rng)));
            now.AddSystem(b);
        }
    }

    // The next state: every body a random step on.
    const univers& Next()
    {
        std::uniform_real_distribution<float> step(-2e7f, 2e7f);
        univers next;
        for (int i = 0; i < now.GetSystemNumber(); ++i)
        {
            systeme b = now.GetSystem(i);
            b.SetX(b.GetX() + step(rng));
            b.SetY(b.GetY() + step(rng));
            next.AddSystem(b);
        }
        now = next;
        return now;
    }

    const univers& Now() const { return now; }

private:
    std::mt19937 rng;
    univers now;
};

// A history that keeps at most cap states, as the session's does.
void Record(univArray& history, const univers& state, std::size_t cap)
{
    history.Add(state);
    if (history.GetCount() > cap)
        history.RemoveAt(0);
}

// What a case does between two paints, and whether the kept dots must then
// be drawn again from scratch.
struct Action
{
    const char* what;
    std::function<void(univArray&, Wanderers&, ViewSettings&, wxSize&)> apply;
    bool redrawsAll;
};

void ExpectSamePixels(const wxImage& kept, const wxImage& fresh)
{
    ASSERT_EQ(kept.GetWidth(), fresh.GetWidth());
    ASSERT_EQ(kept.GetHeight(), fresh.GetHeight());
    for (int y = 0; y < kept.GetHeight(); ++y)
        for (int x = 0; x < kept.GetWidth(); ++x)
            if (At(kept, x, y) != At(fresh, x, y))
            {
                ADD_FAILURE() << "first differing pixel (" << x << ", " << y << "): kept "
                              << testing::PrintToString(At(kept, x, y)) << ", fresh "
                              << testing::PrintToString(At(fresh, x, y));
                return;
            }
}

// Plays the actions on one history and one view, painting after each with
// the kept dots and from scratch.
void Play(int bodies, std::size_t cap, PairWorker* worker, const std::vector<Action>& actions)
{
    Wanderers w(bodies, 7);
    univArray history;
    for (std::size_t k = 0; k < cap; ++k)
        Record(history, w.Next(), cap);
    ViewSettings s = NoInfo();
    s.zoom = 6e-7f;
    wxSize area(kW, kH);
    TrailLayer kept;
    for (const Action& a : actions)
    {
        SCOPED_TRACE(a.what);
        a.apply(history, w, s, area);
        wxBitmap bmp(area.x, area.y, 24);
        {
            wxMemoryDC dc(bmp);
            PaintFrame(dc, area, &w.Now(), history, s, worker, &kept);
        }
        const wxImage fresh = Render(&w.Now(), history, s, area, area);
        ExpectSamePixels(bmp.ConvertToImage(), fresh);
        EXPECT_EQ(kept.RedrewAll(), a.redrawsAll);
    }
}

std::vector<Action> ChangesOfHistoryAndView(std::size_t cap)
{
    auto record = [cap](int times) {
        return [cap, times](univArray& h, Wanderers& w, ViewSettings&, wxSize&) {
            for (int k = 0; k < times; ++k)
                Record(h, w.Next(), cap);
        };
    };
    auto nothing = [](univArray&, Wanderers&, ViewSettings&, wxSize&) {};
    return {
        {"the first paint", nothing, true},
        {"painted again unchanged", nothing, false},
        {"one state recorded, the oldest dropped", record(1), false},
        {"three states recorded at once", record(3), false},
        {"Back: the newest state dropped",
         [](univArray& h, Wanderers&, ViewSettings&, wxSize&) { h.RemoveAt(h.GetCount() - 1); },
         true},
        {"a state recorded after Back", record(1), false},
        {"zoomed in", [](univArray&, Wanderers&, ViewSettings& s, wxSize&) { s.zoom *= 2.0f; },
         true},
        {"recorded at the new zoom", record(2), false},
        {"panned", [](univArray&, Wanderers&, ViewSettings& s, wxSize&) { s.pan.x += 3e7; }, true},
        {"centred on body 3",
         [](univArray&, Wanderers&, ViewSettings& s, wxSize&) { s.systemOrigin = 3; }, true},
        {"recorded around body 3", record(1), false},
        {"centred on the centre of mass",
         [](univArray&, Wanderers&, ViewSettings& s, wxSize&) { s.centreOfMass = true; }, true},
        {"recorded around the centre of mass", record(2), false},
        {"the area resized",
         [](univArray&, Wanderers&, ViewSettings&, wxSize& a) { a = wxSize(500, 400); }, true},
        {"the oldest states dropped without a new one",
         [](univArray& h, Wanderers&, ViewSettings&, wxSize&) { h.RemoveAt(0, 5); }, false},
        {"a state in the middle removed",
         [](univArray& h, Wanderers&, ViewSettings&, wxSize&) { h.RemoveAt(h.GetCount() / 2); },
         true},
        {"a state in the middle removed and one recorded, the length kept",
         [cap](univArray& h, Wanderers& w, ViewSettings&, wxSize&) {
             h.RemoveAt(h.GetCount() / 2);
             Record(h, w.Next(), cap);
         },
         true},
        {"the history replaced by one of the same length",
         [cap](univArray& h, Wanderers& w, ViewSettings&, wxSize&) {
             h.Clear();
             for (std::size_t k = 0; k < cap; ++k)
                 Record(h, w.Next(), cap);
         },
         true},
        {"the history cleared", [](univArray& h, Wanderers&, ViewSettings&, wxSize&) { h.Clear(); },
         true},
        {"a first state after the clear", record(1), true},
        {"then more", record(2), false},
    };
}

TEST(KeptTrails, MatchAFreshPaintAfterEveryChange)
{
    Play(40, 30, nullptr, ChangesOfHistoryAndView(30));
}

TEST(KeptTrails, MatchAFreshPaintWhenTheSecondCoreDrawsHalf)
{
    // Enough dots that a full redraw is shared with the helper thread.
    PairWorker worker;
    Play(250, 120, &worker, ChangesOfHistoryAndView(120));
}

TEST(KeptTrails, StatesRecordedWhileTrailsAreOffAreDrawnWhenTheyComeBack)
{
    Wanderers w(10, 3);
    univArray history;
    for (int k = 0; k < 5; ++k)
        Record(history, w.Next(), 30);
    ViewSettings s = NoInfo();
    s.zoom = 6e-7f;
    TrailLayer kept;
    auto paintKept = [&] {
        wxBitmap bmp(kW, kH, 24);
        {
            wxMemoryDC dc(bmp);
            PaintFrame(dc, wxSize(kW, kH), &w.Now(), history, s, nullptr, &kept);
        }
        return bmp.ConvertToImage();
    };
    paintKept();
    s.showTrace = false;
    Record(history, w.Next(), 30);
    ExpectSamePixels(paintKept(), Render(&w.Now(), history, s));
    s.showTrace = true;
    const wxImage back = paintKept();
    EXPECT_FALSE(kept.RedrewAll());
    ExpectSamePixels(back, Render(&w.Now(), history, s));
}
} // namespace

// The plane view's zoom about a point, its pan and the drag that moves a
// body: the gestures that change what is looked at, or one body by hand.

#include <wx/window.h>

#include <algorithm>

#include "gravityArrows.h"
#include "velocityArrows.h"
#include "view2DWindow.h"

PlaneMapping view2DWindow::Mapping() const
{
    const wxSize size = GetClientSize();
    return PlaneMapping(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1), settings.zoom,
                        settings.pan.x, settings.pan.y);
}

void view2DWindow::ZoomX2()
{
    settings.zoom = settings.zoom + settings.zoom;
}

void view2DWindow::UnZoomX2()
{
    settings.zoom = 0.5f * settings.zoom;
}

void view2DWindow::ZoomAbout(const wxPoint& p, bool in)
{
    const float before = settings.zoom;
    // A body under the pointer stays on its pixel: the zoom is about the
    // body itself, not the corner of the pixel it is drawn on.
    const int body = BodyAt(p);
    const PlaneMapping m = Mapping();
    PlaneMapping::Origin o;
    double X = 0.0, Y = 0.0;
    const bool onBody = body >= 0 && m.OriginOf(session.GetUniverse(), session.GetOrigin(), o) &&
                        m.PixelOf(o, session.GetUniverse().GetSystem(body), X, Y);
    if (in)
        ZoomX2();
    else
        UnZoomX2();
    // The centre pixel is half the area in whole pixels (PlaneMapping).
    const wxSize size = GetClientSize();
    const int cx = size.GetWidth() / 2, cy = size.GetHeight() / 2;
    const ViewPan pan = settings.pan;
    settings.pan = pan.ZoomedAbout(p.x, p.y, cx, cy, before, settings.zoom);
    if (!onBody)
        return;
    // Kept where the pixel's point puts it (the origin at the centre stays
    // there, unpanned), else put back on its pixel.
    const systeme b = session.GetUniverse().GetSystem(body);
    const PlaneMapping zoomed = Mapping();
    double x = 0.0, y = 0.0;
    if (zoomed.OriginOf(session.GetUniverse(), session.GetOrigin(), o) &&
        zoomed.PixelOf(o, b, x, y) && x == X && y == Y)
        return;
    settings.pan = pan.Putting(b.GetX() - o.ox, b.GetY() - o.oy, static_cast<int>(X),
                               static_cast<int>(Y), cx, cy, settings.zoom);
}

void view2DWindow::PanBy(double dx, double dy)
{
    settings.pan = settings.pan.MovedBy(dx, dy, settings.zoom);
    Repaint();
}

void view2DWindow::ResetPan()
{
    settings.pan = ViewPan();
    Repaint();
}

bool view2DWindow::PanKey(int keyCode)
{
    // A tenth of the view: the arrow shows what lies that way, so what is
    // drawn moves the other way.
    const wxSize size = GetClientSize();
    const double across = size.GetWidth() / 10.0, down = size.GetHeight() / 10.0;
    switch (keyCode)
    {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        PanBy(across, 0.0);
        return true;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        PanBy(-across, 0.0);
        return true;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        PanBy(0.0, down);
        return true;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        PanBy(0.0, -down);
        return true;
    default:
        return false;
    }
}

bool view2DWindow::WorldAt(const wxPoint& p, double& x, double& y) const
{
    const PlaneMapping m = Mapping();
    PlaneMapping::Origin o;
    return m.OriginOf(session.GetUniverse(), session.GetOrigin(), o) &&
           m.PlaceAt(o, p.x, p.y, x, y);
}

double view2DWindow::ArrowScale() const
{
    ViewOrigin::State state; // no origin: without mass
    session.GetOrigin().Locate(session.GetUniverse(), state);
    return VelocityArrows::PixelsPerSpeed(settings.zoom, state.mass,
                                          session.GetClock().GetTimeStep());
}

void view2DWindow::ShowVelocityArrows(bool on)
{
    settings.showVelocityArrows = on;
    Repaint();
}

void view2DWindow::ShowGravityArrows(bool on)
{
    settings.showGravityArrows = on;
    WorkOutPulls();
    Repaint();
}

void view2DWindow::WorkOutPulls()
{
    if (settings.showGravityArrows)
        settings.gravityPulls = std::make_shared<const std::vector<GravityPull>>(
            GravityArrows::PullsOf(session.GetUniverse()));
    else
        settings.gravityPulls.reset();
}

void view2DWindow::ShowMeasuringTape(bool on)
{
    settings.tape.shown = on;
    if (on && !settings.tape.placed)
        settings.tape.Place(Mapping(), session.GetUniverse(), session.GetOrigin());
    Repaint();
}

int view2DWindow::TapeHandleAt(const wxPoint& p) const
{
    return settings.tape.HandleAt(Mapping(), session.GetUniverse(), session.GetOrigin(), p.x, p.y);
}

void view2DWindow::ShowGrid(bool on)
{
    settings.showGrid = on;
    Repaint();
}

void view2DWindow::ShowScaleBar(bool on)
{
    settings.showScaleBar = on;
    Repaint();
}

int view2DWindow::ArrowHeadAt(const wxPoint& p) const
{
    if (!settings.showVelocityArrows)
        return -1;
    return VelocityArrows::HeadAt(Mapping(), session.GetUniverse(), session.GetOrigin(),
                                  ArrowScale(), p.x, p.y);
}

view2DWindow::Gesture view2DWindow::ArmedBy(const wxPoint& p, bool panButton) const
{
    // The tape's handles are drawn over everything: they are taken first,
    // with or without Shift.
    if (TapeHandleAt(p) >= 0)
        return Gesture::Tape;
    // An arrow's head is drawn over the bodies: it is taken first.
    if (ArrowHeadAt(p) >= 0)
        return Gesture::SetVelocity;
    if (BodyAt(p) >= 0)
        return Gesture::MoveBody;
    return panButton ? Gesture::Pan : Gesture::None;
}

void view2DWindow::OnMiddleDown(wxMouseEvent& event)
{
    event.Skip();
    if (dragging || gesture != Gesture::None)
        return; // a drag under way goes on
    pressAt = event.GetPosition();
    pressed = true;
    launchArmed = false;
    // On a body as on empty space, but never on a tape handle.
    armed = TapeHandleAt(pressAt) >= 0 ? Gesture::None : Gesture::Pan;
}

void view2DWindow::OnMiddleUp(wxMouseEvent& event)
{
    event.Skip();
    if (!pressed || armed == Gesture::MoveBody || gesture == Gesture::MoveBody)
        return; // the left button's gesture goes on
    pressed = false;
    armed = Gesture::None;
    EndGesture();
}

void view2DWindow::BeginGesture()
{
    gesture = armed;
    armed = Gesture::None;
    if (gesture == Gesture::MoveBody || gesture == Gesture::SetVelocity)
    {
        // A step in flight may merge and renumber: the body is found in the
        // universe it leaves, and the hold keeps its index from there.
        const SessionClock::IndexHold keep = session.GetClock().KeepIndices();
        const bool position = gesture == Gesture::MoveBody;
        movedBody = position ? BodyAt(pressAt) : ArrowHeadAt(pressAt);
        if (movedBody < 0)
        {
            gesture = Gesture::None;
            return;
        }
        session.GetHold().Begin(movedBody, position ? SessionHold::Kind::Position
                                                    : SessionHold::Kind::Velocity);
    }
    if (gesture == Gesture::Tape)
    {
        tapeEnd = TapeHandleAt(pressAt);
        if (tapeEnd < 0)
        {
            gesture = Gesture::None;
            return;
        }
    }
    panAtPress = settings.pan;
    if (!HasCapture())
        CaptureMouse();
    UpdateGesture(pointer);
}

void view2DWindow::UpdateGesture(const wxPoint& p)
{
    if (gesture == Gesture::Pan)
    {
        settings.pan = panAtPress.MovedBy(p.x - pressAt.x, p.y - pressAt.y, settings.zoom);
        Repaint();
        return;
    }
    if (gesture == Gesture::Tape)
    {
        // Free while it moves; it may stick where it is let go (EndGesture).
        if (settings.tape.MoveTo(tapeEnd, Mapping(), session.GetUniverse(), session.GetOrigin(),
                                 p.x, p.y))
            Repaint();
        return;
    }
    if (gesture == Gesture::None)
        return;
    if (session.GetHold().HeldBody() != movedBody)
    {
        // Let go by another change (an undo, a file opened).
        EndGesture();
        return;
    }
    if (gesture == Gesture::SetVelocity)
    {
        double vx, vy;
        if (VelocityArrows::VelocityTo(Mapping(), session.GetUniverse(), session.GetOrigin(),
                                       ArrowScale(), movedBody, p.x, p.y, vx, vy))
            session.GetHold().Move(vx, vy);
        return;
    }
    PlaneMapping::Origin before;
    const PlaneMapping m = Mapping();
    const bool located = m.OriginOf(session.GetUniverse(), session.GetOrigin(), before);
    double x, y;
    if (!located || !m.PlaceAt(before, p.x, p.y, x, y))
        return;
    session.GetHold().Move(x, y);
    // The origin moved with the body (it is the origin, or weighs in the
    // centre of mass): the pan keeps the rest of the view where it was.
    PlaneMapping::Origin after;
    if (m.OriginOf(session.GetUniverse(), session.GetOrigin(), after) &&
        (after.ox != before.ox || after.oy != before.oy))
    {
        settings.pan.x = before.wx - after.ox;
        settings.pan.y = before.wy - after.oy;
        Repaint();
    }
}

void view2DWindow::FollowHeld()
{
    // Held at the pointer for each step, wherever the view has gone.
    if (gesture == Gesture::MoveBody || gesture == Gesture::SetVelocity)
        UpdateGesture(pointer);
}

void view2DWindow::EndGesture()
{
    const Gesture ended = gesture;
    gesture = Gesture::None;
    armed = Gesture::None;
    movedBody = -1;
    const int droppedEnd = tapeEnd;
    tapeEnd = -1;
    if (HasCapture())
        ReleaseMouse();
    if (ended == Gesture::Tape)
    {
        settings.tape.Drop(droppedEnd, Mapping(), session.GetUniverse(), session.GetOrigin(),
                           pointer.x, pointer.y);
        Repaint();
    }
    if (ended == Gesture::MoveBody || ended == Gesture::SetVelocity)
        session.GetHold().End();
}
void view2DWindow::OnWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta();
    if (delta <= 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    {
        event.Skip();
        return;
    }
    // Fine-grained wheels send fractions of a notch: they add up. Each
    // notch zooms about the pointer.
    wheelAt = event.GetPosition();
    wheelRotation += event.GetWheelRotation();
    while (wheelRotation >= delta)
    {
        wheelRotation -= delta;
        SendToOwner(ID_WHEEL_ZOOM, -1);
    }
    while (wheelRotation <= -delta)
    {
        wheelRotation += delta;
        SendToOwner(ID_WHEEL_UNZOOM, -1);
    }
}

// Escape ends a drag under way (a launch is cancelled, a moved body stays
// where it is); the arrow keys pan.
void view2DWindow::OnKeyDown(wxKeyEvent& event)
{
    if (dragging && event.GetKeyCode() == WXK_ESCAPE)
    {
        CancelDrag();
        return;
    }
    if (gesture != Gesture::None && event.GetKeyCode() == WXK_ESCAPE)
    {
        pressed = false;
        EndGesture();
        return;
    }
    if (!event.HasAnyModifiers() && PanKey(event.GetKeyCode()))
        return;
    event.Skip();
}

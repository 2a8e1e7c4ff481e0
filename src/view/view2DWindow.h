#ifndef PELASTRUM_VIEW2DWINDOW_H
#define PELASTRUM_VIEW2DWINDOW_H

#include <wx/timer.h>
#include <wx/window.h>

#include <deque>
#include <functional>

#include "framePainter.h"
#include "launchDrag.h"
#include "pathWorker.h"
#include "planeMapping.h"
#include "previewPath.h"
#include "previewWorker.h"
#include "session.h"
#include "trailLayer.h"

class wxMenu;

/// The plane view: draws the session's universe around the session's origin
/// (a body or the centre of mass), with trails from the session's history.
/// It listens to the session and repaints when what it draws changed. Child
/// of the main window.
///
/// The mouse: a click on a body, the wheel and a body's context menu are
/// turned into commands for the parent (see Command); resting the pointer on
/// a body shows its read-out as a tooltip. A press on empty space and a drag
/// launches a body: while dragging the view draws the arrow, the circle of
/// the arrow length for a circular orbit and the new body's preview path
/// (worked out on a thread of its own); Escape cancels; the release sends
/// ID_DRAG_LAUNCH with the launch in GetLaunch. A press on a body (or, with
/// the velocity arrows shown, on an arrow's head) and a drag hold the body
/// through the session (Session::BeginHold) until the button is let go; with
/// the measuring tape shown, a press on one of its handles and a drag move
/// that end instead, and nothing else; the
/// middle button, or Shift and the left button, dragged on empty space and
/// the arrow keys pan (view2DGestures.cpp). Besides a held body, the view
/// itself changes nothing but its zoom, pan, layers and tooltip: every other
/// change is the parent's to ask of the session. With View, Predicted Paths
/// on, the bodies' courses over the coming ticks are worked out on a thread
/// of their own and drawn once they come (view2DPaths.cpp).
class view2DWindow : public wxWindow
{
public:
    /// Commands the view sends its parent as wxEVT_MENU events; where a body
    /// is concerned, its index is the event's GetInt(). Also the identifiers of
    /// the context menu's items. Outside the main window's 5999-6014.
    enum Command
    {
        ID_PICK_CENTRE = 6101, ///< centre the view on the body (click, or its menu)
        ID_PICK_REMOVE,        ///< remove the body (its menu)
        ID_PICK_PROPERTIES,    ///< edit the body (its menu)
        ID_WHEEL_ZOOM,         ///< one notch of the wheel forward
        ID_WHEEL_UNZOOM,       ///< one notch of the wheel back
        ID_DRAG_LAUNCH = 6301  ///< a launch drag was released: add the body of GetLaunch
    };

    /// Steps the preview drawn while dragging takes (PreviewPath::kMaxSteps).
    static constexpr int kPreviewSteps = PreviewPath::kMaxSteps;
    /// How often the preview path is picked up from its thread while dragging, ms.
    static constexpr int kPreviewPollMs = 40;

    /// How often predicted paths are looked for from their thread while one
    /// is being worked out, ms.
    static constexpr int kPathPollMs = 40;
    /// Ticks the clock takes from the predicted paths' start before they are
    /// predicted again (once the last prediction is complete).
    static constexpr int kPathFarTicks = 50;

    /// A left press and release at most this far apart, px, make a click.
    static constexpr int kClickSlop = 4;

    /// Shows a context menu at the pointer and returns once it is dismissed,
    /// its chosen item's wxEVT_MENU sent to the view.
    using PopupRunner = std::function<void(wxMenu& menu)>;

    /// Creates a 600 x 450 window named "2DWindow" showing session (not
    /// owned; it must outlive the view), which it listens to.
    view2DWindow(wxWindow* parent, wxWindowID id, Session& session);
    ~view2DWindow() override;

    /// The session shown.
    const Session& GetSession() const { return session; }
    /// The origin body index (the session's).
    int GetSystemOrigin() const { return session.GetOrigin().body; }
    /// Whether the view is centred on the centre of mass (the session's).
    bool IsCentreOfMass() const { return session.GetOrigin().centreOfMass; }
    /// Zoom in by 2 (single precision), about the centre.
    void ZoomX2();
    /// Zoom out by 2 (single precision), about the centre.
    void UnZoomX2();
    /// Zoom in (in) or out by 2 keeping the world point under client pixel
    /// p where it is: the pan follows.
    void ZoomAbout(const wxPoint& p, bool in);
    /// Where the pointer was at the last notch of the wheel, client px.
    wxPoint GetWheelPoint() const { return wheelAt; }

    /// The pan: the point at the centre, m from the origin; none at start.
    const ViewPan& GetPan() const { return settings.pan; }
    /// Moves what is drawn by (dx, dy) px (x to the right, y downward).
    void PanBy(double dx, double dy);
    /// Centres the view on its origin again (no pan) and repaints.
    void ResetPan();
    /// Whether a pan drag (middle button, or Shift and the left button, on
    /// empty space) is under way.
    bool IsPanning() const { return gesture == Gesture::Pan; }
    /// Whether a body is being dragged (pressed on and moved).
    bool IsMovingBody() const { return gesture == Gesture::MoveBody; }
    /// Whether a velocity arrow's head is being dragged.
    bool IsSettingVelocity() const { return gesture == Gesture::SetVelocity; }

    /// View, Velocity Arrows: each body's velocity relative to the origin as
    /// an arrow whose head can be dragged; off at start. Repaints.
    void ShowVelocityArrows(bool on);
    /// View, Gravity Arrows: each body's total pull as an arrow on a log
    /// scale; off at start. Repaints.
    void ShowGravityArrows(bool on);
    /// View, Measuring Tape: a line between two handles with the distance
    /// beside it; off at start. Shown the first time, its ends are placed a
    /// quarter of the width in from each side. Repaints.
    void ShowMeasuringTape(bool on);
    /// The measuring tape as drawn: its ends and whether it is shown.
    const MeasuringTape& GetTape() const { return settings.tape; }
    /// Whether a handle of the measuring tape is being dragged.
    bool IsDraggingTape() const { return gesture == Gesture::Tape; }
    /// View, Grid: faint lines at the scale bar's spacing; off at start. Repaints.
    void ShowGrid(bool on);
    /// View, Scale Bar: a bar of a round length in a corner; off at start. Repaints.
    void ShowScaleBar(bool on);
    /// Makes the parent's client size, less the width kept for a panel on
    /// its right (SetPanelWidth), this view's minimum and maximum size.
    void OnResize();
    /// Keeps px of the parent's client width for a panel on the view's
    /// right (the inspector); 0, as at start, gives the view all of it.
    void SetPanelWidth(int px);
    /// Rings body, the inspector's selection (-1 for none, as at start), and
    /// repaints when that changes.
    void SetSelectedBody(int body);
    /// View, Labels: draws each named body's name beside it (off at start).
    void SetShowLabels(bool show);
    bool IsShowingLabels() const { return settings.showLabels; }
    /// View, Predicted Paths: the course of the selected body, or of every
    /// body but the one at the centre, over the coming ticks (PathPrediction),
    /// worked out on a thread of its own; off at start. Repaints.
    void ShowPredictedPaths(bool on);
    bool IsShowingPredictedPaths() const { return settings.showPredictedPaths; }
    /// Whether the paths shown are those of the latest prediction asked for
    /// (none asked while the paths are off).
    bool PathsDone() const { return !pathsAsked; }
    /// The ticket of the prediction whose paths are shown (PathWorker::Start);
    /// 0 before the first.
    std::uint64_t PathsTicket() const { return pathsShown; }
    /// Refreshes the hover read-out and repaints at once.
    void Repaint();

    /// Scale of positions and radii, pixels per metre.
    float GetZoom() const;
    /// Everything a frame is drawn from besides the universe and history,
    /// the session's origin included.
    ViewSettings GetSettings() const;
    /// Lends the painter worker's second core for long trails (not owned; it
    /// must outlive the view); null, as at start, paints on one core.
    void SetPairWorker(PairWorker* pairWorker) { worker = pairWorker; }
    PairWorker* GetPairWorker() const { return worker; }

    /// The trace history, oldest snapshot first (the session's).
    const univArray& GetHistory() const { return session.GetHistory().GetSnapshots(); }

    /// The trail dots the view keeps from one paint to the next (PaintFrame's
    /// trails); owned by the view. For painting a frame as the view does.
    TrailLayer& GetTrailLayer() { return trails; }

    /// Index of the bound universe's body drawn under pixel p of the client
    /// area (BodyHitTest), or -1 when none is or no universe is bound.
    int BodyAt(const wxPoint& p) const;
    /// Sets the zoom to the largest key zoom at which every body is in the
    /// client area around the origin (FitZoom). False, zoom kept, when there
    /// is none (no bodies, all on the origin, no valid origin).
    bool FitAll();
    /// Shows the read-out of the body under the resting pointer as the
    /// view's tooltip, or removes the tooltip when the pointer is on none;
    /// call after the universe, the zoom or the origin changed.
    void RefreshHover();
    /// Replaces how the context menu is shown (tests choose the item here: a
    /// real popup menu runs its own loop until dismissed).
    void SetPopupRunner(PopupRunner runner);
    /// True while a body's context menu is open.
    /// The body the last context menu was opened on; -1 before the first.
    int GetMenuBody() const { return menuBody; }

    /// The launch of the last released drag (position m, velocity m/s).
    const LaunchDrag::Launch& GetLaunch() const { return lastLaunch; }
    /// The body Add Object added last, which launches take their mass from.
    LastAdded& GetLastAdded() { return lastAdded; }
    /// Whether a launch drag is under way.
    bool IsDragging() const { return dragging; }
    /// Ends a launch drag under way without launching; nothing when there is none.
    void CancelDrag();
    /// Whether the preview of the drag under way has all its steps.
    bool PreviewDone() const { return preview.Done(); }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnPickMenu(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPreviewTimer(wxTimerEvent& event);
    // The pulls the gravity arrows show, worked out for the universe as it
    // is now while they are shown (ViewSettings::gravityPulls).
    void WorkOutPulls();
    // Moves the merge rings on a frame; stops once none is left.
    void OnRingTimer(wxTimerEvent& event);
    // Picks up the predicted paths once complete; stops when they are.
    void OnPathTimer(wxTimerEvent& event);
    // Asks for the paths of the universe as it is now (none when nothing is
    // to be predicted); the ones shown stay until the new ones come.
    void PredictPaths();
    // After an announcement: predicts again when the change moved the paths'
    // start, or the clock has gone far from it.
    void FollowPaths(const SessionChanged& change);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);

    // The drags other than a launch, which need no preview (view2DGestures.cpp).
    enum class Gesture
    {
        None,
        Pan,         // the view follows the pointer
        MoveBody,    // the pressed body follows the pointer
        SetVelocity, // the pressed arrow's head follows the pointer
        Tape,        // the pressed tape handle follows the pointer
    };
    // What a press at p may start as it is dragged: a tape end's move on
    // its handle, a velocity's change on
    // an arrow's head, a body's move on a body, else a pan with panButton
    // (the middle button, or Shift with the left); None for a launch.
    Gesture ArmedBy(const wxPoint& p, bool panButton) const;
    // Starts the armed gesture once the pointer has left the click distance.
    void BeginGesture();
    // Follows the pointer at p with the gesture under way.
    void UpdateGesture(const wxPoint& p);
    // Ends the gesture under way: a moved body is let go.
    void EndGesture();
    // The world point, m, under client pixel p around the origin as it is
    // now (the pan included); false when there is none.
    bool WorldAt(const wxPoint& p, double& x, double& y) const;
    // The mapping of the client area as drawn now.
    PlaneMapping Mapping() const;
    // Arrow keys: a tenth of the view; true when the key was one.
    bool PanKey(int keyCode);
    // A body held by the pointer is put under it again after a step or a
    // change of the origin or the zoom.
    void FollowHeld();
    // The velocity arrows' px per m/s around the origin as it is now.
    double ArrowScale() const;
    // The body whose velocity arrow's head is under client pixel p (the
    // arrows shown), or -1.
    int ArrowHeadAt(const wxPoint& p) const;
    // The measuring tape's end whose handle is under client pixel p (the
    // tape shown), or -1.
    int TapeHandleAt(const wxPoint& p) const;
    // Steps a private copy of the universe (a launch preview's, the
    // predicted paths') as the clock steps the real one: each copy of the
    // function has an integrator of kind of its own.
    static PreviewPath::Stepper StepperOf(IntegratorKind kind);
    // Sends command id to the parent, body (or -1) as its GetInt().
    void SendToOwner(int id, int body);

    // The launch of a drag from pressAt to the pointer at p in the bound
    // universe as it is now; false when there is none (nothing bound, no
    // origin, values out of range).
    bool LaunchTo(const wxPoint& p, LaunchDrag::Launch& launch) const;
    // Starts a launch drag: captures the mouse and starts picking up the preview.
    void BeginDrag();
    // Redraws the drag for the pointer and restarts its preview.
    void UpdateDrag();
    // Ends a drag: releases the mouse, stops the preview, clears the sketch.
    void EndDrag();

    // What the preview under way was started from; a change restarts it.
    struct PreviewKey
    {
        float time = 0.0f;
        int count = 0;
        ViewOrigin origin;
        float zoom = 0.0f;
        bool operator==(const PreviewKey& o) const
        {
            return time == o.time && count == o.count && origin.body == o.origin.body &&
                   origin.centreOfMass == o.origin.centreOfMass && zoom == o.zoom;
        }
    };
    PreviewKey KeyNow() const;

    // Repaints when what is drawn changed.
    void OnSessionChanged(const SessionChanged& change);

    wxWindow* owner;              // the main window, whose client size is ours; not owned
    Session& session;             // drawn; not owned
    int sessionKey = 0;           // our subscription to session
    int dialogsKey = 0;           // and to the modal dialogs' watch (modalDialogs.h)
    ViewSettings settings;        // zoom, vector zoom, layer switches; the origin is the session's
    int panelWidth = 0;           // px of the parent's client width kept for the inspector
    PairWorker* worker = nullptr; // lent to the painter; not owned
    TrailLayer trails;            // the trail dots drawn so far, kept for the next paint
    wxPoint pressAt;              // client pixel of the last left press in the view
    bool pressed = false;         // the left button went down in the view and is not up yet
    wxPoint pointer;              // client pixel of the pointer while over the view
    bool pointerIn = false;       // the pointer is over the view
    long long wheelRotation = 0;  // wheel rotation not yet made into notches, event units
    int menuBody = -1;            // body of the last context menu
    PopupRunner runPopup;         // shows the context menu

    wxPoint wheelAt;                 // client pixel of the pointer at the last wheel notch
    Gesture armed = Gesture::None;   // what the press under way starts when dragged
    Gesture gesture = Gesture::None; // the gesture under way
    ViewPan panAtPress;              // the pan when a pan drag was pressed
    int movedBody = -1;              // the body a move or velocity drag holds
    int tapeEnd = -1;                // the tape end a tape drag moves, 0 or 1

    bool launchArmed = false;      // the left press was on empty space: a drag launches
    bool dragging = false;         // a launch drag is under way
    LaunchDrag::Launch lastLaunch; // the last released launch
    LastAdded lastAdded;           // the body Add Object added last
    PreviewKey previewKey;         // what the preview under way started from
    wxTimer previewTimer;          // picks up the preview while dragging
    MergeRings mergeRings;         // where bodies merged lately, fading
    wxTimer ringTimer;             // moves the rings on a frame
    wxTimer pathTimer;             // picks up the predicted paths while one is worked out
    bool pathsAsked = false;       // a prediction asked for has not been picked up
    std::uint64_t pathsShown = 0;  // the ticket of the paths in settings.predictedPaths
    int pendingSkip = 0;           // ticks taken since the prediction asked for last started
    PreviewWorker preview;         // works the preview out; stopped before the window goes
    PathWorker paths;              // works the predicted paths out; last, stopped first

    wxDECLARE_EVENT_TABLE();
};

/// What a released launch drag sends its parent: a wxEVT_MENU command
/// ID_DRAG_LAUNCH that carries the launch (position m, velocity m/s).
class LaunchEvent : public wxCommandEvent
{
public:
    explicit LaunchEvent(const LaunchDrag::Launch& released)
        : wxCommandEvent(wxEVT_MENU, view2DWindow::ID_DRAG_LAUNCH), launch(released)
    {
    }
    /// The launch released.
    const LaunchDrag::Launch& GetLaunch() const { return launch; }
    wxEvent* Clone() const override { return new LaunchEvent(*this); }

private:
    LaunchDrag::Launch launch;
};

#endif // PELASTRUM_VIEW2DWINDOW_H

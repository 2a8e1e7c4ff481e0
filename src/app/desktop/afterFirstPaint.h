#ifndef PELASTRUM_AFTERFIRSTPAINT_H
#define PELASTRUM_AFTERFIRSTPAINT_H

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>

/// Runs an action once, as soon as a window has painted for the first time
/// and the events of that paint have been handled, so that work which is not
/// needed to show the window never holds it up. Should the window not paint
/// within fallbackMs (hidden or minimised from the start), the action runs
/// then. Destroying this object first cancels the action.
class AfterFirstPaint : public wxTimer
{
public:
    AfterFirstPaint(wxWindow* window, std::function<void()> action, int fallbackMs = 2000);
    ~AfterFirstPaint() override;
    AfterFirstPaint(const AfterFirstPaint&) = delete;
    AfterFirstPaint& operator=(const AfterFirstPaint&) = delete;

private:
    void Notify() override;
    void OnPaint(wxPaintEvent& event);
    void Run();

    wxWeakRef<wxWindow> window;
    std::function<void()> action;
    bool queued = false;
    bool done = false;
};

#endif // PELASTRUM_AFTERFIRSTPAINT_H

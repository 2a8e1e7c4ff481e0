// View, Predicted Paths in the plane view: when to predict again, and
// picking the paths up from their thread without waiting for it.

#include <memory>
#include <utility>

#include "view2DWindow.h"

void view2DWindow::ShowPredictedPaths(bool on)
{
    settings.showPredictedPaths = on;
    if (on)
    {
        PredictPaths();
    }
    else
    {
        paths.Stop();
        pathTimer.Stop();
        pathsAsked = false;
        settings.predictedPaths.reset();
        settings.predictedSkip = 0;
    }
    Repaint();
}

void view2DWindow::PredictPaths()
{
    const univers& u = session.GetUniverse();
    PathWorker::Request request;
    request.origin = session.GetOrigin();
    request.bodies = PathPrediction::Chosen(u, request.origin, settings.selectedBody);
    if (request.bodies.empty())
    {
        // Nothing to predict: nothing drawn, and no result still to come.
        paths.Stop();
        pathTimer.Stop();
        pathsAsked = false;
        settings.predictedPaths.reset();
        settings.predictedSkip = 0;
        return;
    }
    // The copy is made here, on the GUI thread, while the universe cannot
    // change under it; the step thread only ever hands its state over here.
    request.universe = u;
    request.step = StepperOf(session.GetSimulation().GetIntegratorKind());
    request.dt = session.GetClock().GetTimeStep();
    paths.Start(std::move(request));
    pathsAsked = true;
    // The ticks from here on are counted against the new paths' start.
    pendingSkip = 0;
    if (!pathTimer.IsRunning())
        pathTimer.Start(kPathPollMs, wxTIMER_CONTINUOUS);
}

void view2DWindow::FollowPaths(const SessionChanged& change)
{
    if (!settings.showPredictedPaths)
        return;
    // An edit, a load, Back, a held body moved, a merge, a new origin,
    // integrator or time step: the paths start from another state.
    const bool moved =
        (change.Has(SessionChanged::kUniverse) && !change.Has(SessionChanged::kStepped)) ||
        change.Any(SessionChanged::kTrails | SessionChanged::kHistory | SessionChanged::kOrigin |
                   SessionChanged::kIntegrator | SessionChanged::kTimeStep |
                   SessionChanged::kMerged);
    // A body held through a tick is put back where the pointer holds it:
    // the course from it is another.
    const bool held = change.Has(SessionChanged::kStepped) && session.GetHold().IsHolding();
    if (moved || held)
    {
        PredictPaths();
        return;
    }
    if (!change.Has(SessionChanged::kStepped))
        return;
    // A tick: the bodies move on along the paths shown.
    ++settings.predictedSkip;
    ++pendingSkip;
    // Far from the start, and the last prediction done: a fresh one. A
    // prediction that takes longer than kPathFarTicks ticks is left to end.
    if (!pathsAsked && settings.predictedSkip >= kPathFarTicks)
        PredictPaths();
}

void view2DWindow::OnPathTimer(wxTimerEvent& /*event*/)
{
    PredictedPaths taken;
    const std::uint64_t ticket = paths.Take(taken);
    if (ticket == 0)
        return;
    pathsShown = ticket;
    pathsAsked = false;
    pathTimer.Stop();
    settings.predictedPaths = std::make_shared<const PredictedPaths>(std::move(taken));
    // The ticks taken while the paths were worked out are behind the bodies.
    settings.predictedSkip = pendingSkip;
    Refresh(false);
}

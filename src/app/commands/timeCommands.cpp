#include "timeCommands.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "commandIds.h"
#include "configFile.h"
#include "rangeGuard.h"

namespace
{
// The integrator each item of Time, Integrator chooses.
IntegratorKind KindOf(int id)
{
    switch (id)
    {
    case ID_INTEGRATOR_LEAPFROG:
        return IntegratorKind::Leapfrog;
    case ID_INTEGRATOR_PEFRL:
        return IntegratorKind::Pefrl;
    case ID_INTEGRATOR_IAS15:
        return IntegratorKind::Ias15;
    default:
        return IntegratorKind::Classic;
    }
}

// Where the integrator chosen last is remembered in the configuration file.
const char kIntegratorKey[] = "/Integrator/kind";
// The history's budget in MiB, when the user set one in the configuration
// file (a whole number from 1 up); kHistoryByteBudget otherwise.
const char kHistoryBudgetKey[] = "/History/budgetMiB";

// What Back says with fewer than two recorded states, translated.
wxString NothingToGoBackText()
{
    return _("Nothing to go back to");
}
} // namespace

TimeCommands::TimeCommands(const CommandContext& context) : ctx(context)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &TimeCommands::OnTimeStart, this, ID_TIME_START);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnTimeStop, this, ID_TIME_STOP);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnTimeStep, this, ID_TIME_STEP);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnTimeAcc, this, ID_TIME_ACC);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnTimeDec, this, ID_TIME_DEC);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnIntegrator, this, ID_INTEGRATOR_CLASSIC,
               ID_INTEGRATOR_PEFRL);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnIntegrator, this, ID_INTEGRATOR_IAS15);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnMergeTouching, this, ID_MERGE_TOUCHING);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnBack, this, ID_BACK);
    frame.Bind(wxEVT_MENU, &TimeCommands::OnBack, this, ID_BACK_100);
    frame.Bind(wxEVT_UPDATE_UI, &TimeCommands::OnUpdateIntegrator, this, ID_INTEGRATOR_CLASSIC,
               ID_INTEGRATOR_PEFRL);
    frame.Bind(wxEVT_UPDATE_UI, &TimeCommands::OnUpdateIntegrator, this, ID_INTEGRATOR_IAS15);
    frame.Bind(wxEVT_UPDATE_UI, &TimeCommands::OnUpdateMerging, this, ID_MERGE_TOUCHING);

    // A refused step is told when it is applied, which with the step thread
    // is after the tick that started it.
    sessionKey = ctx.session.Subscribe([this](const SessionChanged& change) {
        if (change.Has(SessionChanged::kRefused))
            TellRefused();
        // Once a step is taken there is something to go back to again.
        if (change.Has(SessionChanged::kStepped) &&
            ctx.host.StatusMessage() == NothingToGoBackText())
            ctx.host.ShowStatus(wxString());
    });

    // The integrator chosen in an earlier run; Classic without one.
    IntegratorKind remembered = IntegratorKind::Classic;
    const wxString name =
        configfile::ReadValue(configfile::DefaultPath(), kIntegratorKey, wxString());
    if (IntegratorFromName(name.ToStdString(), &remembered) &&
        remembered != IntegratorKind::Classic)
        ctx.session.Apply(Change::Integrator(remembered));

    unsigned long budgetMiB = 0;
    const wxString budget =
        configfile::ReadValue(configfile::DefaultPath(), kHistoryBudgetKey, wxString());
    if (budget.ToULong(&budgetMiB) && budgetMiB >= 1 &&
        budgetMiB <= std::numeric_limits<std::size_t>::max() >> 20)
        ctx.session.SetHistoryBudget(static_cast<std::size_t>(budgetMiB) << 20);
}

TimeCommands::~TimeCommands()
{
    ctx.session.Unsubscribe(sessionKey);
}

void TimeCommands::Tick()
{
    ctx.session.GetClock().Tick();
}

void TimeCommands::TellRefused()
{
    const Session& s = ctx.session;
    const Simulation& sim = s.GetSimulation();
    wxString message;
    // Two bodies that nearly share a place first: neither a smaller step nor
    // any step helps them, only parting or merging them.
    if (const std::optional<CrowdedPair> pair = PairNoStepCanFollow(
            s.GetUniverse(), sim.GetIntegratorKind(), s.GetClock().GetTimeStep()))
    {
        const wxString distance =
            units::Format(pair->distance, units::Dimension::Length, s.GetUnits());
        message = wxString::FromUTF8(
                      CrowdedPairText(s.GetUniverse(), *pair, std::string(distance.utf8_str()))) +
                  "\n" +
                  (pair->touching && !sim.IsMerging()
                       ? _("Time is paused; turn on Universe, Merge Bodies That Touch to merge "
                           "them, or move one of them.")
                       : _("Time is paused; move one of them, or remove one."));
    }
    // When no step however small can succeed, a smaller one is no advice.
    else if (LeavesRangeAtAnyStep(s.GetUniverse(), sim.GetIntegratorKind()))
        message = wxString::FromUTF8(AnyStepLeavesRangeText());
    else
        message = wxString::Format(
            _("The time step of %s is too large: objects would leave "
              "the range of numbers.\nTime is paused; press K (Lower) "
              "to make the step smaller."),
            units::Format(s.GetClock().GetTimeStep(), units::Dimension::Time, s.GetUnits()));
    wxMessageBox(message, "Time", wxOK | wxICON_WARNING, &ctx.host.Window());
}

void TimeCommands::OnTimeStart(wxCommandEvent& /*event*/)
{
    ctx.session.GetClock().Run();
}

void TimeCommands::OnTimeStop(wxCommandEvent& /*event*/)
{
    ctx.session.GetClock().Pause();
}

void TimeCommands::OnTimeStep(wxCommandEvent& /*event*/)
{
    ctx.session.GetClock().Pause();
    ctx.session.Edit("Step", [this] {
        Tick();
        return true;
    });
}

// The step stays finite and positive: a doubling that would overflow and a
// halving that would leave the normal range are refused, so that any number
// of Faster followed by as many Lower gives the step back exactly.
void TimeCommands::OnTimeAcc(wxCommandEvent& /*event*/)
{
    const float deltat = ctx.session.GetClock().GetTimeStep();
    const float doubled = deltat + deltat;
    if (std::isfinite(doubled))
        ctx.session.GetClock().SetTimeStep(doubled);
    else
        ctx.host.ShowClockState();
}

void TimeCommands::OnTimeDec(wxCommandEvent& /*event*/)
{
    const float halved = 0.5f * ctx.session.GetClock().GetTimeStep();
    if (std::fabs(halved) >= FLT_MIN)
        ctx.session.GetClock().SetTimeStep(halved);
    else
        ctx.host.ShowClockState();
}

void TimeCommands::OnIntegrator(wxCommandEvent& event)
{
    const IntegratorKind kind = KindOf(event.GetId());
    ctx.session.Apply(Change::Integrator(kind));
    ctx.host.MenuItem(event.GetId())->Check(true);
    configfile::WriteValue(configfile::DefaultPath(), kIntegratorKey, IntegratorName(kind));
}

void TimeCommands::OnMergeTouching(wxCommandEvent& event)
{
    ctx.session.GetClock().SetMerging(event.IsChecked());
    ctx.host.MenuItem(ID_MERGE_TOUCHING)->Check(event.IsChecked());
}

void TimeCommands::OnUpdateIntegrator(wxUpdateUIEvent& event)
{
    if (KindOf(event.GetId()) == ctx.session.GetSimulation().GetIntegratorKind())
        event.Check(true);
}

void TimeCommands::OnUpdateMerging(wxUpdateUIEvent& event)
{
    event.Check(ctx.session.GetSimulation().IsMerging());
}

// The universe becomes the snapshot before the newest, which is dropped: the
// recorded state one step earlier, trails and all.
void TimeCommands::OnBack(wxCommandEvent& event)
{
    ctx.session.GetClock().Pause();
    if (ctx.session.GetHistory().GetCount() < 2)
    {
        ctx.host.ShowStatus(NothingToGoBackText());
        return;
    }
    ctx.session.Apply(Change::Back(event.GetId() == ID_BACK_100 ? 100 : 1));
}

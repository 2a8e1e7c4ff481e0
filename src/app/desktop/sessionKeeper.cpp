#include "sessionKeeper.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <utility>

#include "configFile.h"
#include "session.h"

namespace
{
// Where the reason of a failed keep waits for the next start.
const char kFailureKey[] = "/LastSession/failure";

// Announcements of a change worth keeping: the universe, its time, how it
// is stepped, where it is seen from. The clock starting or stopping alone
// is none.
constexpr unsigned kWorthKeeping = SessionChanged::kUniverse | SessionChanged::kStepped |
                                   SessionChanged::kTimeStep | SessionChanged::kIntegrator |
                                   SessionChanged::kOrigin | SessionChanged::kMerging;
} // namespace

SessionKeeper::SessionKeeper(Session& s, std::function<float()> viewZoom,
                             const wxString& stateFolder, const wxString& config)
    : session(s), zoom(std::move(viewZoom)), folder(stateFolder),
      owner(std::make_unique<InstanceLock>(wxFileName(folder, "keeper.lock").GetFullPath())),
      keepFolder(owner->Held() ? folder : lastsession::InstanceFolder(folder, wxGetProcessId())),
      configFile(config.empty() ? configfile::DefaultPath() : config),
      kept(!lastsession::NewestKept(folder).empty())
{
    // The sessions of programs that ran beside another: the newest few stay.
    lastsession::PruneInstances(folder, kKeptInstances, keepFolder);
    subscription = session.Subscribe([this](const SessionChanged& c) {
        if (c.Any(kWorthKeeping))
            changed = true;
    });
    Start(static_cast<int>(kAutosavePeriod.count()));
}

SessionKeeper::~SessionKeeper()
{
    Stop();
    session.Unsubscribe(subscription);
}

bool SessionKeeper::KeepIfChanged()
{
    if (!changed)
        return true;
    const lastsession::Kept result = lastsession::Keep(session, zoom(), keepFolder);
    if (!result.ok)
    {
        configfile::WriteValue(configFile, kFailureKey, result.error);
        return false;
    }
    changed = false;
    kept = true;
    // A keep that succeeds after one that failed: nothing to tell.
    if (!configfile::ReadValue(configFile, kFailureKey, wxString()).empty())
        configfile::WriteValue(configFile, kFailureKey, wxString());
    return true;
}

wxString SessionKeeper::StartMessage()
{
    const wxString failure = configfile::ReadValue(configFile, kFailureKey, wxString());
    if (!failure.empty())
    {
        configfile::WriteValue(configFile, kFailureKey, wxString());
        return wxString::Format(_("The last session could not be kept in %s: %s"), folder, failure);
    }
    if (kept)
        // Short enough for the first status field at the opening width.
        return _("Last session kept: Ctrl+Shift+R restores it");
    return wxString();
}

lastsession::Restored SessionKeeper::Restore()
{
    const wxString newest = lastsession::NewestKept(folder);
    const lastsession::Restored restored =
        lastsession::Restore(session, newest.empty() ? folder : newest);
    // What is in place now is what is kept.
    if (restored.ok)
        changed = false;
    return restored;
}

void SessionKeeper::Notify()
{
    KeepIfChanged();
}

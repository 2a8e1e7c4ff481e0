#include "modalDialogs.h"

#include <wx/modalhook.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
struct Listener
{
    int key;
    std::function<void()> heard;
};

// The program's one watch; it lives as long as the program, registered with
// the toolkit from the first Subscribe on.
class Watch : public wxModalDialogHook
{
public:
    int open = 0; // modal dialogs open now
    std::vector<Listener> listeners;
    int nextKey = 1;
    bool registered = false;

    void Tell()
    {
        // A listener may unsubscribe (a view going): keys are looked up again.
        std::vector<int> keys;
        for (const Listener& l : listeners)
            keys.push_back(l.key);
        for (int key : keys)
        {
            auto it = std::find_if(listeners.begin(), listeners.end(),
                                   [key](const Listener& l) { return l.key == key; });
            if (it == listeners.end())
                continue;
            const std::function<void()> heard = it->heard;
            heard();
        }
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        modaldialogs::Entered(dialog);
        return wxID_NONE; // the dialog is shown as it would be without the watch
    }
    void Exit(wxDialog* dialog) override { modaldialogs::Left(dialog); }
};

Watch& TheWatch()
{
    // Never destroyed: the toolkit's list of hooks may outlast this file's
    // statics at exit.
    static Watch* watch = new Watch;
    return *watch;
}
} // namespace

namespace modaldialogs
{
bool AnyOpen()
{
    return TheWatch().open > 0;
}

int Subscribe(std::function<void()> heard)
{
    Watch& w = TheWatch();
    if (!w.registered)
    {
        w.Register();
        w.registered = true;
    }
    w.listeners.push_back({w.nextKey, std::move(heard)});
    return w.nextKey++;
}

void Unsubscribe(int key)
{
    std::vector<Listener>& l = TheWatch().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [key](const Listener& x) { return x.key == key; }),
            l.end());
}

void Entered(wxDialog* /*dialog*/)
{
    Watch& w = TheWatch();
    ++w.open;
    if (w.open == 1)
        w.Tell();
}

void Left(wxDialog* /*dialog*/)
{
    Watch& w = TheWatch();
    if (w.open == 0)
        return;
    --w.open;
    if (w.open == 0)
        w.Tell();
}
} // namespace modaldialogs

#ifndef PELASTRUM_MODALDIALOGS_H
#define PELASTRUM_MODALDIALOGS_H

// Whether a modal dialog of the program is open (Properties, a colour, a
// message, a file to choose...), watched through the toolkit's modal hook,
// so that the view can keep its hover tip off while one is: a tip would be
// drawn over the dialog, which has the user's attention.

#include <functional>

class wxDialog;

namespace modaldialogs
{
/// True while at least one modal dialog is open.
bool AnyOpen();

/// Calls heard (on the GUI thread) whenever a modal dialog opens or closes;
/// the hook is registered with the first call. Returns the key for
/// Unsubscribe.
int Subscribe(std::function<void()> heard);
/// Stops calling the listener of key; safe inside a call.
void Unsubscribe(int key);

/// What the toolkit's hook tells as dialog (not owned) opens and once it has
/// closed; also for a hook that shows dialogs in the toolkit's place (the
/// GUI tests' answers to dialogs).
void Entered(wxDialog* dialog);
void Left(wxDialog* dialog);
} // namespace modaldialogs

#endif // PELASTRUM_MODALDIALOGS_H

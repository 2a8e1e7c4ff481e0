#ifndef PELASTRUM_KEYSANDMOUSE_H
#define PELASTRUM_KEYSANDMOUSE_H

// Help, Keys and Mouse: every key and mouse gesture of the main window,
// made from the menu table and the gesture tables, so that it cannot miss
// one the menus or the view answer.

#include <wx/string.h>

class wxFrame;

/// The list, in lines: "Keys", then one line per accelerator of the menu
/// table (the accelerator as the toolkit writes it, a tab, the menu and its
/// item: "Ctrl+Z\tEdit, Undo") and per key of ViewKeyTable, then "Mouse"
/// and one line per gesture of MouseTable; translated.
wxString KeysAndMouseText();

/// Binds Help, Keys and Mouse on frame: it opens a window titled "Keys and
/// Mouse" showing KeysAndMouseText beside frame, or raises the one open.
void BindKeysAndMouse(wxFrame& frame);

#endif // PELASTRUM_KEYSANDMOUSE_H

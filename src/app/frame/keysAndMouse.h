#ifndef PELASTRUM_KEYSANDMOUSE_H
#define PELASTRUM_KEYSANDMOUSE_H

// Help, Keys and Mouse: every key and mouse gesture of the main window,
// made from the menu table and the gesture tables, so that it cannot miss
// one the menus or the view answer.

#include <wx/string.h>

class wxFrame;

/// The help page, HTML: a line on what the program does and how to start,
/// then a table of keys, one row per accelerator of the menu table (the
/// accelerator as the toolkit writes it: "Ctrl+Z", the menu and its item:
/// "Edit, Undo", and the item's help string), a table of the keys of
/// ViewKeyTable and one of the gestures of MouseTable; translated.
wxString KeysAndMouseHtml();

/// Binds Help, Keys and Mouse on frame: it opens a window titled "Keys and
/// Mouse" showing KeysAndMouseHtml in an HTML window beside frame (a child
/// of frame), or raises the one open.
void BindKeysAndMouse(wxFrame& frame);

#endif // PELASTRUM_KEYSANDMOUSE_H

#ifndef PELASTRUM_GESTURETABLE_H
#define PELASTRUM_GESTURETABLE_H

// What the main window answers besides its menus' accelerators: the keys the
// view takes itself and the mouse in the view, as data, which Help, Keys and
// Mouse lists beside the menu table's accelerators.

#include <vector>

/// One key or mouse gesture that no menu item carries, and what it does;
/// untranslated, the frame translates them.
struct GestureSpec
{
    const char* gesture; ///< "Wheel forward / back", "Escape", ...
    const char* does;    ///< what it does, one line
};

/// The keys the view takes itself (not in any menu), in the order listed.
const std::vector<GestureSpec>& ViewKeyTable();

/// The mouse in the view, in the order listed; the table lives as long as
/// the program.
const std::vector<GestureSpec>& MouseTable();

#endif // PELASTRUM_GESTURETABLE_H

#ifndef PELASTRUM_MENUTABLE_H
#define PELASTRUM_MENUTABLE_H

// The main window's menus as data: what the frame builds its menu bar from
// and what the tests hold the built menu bar against.

#include <vector>

/// One item of a menu: a command identifier (wxID_SEPARATOR for a separator
/// line), its label with its accelerator after a tab, its help string, and
/// whether it is a command or opens a submenu (built empty; the frame fills
/// it). Labels and help strings are untranslated; the frame translates them.
struct MenuItemSpec
{
    enum class Kind
    {
        Command,
        Submenu
    };

    int id;
    const char* label;
    const char* help;
    Kind kind = Kind::Command;
};

/// One menu of the menu bar: its title and its items, top to bottom.
struct MenuSpec
{
    const char* title;
    std::vector<MenuItemSpec> items;
};

/// The menus from left to right; the table lives as long as the program.
const std::vector<MenuSpec>& MenuTable();

#endif // PELASTRUM_MENUTABLE_H

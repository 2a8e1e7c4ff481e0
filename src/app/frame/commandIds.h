#ifndef PELASTRUM_COMMANDIDS_H
#define PELASTRUM_COMMANDIDS_H

// The main window's command identifiers: the menus' items, the clock's timer
// and the view. The plane view's own commands are view2DWindow::Command.

#include <wx/defs.h>

/// Command identifiers of the main window: sixteen consecutive values from
/// wxID_HIGHEST (5999). Exit, Help and About use the stock identifiers.
enum
{
    ID_ADD_OBJECT = wxID_HIGHEST, // 5999
    ID_REMOVE_OBJECT,
    ID_LIST_OBJECTS,
    ID_NEW,
    ID_OPEN,
    ID_SAVE,
    ID_TIME_START,
    ID_TIME_STOP,
    ID_TIME_STEP,
    ID_TIME_ACC,
    ID_TIME_DEC,
    ID_ZOOM,
    ID_UNZOOM,
    ID_CHANGE_ORIGIN,
    ID_TIMER,
    ID_VIEW2D // 6014
};

/// Commands added after the sixteen above, from 6100 on; the plane view's own
/// commands (view2DWindow::Command) follow from 6101.
enum
{
    ID_FIT_ALL = 6100 ///< zoom so that every body is in view
};

/// Time, Integrator's choices and Universe, Merge Bodies That Touch.
enum
{
    ID_INTEGRATOR_CLASSIC = 6400, ///< the original step
    ID_INTEGRATOR_LEAPFROG,       ///< kick-drift-kick in double precision
    ID_INTEGRATOR_PEFRL,          ///< 4th-order symplectic in double precision
    ID_MERGE_TOUCHING,            ///< check item: bodies that touch merge after each step
    ID_INTEGRATOR_IAS15           ///< adaptive 15th order in double precision
};

/// Time, Back and Back 100; Edit, Undo and Redo.
enum
{
    ID_BACK = 6500, ///< go back one recorded step
    ID_BACK_100,    ///< go back up to one hundred recorded steps
    ID_UNDO,        ///< undo the last change of the universe
    ID_REDO         ///< redo the last undone change
};

/// View, Graphs: the energy and distance graphs, from 6600 on.
enum
{
    ID_GRAPHS = 6600 ///< open the Graphs window, or raise it when open
};

/// Commands of the mouse and the centre of mass, from 6300 on; the view's
/// launch drag (view2DWindow::ID_DRAG_LAUNCH) is 6301.
enum
{
    ID_CENTRE_OF_MASS = 6300 ///< centre the view on the centre of mass
};

/// The File menu's ways to open a universe besides Open, from 6200 on: its
/// two submenus, and one identifier per example listed (at most 90). Recent
/// files use the toolkit's own wxID_FILE1 ... wxID_FILE9.
enum
{
    ID_OPEN_EXAMPLE = 6200,  ///< the Open Example submenu
    ID_OPEN_RECENT = 6201,   ///< the Open Recent submenu
    ID_EXAMPLE_FIRST = 6210, ///< the first example in Open Example
    ID_EXAMPLE_LAST = 6299   ///< the last identifier an example may have
};

/// File, Export Picture and Record Animation, from 6700 on.
enum
{
    ID_EXPORT_PICTURE = 6700,  ///< save the view as a PNG picture
    ID_RECORD_ANIMATION = 6701 ///< start, or stop and save, an animated GIF of the view
};

/// File, Save Session and View, Reset View, from 6800 on.
enum
{
    ID_SAVE_SESSION = 6800, ///< save the universe with its time, step, view and exact state
    ID_RESET_VIEW = 6801    ///< the opening zoom and step, centred on object 0, trails kept
};

/// File, Restore Last Session, from 6850 on.
enum
{
    ID_RESTORE_LAST_SESSION = 6850 ///< bring back the session kept when the program last ended
};

/// View, Velocity Arrows, Grid and Scale Bar; Help, Keys and Mouse; from
/// 7000 on.
enum
{
    ID_VELOCITY_ARROWS = 7000, ///< check item: each body's velocity as a draggable arrow
    ID_GRID = 7001,            ///< check item: faint lines at the scale bar's spacing
    ID_SCALE_BAR = 7002,       ///< check item: a bar of a round length in a corner
    ID_KEYS_AND_MOUSE = 7003   ///< the window listing every key and mouse gesture
};

/// View, Inspector and View, Labels, from 7010 on.
enum
{
    ID_INSPECTOR = 7010, ///< open or close the inspector beside the view
    ID_LABELS = 7011     ///< check item: names beside the bodies in the view
};

/// View, Units: the styles every number is shown in, radio items from 7020
/// on, in the order of units::Style.
enum
{
    ID_UNITS_SCIENTIFIC = 7020, ///< "%e" SI texts, as the program always showed them
    ID_UNITS_ASTRONOMICAL,      ///< km, AU, ly; Earth and Sun masses; km/s; hours, days, years
    ID_UNITS_EVERYDAY           ///< SI units with prefixes
};

/// View, Predicted Paths, from 7030 on (to 7039).
enum
{
    ID_PREDICTED_PATHS = 7030 ///< check item: each body's course over the coming ticks
};

/// View, Gravity Arrows and Measuring Tape, from 7040 on.
enum
{
    ID_GRAVITY_ARROWS = 7040, ///< check item: each body's total pull as an arrow
    ID_MEASURING_TAPE = 7041  ///< check item: a line with two handles and the distance between
};

/// The main window's bare keys (menu accelerators without modifiers), each
/// standing in its accelerator table for one menu command, from 7100 on.
enum
{
    ID_BARE_KEY_FIRST = 7100, ///< the first bare key's id
    ID_BARE_KEY_LAST = 7163   ///< the last id a bare key may have
};

#endif // PELASTRUM_COMMANDIDS_H

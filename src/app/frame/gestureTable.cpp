#include "gestureTable.h"

const std::vector<GestureSpec>& ViewKeyTable()
{
    static const std::vector<GestureSpec> keys = {
        {"Left / Right / Up / Down", "Pan: show a tenth of the view more of what lies that way"},
        {"=", "Zoom in, as +"},
        {"Escape", "Cancel a launch drag; let go of a dragged body or arrow head"},
    };
    return keys;
}

const std::vector<GestureSpec>& MouseTable()
{
    static const std::vector<GestureSpec> mouse = {
        {"Click a body", "Centre the view on it"},
        {"Rest the pointer on a body", "Its number, mass, radius, distance and speed"},
        {"Wheel forward / back", "Zoom in / out about the pointer"},
        {"Right-click a body", "Centre View Here, Remove, Properties..."},
        {"Press on empty space and drag", "Launch a body: the Add Object dialog opens on release"},
        {"Press on a body and drag", "Move it; held under the pointer while the clock runs"},
        {"Press on a velocity arrow's head and drag",
         "Change that body's velocity (View, Velocity Arrows)"},
        {"Press on a measuring tape's handle and drag",
         "Move that end; let go on a body, it follows the body (View, Measuring Tape)"},
        {"Middle button, or Shift and the left button, dragged on empty space", "Pan the view"},
    };
    return mouse;
}

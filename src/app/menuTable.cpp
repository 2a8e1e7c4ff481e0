#include "menuTable.h"

#include "Pelastrum.h"

const std::vector<MenuSpec>& MenuTable()
{
    static const std::vector<MenuSpec> menus = {
        {"&File",
         {{ID_NEW, "&New\tCTRL-N", "Clear the whole universe"},
          {wxID_SEPARATOR, "", ""},
          {ID_OPEN, "&Open\tCTRL-O", "Open universe"},
          {ID_OPEN_EXAMPLE, "Open Exa&mple", "Open one of the example universes",
           MenuItemSpec::Kind::Submenu},
          {ID_OPEN_RECENT, "Open Rece&nt", "Open a file opened or saved lately",
           MenuItemSpec::Kind::Submenu},
          {ID_SAVE, "&Save\tCTRL-S", "Save universe"},
          {wxID_EXIT, "E&xit\tCTRL-X", "Quit this program"}}},
        {"&Universe",
         {{ID_ADD_OBJECT, "&Add Object\tCTRL-A", "Add new object"},
          {ID_REMOVE_OBJECT, "&Remove Object(s)\tCTRL-R", "Remove object(s)"},
          {wxID_SEPARATOR, "", ""},
          {ID_LIST_OBJECTS, "&List Object(s)\tCTRL-L", "List objects in Universe"}}},
        {"&Time",
         {{ID_TIME_START, "&Run\tR", "Time will start ..."},
          {ID_TIME_STOP, "&Pause\tP", "Time will stop ..."},
          {ID_TIME_STEP, "&Step\tS", "Time step by step ..."},
          {wxID_SEPARATOR, "", ""},
          {ID_TIME_ACC, "&Faster\tL", "Add More Speed "},
          {ID_TIME_DEC, "&Lower\tK", "Speed Down ..."}}},
        {"&View",
         {{ID_ZOOM, "&Zoom\t+", "Zoom in ..."},
          {ID_UNZOOM, "&Unzoom\t-", "Zoom out ..."},
          {wxID_SEPARATOR, "", ""},
          {ID_CHANGE_ORIGIN, "&Change Origin\tC", "Select another system for origin"},
          {wxID_SEPARATOR, "", ""},
          {ID_FIT_ALL, "&Fit All\tF", "Zoom so that every body is in view"}}},
        {"&Help",
         {{wxID_ABOUT, "&About...\tF1", "Show about dialog"},
          {wxID_HELP, "&Help\tCTRL-H", "Show help dialog"}}},
    };
    return menus;
}

#include "menuTable.h"

#include "Pelastrum.h"

const std::vector<MenuSpec>& MenuTable()
{
    static const std::vector<MenuSpec> menus = {
        {"&File",
         {{ID_NEW, "&New\tCTRL-N", "Clear the whole universe"},
          {wxID_SEPARATOR, "", ""},
          {ID_OPEN, "&Open\tCTRL-O", "Open universe"},
          {ID_SAVE, "&Save\tCTRL-S", "Save universe"},
          {wxID_EXIT, "E&xit\tCTRL-X", "Quit this program"}}},
        {"&Universe",
         {{ID_ADD_OBJECT, "&Add Object\tCTRL-A", "Add new object"},
          {ID_REMOVE_OBJECT, "&Remove Object(s)\tCTRL-R", "Remove object(s)"},
          {wxID_SEPARATOR, "", ""},
          {ID_LIST_OBJECTS, "&List Object(s)\tCTRL-L", "List objects in Universe"},
          {wxID_SEPARATOR, "", ""},
          {ID_MERGE_TOUCHING, "&Merge Bodies That Touch", "Merge bodies that touch into one",
           wxITEM_CHECK}}},
        {"&Time",
         {{ID_TIME_START, "&Run\tR", "Time will start ..."},
          {ID_TIME_STOP, "&Pause\tP", "Time will stop ..."},
          {ID_TIME_STEP, "&Step\tS", "Time step by step ..."},
          {wxID_SEPARATOR, "", ""},
          {ID_TIME_ACC, "&Faster\tL", "Add More Speed "},
          {ID_TIME_DEC, "&Lower\tK", "Speed Down ..."},
          {wxID_SEPARATOR, "", ""},
          {wxID_ANY,
           "&Integrator",
           "Choose how time is stepped",
           wxITEM_NORMAL,
           {{ID_INTEGRATOR_CLASSIC, "&Classic", "The original step", wxITEM_RADIO},
            {ID_INTEGRATOR_LEAPFROG, "&Leapfrog", "Kick-drift-kick: 2nd order, symplectic",
             wxITEM_RADIO},
            {ID_INTEGRATOR_PEFRL, "&PEFRL", "Forest-Ruth-like: 4th order, symplectic",
             wxITEM_RADIO}}}}},
        {"&View",
         {{ID_ZOOM, "&Zoom\t+", "Zoom in ..."},
          {ID_UNZOOM, "&Unzoom\t-", "Zoom out ..."},
          {wxID_SEPARATOR, "", ""},
          {ID_CHANGE_ORIGIN, "&Change Origin\tC", "Select another system for origin"},
          {ID_CENTRE_OF_MASS, "Centre of &Mass\tM", "Centre the view on the centre of mass"},
          {wxID_SEPARATOR, "", ""},
          {ID_FIT_ALL, "&Fit All\tF", "Zoom so that every body is in view"}}},
        {"&Help",
         {{wxID_ABOUT, "&About...\tF1", "Show about dialog"},
          {wxID_HELP, "&Help\tCTRL-H", "Show help dialog"}}},
    };
    return menus;
}

#ifndef PELASTRUM_STATUSWIDTHS_H
#define PELASTRUM_STATUSWIDTHS_H

// The widths of the main window's status bar fields.

class wxStatusBar;

/// Gives every field of bar after the first the width its text takes, with
/// the toolkit's margins around it (only those for an empty field), and the
/// first field (the commands' messages) what is left.
void FitStatusFields(wxStatusBar& bar);

#endif // PELASTRUM_STATUSWIDTHS_H

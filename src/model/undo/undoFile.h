#ifndef PELASTRUM_UNDOFILE_H
#define PELASTRUM_UNDOFILE_H

// The undo history kept beside the last session (the state folder's
// last-session.undo), so that Undo walks back, after Restore Last Session,
// through the changes made before the program ended. A binary file, exact to
// the bit, in this order (integers and floats little-endian, floats as their
// IEEE 754 single-precision bits):
//
//   "PELASTRUM UNDO 1\n"
//   u32 entries that can be undone, u32 entries that can be redone
//   each entry, the undoable ones oldest first, then the redoable ones
//   most recently undone last:
//     u32 label length (<= 256), the label's bytes (UTF-8)
//     i32 origin body before, i32 origin body after
//     the universe before, then the universe after, each:
//       f32 time (s), u32 bodies, then per body
//       f32 x, y (m), vx, vy, old vx, old vy (m/s), mass (kg), radius (m),
//       u8 red, green, blue
//       then u32 named bodies, each: u32 index (increasing), u32 name
//       length (<= 256), the name's bytes (UTF-8)
//
// Reading checks every count against the bytes left and every number for
// being finite, and takes nothing from a file that fails a check.
// No GUI header here: tested without a display.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "undoStack.h"

namespace undofile
{
/// The largest undo file written or read, bytes (64 MiB): past it the
/// oldest entries are left out of the file.
inline constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

/// What Format wrote.
struct Written
{
    std::string bytes;    ///< the file's content
    std::size_t kept = 0; ///< entries in it
    std::size_t left = 0; ///< older entries left out to stay within the limit
};

/// The file for stack, with open (the change under way, say a run of the
/// clock, closed at the universe as it is now) as its newest undoable entry
/// when it is not null. Keeps the newest entries whose file fits byteLimit;
/// the redoable ones go first when something must be left out.
Written Format(const UndoStack& stack, const UndoEntry* open, std::size_t byteLimit = kMaxBytes);

/// Reads bytes written by Format into *stack (its entries replaced) and
/// returns true; false, with *error saying why and *stack untouched, when
/// bytes is not such a file or fails a check.
bool Parse(const std::string& bytes, UndoStack* stack, wxString* error);

/// Writes Format's file to path in one step (AtomicFile). False, with
/// *error set, when it could not be written; the file at path is then as
/// it was.
bool Save(const wxString& path, const UndoStack& stack, const UndoEntry* open, wxString* error,
          Written* written = nullptr);

/// Reads path (a regular file of at most kMaxBytes) into *stack as Parse
/// does. False, with *error set, when it is missing, cannot be read or
/// fails a check.
bool Load(const wxString& path, UndoStack* stack, wxString* error);
} // namespace undofile

#endif // PELASTRUM_UNDOFILE_H

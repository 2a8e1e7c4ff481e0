#ifndef PELASTRUM_UNIVERSEFILE_H
#define PELASTRUM_UNIVERSEFILE_H

// The universe save file: its text, in memory both ways, and the file
// operations under univers::SaveUniverse and univers::LoadUniverse.
//
// The text is a four-line header and one eleven-line block per body:
//
//   // Pelastrum save file
//   // Saved under Macintosh operating system
//   // There are 1 Objects in this Universe
//
//   Object 0
//   Mass = 5.980000e+24 kg
//   Radius = 6.378000e+06 m
//   X = 0.000000e+00 m
//   Y = 0.000000e+00 m
//   VX = 0.000000e+00 m/s
//   VY = 0.000000e+00 m/s
//   R = 0
//   G = 0
//   B = 255
//   (empty line)
//
// Numbers are written with %e under the current numeric locale ('.' or ','
// as separator); the reader accepts both separators under any locale. Files
// saved by users are read back by every later version: keep the bytes exactly.

#include <functional>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "systemeTab.h"

/// What a load or save did.
struct UniverseFileResult
{
    /// Why a load was refused although the file itself could be read.
    enum class Refusal
    {
        None,            ///< not refused (it may still have failed: see error)
        NotAUniverse,    ///< no block starts and the first line is not the save file's
        NothingReadable, ///< blocks start, but every one of them was dropped
    };

    bool ok = false;       ///< true when the file was read / written completely
    int bodies = 0;        ///< bodies read (load) or written (save)
    int droppedBlocks = 0; ///< blocks left out on reading: a value did not convert or was not
                           ///< finite as a float, or the file ended inside the block
    wxString error;        ///< the reason, one sentence, when ok is false
    Refusal refusal = Refusal::None; ///< set when a readable file was refused
};

namespace universefile
{
/// Takes one formatted piece of the file (bytes as they go to disk); returns
/// false when the piece could not be stored whole.
using Sink = std::function<bool(const std::string& piece)>;

/// Writes the header and then one block per body, in index order, as pieces
/// to sink (3 header lines, then 3 pieces per body). Stops at the first piece
/// that sink refuses and returns false; true when every piece was taken.
bool Write(const systemeTab& bodies, const Sink& sink);

/// The whole text that Write produces for bodies.
std::string Format(const systemeTab& bodies);

/// What Parse found: the bodies in file order (index 0, 1, ... whatever number
/// follows "Object") and the blocks left out.
struct Parsed
{
    systemeTab bodies;        ///< owned by the result
    int droppedBlocks = 0;    ///< blocks with a value that did not convert or was not
                              ///< finite as a float, plus a block cut short by the end
    bool headerFirst = false; ///< the first line, without its end, is the save
                              ///< file's first line byte for byte
};

/// The save file's first line, without its end.
inline constexpr std::string_view kFirstLine = "// Pelastrum save file";

/// Why parsed must not replace a universe: a text in which no block starts and
/// whose first line is not kFirstLine is not a universe file at all, and one
/// whose every block was dropped holds nothing to load. None otherwise (an
/// empty universe with its header, or at least one body read).
UniverseFileResult::Refusal RefusalOf(const Parsed& parsed);

/// Reads bodies from the bytes of a save file. Any bytes are accepted: lines
/// end at LF, CR LF or CR (a last line without an end counts), and nothing
/// outside a line or outside bytes is ever looked at. bytes is only borrowed.
Parsed Parse(std::string_view bytes);

/// Stands between Write and the file during SaveFile: gets each piece and the
/// sink that stores it in the file, and returns whether the piece was stored.
using SinkFilter = std::function<bool(const std::string& piece, const Sink& file)>;

/// Saves bodies to filename through a temporary file beside it, synced to
/// disk and renamed over filename (one atomic step) only when everything was
/// written; on any failure the earlier file is left as it was and the
/// temporary file removed. A process killed mid-save leaves filename whole,
/// old or new. A new file gets mode 0666 less the umask, an existing one
/// keeps its mode; a symbolic link stays and the file it leads to is
/// replaced (see AtomicFile). The toolkit's own log messages are suppressed;
/// the result carries the reason. filter, when set, sees every piece on its
/// way to the file.
UniverseFileResult SaveFile(const systemeTab& bodies, const wxString& filename,
                            const SinkFilter& filter = SinkFilter());

/// Reads filename whole and parses it. Only when it was read and is not
/// refused (see RefusalOf) are *bodies replaced (ok is then true); otherwise
/// *bodies is untouched and error says why. The toolkit's
/// own log messages are suppressed; the result carries the reason.
UniverseFileResult LoadFile(const wxString& filename, systemeTab* bodies);

/// True when the current numeric locale converts "2.3e5" whole, that is when
/// it reads '.' as the decimal separator.
bool CheckPointAsNumericSeparator();
/// Every ',' in *str becomes '.'; str is borrowed, not kept.
void ChangeCommaToPoint(wxString* str);
/// Every '.' in *str becomes ','; str is borrowed, not kept.
void ChangePointToComma(wxString* str);
} // namespace universefile

#endif // PELASTRUM_UNIVERSEFILE_H

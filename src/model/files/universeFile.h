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
// A body with a name has one more line, "// Name: Earth", after its block's
// nine lines (and after the lines Additions puts there); see
// sessionfile::kNamePrefix. A universe without names is written exactly as
// above.
//
// Numbers are written with %e under the current numeric locale ('.' or ','
// as separator); the reader accepts both separators under any locale. Files
// saved by users are read back by every later version: keep the bytes exactly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "systemeTab.h"
#include "universeParser.h"

class AtomicFile;

/// What a load or save did.
struct UniverseFileResult
{
    /// Why a load was refused although the file itself could be read.
    enum class Refusal
    {
        None,            ///< not refused (it may still have failed: see error)
        NotAUniverse,    ///< nothing looks like a body's block (Parsed::droppedBodyBlocks)
                         ///< and the first line is not the save file's
        NothingReadable, ///< blocks start, but every one of them was dropped
    };

    bool ok = false;       ///< true when the file was read / written completely
    int bodies = 0;        ///< bodies read (load) or written (save)
    int droppedBlocks = 0; ///< blocks left out on reading: a value did not convert or was not
                           ///< finite as a float, or the file ended inside the block
    wxString error;        ///< the reason, one sentence, when ok is false
    Refusal refusal = Refusal::None; ///< set when a readable file was refused
    /// The count of objects the file's header states (load); -1 when it
    /// states none. See CountWarning.
    int declaredBodies = -1;
    /// The load stopped because it was asked to (LoadFile's stop); nothing
    /// was replaced.
    bool stopped = false;
};

namespace universefile
{
/// The largest file LoadFile reads, bytes: a universe of a million bodies
/// takes about 168 MB; anything larger is refused before it is read.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

/// Takes one formatted piece of the file (bytes as they go to disk); returns
/// false when the piece could not be stored whole.
using Sink = std::function<bool(const std::string& piece)>;

/// Writes the header and then one block per body, in index order, as pieces
/// to sink (3 header lines, then 3 pieces per body). Stops at the first piece
/// that sink refuses and returns false; true when every piece was taken.
bool Write(const systemeTab& bodies, const Sink& sink);

/// The whole text that Write produces for bodies.
std::string Format(const systemeTab& bodies);

/// Lines a writer adds to the file that Write produces, each with its end
/// ('\n'): after the header's count line, and after the ninth line of body
/// i's block (File, Save Session: savedSessionFile.h). An empty function, or an
/// empty text, adds nothing there, and the bytes are Write's own.
struct Additions
{
    std::function<std::string()> afterCount;              ///< before the header's empty line
    std::function<std::string(std::size_t i)> afterBlock; ///< before body i's empty line
};

/// Write with additions: the same pieces, and each addition as a piece of
/// its own, written before the empty line that ends the header or block.
bool Write(const systemeTab& bodies, const Sink& sink, const Additions& additions);

/// Why parsed must not replace a universe: a text in which no block that looks
/// like a body's starts (none, or only lines that mention "Object") and whose
/// first line is not kFirstLine is not a universe file at all, and one
/// whose every block was dropped holds nothing to load. None otherwise (an
/// empty universe with its header, or at least one body read).
UniverseFileResult::Refusal RefusalOf(const Parsed& parsed);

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
/// way to the file. A file that would be larger than byteLimit (bytes; the
/// most LoadFile reads, unless a test asks for less) is not written: it could
/// never be opened again; the result's reason gives its size.
UniverseFileResult SaveFile(const systemeTab& bodies, const wxString& filename,
                            const SinkFilter& filter = SinkFilter(),
                            std::uint64_t byteLimit = kMaxFileBytes);
/// SaveFile with additions (see Write).
UniverseFileResult SaveFile(const systemeTab& bodies, const Additions& additions,
                            const wxString& filename);

/// Asked between two pieces of a read; true stops it.
using StopRequest = std::function<bool()>;

/// Reads filename piece by piece as it parses it (memory grows with the
/// bodies read, not with the file). Only a regular file of at most
/// kMaxFileBytes is read: a pipe, device or socket is refused without
/// waiting for it, and so is a larger file, with error saying why. Only when
/// the file was read whole and is not refused (see RefusalOf) are *bodies
/// replaced (ok is then true); otherwise *bodies is untouched and error says
/// why. stop, when set, is asked after every piece and when a signal
/// interrupts the reading; when it says true the load ends, not ok, with
/// stopped set. The toolkit's own log messages are suppressed; the result
/// carries the reason.
UniverseFileResult LoadFile(const wxString& filename, systemeTab* bodies,
                            const StopRequest& stop = StopRequest());

/// LoadFile, keeping everything the parser found (the session lines too):
/// *parsed is replaced only when the result is ok.
UniverseFileResult LoadParsed(const wxString& filename, Parsed* parsed,
                              const StopRequest& stop = StopRequest());

/// The warning for a file loaded with fewer (or more) object blocks than its
/// header states, "The file says 1001 objects; 500 were read"; empty when
/// the header states no count or the blocks found (read and dropped) match it.
wxString CountWarning(const UniverseFileResult& loaded);

/// Why file failed, for a message: the system's reason for its error code
/// (in the user's language), a sentence of its own for a target that is not
/// a regular file, and fallback (translated) when there is no code (a piece
/// refused on its way).
wxString WriteFailureReason(const AtomicFile& file, const char* fallback);

/// True when the current numeric locale converts "2.3e5" whole, that is when
/// it reads '.' as the decimal separator.
bool CheckPointAsNumericSeparator();
/// Every ',' in *str becomes '.'; str is borrowed, not kept.
void ChangeCommaToPoint(wxString* str);
/// Every '.' in *str becomes ','; str is borrowed, not kept.
void ChangePointToComma(wxString* str);
} // namespace universefile

#endif // PELASTRUM_UNIVERSEFILE_H

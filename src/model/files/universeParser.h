#ifndef PELASTRUM_UNIVERSEPARSER_H
#define PELASTRUM_UNIVERSEPARSER_H

// Reading a save file's text as it arrives, piece by piece: the memory it
// takes is the bodies read plus the line under way, whatever the size of the
// file (a file of nothing but line ends costs nothing). See universeFile.h
// for the format.

#include <cstddef>
#include <string>
#include <string_view>

#include "savedSessionLines.h"
#include "systemeTab.h"

namespace universefile
{
/// The save file's first line, without its end.
inline constexpr std::string_view kFirstLine = "// Pelastrum save file";

/// What Parse found: the bodies in file order (index 0, 1, ... whatever number
/// follows "Object") and the blocks left out.
struct Parsed
{
    systemeTab bodies;     ///< owned by the result
    int droppedBlocks = 0; ///< blocks with a value that did not convert or was not
                           ///< finite as a float, plus a block cut short by the end
    /// Of droppedBlocks, those that looked like a body's: begun by a line
    /// that is "Object" and a number alone (spaces around them aside), or
    /// whose mass line was read. Text that only mentions the word (a README)
    /// has none.
    int droppedBodyBlocks = 0;
    bool headerFirst = false; ///< the first line, without its end, is the save
                              ///< file's first line byte for byte
    /// The count of objects the third line states ("// There are N Objects in
    /// this Universe", exactly as Write puts it); -1 when that line says
    /// something else.
    int declaredBodies = -1;
    /// The session lines met (savedSessionFile.h), not yet checked against the
    /// bodies; empty for a plain file.
    sessionfile::Collected session;
};

/// Reads bodies from the bytes of a save file fed to it in pieces of any
/// size, cut anywhere: the result is the same as for the bytes in one piece.
/// Any bytes are accepted: lines end at LF, CR LF or CR (a last line without
/// an end counts). A line that contains "Object" and no "//" starts a block,
/// whose values are the nine lines after it, whatever they hold. Outside a
/// block, a line that starts with a session line's prefix is collected
/// (sessionfile::Collected), a Name line names the body whose lines it
/// follows, and every other line is passed over.
class Parser
{
public:
    /// Asks the current numeric locale once: it cannot change during a read.
    Parser();

    /// Reads the next piece; bytes is only borrowed for the call.
    void Feed(std::string_view bytes);
    /// Ends the input: a last line without an end is read, a block the end
    /// cut short is dropped. Returns what was read, moved out of the parser,
    /// which is then spent.
    Parsed Finish();

private:
    void Append(std::string_view part);
    void EndLine();
    void EndValueLine();
    void EndOtherLine();
    int TakeSessionLine();
    void TakeName();

    bool pointLocale; // the locale reads '.' as the decimal separator
    Parsed parsed;    // what was read so far
    bool afterCR = false;
    std::size_t lineBytes = 0; // bytes of the line under way
    std::size_t lineIndex = 0; // 0 for the first line
    // A line outside a block: only whether it holds "Object" or "//" counts
    // (and, for the header's lines, its first bytes), so it is never kept
    // whole, however long.
    std::string head;  // its first kHeadBytes bytes
    std::string carry; // its last bytes, up to one less than "Object"
    bool hasObject = false;
    bool hasSlashes = false;
    // Its first sessionfile::kMaxLineBytes bytes, for a session line.
    std::string whole;
    // What the line before this one was: the ninth line of the block of a
    // body (its index; -1 for a dropped block, -2 for no block), and the
    // Exact line of a body (its index, -1 for none).
    int previousBlockBody = -2;
    int previousExactBody = -1;
    // The body whose Name line may come next: the one whose block (and
    // Exact and IAS15 lines) the lines so far ended; -1 after a dropped
    // block, -2 for none.
    int namingBody = -2;
    // Inside a block: the value line under way, kept whole.
    bool inBlock = false;
    std::size_t valueIndex = 0; // lines of the block ended so far
    bool blockOk = true;        // every value so far converted
    bool blockLikeBody = false; // begun by "Object N", or its mass line read
    std::string line;
    float number[6] = {}; // mass kg, radius m, x m, y m, vx m/s, vy m/s
    unsigned char colour[3] = {};
};

/// Reads bodies from the bytes of a save file in one piece, as Parser does.
/// bytes is only borrowed.
Parsed Parse(std::string_view bytes);
} // namespace universefile

#endif // PELASTRUM_UNIVERSEPARSER_H

#ifndef PELASTRUM_ATOMICFILE_H
#define PELASTRUM_ATOMICFILE_H

// Replacing a file in one step: the new content goes to a hidden temporary
// file in the target's folder, is synced to the disk and only then renamed
// over the target. rename(2) swaps the name over at once, so a failure, a
// kill or a power cut at any moment leaves under the target's name either
// the earlier file whole or the new one whole, never a mix or nothing (a
// stray temporary file beside it is the worst left over).

#include <string>
#include <string_view>

/// The new content of one file, written through a temporary file
/// ".<name>.pelastrum-<pid>-<6 letters or digits>.tmp" beside the target and
/// renamed over it on Commit. Use: Open, Write any number of times, Commit;
/// any failure leaves the target as it was. Writes are buffered. Not
/// copyable; the temporary file belongs to this object and is removed when
/// the object goes uncommitted. Nothing changes the process's umask. A
/// process killed mid-write cannot remove its temporary file: the next Open
/// into the same folder, from any process, removes those whose process is
/// gone.
class AtomicFile
{
public:
    /// What Open does with a target that exists and is neither a regular file
    /// nor a folder (a terminal, pipe, socket or device).
    enum class SpecialFiles
    {
        Replace,  ///< refused (ENOTSUP): a regular file never takes its place
        WriteInto ///< opened and written directly; nothing there to keep whole
    };

    AtomicFile() = default;
    /// Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Creates the temporary file beside target (target is not touched). A
    /// symbolic link is followed, link after link, to the file it names,
    /// which is the one replaced, or made when it does not exist yet (a link
    /// that leads to no file): the link stays and then names the new file.
    /// The new file gets the mode of an existing regular target, else 0666
    /// less the umask. False, with ErrorCode() set, when target is empty,
    /// names a folder (EISDIR), names a special file that special says to
    /// refuse (ENOTSUP, SpecialTarget() true), is a link that leads into a
    /// folder that does not exist (ENOENT) or round in a loop (ELOOP), each
    /// told by Error(), or the file cannot be created. Before creating its temporary file it
    /// removes the ones that killed processes left in the folder. Discards what an earlier Open
    /// left uncommitted.
    bool Open(const std::string& target, SpecialFiles special = SpecialFiles::Replace);
    /// Appends bytes, handed to the system whenever the buffer fills. False
    /// when nothing is open, or once a write has failed: ErrorCode() is then
    /// set, the temporary file already gone and every later call fails too.
    bool Write(std::string_view bytes);
    /// Writes what is buffered, syncs it to the disk and renames the
    /// temporary file over the target, then syncs the folder (that last sync
    /// may fail unnoticed: some file systems refuse it, and the content is
    /// in place already); a special file written into is only closed. False,
    /// with ErrorCode() set, on failure: the temporary file is then removed
    /// and the target left as it was.
    bool Commit();
    /// Removes the temporary file; the target is left as it was. Keeps errno.
    void Discard();

    /// errno of the first failure since Open, 0 when there was none.
    int ErrorCode() const { return errorCode; }
    /// The system's reason for that failure (strerror, in the user's
    /// language), or that the target is not a regular file, or what is wrong
    /// with the link it is: "the symbolic link leads to '/a/b.plm', whose
    /// folder does not exist"; empty when there was none.
    std::string Error() const;
    /// True when the last Open refused a target that is not a regular file.
    bool SpecialTarget() const { return specialTarget; }

private:
    bool Fail(int code);
    bool CreateTemporary(const std::string& target);
    bool Flush();

    int fd = -1;           // the open file, between Open and Commit/Discard
    std::string target;    // the name renamed over: the link's file, not the link
    std::string temporary; // the temporary file while it exists; empty when written into
    std::string folder;    // target's folder, synced after the rename
    std::string buffer;    // bytes not yet handed to the system
    int errorCode = 0;
    bool failed = false;
    bool specialTarget = false; // Open refused a device, pipe or socket
    std::string linkProblem;    // why Open refused a symbolic link; empty when it did not
};

#endif // PELASTRUM_ATOMICFILE_H

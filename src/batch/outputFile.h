#ifndef PELASTRUM_BATCH_OUTPUTFILE_H
#define PELASTRUM_BATCH_OUTPUTFILE_H

// An output written under a temporary name beside its target and renamed
// over it only once it is complete, so that an earlier file of that name
// stays whole when the run or the disk fails.

#include <string>
#include <string_view>

/// A text file that replaces its target only on Commit, by one rename, so
/// that no moment exists at which the target is missing or partial. Writes
/// are buffered. Not copyable; the temporary file belongs to this object and
/// is removed when the object goes away uncommitted.
class OutputFile
{
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Creates the temporary file beside path (path itself is not touched).
    /// False, with Error() set, when it cannot be created or path is a folder.
    /// The file gets the mode of an existing target, else 0666 less the umask.
    bool Open(const std::string& path);
    /// Appends text. False, with Error() set, once a write has failed; every
    /// later call then fails too.
    bool Write(std::string_view text);
    /// Writes what is buffered, flushes it to the disk and renames the
    /// temporary file over the target. False, with Error() set, on failure:
    /// the temporary file is then removed and the target left as it was.
    bool Commit();
    /// Removes the temporary file; the target is left as it was.
    void Discard();

    /// The system's reason for the last failure (strerror, in the user's language).
    const std::string& Error() const { return error; }

private:
    bool FlushBuffer();
    bool Fail(int code);

    int fd = -1;          // the temporary file, open between Open and Commit/Discard
    std::string target;   // the name it is renamed to
    std::string tempName; // its own name, beside target
    std::string buffer;   // bytes not yet handed to the system
    std::string error;
    bool failed = false;
};

#endif // PELASTRUM_BATCH_OUTPUTFILE_H

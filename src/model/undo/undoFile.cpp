/*
 * Turns an undo history into bytes and back, and moves those bytes to and from disk. Format
 * chooses the entries that fit by sizing each with EntryFileBytes, then writes them through
 * PutEntry and PutUniverse; Save hands the result to AtomicFile. Load reads the whole file into
 * memory and gives it to Parse, which passes one Reader down through ReadEntries, ReadEntry,
 * ReadUniverse and ReadNames. The readers mirror the writers field by field, so a change of layout
 * touches both sides and the size functions, and needs a new kMagic to keep older files from being
 * misread.
 */
#include "undoFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "atomicFile.h"

namespace
{
constexpr char kMagic[] = "PELASTRUM UNDO 1\n";
// Leaves out the string's closing null, which is not written: 17 bytes.
constexpr std::size_t kMagicBytes = sizeof(kMagic) - 1;
constexpr std::size_t kMaxTextBytes = 256;           // of a label or a name
constexpr std::size_t kBodyBytes = 8 * 4 + 3;        // eight floats, three colour bytes
constexpr std::size_t kUniverseHeaderBytes = 4 + 4;  // time, count
constexpr std::size_t kEntryHeaderBytes = 4 + 4 + 4; // label length, two origins

// Shifting instead of copying memory gives the same bytes whatever the machine's byte order: 300
// (0x12C) becomes 2C 01 00 00.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

void PutF32(std::string& out, float f)
{
    std::uint32_t bits = 0;
    // Copying the bits, not converting the value, brings back the exact float, negative zero
    // included.
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

void PutUniverse(std::string& out, const univers& u)
{
    PutF32(out, u.GetAbsoluteTime());
    const systemeTab& bodies = u.GetBodies();
    PutU32(out, static_cast<std::uint32_t>(bodies.GetCount()));
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
    {
        const systeme& b = bodies[i];
        for (const float f : {b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), b.GetOVx(), b.GetOVy(),
                              b.GetMass(), b.GetRadius()})
            PutF32(out, f);
        out.push_back(static_cast<char>(b.GetRed()));
        out.push_back(static_cast<char>(b.GetGreen()));
        out.push_back(static_cast<char>(b.GetBlue()));
    }
    // The reader needs the number of names before the first of them, hence a separate pass.
    // Cutting a name to kMaxTextBytes cannot empty it, so this count matches the names written
    // below.
    std::uint32_t named = 0;
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
        named += bodies.GetName(i).empty() ? 0 : 1;
    PutU32(out, named);
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
    {
        const std::string name = bodies.GetName(i).substr(0, kMaxTextBytes);
        if (name.empty())
            continue;
        // Only named bodies are written, so each name carries its body's index; the rising loop
        // gives the increasing order that ReadNames insists on.
        PutU32(out, static_cast<std::uint32_t>(i));
        PutU32(out, static_cast<std::uint32_t>(name.size()));
        out += name;
    }
}

// Must equal what PutUniverse appends, byte for byte, or Format's limit would not hold. Two
// bodies, one of them named with 3 letters, take 8 + 2 * 35 + 4 + (8 + 3) = 93 bytes; the lone 4
// is the count of names.
std::size_t UniverseFileBytes(const univers& u)
{
    std::size_t bytes =
        kUniverseHeaderBytes + static_cast<std::size_t>(u.GetSystemNumber()) * kBodyBytes + 4;
    const systemeTab& bodies = u.GetBodies();
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
        if (!bodies.GetName(i).empty())
            bytes += 8 + std::min(bodies.GetName(i).size(), kMaxTextBytes);
    return bytes;
}

std::size_t EntryFileBytes(const UndoEntry& e)
{
    return kEntryHeaderBytes + std::min(e.label.size(), kMaxTextBytes) +
           UniverseFileBytes(e.before) + UniverseFileBytes(e.after);
}

void PutEntry(std::string& out, const UndoEntry& e)
{
    const std::string label = e.label.substr(0, kMaxTextBytes);
    PutU32(out, static_cast<std::uint32_t>(label.size()));
    out += label;
    // A negative origin would wrap to a large unsigned value here; ReadEntry's cast to a signed
    // type undoes it.
    PutU32(out, static_cast<std::uint32_t>(e.originBefore));
    PutU32(out, static_cast<std::uint32_t>(e.originAfter));
    PutUniverse(out, e.before);
    PutUniverse(out, e.after);
}

// Reads the file's numbers in order; every read is checked against the bytes
// left, and the first failure is kept as the reason.
class Reader
{
public:
    // Keeps a reference, not a copy: the text must outlive the reader.
    explicit Reader(const std::string& text) : bytes(text) {}

    bool U32(std::uint32_t* v)
    {
        if (!Need(4))
            return false;
        *v = 0;
        // The cast to unsigned char comes first because a signed char of 0xFF would widen to
        // 0xFFFFFFFF and set the higher bytes too.
        for (int k = 0; k < 4; ++k)
            *v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at++])) << (8 * k);
        return true;
    }
    bool F32(float* f)
    {
        std::uint32_t bits = 0;
        if (!U32(&bits))
            return false;
        std::memcpy(f, &bits, sizeof bits);
        // Refuses infinities and NaN for every float of the file, so the callers need no check of
        // their own. *f has been written by then; a caller that gets false must drop it.
        if (!std::isfinite(*f))
            return Fail(_("a number in it is not finite"));
        return true;
    }
    bool Bytes(std::size_t n, std::string* out)
    {
        if (!Need(n))
            return false;
        out->assign(bytes, at, n);
        at += n;
        return true;
    }
    // Cannot wrap below zero, since at moves only past bytes that Need has found to be there.
    std::size_t Left() const { return bytes.size() - at; }
    // Returns false in every case, so that a check can end with "return Fail(...)". Later failures
    // do not replace the first reason, which is the one Parse shows.
    bool Fail(const wxString& why)
    {
        if (reason.empty())
            reason = why;
        return false;
    }
    const wxString& Reason() const { return reason; }

private:
    bool Need(std::size_t n) { return Left() >= n || Fail(_("it is cut short")); }

    const std::string& bytes;
    std::size_t at = 0;
    wxString reason;
};

bool ReadNames(Reader& in, std::uint32_t bodies, univers* u)
{
    std::uint32_t named = 0;
    if (!in.U32(&named))
        return false;
    if (named > bodies)
        return in.Fail(_("it names more bodies than it holds"));
    // Starts below 0 so that body 0 can be named. Each index must exceed the one before, which
    // rules out naming a body twice: after index 4, another 4 or a 2 is refused.
    std::int64_t previous = -1;
    for (std::uint32_t k = 0; k < named; ++k)
    {
        std::uint32_t index = 0;
        std::uint32_t length = 0;
        std::string name;
        if (!in.U32(&index) || !in.U32(&length))
            return false;
        if (index >= bodies || static_cast<std::int64_t>(index) <= previous)
            return in.Fail(_("a name in it belongs to no body"));
        if (length > kMaxTextBytes)
            return in.Fail(_("a name in it is too long"));
        if (!in.Bytes(length, &name))
            return false;
        u->GetBodies().SetName(index, name);
        previous = index;
    }
    return true;
}

// Names are read last because SetName needs the bodies in place. On failure *u is left half
// filled; Parse discards it with the entry it belongs to.
bool ReadUniverse(Reader& in, univers* u)
{
    float time = 0.0f;
    std::uint32_t count = 0;
    if (!in.F32(&time) || !in.U32(&count))
        return false;
    // Checked before any body is added, so a false count costs no work or memory. With 100 bytes
    // left, 100 / 35 = 2 bodies are possible and a count of 3 is refused. Dividing, unlike
    // multiplying the count, cannot overflow.
    if (count > in.Left() / kBodyBytes)
        return in.Fail(_("it counts more bodies than it holds"));
    u->Clear();
    u->SetAbsoluteTime(time);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        float v[8] = {};
        for (float& f : v)
            if (!in.F32(&f))
                return false;
        std::string rgb;
        if (!in.Bytes(3, &rgb))
            return false;
        // The old velocity first, so that setting the velocity keeps it.
        systeme body(v[0], v[1], v[4], v[5], v[6], v[7]);
        body.SetVx(v[2]);
        body.SetVy(v[3]);
        body.SetRGB(static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                    static_cast<unsigned char>(rgb[2]));
        u->AddSystem(body);
    }
    return ReadNames(in, count, u);
}

bool ReadEntry(Reader& in, UndoEntry* e)
{
    std::uint32_t labelBytes = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    if (!in.U32(&labelBytes))
        return false;
    if (labelBytes > kMaxTextBytes)
        return in.Fail(_("a label in it is too long"));
    if (!in.Bytes(labelBytes, &e->label) || !in.U32(&before) || !in.U32(&after) ||
        !ReadUniverse(in, &e->before) || !ReadUniverse(in, &e->after))
        return false;
    // The origins stand before the universes in the file but can be judged only now, when the
    // numbers of bodies are known. With 3 bodies 0, 1 and 2 pass, while 3 and -1 are refused.
    e->originBefore = static_cast<std::int32_t>(before);
    e->originAfter = static_cast<std::int32_t>(after);
    // An origin is a body of its universe, or body 0 of an empty one.
    const auto inRange = [](int origin, const univers& u) {
        return origin == 0 || (origin > 0 && origin < u.GetSystemNumber());
    };
    if (!inRange(e->originBefore, e->before) || !inRange(e->originAfter, e->after))
        return in.Fail(_("an origin in it is not one of its bodies"));
    return true;
}

// The count needs no check of its own: an entry takes at least 36 bytes (12 for its header, 12 for
// each empty universe), so one too large soon runs out of bytes and fails in the reader.
bool ReadEntries(Reader& in, std::uint32_t count, std::deque<UndoEntry>* entries)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        UndoEntry e;
        if (!ReadEntry(in, &e))
            return false;
        entries->push_back(std::move(e));
    }
    return true;
}
} // namespace

namespace undofile
{
Written Format(const UndoStack& stack, const UndoEntry* open, std::size_t byteLimit)
{
    // Pointers spare copying whole universes; they hold only while the stack and the open entry
    // stay unchanged, which they do until the return.
    std::vector<const UndoEntry*> done;
    for (const UndoEntry& e : stack.DoneEntries())
        done.push_back(&e);
    // An open change that has altered nothing so far is left out, by the same test that
    // UndoStack::Push applies.
    if (open != nullptr &&
        (open->originBefore != open->originAfter || !SameUniverse(open->before, open->after)))
        done.push_back(open);
    const std::deque<UndoEntry>& undone = stack.UndoneEntries();

    // The newest undoable entries first, then the next to redo.
    std::size_t total = kMagicBytes + 8;
    // Stops at the first entry that does not fit, even if an older, smaller one would, because
    // undoing needs an unbroken run back from the present. The header counts towards the limit but
    // is written even when no entry fits.
    std::size_t keptDone = 0;
    while (keptDone < done.size() &&
           total + EntryFileBytes(*done[done.size() - 1 - keptDone]) <= byteLimit)
        total += EntryFileBytes(*done[done.size() - 1 - keptDone++]);
    std::size_t keptUndone = 0;
    // Redoable entries get room only once every undoable one is in. They too are taken from the
    // back, where the next one to redo stands.
    if (keptDone == done.size())
        while (keptUndone < undone.size() &&
               total + EntryFileBytes(undone[undone.size() - 1 - keptUndone]) <= byteLimit)
            total += EntryFileBytes(undone[undone.size() - 1 - keptUndone++]);

    Written written;
    written.kept = keptDone + keptUndone;
    written.left = done.size() + undone.size() - written.kept;
    std::string& out = written.bytes;
    out.reserve(total);
    out.append(kMagic, kMagicBytes);
    PutU32(out, static_cast<std::uint32_t>(keptDone));
    PutU32(out, static_cast<std::uint32_t>(keptUndone));
    // The selection ran from newest to oldest; writing runs forward, so the file keeps the order
    // of the deques and Parse can simply append.
    for (std::size_t i = done.size() - keptDone; i < done.size(); ++i)
        PutEntry(out, *done[i]);
    for (std::size_t i = undone.size() - keptUndone; i < undone.size(); ++i)
        PutEntry(out, undone[i]);
    return written;
}

bool Parse(const std::string& bytes, UndoStack* stack, wxString* error)
{
    if (bytes.compare(0, kMagicBytes, kMagic) != 0)
    {
        *error = _("It is not an undo history of this program.");
        return false;
    }
    Reader in(bytes);
    std::string magic;
    std::uint32_t doneCount = 0;
    std::uint32_t undoneCount = 0;
    std::deque<UndoEntry> done;
    std::deque<UndoEntry> undone;
    // The order of the calls is the layout of the file, and the chain stops at the first failure.
    // The magic, compared above, is read again only to move past it.
    const bool read = in.Bytes(kMagicBytes, &magic) && in.U32(&doneCount) && in.U32(&undoneCount) &&
                      ReadEntries(in, doneCount, &done) && ReadEntries(in, undoneCount, &undone) &&
                      (in.Left() == 0 || in.Fail(_("it goes on past its last entry")));
    if (!read)
    {
        *error = wxString::Format(_("The undo history cannot be read: %s."), in.Reason());
        return false;
    }
    // Reached only when everything has been read, so a bad file leaves *stack alone. Replace then
    // applies the stack's own limits, which may drop some of the entries read.
    stack->Replace(std::move(done), std::move(undone));
    return true;
}

bool Save(const wxString& path, const UndoStack& stack, const UndoEntry* open, wxString* error,
          Written* written)
{
    // Format's default limit is the kMaxBytes that Load accepts, so a file saved here is not too
    // large to be loaded.
    Written made = Format(stack, open);
    AtomicFile file;
    if (!file.Open(std::string(path.fn_str())) || !file.Write(made.bytes) || !file.Commit())
    {
        *error = wxString::FromUTF8(file.Error());
        return false;
    }
    if (written != nullptr)
        *written = std::move(made);
    return true;
}

bool Load(const wxString& path, UndoStack* stack, wxString* error)
{
    // O_NONBLOCK keeps the open from hanging when path is a pipe without a writer; fstat then
    // turns it down as not a regular file.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        *error = wxSysErrorMsgStr(errno);
        return false;
    }
    const wxString tooLarge = _("It is not a regular file of at most 64 MiB.");
    struct stat status = {};
    // Asks about the open descriptor, not the path, so the answer concerns the very file that is
    // read even if path is replaced meanwhile.
    bool ok = ::fstat(fd, &status) == 0;
    if (!ok)
        *error = wxSysErrorMsgStr(errno);
    else if (!S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > kMaxBytes)
    {
        *error = tooLarge;
        ok = false;
    }
    std::string bytes;
    std::vector<char> chunk(std::size_t{1} << 20);
    while (ok)
    {
        // A read may return less than asked, so only 0 means the end. One interrupted by a signal
        // is tried again.
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            *error = wxSysErrorMsgStr(errno);
            ok = false;
        }
        if (n <= 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
        if (bytes.size() > kMaxBytes) // it grew while being read
        {
            *error = tooLarge;
            ok = false;
        }
    }
    ::close(fd);
    // Every way out of the loop passes the close above; Parse sees the bytes only if the whole
    // file was read within the limit.
    return ok && Parse(bytes, stack, error);
}
} // namespace undofile

#include "document/UndoData.h"

#include "common/Helpers.h"
#include "document/LayerSection.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/MemoryStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// How many instances of the program can keep an undo history side by side.
constexpr int kMaxInstances = 64;

std::string StemFor(int instance)
{
    return instance == 1 ? std::string("temp") : "temp" + std::to_string(instance);
}

// Writes the layer section into `bytes`, reusing its memory: a snapshot of a
// large design is about a megabyte, and fresh pages for every push cost more
// than the copying.
bool Serialize(const KivLayer& layer, std::vector<std::uint8_t>& bytes)
{
    platform::MemoryStream stream(std::move(bytes));
    stream.clear();
    const bool ok = WriteLayerSection(layer, stream);
    bytes = std::move(stream.bytes());
    return ok;
}

} // namespace

undodata::undodata(std::string dataFolder) : folder_(std::move(dataFolder))
{
    Open();
}

undodata::~undodata()
{
    Close();
}

bool undodata::Open()
{
    for (int instance = 1; instance <= kMaxInstances; ++instance) {
        const std::string stem = JoinPath(folder_, StemFor(instance));
        if (!OpenLocked(undo_, stem + ".und"))
            continue;
        if (OpenLocked(redo_, stem + ".rnd"))
            return true;
        CloseStack(undo_);
    }
    return false;
}

void undodata::Close()
{
    CloseStack(undo_);
    CloseStack(redo_);
}

bool undodata::OpenLocked(Stack& stack, const std::string& path)
{
    // Open without emptying: the file may be another instance's history, and
    // only the lock tells.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    stack.lockFd = fd;
    stack.path = path;
    stack.offsets.clear();
    stack.end = 0;
    if (!Reopen(stack) || !CutAt(stack, 0)) {
        CloseStack(stack);
        return false;
    }
    return true;
}

void undodata::CloseStack(Stack& stack)
{
    stack.file.close();
    if (stack.lockFd >= 0) {
        // Removed while still locked, so no other instance takes it over.
        platform::RemoveFile(stack.path);
        ::close(stack.lockFd);
    }
    stack.lockFd = -1;
    stack.offsets.clear();
    stack.end = 0;
}

// A file whose write failed stays failed; a fresh duplicate of the locked
// descriptor gives a clean file on the same open file, lock included.
bool undodata::Reopen(Stack& stack)
{
    stack.file.close();
    if (stack.lockFd < 0)
        return false;
    const int fd = ::fcntl(stack.lockFd, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 && stack.file.adopt(fd, stack.path);
}

bool undodata::CutAt(Stack& stack, std::int64_t position)
{
    stack.end = position;
    if (stack.file.isOpen() && stack.file.seek(position) && stack.file.truncate())
        return true;
    // Bytes past the end that could not be cut are never read: the store
    // reads only up to `end`.
    return Reopen(stack) && stack.file.seek(position) && stack.file.truncate();
}

bool undodata::Append(Stack& stack, const std::vector<std::uint8_t>& snapshot)
{
    if (!stack.file.isOpen() && !Reopen(stack))
        return false;
    if (stack.file.seek(stack.end) && stack.file.writeBytes(snapshot.data(), snapshot.size())
        && stack.file.flush()) {
        stack.offsets.push_back(stack.end);
        stack.end += static_cast<std::int64_t>(snapshot.size());
        return true;
    }
    CutAt(stack, stack.end);
    return false;
}

bool undodata::ReadTop(Stack& stack, KivLayer& into, std::vector<std::uint8_t>& buffer)
{
    const std::int64_t start = stack.offsets.back();
    buffer.resize(static_cast<std::size_t>(stack.end - start));
    if (!stack.file.seek(start) || !stack.file.readBytes(buffer.data(), buffer.size()))
        return false;
    platform::MemoryStream snapshot(std::move(buffer));
    const bool ok = ReadLayerSection(into, snapshot, kCurrentFileVersion) && snapshot.remaining() == 0;
    buffer = std::move(snapshot.bytes());
    return ok;
}

bool undodata::Reset()
{
    if (!IsOpen()) {
        Close();
        return Open();
    }
    undo_.offsets.clear();
    redo_.offsets.clear();
    const bool undoCut = CutAt(undo_, 0);
    const bool redoCut = CutAt(redo_, 0);
    return undoCut && redoCut;
}

bool undodata::PushState(const KivLayer& layer)
{
    // The edit that follows ends the redo history whether or not the snapshot
    // can be kept.
    redo_.offsets.clear();
    CutAt(redo_, 0);
    return IsOpen() && Serialize(layer, buffer_) && Append(undo_, buffer_);
}

bool undodata::Move(Stack& from, Stack& to, KivLayer& layer)
{
    if (from.offsets.empty())
        return false;
    KivLayer restored;
    if (!ReadTop(from, restored, buffer_) || !Serialize(layer, buffer_) || !Append(to, buffer_))
        return false;
    layer.SwapStoredContents(restored);
    const std::int64_t top = from.offsets.back();
    from.offsets.pop_back();
    CutAt(from, top);
    return true;
}

bool undodata::Undo(KivLayer& layer)
{
    return Move(undo_, redo_, layer);
}

bool undodata::Redo(KivLayer& layer)
{
    return Move(redo_, undo_, layer);
}

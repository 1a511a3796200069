/*
 * Wraps a C stream opened over a POSIX descriptor and keeps its own position and size, so
 * remaining() is known without asking the stream. Reads and writes pass through prepareFor, which
 * seeks again when the direction changes. A failed write sets a lasting mark that flush and close
 * then report.
 */
#include "platform/sys/BinaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

BinaryFile::~BinaryFile() { close(); }

bool BinaryFile::open(const std::string& path, Mode mode)
{
    close();
    int flags = 0;
    switch (mode) {
    case Mode::Read: flags = O_RDONLY; break;
    case Mode::CreateAlways: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::ReadWrite: flags = O_RDWR; break;
    }
    // O_CLOEXEC keeps the descriptor out of programs this one starts. The mode 0644 only applies
    // when CreateAlways creates the file.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    // Directories, pipes and devices are refused, so size and seeking mean a regular file's bytes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    return adopt(fd, path);
}

bool BinaryFile::adopt(int fd, const std::string& path)
{
    close();
    const int accmode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    // A read-only descriptor gets a read-only stream; any other is opened for reading and writing.
    file_ = ::fdopen(fd, accmode == O_RDONLY ? "rb" : "r+b");
    if (!file_) {
        ::close(fd);
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
    struct stat st {};
    size_ = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    position_ = 0;
    path_ = path;
    lastWasWrite_ = false;
    failed_ = false;
    return true;
}

bool BinaryFile::close()
{
    if (!file_)
        return true;
    // A write the stream could not pass on, also one its positioning
    // flushed, leaves its error mark.
    const bool clean = !failed_ && !std::ferror(file_);
    const bool ok = std::fclose(file_) == 0 && clean;
    file_ = nullptr;
    position_ = size_ = 0;
    return ok;
}

// C streams need a positioning call between a write and a following read.
bool BinaryFile::prepareFor(bool writing)
{
    if (!file_)
        return false;
    if (writing != lastWasWrite_) {
        if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0)
            return false;
        lastWasWrite_ = writing;
    }
    return true;
}

bool BinaryFile::readBytes(void* data, std::size_t count)
{
    if (!prepareFor(false))
        return false;
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(remaining()))
        return false;
    if (count == 0)
        return true;
    const std::size_t got = std::fread(data, 1, count, file_);
    if (got != count) {
        // A short read leaves the stream at an unknown place. The error is cleared and the stream
        // set back, so the position stays unchanged.
        std::clearerr(file_);
        std::fseek(file_, static_cast<long>(position_), SEEK_SET);
        return false;
    }
    position_ += static_cast<std::int64_t>(count);
    return true;
}

bool BinaryFile::writeBytes(const void* data, std::size_t count)
{
    if (!prepareFor(true))
        return false;
    if (count == 0)
        return true;
    const std::size_t put = std::fwrite(data, 1, count, file_);
    // Position and size grow by the bytes actually written, even when fewer than asked.
    position_ += static_cast<std::int64_t>(put);
    if (position_ > size_)
        size_ = position_;
    if (put != count) {
        failed_ = true;
        return false;
    }
    return true;
}

bool BinaryFile::seek(std::int64_t position)
{
    if (!file_ || position < 0)
        return false;
    if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    position_ = position;
    return true;
}

bool BinaryFile::flush()
{
    if (!file_)
        return false;
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        failed_ = true;
        return false;
    }
    return !failed_;
}

bool BinaryFile::sync()
{
    // flush fails first when nothing is open, so fileno never sees a null stream.
    return flush() && ::fsync(::fileno(file_)) == 0;
}

bool BinaryFile::truncate()
{
    // Buffered writes must reach the file before it is cut, or they would land past the new end.
    if (!flush())
        return false;
    if (::ftruncate(::fileno(file_), static_cast<off_t>(position_)) != 0)
        return false;
    size_ = position_;
    return seek(position_);
}

bool BinaryFile::tryLock()
{
    // The lock belongs to the open file and ends when it is closed.
    return file_ && ::flock(::fileno(file_), LOCK_EX | LOCK_NB) == 0;
}

} // namespace platform

/*
 * Puts a 64 KiB read-ahead buffer or a 64 KiB write-behind buffer in front of another stream. The
 * reader holds a window of the file, from start_ to start_ + filled_, and serves reads and seeks
 * inside it without calling the inner stream. The writer holds bytes not yet written after the
 * inner stream's position; they reach the stream only through flush, seek or a write that
 * overflows the buffer.
 */
#include "designfile/BufferedStreams.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kPiece = 64 * 1024;

} // namespace

BufferedReader::BufferedReader(platform::BinaryStream& inner)
    : inner_(inner), buffer_(kPiece), start_(inner.position())
{
}

bool BufferedReader::readBytes(void* data, std::size_t count)
{
    // Served wholly from the window; a zero count succeeds here without copying.
    if (count <= filled_ - offset_) {
        if (count > 0)
            std::memcpy(data, buffer_.data() + offset_, count);
        offset_ += count;
        return true;
    }
    // A read longer than what is left fails before anything is consumed, so the position does not
    // move.
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(remaining()))
        return false;
    const std::int64_t at = position();
    // A read of at least a buffer's size goes straight into the caller's memory and empties the
    // window; the inner stream is first sought to the current position, because it stands at the
    // window's end.
    if (count >= buffer_.size()) {
        if (!inner_.seek(at) || !inner_.readBytes(data, count))
            return false;
        start_ = at + static_cast<std::int64_t>(count);
        filled_ = offset_ = 0;
        return true;
    }
    // Refills from the current position, shorter near the end: with 10,000 bytes left, a 100-byte
    // read loads 10,000 and serves the next reads from them.
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(buffer_.size()), size() - at));
    if (!inner_.seek(at) || !inner_.readBytes(buffer_.data(), want)) {
        filled_ = offset_ = 0;
        start_ = at;
        return false;
    }
    start_ = at;
    filled_ = want;
    std::memcpy(data, buffer_.data(), count);
    offset_ = count;
    return true;
}

bool BufferedReader::seek(std::int64_t position)
{
    // The window's end also counts as inside, so a following read refills from there.
    if (position >= start_ && position <= start_ + static_cast<std::int64_t>(filled_)) {
        offset_ = static_cast<std::size_t>(position - start_);
        return true;
    }
    if (!inner_.seek(position))
        return false;
    start_ = position;
    filled_ = offset_ = 0;
    return true;
}

BufferedWriter::BufferedWriter(platform::BinaryStream& inner) : inner_(inner), buffer_(kPiece) {}

bool BufferedWriter::writeBytes(const void* data, std::size_t count)
{
    if (failed_)
        return false;
    if (count <= buffer_.size() - used_) {
        if (count > 0)
            std::memcpy(buffer_.data() + used_, data, count);
        used_ += count;
        return true;
    }
    if (!flush())
        return false;
    // The buffer was flushed first, so a large write lands after the earlier bytes; its failure
    // sticks in failed_.
    if (count >= buffer_.size())
        return (failed_ = !inner_.writeBytes(data, count)) == false;
    std::memcpy(buffer_.data(), data, count);
    used_ = count;
    return true;
}

bool BufferedWriter::seek(std::int64_t position)
{
    return flush() && inner_.seek(position);
}

std::int64_t BufferedWriter::size() const
{
    // Buffered bytes may reach past the inner stream's end, hence the larger of the two.
    return std::max(inner_.size(), position());
}

bool BufferedWriter::flush()
{
    if (!failed_ && used_ > 0)
        failed_ = !inner_.writeBytes(buffer_.data(), used_);
    // The buffer is emptied even when the write fails; failed_ then makes every later write, seek
    // and flush return false.
    used_ = 0;
    return !failed_;
}

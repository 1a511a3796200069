#include "platform/sys/MemoryStream.h"

namespace platform {

bool MemoryStream::readBytes(void* data, std::size_t count)
{
    if (position_ > bytes_.size() || count > bytes_.size() - position_)
        return false;
    if (count > 0)
        std::memcpy(data, bytes_.data() + position_, count);
    position_ += count;
    return true;
}

bool MemoryStream::writeBytes(const void* data, std::size_t count)
{
    if (count == 0)
        return true;
    if (position_ > writeLimit_ || count > writeLimit_ - position_)
        return false;
    if (position_ + count > bytes_.size())
        bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, data, count);
    position_ += count;
    return true;
}

bool MemoryStream::seek(std::int64_t position)
{
    if (position < 0)
        return false;
    // Past the end is allowed, as for files: a later write fills the gap with zeros.
    position_ = static_cast<std::size_t>(position);
    return true;
}

} // namespace platform

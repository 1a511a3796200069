/*
 * Checks the count against remaining() before allocating, so a 4 GB length in a 10-byte stream
 * fails without allocating. out changes only on success.
 */
#include "platform/sys/BinaryStream.h"

namespace platform {

bool BinaryStream::readString(std::string& out, std::size_t count)
{
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(remaining()))
        return false;
    std::string text(count, '\0');
    if (count > 0 && !readBytes(text.data(), count))
        return false;
    out = std::move(text);
    return true;
}

} // namespace platform

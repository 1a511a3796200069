/*
 * Writes and reads the texts of the design file's own sections, each an i32 length, the bytes and
 * a zero byte.
 */
#include "document/DesignFileText.h"

#include <algorithm>
#include <cstring>

bool WriteDesignText(platform::BinaryStream& file, const std::string& text)
{
    // The cap keeps the length within an i32 and leaves room for the zero byte after the text.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
        return false;
    return file.writeI32(static_cast<std::int32_t>(text.size())) && file.writeBytes(text.data(), text.size())
        && file.writeU8(0);
}

bool ReadDesignText(platform::BinaryStream& file, std::string& text, std::size_t keep)
{
    const std::int64_t start = file.position();
    std::int32_t length = 0;
    if (!file.readI32(length))
        return false;
    std::string stored;
    // L + 1 is taken in size_t, so even the largest L cannot overflow; on failure the stream goes
    // back to before the length.
    if (length < 0 || !file.readString(stored, static_cast<std::size_t>(length) + 1)) {
        file.seek(start);
        return false;
    }
    // When no zero byte was stored, find gives npos and the size bounds the text; stored "ab" with
    // keep 1 gives "a".
    const std::size_t end = std::min({stored.find('\0'), keep, stored.size()});
    stored.resize(end);
    text = std::move(stored);
    return true;
}

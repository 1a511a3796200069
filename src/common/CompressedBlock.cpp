#include "common/CompressedBlock.h"

#include "common/ImageRecord.h"
#include "platform/sys/BinaryStream.h"

#include <zlib.h>

namespace {

bool writeRaw(platform::BinaryStream& file, const void* data, std::uint64_t length)
{
    return length == 0 || file.writeBytes(data, static_cast<std::size_t>(length));
}

} // namespace

bool WriteBlock(platform::BinaryStream& file, const void* data, std::uint64_t length, std::uint8_t mode)
{
    if (mode == kBlockRefused)
        return false;
    if (mode != kBlockZlib)
        return writeRaw(file, data, length);
    if (length > UINT32_MAX || length > ULONG_MAX)
        return false;  // the stored length has 32 bits
    // One compression into a buffer one byte shorter than the data: its
    // output is kept only when it is smaller than the data, which is what
    // trying ever larger buffers up to the full length would keep as well.
    PixelBlock packed;
    uLongf packedLength = 0;
    if (length > 1) {
        packed = AllocatePixels(static_cast<std::int64_t>(length - 1));
        if (!packed)
            return false;
        packedLength = static_cast<uLongf>(length - 1);
        if (compress(packed.get(), &packedLength, static_cast<const Bytef*>(data), static_cast<uLong>(length)) != Z_OK)
            packed.reset();
    }
    if (packed) {
        return file.writeU32(static_cast<std::uint32_t>(packedLength))
            && file.writeBytes(packed.get(), packedLength);
    }
    return file.writeU32(static_cast<std::uint32_t>(length)) && writeRaw(file, data, length);
}

bool ReadBlock(platform::BinaryStream& file, void* buffer, std::uint64_t length, std::uint8_t mode)
{
    if (mode == kBlockRefused)
        return false;
    if (mode != kBlockZlib)
        return length == 0 || file.readBytes(buffer, static_cast<std::size_t>(length));
    std::uint32_t stored = 0;
    if (!file.readU32(stored))
        return false;
    if (static_cast<std::int64_t>(stored) > file.remaining())
        return false;  // truncated: the block is not all there
    if (stored == length)
        return length == 0 || file.readBytes(buffer, stored);
    if (stored > length) {
        // Never written by WriteBlock: a block for another picture. Skip it
        // whole so that the data after it stays aligned.
        file.seek(file.position() + stored);
        return false;
    }
    PixelBlock packed = AllocatePixels(stored);
    if (!packed || !file.readBytes(packed.get(), stored))
        return false;
    if (length > ULONG_MAX)
        return false;
    uLongf outLength = static_cast<uLongf>(length);
    const int result = uncompress(static_cast<Bytef*>(buffer), &outLength, packed.get(), stored);
    return result == Z_OK && outLength == length;
}

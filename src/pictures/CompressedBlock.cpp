#include "pictures/CompressedBlock.h"

#include "platform/sys/BinaryStream.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

// deflate never shrinks data more than 1032 to 1 (plus its header and
// checksum); a block that claims more than that is corrupt.
constexpr std::uint64_t kMaxInflation = 1032;
constexpr std::uint64_t kInflationSlack = 64;

bool writeRaw(platform::BinaryStream& file, const void* data, std::uint64_t length)
{
    return length == 0 || file.writeBytes(data, static_cast<std::size_t>(length));
}

} // namespace

namespace {

// Deflates the data into the stream after a placeholder for its length, in
// pieces, and gives up as soon as the output would not be shorter than the
// data. The bytes are those of zlib's `compress` (same level, one finishing
// pass), without holding a second copy of a large picture in memory.
// Returns the compressed length, or 0 when the data did not shrink or a write
// failed (`failed` tells which).
std::uint64_t deflateInto(platform::BinaryStream& file, const void* data, std::uint64_t length, bool& failed)
{
    failed = false;
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return 0;
    z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    z.avail_in = static_cast<uInt>(length);
    std::vector<Bytef> piece(256 * 1024);
    std::uint64_t total = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = piece.data();
        z.avail_out = static_cast<uInt>(piece.size());
        result = deflate(&z, Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        const std::uint64_t produced = piece.size() - z.avail_out;
        if (total + produced >= length) {
            result = Z_BUF_ERROR;  // not smaller: the caller stores the data raw
            break;
        }
        if (!file.writeBytes(piece.data(), static_cast<std::size_t>(produced))) {
            failed = true;
            break;
        }
        total += produced;
    }
    deflateEnd(&z);
    return result == Z_STREAM_END && !failed ? total : 0;
}

} // namespace

bool WriteBlock(platform::BinaryStream& file, const void* data, std::uint64_t length, std::uint8_t mode)
{
    if (mode == kBlockRefused)
        return false;
    if (mode != kBlockZlib)
        return writeRaw(file, data, length);
    if (length > UINT32_MAX)
        return false;  // the stored length has 32 bits
    const std::int64_t start = file.position();
    if (!file.writeU32(0))
        return false;
    if (length > 1) {
        bool failed = false;
        const std::uint64_t packed = deflateInto(file, data, length, failed);
        if (failed)
            return false;
        if (packed > 0) {
            return file.seek(start) && file.writeU32(static_cast<std::uint32_t>(packed))
                && file.seek(start + 4 + static_cast<std::int64_t>(packed));
        }
    }
    // Stored raw; this overwrites whatever a compression attempt wrote, which
    // was always shorter than the data.
    return file.seek(start) && file.writeU32(static_cast<std::uint32_t>(length)) && writeRaw(file, data, length);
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
    // Inflate in pieces as they are read: the block is consumed whole, and it
    // must end its zlib stream having produced exactly the expected length.
    if (length > UINT32_MAX)
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_out = static_cast<Bytef*>(buffer);
    z.avail_out = static_cast<uInt>(length);
    std::vector<Bytef> piece(256 * 1024);
    std::uint64_t left = stored;
    int result = Z_OK;
    bool readFailed = false;
    while (left > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        if (!file.readBytes(piece.data(), n)) {
            readFailed = true;
            break;
        }
        left -= n;
        if (result != Z_OK)
            continue;  // keep consuming the block after the stream ended or broke
        z.next_in = piece.data();
        z.avail_in = static_cast<uInt>(n);
        result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR && z.avail_out == 0)
            result = Z_DATA_ERROR;  // more output than expected
    }
    const bool ok = !readFailed && result == Z_STREAM_END && z.total_out == length;
    inflateEnd(&z);
    return ok;
}

BlockFit CheckBlockFits(platform::BinaryStream& file, std::uint64_t length, std::uint8_t mode)
{
    if (mode == kBlockRefused)
        return BlockFit::Corrupt;
    const std::int64_t remaining = std::max<std::int64_t>(file.remaining(), 0);
    if (mode != kBlockZlib)
        return length <= static_cast<std::uint64_t>(remaining) ? BlockFit::Fits : BlockFit::Truncated;
    const std::int64_t at = file.position();
    std::uint32_t stored = 0;
    const bool read = file.readU32(stored);
    const std::int64_t left = file.remaining();
    file.seek(at);
    if (!read || static_cast<std::int64_t>(stored) > left)
        return BlockFit::Truncated;
    if (stored > length || (stored < length && length > stored * kMaxInflation + kInflationSlack))
        return BlockFit::Corrupt;
    return BlockFit::Fits;
}

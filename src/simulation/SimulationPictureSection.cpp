#include "simulation/SimulationPictureSection.h"

#include "pictures/CompressedBlock.h"

namespace {

// deflate never shrinks data more than 1032 to 1; a compressed block that
// claims more than that for its picture is corrupt.
constexpr std::int64_t kMaxInflation = 1032;

std::uint8_t BlockModeFor(std::int32_t fileVersion)
{
    return fileVersion < 3 ? kBlockZlib : kBlockRaw;
}

// Whether a block of `length` bytes in `mode` can be in the rest of the file,
// looking at (not consuming) the stored length of a mode-2 block.
bool BlockCanHold(platform::BinaryStream& file, std::int64_t length, std::uint8_t mode)
{
    if (mode == kBlockRefused)
        return false;
    if (mode != kBlockZlib)
        return length <= file.remaining();
    const std::int64_t at = file.position();
    std::uint32_t stored = 0;
    const bool read = file.readU32(stored);
    file.seek(at);
    // A stored length beyond the end of the file is a cut-short block; it
    // must not pass for a well-compressed one.
    if (!read || static_cast<std::int64_t>(stored) > file.remaining() - 4)
        return false;
    if (stored >= length)
        return length <= file.remaining() - 4;
    return length <= static_cast<std::int64_t>(stored) * kMaxInflation + 64;
}

} // namespace

bool HasSimulationPicture(const TDravinaBitmap& picture)
{
    return picture.Width > 0 && picture.Height > 0 && picture.BitsPerPixel == 24;
}

bool WriteSimulationPicture(const TDravinaBitmap& picture, platform::BinaryStream& file, std::int32_t fileVersion,
                            std::uint8_t blockMode)
{
    if (fileVersion <= 0)
        return true;
    if (!HasSimulationPicture(picture))
        return file.writeU8(0);
    if (!file.writeU8(1) || !file.writeI32(picture.Width) || !file.writeI32(picture.Height))
        return false;
    if (fileVersion > 3)
        return file.writeU8(blockMode) && picture.WriteBlock(file, blockMode);
    return picture.WriteBlock(file, BlockModeFor(fileVersion));
}

bool ReadSimulationPicture(TDravinaBitmap& picture, platform::BinaryStream& file, std::int32_t fileVersion)
{
    if (fileVersion <= 0)
        return true;
    std::uint8_t present = 0;
    if (!file.readU8(present))
        return false;
    if (present == 0) {
        picture.Free();
        return true;
    }
    std::int32_t width = 0, height = 0;
    if (!file.readI32(width) || !file.readI32(height) || width <= 0 || height <= 0
        || static_cast<std::int64_t>(width) * height > kMaxSimulationPixels)
        return false;
    std::uint8_t mode = BlockModeFor(fileVersion);
    if (fileVersion >= 4 && !file.readU8(mode))
        return false;
    const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * 3 + 3) & ~std::int64_t(3);
    if (!BlockCanHold(file, rowBytes * height, mode))
        return false;
    // The rows go straight into the new picture (a compressed block inflates
    // into it), so a large picture needs its memory only once. A block read
    // whole fills every byte of it, padding included, and a failed read frees
    // it: its memory need not be cleared first.
    if (!picture.Create(width, height, 24, nullptr, PixelFill::Uninitialised))
        return false;
    ImageRecord& rows = *picture.GetHandle();
    if (::ReadBlock(file, rows.pixels.get(), static_cast<std::uint64_t>(rows.byteSize()), mode))
        return true;
    picture.Free();
    return false;
}

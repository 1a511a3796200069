#include "simulation/SimulationPictureSection.h"

#include "pictures/CompressedBlock.h"

namespace {

std::uint8_t BlockModeFor(std::int32_t fileVersion)
{
    return fileVersion < 3 ? kBlockZlib : kBlockRaw;
}

} // namespace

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
    if (CheckBlockFits(file, static_cast<std::uint64_t>(rowBytes * height), mode) != BlockFit::Fits)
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

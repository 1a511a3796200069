// TDravinaBitmap: image files and blocks inside other files.

#include "pictures/DravinaBitmap.h"

#include "pictures/CompressedBlock.h"
#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "platform/sys/BinaryStream.h"

#include <cstring>

void TDravinaBitmap::LoadFromFile(const std::string& fileName) { LoadFromFile(fileName, imaging::FileBound{}); }

void TDravinaBitmap::LoadFromFile(const std::string& fileName, const imaging::FileBound& bound)
{
    imaging::free(record_);
    imagefile::FileFacts file;
    if (imagefile::load(fileName, record_, file, bound) != imagefile::LoadResult::Loaded)
        return;  // nothing is reported; the picture stays empty
    if (BottomUp == 1)
        imaging::flip(record_);
    if (file.bits <= 8)
        imaging::convertColorResolution(record_, 8, 250);
    else if (record_.bitsPerPixel != 24)
        imaging::convertColorResolution(record_, 24);
    cacheSizes();
}

bool TDravinaBitmap::SaveToFile(const std::string& fileName, int format)
{
    return imagefile::save(record_, fileName, format, 0);
}

bool TDravinaBitmap::SaveToFile(const std::string& fileName, int format, int quality)
{
    return imagefile::save(record_, fileName, format, quality);
}

bool TDravinaBitmap::WriteBlock(platform::BinaryStream& file, std::uint8_t mode) const
{
    // The rows are already one contiguous block of BytesPerRow x Height bytes
    // from the top, which is exactly what the block holds. An empty picture
    // writes an empty block (in mode 2 its zero length), as files expect.
    const std::int64_t length = record_.allocated ? record_.byteSize() : 0;
    return ::WriteBlock(file, record_.allocated ? record_.pixels.get() : nullptr, static_cast<std::uint64_t>(length), mode);
}

bool TDravinaBitmap::ReadBlock(platform::BinaryStream& file, std::uint8_t mode)
{
    if (!record_.allocated)
        return ::ReadBlock(file, nullptr, 0, mode);  // the empty block of an empty picture
    // The block goes straight into the rows, compressed or not, so a picture
    // needs its memory only once. A block cut short fails before any row is
    // written (the stream refuses a short read, and a compressed block's
    // stored length is checked against the stream first), so the picture
    // stays as it was. A compressed stream that breaks part way may have
    // written some rows: they are cleared, never left half old, half new.
    const auto length = static_cast<std::uint64_t>(record_.byteSize());
    bool inflates = false;
    if (mode == kBlockZlib) {
        const std::int64_t at = file.position();
        std::uint32_t stored = 0;
        inflates = file.readU32(stored) && stored < length && static_cast<std::int64_t>(stored) <= file.remaining();
        file.seek(at);
    }
    if (::ReadBlock(file, record_.pixels.get(), length, mode))
        return true;
    if (inflates)
        std::memset(record_.pixels.get(), 0, static_cast<std::size_t>(length));
    return false;
}

bool TDravinaBitmap::WriteRectBlock(platform::BinaryStream& file, std::uint8_t mode, const TRect& rect) const
{
    if (!record_.allocated || rect.Bottom < rect.Top)
        return false;
    const std::int64_t columns = std::int64_t(rect.Right) - rect.Left;
    std::int64_t length = record_.bitsPerPixel == 1 ? (columns - 1) / 8 + 1 : columns * (record_.bitsPerPixel / 8);
    if (length < 0)
        return false;
    length = (length + 3) & ~std::int64_t(3);
    const std::int64_t rows = std::int64_t(rect.Bottom) - rect.Top;
    PixelBlock block = AllocatePixels(length * rows);
    if (!block || !GetRectRowsPacked(block.get(), length, rect))
        return false;
    return ::WriteBlock(file, block.get(), static_cast<std::uint64_t>(length * rows), mode);
}

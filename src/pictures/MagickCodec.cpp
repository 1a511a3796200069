#include "pictures/MagickCodec.h"

#include "pictures/Imaging.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <Magick++.h>

#include <mutex>
#include <vector>

namespace magick {

namespace {

// The largest side ImageMagick may read or make (a JPEG's largest side).
constexpr MagickCore::MagickSizeType kMaxSide = 65535;
// Its pixel cache for the largest picture we take from a file: 8 bytes a
// pixel at 16 bits a channel.
constexpr MagickCore::MagickSizeType kMaxMemory = imaging::kMaxFilePixels * 8;

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        // A hostile file must not take the machine: sizes beyond these fail
        // the read instead of filling memory (and then the disk).
        Magick::ResourceLimits::width(kMaxSide);
        Magick::ResourceLimits::height(kMaxSide);
        Magick::ResourceLimits::area(static_cast<MagickCore::MagickSizeType>(imaging::kMaxFilePixels));
        Magick::ResourceLimits::memory(kMaxMemory);
    });
}

std::vector<std::uint8_t> packedBgr(const ImageRecord& record)
{
    std::vector<std::uint8_t> out(std::size_t(record.width) * std::size_t(record.height) * 3);
    std::uint8_t* p = out.data();
    for (std::int32_t y = 0; y < record.height; ++y)
        for (std::int32_t x = 0; x < record.width; ++x, p += 3) {
            const TColor c = imaging::pixelColor(record, x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return out;
}

} // namespace

bool saveFile(const std::string& path, const ImageRecord& record, const std::string& format)
{
    if (!record.allocated || (record.bitsPerPixel != 1 && record.bitsPerPixel != 8 && record.bitsPerPixel != 24))
        return false;
    initialise();
    try {
        const std::vector<std::uint8_t> pixels = packedBgr(record);
        Magick::Image image(static_cast<size_t>(record.width), static_cast<size_t>(record.height), "BGR",
                            MagickCore::CharPixel, pixels.data());
        image.quiet(true);
        image.magick(format);
        image.depth(8);
        // ImageMagick writes palette Photoshop files that it cannot read
        // back, so those stay true colour.
        if (record.bitsPerPixel == 8 && format != "PSD")
            image.type(MagickCore::PaletteType);
        else if (record.bitsPerPixel == 1)
            image.type(MagickCore::BilevelType);
        Magick::Blob blob;
        image.write(&blob);
        return blob.length() > 0 && platform::WriteFileAtomically(path, blob.data(), blob.length());
    } catch (const std::exception&) {
        return false;
    }
}

bool loadFile(const std::string& path, const std::string& format, ImageRecord& record, int& sourceBits)
{
    std::string contents;
    if (format.empty() || !platform::ReadWholeFile(path, contents) || contents.empty())
        return false;
    initialise();
    try {
        Magick::Image image;
        image.quiet(true);
        // The format is named, so ImageMagick reads the file with that
        // format's reader and no other, whatever it would detect.
        image.magick(format);
        image.read(Magick::Blob(contents.data(), contents.size()));
        const auto width = image.columns(), height = image.rows();
        if (width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return false;
        const auto type = image.type();
        sourceBits = (image.classType() == MagickCore::PseudoClass || type == MagickCore::GrayscaleType
                      || type == MagickCore::BilevelType || type == MagickCore::PaletteType) ? 8 : 24;
        ImageRecord result;
        if (!imaging::create(result, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 24))
            return false;
        std::vector<std::uint8_t> pixels(width * height * 3);
        image.write(0, 0, width, height, "BGR", MagickCore::CharPixel, pixels.data());
        for (std::size_t y = 0; y < height; ++y)
            std::copy_n(pixels.data() + y * width * 3, width * 3, result.row(static_cast<std::int64_t>(y)));
        imaging::takeOver(record, result);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace magick

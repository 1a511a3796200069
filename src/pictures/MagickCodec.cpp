#include "pictures/MagickCodec.h"

#include "pictures/Imaging.h"
#include "platform/sys/AsciiText.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <Magick++.h>

#include <mutex>
#include <vector>

namespace magick {

namespace {

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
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

std::string extensionFormat(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return platform::AsciiUpperCase(path.substr(dot + 1));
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

bool loadFile(const std::string& path, ImageRecord& record, int& sourceBits)
{
    std::string contents;
    if (!platform::ReadWholeFile(path, contents) || contents.empty())
        return false;
    initialise();
    try {
        Magick::Image image;
        image.quiet(true);
        const Magick::Blob blob(contents.data(), contents.size());
        try {
            image.read(blob);
        } catch (const std::exception&) {
            // Formats without a signature (Targa) are told by the file's extension.
            const std::string hint = extensionFormat(path);
            if (hint.empty())
                throw;
            image = Magick::Image();
            image.quiet(true);
            image.magick(hint);
            image.read(blob);
        }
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

#include "reports/LogoPicture.h"

#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "pictures/MagickCodec.h"

#include "common/StringTable.h"
#include "reports/ProductionFigures.h"
#include "reports/ReportTexts.h"

#include <algorithm>

namespace {

// The most pixels of a picture a logo is read from (12 Mi: 4,096 x 3,072, a
// phone's 4,032 x 3,024). Read through ImageMagick, a picture's pixel caches
// (two of up to 10 bytes a pixel while some readers decode) are held in
// memory to 252 MB at this size by the resource limits set for every read,
// with nothing mapped or spilled to disk: a read that would need more fails,
// it does not end the program. What a format's reader allocates besides its
// caches is outside those limits: measured with ImageMagick 6.9.11 at 4,000 x
// 3,000, a whole load, with the file's bytes, ImageMagick's copy of them and
// our copy of 3 bytes a pixel, peaks at about 700 MB for a PICT (630 MB for
// one of flat white of 570 KB), 420 MB for a Photoshop file of 16 bits a
// sample, 360 MB for a PCX and 170 to 280 MB for a PNG, TIFF, Photoshop file
// of 8 bits, Targa or Sun raster.
constexpr std::int64_t kMaxLogoFilePixels = std::int64_t(12) << 20;

// A picture of more pixels than this in its file (16 Mi: 4,096 x 4,096) is
// read, as a capture picture is, only from a file that carries at least one
// byte for every imaging::kPixelsPerFileByte of them, as a camera's photo
// does and a few bytes claiming a huge picture do not.
constexpr std::int64_t kUncarriedLogoFilePixels = std::int64_t(1) << 24;

// A logo is read within these bounds, checked against the file's header
// before anything is decoded: at most as wide as the widest logo the design
// file takes at its 200 rows (kMaxLogoPixels / kLogoRows = 20,000 pixels),
// kMaxLogoFilePixels in all, and run-length data putting at least one pixel
// in 256. A JPEG is decoded at 1/2, 1/4 or 1/8 of its size where it keeps
// its 200 rows, since it is scaled to them anyway, and the bound holds the
// reduced size: a photo of any size a camera gives makes a logo, while the
// picture in the file is held to kUncarriedLogoFilePixels unless its data
// carry it.
const imaging::FileBound kLogoBound{static_cast<std::int32_t>(kMaxLogoPixels / kLogoRows),
                                    imaging::kPhotoRunLengthSparsest, kMaxLogoFilePixels, kLogoRows, 0,
                                    kUncarriedLogoFilePixels};

} // namespace

namespace {

// The logo made of a picture as the image file reader gave it.
LogoLoad LogoOf(imagefile::LoadResult read, ImageRecord& picture, const imagefile::FileFacts& file,
                TDravinaBitmap& logo, imagefile::Beyond* beyond)
{
    if (beyond)
        *beyond = imagefile::Beyond::None;
    switch (read) {
    case imagefile::LoadResult::Loaded: break;
    case imagefile::LoadResult::TooLarge:
        if (beyond)
            *beyond = file.beyond;
        return LogoLoad::TooLarge;
    case imagefile::LoadResult::Unreadable: return LogoLoad::Unreadable;
    case imagefile::LoadResult::Cancelled: return LogoLoad::Cancelled;
    }
    if (picture.width <= 0 || picture.height <= 0)
        return LogoLoad::Unreadable;
    // The logo's size follows the picture's size in the file, also when it
    // was decoded at a reduced scale.
    const LogoSize size = LogoSizeFor(file.width, file.height);
    if (!LogoSizeAllowed(size.width, size.height)) {
        if (beyond)
            *beyond = imagefile::Beyond::Side;
        return LogoLoad::TooLarge;
    }
    if (size.width != picture.width || size.height != picture.height) {
        // Averaging needs true colours.
        if (picture.bitsPerPixel != 24 && !imaging::convertColorResolution(picture, 24))
            return LogoLoad::Unreadable;
        if (!imaging::resize(picture, size.width, size.height, true))
            return LogoLoad::Unreadable;
    }
    return SetLogoPicture(logo, picture) ? LogoLoad::Loaded : LogoLoad::Unreadable;
}

} // namespace

LogoLoad LoadLogoPicture(const std::string& path, TDravinaBitmap& logo, imagefile::Beyond* beyond)
{
    ImageRecord picture;
    imagefile::FileFacts file;
    const imagefile::LoadResult read = imagefile::loadPicked(path, picture, file, kLogoBound);
    return LogoOf(read, picture, file, logo, beyond);
}

LogoLoad LoadLogoPicture(const std::uint8_t* data, std::size_t bytes, const std::string& fileName,
                         TDravinaBitmap& logo, imagefile::Beyond* beyond)
{
    ImageRecord picture;
    imagefile::FileFacts file;
    const imagefile::LoadResult read = imagefile::decode(data, bytes, fileName, picture, file, kLogoBound);
    return LogoOf(read, picture, file, logo, beyond);
}

std::string LogoTooLargeMessage(const TStringTable& texts, imagefile::Beyond beyond)
{
    // MetaData's texts of each limit, the reduced read of a JPEG told where
    // the limit holds the picture as it is read.
    struct Text {
        int index;
        const char* english;
    };
    const Text text = [beyond]() -> Text {
        switch (beyond) {
        case imagefile::Beyond::FilePixels:
            return {23, "This picture is too large for a logo: its file holds more than 134,217,728 pixels, more "
                        "than any picture is read from."};
        case imagefile::Beyond::MagickSide:
            return {25, "This picture is too large for a logo: it is more than %s pixels on a side, the most "
                        "ImageMagick reads on this system for pictures other than bitmaps and JPEG files."};
        case imagefile::Beyond::Uncarried:
            return {26, "This picture is too large for a logo: its file holds more than 16,777,216 pixels, and its "
                        "picture data less than one byte for every 1,000 of them."};
        case imagefile::Beyond::None:
        case imagefile::Beyond::Side:
            return {27, "This picture is too large for a logo: it is more than 20,000 pixels on a side as it is "
                        "read, the widest logo a design takes at its 200 rows. A JPEG file is read at 1/2, 1/4 or "
                        "1/8 of its size where that still leaves at least 200 rows."};
        case imagefile::Beyond::Pixels: break;
        }
        return {28, "This picture is too large for a logo: it has more than 12,582,912 pixels (4,096 x 3,072) as "
                    "it is read. A JPEG file is read at 1/2, 1/4 or 1/8 of its size where that still leaves at "
                    "least 200 rows."};
    }();
    std::string said = StringTableText(texts, text.index, text.english);
    if (const std::size_t at = said.find("%s"); at != std::string::npos)
        said.replace(at, 2, report::FormatGrouped(LogoSideThroughImageMagick(), 0));
    return said;
}

std::int32_t LogoSideThroughImageMagick() { return std::min(kLogoBound.maxSide, magick::sideLimit()); }

bool SetLogoPicture(TDravinaBitmap& logo, const ImageRecord& picture)
{
    if (!logo.Create(picture.width, picture.height, picture.bitsPerPixel,
                     picture.bitsPerPixel <= 8 ? picture.palette.data() : nullptr))
        return false;
    logo.PutRows(picture.pixels.get(), picture.bytesPerRow, false);
    return true;
}

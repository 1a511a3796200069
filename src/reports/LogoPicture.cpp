#include "reports/LogoPicture.h"

#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "reports/ProductionFigures.h"

LogoLoad LoadLogoPicture(const std::string& path, TDravinaBitmap& logo)
{
    ImageRecord picture;
    int fileBits = 0;
    if (!imagefile::load(path, picture, fileBits) || picture.width <= 0 || picture.height <= 0)
        return LogoLoad::Unreadable;
    const LogoSize size = LogoSizeFor(picture.width, picture.height);
    if (!LogoSizeAllowed(size.width, size.height))
        return LogoLoad::TooLarge;
    if (size.height != picture.height) {
        // Averaging needs true colours.
        if (picture.bitsPerPixel != 24 && !imaging::convertColorResolution(picture, 24))
            return LogoLoad::Unreadable;
        if (!imaging::resize(picture, size.width, size.height, true))
            return LogoLoad::Unreadable;
    }
    return SetLogoPicture(logo, picture) ? LogoLoad::Loaded : LogoLoad::Unreadable;
}

bool SetLogoPicture(TDravinaBitmap& logo, const ImageRecord& picture)
{
    if (!logo.Create(picture.width, picture.height, picture.bitsPerPixel,
                     picture.bitsPerPixel <= 8 ? picture.palette.data() : nullptr))
        return false;
    logo.PutRows(picture.pixels.get(), picture.bytesPerRow, false);
    return true;
}

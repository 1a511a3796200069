#pragma once
// The logo of the production record, loaded from a bitmap or JPEG file.

#include "pictures/DravinaBitmap.h"
#include "pictures/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TStringTable;

// Makes `logo` a copy of the picture (1, 8 or 24 bits); false when it
// cannot be allocated.
bool SetLogoPicture(TDravinaBitmap& logo, const ImageRecord& picture);

// Cancelled: the user called off the read of a picked file; the logo is as
// it was.
enum class LogoLoad { Loaded, Unreadable, TooLarge, Cancelled };

// Loads the picture; one of more than 200 rows is scaled smoothly (each new
// pixel the average of the area it covers) to 200 rows, its width in
// proportion. A file that cannot be loaded, a picture whose header claims
// more than a logo is read from (TooLarge: over 20,000 pixels on a side, or
// LogoSideThroughImageMagick, or 12 Mi in all, as decoded, or over 16 Mi
// in the file from data that carry less than a byte for every 1,000 of
// them), and a logo that would still
// be larger than the design file takes (kMaxLogoPixels, TooLarge) leave
// `logo` as it was. `beyond`, where given, is set to the limit a picture
// TooLarge is beyond (a logo larger than the design file takes is beyond
// the side: its 200 rows leave it at most 20,000 wide), None otherwise.
LogoLoad LoadLogoPicture(const std::string& path, TDravinaBitmap& logo, imagefile::Beyond* beyond = nullptr);
// The same for a file's bytes held in memory; `fileName` tells the formats
// that have no signature (Targa, PICT) by its extension.
LogoLoad LoadLogoPicture(const std::uint8_t* data, std::size_t bytes, const std::string& fileName,
                         TDravinaBitmap& logo, imagefile::Beyond* beyond = nullptr);

// The word for a picture too large for a logo, naming the limit it is
// beyond: that limit's text of the MetaData section `texts`, or the English
// one where they lack it, with the side ImageMagick reads in place of %s.
std::string LogoTooLargeMessage(const TStringTable& texts, imagefile::Beyond beyond);

// The longest side a logo is read from in the formats read through
// ImageMagick (PNG, TIFF and the others besides bitmaps and JPEG): 20,000,
// or less where the system's ImageMagick policy holds its sides lower
// (Debian's: 16,000), which no program can raise.
std::int32_t LogoSideThroughImageMagick();

/*
 * Fills the 80 x 100 thumbnail by nearest-pixel sampling of a 24-bit picture, or paints it white
 * when the picture holds nothing. The source column offsets are worked out once and reused for
 * every row.
 */
#include "designfile/DesignThumbnail.h"

#include "simulation/SimulationPictureSection.h"

#include <cstring>

bool MakeThumbnail(const TDravinaBitmap& picture, TDravinaBitmap& thumbnail)
{
    if (!thumbnail.Create(kThumbnailWidth, kThumbnailHeight, 24))
        return false;
    ImageRecord& out = *thumbnail.GetHandle();
    if (!HasSimulationPicture(picture)) {
        std::memset(out.pixels.get(), 0xFF, static_cast<std::size_t>(out.byteSize()));
        return true;
    }
    // Colour-on-colour stretching: thumbnail pixel (x, y) is picture pixel
    // (x * width / 80, y * height / 100), for shrinking and enlarging alike.
    const ImageRecord& in = *picture.GetHandle();
    // Byte offsets of the sampled source columns: for a 400-pixel-wide picture, x = 1 gives 1 *
    // 400 / 80 * 3 = 15.
    std::int64_t columns[kThumbnailWidth];
    for (std::int64_t x = 0; x < kThumbnailWidth; ++x)
        columns[x] = x * in.width / kThumbnailWidth * 3;
    for (std::int64_t y = 0; y < kThumbnailHeight; ++y) {
        const std::uint8_t* from = in.row(y * in.height / kThumbnailHeight);
        std::uint8_t* to = out.row(y);
        for (std::int64_t x = 0; x < kThumbnailWidth; ++x)
            std::memcpy(to + x * 3, from + columns[x], 3);
    }
    return true;
}

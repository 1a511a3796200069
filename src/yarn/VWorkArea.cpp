/*
 * Keeps a mask bitmap and bounding rectangle in step with the region stored on the picture.
 * SetRectRegion writes a rectangle region into the picture, reads it back and passes it to
 * SetRegion, which rebuilds Bounds and Mask. ClearRegion and Reset free the picture's region first
 * and then drop the mask through SetRegion(nullptr).
 */
#include "yarn/VWorkArea.h"

#include "pictures/Imaging.h"
#include "pictures/PixelSpans.h"

#include <array>

TVWorkArea::~TVWorkArea()
{
    FreeMask();
    FreeRegionList();
}

void TVWorkArea::dropPictureRegion()
{
    // A missing picture or image handle leaves nothing to free, so the call is skipped.
    if (TDravinaBitmap* picture = Picture(); picture && picture->GetHandle())
        imaging::freeRegion(*picture->GetHandle());
}

bool TVWorkArea::SetRegion(const Region* region)
{
    // The old mask goes first, so a null region or a failed Create leaves no mask behind.
    FreeMask();
    if (region == nullptr)
        return true;
    Bounds = region->bounds();
    // The mask covers only the bounds, so the region is moved to start at (0, 0): bounds (10,
    // 20)-(30, 25) give a 20 x 5 mask whose spans begin at row 0.
    const Region shifted = region->offset(-Bounds.Left, -Bounds.Top);
    const TDravinaBitmap* picture = Picture();
    const bool eightBits = picture && picture->BitsPerPixel == 8;
    auto mask = std::make_unique<TDravinaBitmap>();
    bool made = false;
    if (eightBits) {
        std::array<RGBQUAD, 256> grey{};
        // An identity grey palette makes index i the grey i, so 255 is white and 0 black.
        for (int i = 0; i < 256; ++i)
            grey[static_cast<std::size_t>(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
        made = mask->Create(Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top, 8, grey.data());
    } else {
        made = mask->Create(Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top, 1);
    }
    if (!made) {
        dropPictureRegion();
        return false;
    }
    // Black outside, white inside: index 0 and 1 of a 1-bit mask, 0 and 255
    // of the grey palette.
    ImageRecord& record = *mask->GetHandle();
    const std::uint32_t white = eightBits ? 255 : 1;
    // The mask does not rely on what Create leaves in the pixels: each row is set to black before
    // the region's spans are painted white.
    for (std::int32_t y = 0; y < record.height; ++y)
        fillSpan(record, y, 0, record.width, 0);
    shifted.forEachSpan([&](std::int32_t y, std::int32_t left, std::int32_t right) {
        fillSpan(record, y, left, right, white);
    });
    // The mask is stored only once it is complete, so a present Mask always pairs with a built
    // selection.
    Mask = std::move(mask);
    return true;
}

bool TVWorkArea::SetRectRegion(TDravinaBitmap* picture, const TRect& corners)
{
    if (picture == nullptr || picture->GetHandle() == nullptr)
        return false;
    TRect rect;
    // The smaller corner becomes Left or Top and the larger plus 1 the exclusive Right or Bottom,
    // so corners (5, 3) and (2, 7) give Left 2, Right 6, Top 3, Bottom 8.
    rect.Left = corners.Right > corners.Left ? corners.Left : corners.Right;
    rect.Right = (corners.Right > corners.Left ? corners.Right : corners.Left) + 1;
    rect.Top = corners.Bottom > corners.Top ? corners.Top : corners.Bottom;
    rect.Bottom = (corners.Bottom > corners.Top ? corners.Bottom : corners.Top) + 1;
    ImageRecord& record = *picture->GetHandle();
    if (!imaging::setRectRegion(record, RegionTransform::identity(), rect, RegionCombine::Set))
        return false;
    // Reading the region back builds the mask from what the picture holds after setRectRegion.
    const std::unique_ptr<Region> region = imaging::getRegion(record, RegionTransform::identity());
    return SetRegion(region.get());
}

TRect TVWorkArea::ClearRegion()
{
    TDravinaBitmap* picture = Picture();
    if (picture == nullptr || picture->GetHandle() == nullptr || !imaging::hasRegion(*picture->GetHandle()))
        return {0, 0, 0, 0};
    // The bounds are taken before the region is freed, because they are the area to repaint.
    const TRect area = picture->GetHandle()->region->bounds();
    imaging::freeRegion(*picture->GetHandle());
    SetRegion(nullptr);
    return area;
}

void TVWorkArea::Reset(bool freeRegionList)
{
    dropPictureRegion();
    SetRegion(nullptr);
    if (freeRegionList)
        FreeRegionList();
}

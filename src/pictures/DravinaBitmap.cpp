/*
 * Wraps an ImageRecord that the imaging functions allocate and free, and mirrors its sizes into
 * the public BitsPerPixel, Width and Height fields. Create frees the old picture, allocates a new
 * one, loads the palette for 8 bits, refreshes those fields and fires OnChange. Row access lends
 * copies of rows: BeginRowAccess makes one block cut into row-sized slots, GetRow copies a picture
 * row into a slot, and PutRow copies the slot back, so edits reach the picture only through
 * PutRow. Nested levels share the outermost level's block, which EndRowAccess frees when the last
 * level ends.
 */
#include "pictures/DravinaBitmap.h"

#include "pictures/Imaging.h"
#include "pictures/PixelLayout.h"
#include "pictures/Canvas.h"
#include "pictures/DrawContext.h"

#include <algorithm>
#include <cstring>

TDravinaBitmap::TDravinaBitmap() = default;

TDravinaBitmap::~TDravinaBitmap()
{
    Free();
}

ImageRecord* TDravinaBitmap::GetHandle()
{
    // Null while nothing is allocated.
    return record_.allocated ? &record_ : nullptr;
}

const ImageRecord* TDravinaBitmap::GetHandle() const
{
    return record_.allocated ? &record_ : nullptr;
}

void TDravinaBitmap::cacheSizes()
{
    BitsPerPixel = record_.bitsPerPixel;
    Width = record_.width;
    Height = record_.height;
}

void TDravinaBitmap::fireChange()
{
    if (OnChange)
        OnChange();
}

bool TDravinaBitmap::Create(std::int32_t width, std::int32_t height, int bitsPerPixel, const RGBQUAD* palette,
                            PixelFill fill)
{
    Free();
    if (!imaging::create(record_, width, height, bitsPerPixel, fill))
        return false;
    // Only an 8-bit picture takes a palette, and all 256 entries are read from it.
    if (bitsPerPixel == 8 && palette)
        imaging::putColors(record_, 0, 256, palette);
    cacheSizes();
    fireChange();
    return true;
}

bool TDravinaBitmap::CreateIfResized(std::int32_t width, std::int32_t height, int bitsPerPixel, const RGBQUAD* palette)
{
    // When the size matches, the picture, its pixels and its palette are kept, and OnChange is not
    // fired.
    if (record_.allocated && record_.width == width && record_.height == height)
        return true;
    return Create(width, height, bitsPerPixel, palette);
}

void TDravinaBitmap::Free()
{
    if (!record_.allocated)
        return;
    // This ends one level of row access; the row buffers are released only when that was the last
    // level.
    EndRowAccess();
    imaging::free(record_);
    // The cached sizes drop to 0, so readers of the public fields see an empty picture; OnChange
    // is not fired.
    BitsPerPixel = 0;
    Width = 0;
    Height = 0;
}

void TDravinaBitmap::GetColors(int first, int count, RGBQUAD* entries) const
{
    imaging::getColors(record_, first, count, entries);
}

void TDravinaBitmap::PutColors(int first, int count, const RGBQUAD* entries)
{
    imaging::putColors(record_, first, count, entries);
}

std::uint32_t TDravinaBitmap::GetPixel(std::int32_t x, std::int32_t y) const
{
    if (record_.bitsPerPixel == 8)
        return imaging::pixelValue(record_, x, y);
    // For 24 bits and every other depth this is the colour value.
    return imaging::pixelColor(record_, x, y);
}

bool TDravinaBitmap::BeginRowAccess()
{
    return BeginRowAccess(1);
}

bool TDravinaBitmap::BeginRowAccess(int count)
{
    if (!record_.allocated || count < 1 || count > kRowSlots)
        return false;
    if (rowBlock_) {
        // A nested level shares the outermost level's buffers, so it can only
        // be granted as many slots as that level opened.
        if (count > rowSlotCount_)
            return false;
        ++RowAccessDepth;
        return true;
    }
    ++RowAccessDepth;
    // One allocation holds all the slots, one row each: with count 3 and 12 bytes per row, the
    // slots start at offsets 0, 12 and 24.
    rowBlock_ = AllocatePixels(record_.bytesPerRow * count);
    if (!rowBlock_) {
        // Undoes the depth counted above, leaving no level open.
        EndRowAccess();
        return false;
    }
    for (int i = 0; i < count; ++i)
        rowSlots_[i] = rowBlock_.get() + record_.bytesPerRow * i;
    rowSlotCount_ = count;
    rowSlotBytes_ = record_.bytesPerRow;
    return true;
}

void TDravinaBitmap::EndRowAccess()
{
    --RowAccessDepth;
    if (RowAccessDepth > 0)
        return;
    // An unmatched call would leave the depth negative, so it is reset to 0.
    RowAccessDepth = 0;
    if (rowBlock_) {
        rowBlock_.reset();
        std::fill(std::begin(rowSlots_), std::end(rowSlots_), nullptr);
        rowSlotCount_ = 0;
        rowSlotBytes_ = 0;
    }
}

// Rows are refused when the picture was re-created with longer rows while an
// outer level kept the buffers of the old size.
std::uint8_t* TDravinaBitmap::GetRow(std::int32_t y, int slot)
{
    if (!record_.allocated || slot < 0 || slot >= rowSlotCount_ || y < 0 || y >= record_.height
        || record_.bytesPerRow > rowSlotBytes_)
        return nullptr;
    // The slot holds a copy: writing to it changes the picture only after PutRow, and the next
    // GetRow into the same slot overwrites it.
    std::memcpy(rowSlots_[slot], record_.row(y), static_cast<std::size_t>(record_.bytesPerRow));
    return rowSlots_[slot];
}

bool TDravinaBitmap::PutRow(std::int32_t y, int slot)
{
    if (!record_.allocated || slot < 0 || slot >= rowSlotCount_ || y < 0 || y >= record_.height
        || record_.bytesPerRow > rowSlotBytes_)
        return false;
    std::memcpy(record_.row(y), rowSlots_[slot], static_cast<std::size_t>(record_.bytesPerRow));
    return true;
}

void DeleteBitmap(TDravinaBitmap*& bitmap)
{
    if (!bitmap)
        return;
    delete bitmap;
    bitmap = nullptr;
}

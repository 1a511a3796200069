// TDravinaBitmap: copies between pictures. Assign and the two blits copy with
// any raster code and convert between depths the way GDI does; RasterOp is the
// program's own row copy with five codes, used to compose masked views.

#include "pictures/DravinaBitmap.h"

#include <utility>

#include "pictures/BlitEngine.h"
#include "pictures/DrawContext.h"
#include "pictures/Imaging.h"
#include "pictures/PixelLayout.h"
#include "pictures/PixelSpans.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Copies pixels between TDravinaBitmap pictures by two routes. Assign, BlitFrom and BlitTo all go
// through copyThroughContexts. It holds the source's drawing context for the copy, reads from a
// duplicate when a picture copies onto itself, lifts the destination's selection region, and hands
// the rectangle and raster code to blit::bitBlt. RasterOp instead opens row access on both
// pictures and clips the rectangle against both. It then combines rows in place for SRCCOPY,
// SRCAND, NOTSRCCOPY, SRCPAINT and WHITENESS, either through CopyWholeRows or row by row in
// rasterRow.
bool TDravinaBitmap::copyThroughContexts(TDravinaBitmap* source, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height,
                                         std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop)
{
    if (!source)
        return false;
    // The source's one context is held for the copy, so a copy fails while the
    // source has one out.
    DrawContext* sourceDC = source->GetDC();
    if (!sourceDC)
        return false;
    ImageRecord selfCopy;
    const ImageRecord* from = &source->record_;
    // When source and destination are the same picture, the blit reads from a duplicate, so
    // overlapping pixels are not read after they have already been overwritten.
    if (source == this) {
        if (!imaging::duplicate(selfCopy, record_)) {
            // A failed duplicate must still give back the source context taken above, or later
            // copies from that source would be refused.
            source->ReleaseDC(sourceDC);
            return false;
        }
        from = &selfCopy;
    }
    // The selection region must not clip the copy: take it out and put it back.
    std::unique_ptr<Region> saved = std::move(record_.region);
    const bool ok = blit::bitBlt(record_, x, y, width, height, from, sourceX, sourceY, rop, blit::Colors{}, BrushSpec{});
    // Restored whether or not the blit succeeded, so the caller's selection survives the copy.
    record_.region = std::move(saved);
    source->ReleaseDC(sourceDC);
    return ok;
}

bool TDravinaBitmap::Exchange(TDravinaBitmap& other)
{
    if (&other == this)
        return true;
    // Refused while either picture has a drawing context out or row access open, since those work
    // on the very records being swapped.
    if (DCOut || other.DCOut || RowAccessDepth || other.RowAccessDepth)
        return false;
    std::swap(record_, other.record_);
    std::swap(Tag, other.Tag);
    // Both cached sizes and both change notices follow the swap, so each picture reports its new
    // contents.
    cacheSizes();
    other.cacheSizes();
    fireChange();
    other.fireChange();
    return true;
}

bool TDravinaBitmap::TakeOver(ImageRecord& record)
{
    // Only an allocated record can be taken, and not while a context or row access is out.
    if (DCOut || RowAccessDepth || !record.allocated)
        return false;
    record_ = std::move(record);
    // The donor is reset to an empty ImageRecord, so it no longer reads as allocated.
    record = ImageRecord{};
    cacheSizes();
    fireChange();
    return true;
}

bool TDravinaBitmap::Assign(TDravinaBitmap* source, std::uint32_t rop)
{
    if (!source)
        return false;
    // An unallocated destination is first created with the source's size and depth, taking the
    // palette only at 8 bits. An existing one keeps its own size, so the copy covers its Width by
    // Height from the top left.
    if (!record_.allocated) {
        const ImageRecord* s = source->GetHandle();
        if (!s)
            return false;
        if (!Create(s->width, s->height, s->bitsPerPixel, s->bitsPerPixel == 8 ? s->palette.data() : nullptr))
            return false;
    }
    if (!copyThroughContexts(source, 0, 0, Width, Height, 0, 0, rop))
        return false;
    // The tag follows only a copy that succeeded.
    Tag = source->Tag;
    return true;
}

bool TDravinaBitmap::BlitFrom(TDravinaBitmap* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop)
{
    // An empty destination has nothing to fill, which counts as success.
    if (!record_.allocated)
        return true;
    // The whole destination is filled from (sourceX, sourceY) on, e.g. a 10x10 picture with
    // sourceX 5 takes source columns 5 to 14.
    if (!copyThroughContexts(source, 0, 0, Width, Height, sourceX, sourceY, rop))
        return false;
    Tag = source->Tag;
    return true;
}

bool TDravinaBitmap::BlitTo(std::int32_t x, std::int32_t y, TDravinaBitmap* source, std::uint32_t rop)
{
    if (!record_.allocated)
        return true;
    if (!source)
        return false;
    // The whole source lands with its top left at (x, y) in this picture.
    return copyThroughContexts(source, x, y, source->Width, source->Height, 0, 0, rop);
}

namespace {

bool known(std::uint32_t rop)
{
    // The five codes rasterRow implements; with any other code RasterOp changes no pixel yet
    // returns true.
    return rop == SRCCOPY || rop == SRCAND || rop == NOTSRCCOPY || rop == SRCPAINT || rop == WHITENESS;
}

std::uint8_t combineByte(std::uint32_t rop, std::uint8_t d, std::uint8_t s)
{
    switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return static_cast<std::uint8_t>(d & s);
    // 255 - s is the byte's bitwise inverse, e.g. 0x3C becomes 0xC3.
    case NOTSRCCOPY: return static_cast<std::uint8_t>(255 - s);
    case SRCPAINT: return static_cast<std::uint8_t>(d | s);
    default: return 255;  // WHITENESS
    }
}

// One row of the equal-depth and mask operations over `columns` pixels.
void rasterRow(std::uint32_t rop, int destBits, int sourceBits, std::uint8_t* d, std::int64_t destX,
               const std::uint8_t* s, std::int64_t sourceX, std::int64_t columns)
{
    // At 8 and 24 bits a pixel is whole bytes, so codes apply bytewise: 4 columns at 24 bits from
    // destX 2 touch bytes 6 to 17.
    if (destBits == sourceBits && (destBits == 24 || destBits == 8)) {
        const std::int64_t k = destBits / 8;
        std::uint8_t* dp = d + destX * k;
        const std::uint8_t* sp = s + sourceX * k;
        if (rop == SRCCOPY) {
            std::memmove(dp, sp, static_cast<std::size_t>(columns * k));
            return;
        }
        for (std::int64_t i = 0; i < columns * k; ++i)
            dp[i] = combineByte(rop, dp[i], sp[i]);
        return;
    }
    // 1-bit rows go pixel by pixel, since destX and sourceX need not share a bit offset within a
    // byte; SRCAND and SRCPAINT write only the bits they change.
    if (destBits == 1 && sourceBits == 1) {
        for (std::int64_t j = 0; j < columns; ++j) {
            const bool sb = GetBit(s, sourceX + j);
            const std::int64_t x = destX + j;
            switch (rop) {
            case SRCCOPY: PutBit(d, x, sb); break;
            case NOTSRCCOPY: PutBit(d, x, !sb); break;
            case SRCAND: if (!sb) PutBit(d, x, false); break;
            case SRCPAINT: if (sb) PutBit(d, x, true); break;
            default: PutBit(d, x, true); break;
            }
        }
        return;
    }
    // A 1-bit source onto 24 bits turns set bits white and clear bits black, writing all three
    // bytes of the pixel alike.
    if (destBits == 24 && sourceBits == 1) {
        for (std::int64_t j = 0; j < columns; ++j) {
            const bool sb = GetBit(s, sourceX + j);
            std::uint8_t* p = d + (destX + j) * 3;
            int v = -1;  // -1 keeps the pixel
            switch (rop) {
            case SRCCOPY: v = sb ? 255 : 0; break;
            case NOTSRCCOPY: v = sb ? 0 : 255; break;
            case SRCAND: if (!sb) v = 0; break;
            case SRCPAINT: if (sb) v = 255; break;
            default: v = 255; break;
            }
            if (v >= 0)
                std::memset(p, v, 3);
        }
    }
    // Any other pair of depths is left unchanged.
}

} // namespace

bool TDravinaBitmap::RasterOp(std::int32_t destX, std::int32_t destY, std::int32_t width, std::int32_t height,
                              TDravinaBitmap* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop)
{
    if (!source) {
        // Without a source only WHITENESS is accepted, and it covers the whole picture, ignoring
        // the rectangle.
        if (rop != WHITENESS || !BeginRowAccess())
            return false;
        // Every pixel white; the padding at the end of a row stays as it is.
        for (std::int32_t y = 0; y < Height; ++y)
            fillSpan(record_, y, 0, Width, 0xFFFFFFu);
        EndRowAccess();
        return true;
    }
    if (width < 1 || height < 1 || destX >= Width || destY >= Height || sourceX >= source->Width || sourceY >= source->Height)
        return false;
    // Negative coordinates would reach outside both pictures.
    if (destX < 0 || destY < 0 || sourceX < 0 || sourceY < 0)
        return false;
    // Clipped to what fits in both pictures, e.g. 10 columns from sourceX 95 of a 100-wide source
    // into destX 0 give 5 columns.
    const std::int32_t columns = std::min({source->Width - sourceX, Width - destX, width});
    const std::int32_t rows = std::min({source->Height - sourceY, Height - destY, height});
    if (!BeginRowAccess())
        return false;
    // If the source refuses row access, this picture's access must be closed again before failing.
    if (!source->BeginRowAccess()) {
        EndRowAccess();
        return false;
    }
    const int destBits = record_.bitsPerPixel, sourceBits = source->record_.bitsPerPixel;
    const bool handled = known(rop) && ((destBits == sourceBits && (destBits == 1 || destBits == 8 || destBits == 24))
                                        || (destBits == 24 && sourceBits == 1));
    // The rows are combined where they lie: the access levels above keep the
    // protocol (and its refusals), and a copy costs one pass over each row.
    std::vector<std::uint8_t> sourceRow;
    // Plain full-width copies between two pictures of one depth try CopyWholeRows first; if it
    // refuses, the loop below does the rows one at a time.
    const bool wholeRows = handled && rop == SRCCOPY && destBits == sourceBits && source != this && destX == 0
        && sourceX == 0 && columns == Width && columns == source->Width
        && CopyWholeRows(record_.row(destY), record_.bytesPerRow, source->record_.row(sourceY),
                         source->record_.bytesPerRow, columns, destBits, rows);
    for (std::int32_t i = 0; handled && !wholeRows && i < rows; ++i) {
        std::uint8_t* d = record_.row(destY + i);
        const std::uint8_t* s = source->record_.row(sourceY + i);
        // Copying inside one picture reads a saved copy of the source row, so an overlapping
        // destination row cannot change it mid-read.
        if (source == this) {
            sourceRow.assign(s, s + record_.bytesPerRow);
            s = sourceRow.data();
        }
        rasterRow(rop, destBits, sourceBits, d, destX, s, sourceX, columns);
    }
    source->EndRowAccess();
    EndRowAccess();
    return true;
}

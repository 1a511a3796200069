#pragma once
// TDravinaBitmap: the one raster picture type of the program (1, 8 or 24 bits,
// rows from the top, 24-bit pixels blue-green-red, 8-bit indexes into 256
// RGBQUAD entries, 1-bit pixels most significant bit first, rows padded to 4
// bytes). It is owned by exactly one window, control or record, which deletes
// it (DeleteBitmap clears the pointer too).
//
// Around its ImageRecord it keeps the cached sizes, row buffers for a nestable
// row-access protocol, the one-context-at-a-time rule for drawing (`DCOut`), a
// tag byte and a change notification. No operation throws or shows a message:
// failure is a false result or a null context.

#include "pictures/GdiTypes.h"
#include "pictures/ImageRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace imaging {
struct FileBound;
}

namespace platform { class BinaryStream; }
class DrawContext;
class TCanvas;

class TDravinaBitmap {
public:
    static constexpr int kRowSlots = 11;

    TDravinaBitmap();
    ~TDravinaBitmap();
    TDravinaBitmap(const TDravinaBitmap&) = delete;
    TDravinaBitmap& operator=(const TDravinaBitmap&) = delete;

    // When 1, LoadFromFile turns the loaded picture upside down; the selection
    // view anchors such a picture to its bottom edge.
    std::uint8_t BottomUp = 0;
    std::uint16_t BitsPerPixel = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Copied from the source by Assign and BlitFrom; nothing else uses it.
    std::uint8_t Tag = 0;
    // 1 while a device context or canvas of this picture is out.
    std::uint8_t DCOut = 0;
    std::int32_t RowAccessDepth = 0;
    // Fired after every successful Create, ResizeCanvas and Scale.
    std::function<void()> OnChange;

    // Lifetime and allocation.
    ImageRecord* GetHandle();
    const ImageRecord* GetHandle() const;
    std::int64_t BytesPerRow() const { return record_.allocated ? record_.bytesPerRow : 0; }
    bool Create(std::int32_t width, std::int32_t height, int bitsPerPixel, const RGBQUAD* palette = nullptr,
                PixelFill fill = PixelFill::Cleared);
    bool CreateIfResized(std::int32_t width, std::int32_t height, int bitsPerPixel, const RGBQUAD* palette = nullptr);
    void Free();
    bool ResizeCanvas(std::int32_t width, std::int32_t height, TColor color);
    bool Scale(std::int32_t width, std::int32_t height, bool resample);

    // Drawing: one context or canvas at a time; the picture owns it until it is
    // released, and a second request gets null.
    DrawContext* GetDC();
    void ReleaseDC(DrawContext* dc);
    TCanvas* GetCanvas();
    void ReleaseCanvas(TCanvas* canvas);

    // Palette and pixels.
    void GetColors(int first, int count, RGBQUAD* entries) const;
    void PutColors(int first, int count, const RGBQUAD* entries);
    // 8 bits: the index; 24 bits: R + G*256 + B*65536; 1 bit: the palette colour.
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const;

    // Row access.
    bool BeginRowAccess();
    bool BeginRowAccess(int count);
    void EndRowAccess();
    std::uint8_t* GetRow(std::int32_t y, int slot = 0);
    bool PutRow(std::int32_t y, int slot = 0);

    // Whole-picture and rectangle transfers.
    void GetRows(void* buffer, std::int64_t stride, bool bottomUp) const;
    void PutRows(const void* buffer, std::int64_t stride, bool bottomUp);
    bool GetRectRows(void* buffer, std::int64_t stride, const TRect& rect) const;
    bool PutRectRows(const void* buffer, std::int64_t stride, const TRect& rect);
    bool GetRectRowsPacked(void* buffer, std::int64_t stride, const TRect& rect) const;

    // Fill, region, flip and mirror.
    void FillRect(TColor color, const TRect& rect);
    std::unique_ptr<Region> GetRegion(bool remove);
    bool SetRegion(const Region& region, int mode);
    void FreeRegion();
    bool Flip();
    bool Mirror();

    // Files and blocks.
    void LoadFromFile(const std::string& fileName);
    // The same within a caller's bound: a file beyond it leaves the picture
    // empty.
    void LoadFromFile(const std::string& fileName, const imaging::FileBound& bound);
    bool SaveToFile(const std::string& fileName, int format);
    bool SaveToFile(const std::string& fileName, int format, int quality);
    bool WriteBlock(platform::BinaryStream& file, std::uint8_t mode) const;
    bool ReadBlock(platform::BinaryStream& file, std::uint8_t mode);
    bool WriteRectBlock(platform::BinaryStream& file, std::uint8_t mode, const TRect& rect) const;

    // Trades pictures with `other` (pixels, palette, region, sizes and tag)
    // without copying a pixel, and tells both of the change. Refused, with
    // nothing changed, while either has a drawing context or canvas out or
    // its rows are being accessed: those were made for the picture it holds.
    bool Exchange(TDravinaBitmap& other);
    // Takes a record's picture as its own without copying a pixel; the
    // record is left empty. Refused, with nothing changed, for an empty record
    // and while a context is out or rows are being accessed.
    bool TakeOver(ImageRecord& record);

    // Copies between pictures.
    bool Assign(TDravinaBitmap* source, std::uint32_t rop = SRCCOPY);
    bool BlitFrom(TDravinaBitmap* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);
    bool BlitTo(std::int32_t x, std::int32_t y, TDravinaBitmap* source, std::uint32_t rop);
    bool RasterOp(std::int32_t destX, std::int32_t destY, std::int32_t width, std::int32_t height,
                  TDravinaBitmap* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);

private:
    void cacheSizes();
    void fireChange();
    bool copyThroughContexts(TDravinaBitmap* source, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height,
                             std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);

    ImageRecord record_;
    PixelBlock rowBlock_;
    std::uint8_t* rowSlots_[kRowSlots] = {};
    int rowSlotCount_ = 0;
    std::int64_t rowSlotBytes_ = 0;  // the row length the buffers were made for
    std::unique_ptr<DrawContext> dc_;
    std::unique_ptr<TCanvas> canvas_;
};

// Deletes the picture when the pointer is not null and clears the pointer.
void DeleteBitmap(TDravinaBitmap*& bitmap);

/*
 * A printer that keeps its jobs in memory instead of sending them anywhere. BeginDoc opens a job
 * with one page, NewPage adds pages, and EndDoc moves the job into the finished list. Each
 * DrawPicture is recorded on the last page and, when pixels are kept, painted into that page's
 * white 24-bit picture through DrawPictureScaled. Any failure sets the error text and aborts the
 * job, which only raises the aborted count.
 */
#include "pictures/PicturePrinter.h"

#include "pictures/Imaging.h"

#include <algorithm>
#include <cstring>
#include <vector>

PicturePrinter::PicturePrinter(PrinterPage page, std::vector<std::string> printers, bool keepPixels)
    : page_(page), printers_(std::move(printers)), keepPixels_(keepPixels)
{
}

std::string PicturePrinter::PrinterName() const
{
    // A printer named in the settings wins; otherwise the first known printer is used, or an empty
    // name when there is none.
    if (!settings_.printerName.empty())
        return settings_.printerName;
    return printers_.empty() ? std::string() : printers_.front();
}

bool PicturePrinter::addPage()
{
    PrintedPage p;
    if (keepPixels_) {
        p.picture = std::make_unique<ImageRecord>();
        if (!imaging::create(*p.picture, page_.width, page_.height, 24))
            return false;
        // Every byte set to 0xFF makes a blank white page.
        std::memset(p.picture->pixels.get(), 0xFF, static_cast<std::size_t>(p.picture->byteSize()));
    }
    current_->pages.push_back(std::move(p));
    return true;
}

bool PicturePrinter::BeginDoc()
{
    error_.clear();
    // A job still open is dropped and counted as aborted before the new one starts.
    if (current_)
        Abort();
    // The error was cleared above, so a cancel returns false with an empty LastError.
    if (cancelBegin_)
        return false;
    if (failBegin_ || printers_.empty()) {
        error_ = "Cannot print to " + PrinterName() + ".";
        return false;
    }
    // A copy count below 1 is stored as 1.
    current_ = Job{PrinterName(), title_, std::max(copies_, 1), {}};
    drawingsInJob_ = 0;
    if (!addPage()) {
        error_ = "Not enough memory for a page of " + PrinterName() + ".";
        Abort();
        return false;
    }
    return true;
}

bool PicturePrinter::NewPage()
{
    if (!current_)
        return false;
    if (!addPage()) {
        error_ = "Not enough memory for a page of " + PrinterName() + ".";
        Abort();
        return false;
    }
    return true;
}

bool PicturePrinter::EndDoc()
{
    if (!current_)
        return false;
    jobs_.push_back(std::move(*current_));
    current_.reset();
    return true;
}

void PicturePrinter::Abort()
{
    if (!current_)
        return;
    current_.reset();
    ++aborted_;
}

bool PicturePrinter::DrawPicture(const ImageRecord& picture, const TRect& target, PrintScaling scaling)
{
    if (!current_)
        return false;
    ++drawingsInJob_;
    // The count starts at 1, so FailAtDrawing(2) fails the second drawing, and the default of 0
    // never matches.
    if (drawingsInJob_ == failDrawing_ || !picture.allocated) {
        error_ = "Cannot print to " + PrinterName() + ".";
        Abort();
        return false;
    }
    // BeginDoc added a page, so back() always has a page to use.
    PrintedPage& page = current_->pages.back();
    page.drawings.push_back({target, scaling, picture.width, picture.height});
    if (page.picture)
        DrawPictureScaled(*page.picture, picture, target);
    return true;
}

void DrawPictureScaled(ImageRecord& page, const ImageRecord& picture, const TRect& target)
{
    const std::int64_t tw = target.Width();
    const std::int64_t th = target.Height();
    if (tw <= 0 || th <= 0 || !picture.allocated || picture.width <= 0 || picture.height <= 0 ||
        page.bitsPerPixel != 24)
        return;
    // Only the part of the target inside the page is written, but positions are still measured
    // from target.Left/Top, so a clipped picture keeps its scale.
    const std::int32_t top = std::max(target.Top, 0);
    const std::int32_t bottom = std::min(target.Bottom, page.height);
    const std::int32_t left = std::max(target.Left, 0);
    const std::int32_t right = std::min(target.Right, page.width);
    // The source column of each device column: the source pixel whose area
    // holds the centre of the device pixel.
    std::vector<std::int32_t> columns;
    columns.reserve(std::size_t(std::max(right - left, 0)));
    for (std::int32_t x = left; x < right; ++x)
        columns.push_back(static_cast<std::int32_t>(((x - target.Left) * 2 + 1) * std::int64_t(picture.width) / (2 * tw)));
    for (std::int32_t y = top; y < bottom; ++y) {
        const auto sy = static_cast<std::int32_t>(((y - target.Top) * 2 + 1) * std::int64_t(picture.height) / (2 * th));
        std::uint8_t* out = page.row(y) + std::int64_t(left) * 3;
        if (picture.bitsPerPixel == 24) {
            const std::uint8_t* in = picture.row(sy);
            for (const std::int32_t sx : columns) {
                std::memcpy(out, in + std::int64_t(sx) * 3, 3);
                out += 3;
            }
            continue;
        }
        // TColor keeps red in its low byte, and the page stores blue, green, red.
        for (const std::int32_t sx : columns) {
            const TColor c = imaging::pixelColor(picture, sx, sy);
            out[0] = static_cast<std::uint8_t>(c >> 16);
            out[1] = static_cast<std::uint8_t>(c >> 8);
            out[2] = static_cast<std::uint8_t>(c);
            out += 3;
        }
    }
}

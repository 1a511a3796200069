#include "colour/ColourPrint.h"

#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"

#include <algorithm>
#include <cstring>

void FillRGBRun(std::uint8_t* row, std::uint32_t color, int count)
{
    const std::uint8_t pixel[3] = {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                                   static_cast<std::uint8_t>(color)};
    if (count <= 0)
        return;
    // The first pixel, then the filled part doubled until the run is full.
    std::memcpy(row, pixel, 3);
    std::size_t done = 3;
    const std::size_t total = std::size_t(count) * 3;
    while (done < total) {
        const std::size_t n = std::min(done, total - done);
        std::memcpy(row + done, row, n);
        done += n;
    }
}

bool FillBitmapRows(TDravinaBitmap& bitmap, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    const TRect& rect)
{
    if (bitmap.BitsPerPixel != 24)
        return false;
    const std::int32_t left = std::max(rect.Left, 0);
    const std::int32_t right = std::min(rect.Right, bitmap.Width);
    const std::int32_t top = std::max(rect.Top, 0);
    const std::int32_t bottom = std::min(rect.Bottom, bitmap.Height);
    if (left >= right || top >= bottom)
        return true;
    const std::uint32_t color = red | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
    if (!bitmap.BeginRowAccess())
        return false;
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint8_t* row = bitmap.GetRow(y);
        if (!row)
            break;
        FillRGBRun(row + std::int64_t(left) * 3, color, right - left);
        bitmap.PutRow(y);
    }
    bitmap.EndRowAccess();
    return true;
}

void CentredLine(TCanvas& canvas, int width, int y, const std::string& text)
{
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clWhite;
    canvas.TextOut((width - canvas.TextWidth(text)) / 2, y, text);
}

std::string LibraryPageFooter(const std::string& name, int page)
{
    return "---   " + name + "   ---       << " + std::to_string(page) + " >>";
}

void SheetSize(const PrinterPage& page, int dpi, std::int32_t& width, std::int32_t& height)
{
    width = page.dpiX > 0 ? static_cast<std::int32_t>(std::int64_t(page.width) * dpi / page.dpiX) : 0;
    height = page.dpiY > 0 ? static_cast<std::int32_t>(std::int64_t(page.height) * dpi / page.dpiY) : 0;
}

bool PrintBitmapTiled(TDravinaBitmap& bitmap, const std::string& title, int copies, double dpi, int method)
{
    IPrinter* printer = Printer();
    if (!printer || dpi <= 0 || bitmap.Width <= 0 || bitmap.Height <= 0)
        return false;
    printer->SetTitle(title);
    printer->SetCopies(copies);
    const PrinterPage page = printer->Page();
    if (page.dpiX <= 0 || page.dpiY <= 0)
        return false;
    // One tile fills one printed page at the picture's resolution.
    const auto tw = static_cast<std::int32_t>(page.width * dpi / page.dpiX);
    const auto th = static_cast<std::int32_t>(page.height * dpi / page.dpiY);
    if (tw <= 0 || th <= 0)
        return false;
    if (!printer->BeginDoc())
        return false;
    const std::int32_t across = (bitmap.Width - 1) / tw + 1;
    const std::int32_t down = (bitmap.Height - 1) / th + 1;
    const PrintScaling scaling = method == 0 ? PrintScaling::ByPrinter : PrintScaling::PreScaled;

    TDravinaBitmap tile;
    RGBQUAD palette[256];
    if (bitmap.BitsPerPixel == 8)
        bitmap.GetColors(0, 256, palette);
    if (!tile.Create(std::min(tw, bitmap.Width), std::min(th, bitmap.Height), bitmap.BitsPerPixel,
                     bitmap.BitsPerPixel == 8 ? palette : nullptr)) {
        printer->Abort();
        return false;
    }
    for (std::int32_t row = 0; row < down; ++row) {
        for (std::int32_t column = 0; column < across; ++column) {
            if ((row > 0 || column > 0) && !printer->NewPage())
                return false;
            const std::int32_t x0 = column * tw;
            const std::int32_t y0 = row * th;
            const std::int32_t w = std::min(tw, bitmap.Width - x0);
            const std::int32_t h = std::min(th, bitmap.Height - y0);
            if ((tile.Width != w || tile.Height != h) && !tile.ResizeCanvas(w, h, clWhite)) {
                printer->Abort();
                return false;
            }
            if (!tile.RasterOp(0, 0, w, h, &bitmap, x0, y0, SRCCOPY)) {
                printer->Abort();
                return false;
            }
            const TRect target{1, 1, 1 + static_cast<std::int32_t>(w * page.dpiX / dpi),
                               1 + static_cast<std::int32_t>(h * page.dpiY / dpi)};
            if (!printer->DrawPicture(*tile.GetHandle(), target, scaling))
                return false;
        }
    }
    return printer->EndDoc();
}

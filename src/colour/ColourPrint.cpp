#include "colour/ColourPrint.h"

#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageRecord.h"
#include "pictures/TextFit.h"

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

namespace {

// The span of the rectangle in each of its rows, written in place: a chip
// touches only its own pixels, never the rest of the page's rows.
bool fillRecordRows(ImageRecord& picture, std::uint8_t red, std::uint8_t green, std::uint8_t blue, const TRect& rect)
{
    if (!picture.allocated || picture.bitsPerPixel != 24)
        return false;
    const std::int32_t left = std::max(rect.Left, 0);
    const std::int32_t right = std::min(rect.Right, picture.width);
    const std::int32_t top = std::max(rect.Top, 0);
    const std::int32_t bottom = std::min(rect.Bottom, picture.height);
    if (left >= right || top >= bottom)
        return true;
    const std::uint32_t color = red | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
    for (std::int32_t y = top; y < bottom; ++y)
        FillRGBRun(picture.row(y) + std::int64_t(left) * 3, color, right - left);
    return true;
}

} // namespace

bool FillBitmapRows(TDravinaBitmap& bitmap, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    const TRect& rect)
{
    ImageRecord* picture = bitmap.GetHandle();
    return bitmap.BitsPerPixel == 24 && picture && fillRecordRows(*picture, red, green, blue, rect);
}

bool FillChip(TCanvas& canvas, std::uint8_t red, std::uint8_t green, std::uint8_t blue, const TRect& rect)
{
    if (!canvas.Handle)
        return false;
    if (ImageRecord* picture = canvas.Handle->writableSurface())
        return fillRecordRows(*picture, red, green, blue, rect);
    canvas.Handle->fillRect(rect, BrushSpec{BrushStyle::Solid, RGBColor(red, green, blue), nullptr});
    return true;
}

namespace {

// The sheet on white in `bitmap`, which is made `width` x `height` unless it
// is that size already. Every pixel is written, so a new picture is not
// cleared first.
bool drawSheetInto(TDravinaBitmap& bitmap, int width, int height, const SheetDrawing& draw)
{
    if (width <= 0 || height <= 0)
        return false;
    if ((bitmap.Width != width || bitmap.Height != height || bitmap.BitsPerPixel != 24 || !bitmap.GetHandle())
        && !bitmap.Create(width, height, 24, nullptr, PixelFill::Uninitialised))
        return false;
    FillBitmapRows(bitmap, 255, 255, 255, {0, 0, width, height});
    TCanvas* canvas = bitmap.GetCanvas();
    if (!canvas)
        return false;
    const bool drawn = draw(*canvas);
    bitmap.ReleaseCanvas(canvas);
    return drawn;
}

} // namespace

std::unique_ptr<TDravinaBitmap> DrawSheetPicture(int width, int height, const SheetDrawing& draw)
{
    auto bitmap = std::make_unique<TDravinaBitmap>();
    return drawSheetInto(*bitmap, width, height, draw) ? std::move(bitmap) : nullptr;
}

bool PrintSheet(int width, int height, const std::string& title, int copies, double dpi, int method,
                const SheetDrawing& draw, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    IPrinter* printer = Printer();
    if (!printer || dpi <= 0 || width <= 0 || height <= 0)
        return false;
    const PrinterPage page = printer->Page();
    const bool fits = page.dpiX > 0 && page.dpiY > 0 && width <= static_cast<std::int32_t>(page.width * dpi / page.dpiX)
                      && height <= static_cast<std::int32_t>(page.height * dpi / page.dpiY);
    if (!printer->DrawsPages() || !fits) {
        // Sheets of a run share one picture: a page's worth of fresh memory
        // for every sheet costs more than drawing it.
        static TDravinaBitmap sheet;
        const bool drawn = drawSheetInto(sheet, width, height, draw);
        if (drawn && PrintBitmapTiled(sheet, title, copies, dpi, method))
            return true;
        if (cancelled)
            *cancelled = drawn && !printer->Printing() && printer->LastError().empty();
        return false;
    }
    printer->SetTitle(title);
    printer->SetCopies(copies);
    if (!printer->BeginDoc()) {
        if (cancelled)
            *cancelled = printer->LastError().empty();
        return false;
    }
    DrawContext* context = printer->PageContext(dpi);
    if (!context) {
        printer->Abort();
        return false;
    }
    TCanvas canvas(context);
    FillChip(canvas, 255, 255, 255, {0, 0, width, height});
    if (!draw(canvas)) {
        printer->Abort();
        return false;
    }
    return printer->EndDoc();
}

void CentredLine(TCanvas& canvas, int width, int y, const std::string& text)
{
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clWhite;
    canvas.TextOut((width - canvas.TextWidth(text)) / 2, y, text);
}

namespace {

// Texts measured on the canvas at a size of its font; the size is left
// changed, for the caller to set back.
TextMeasure CanvasMeasure(TCanvas& canvas)
{
    return {[&canvas](std::int32_t size, const std::string& s) {
                canvas.Font.size = size;
                return canvas.TextWidth(s);
            },
            [&canvas](std::int32_t size) {
                canvas.Font.size = size;
                return canvas.TextHeight("Ag");
            }};
}

const char* const kFooterBefore = "---   ";

std::string FooterAfter(int page) { return "   ---       << " + std::to_string(page) + " >>"; }

} // namespace

void DrawFittedText(TCanvas& canvas, const TRect& box, const std::string& text, int smallest)
{
    const int wanted = canvas.Font.size;
    const FittedText fitted = FitText(text, false, wanted, smallest, box.Width(), box.Height(), CanvasMeasure(canvas));
    if (canvas.Brush.Style != BrushStyle::Clear)
        canvas.FillRect(box);
    const BrushStyle style = canvas.Brush.Style;
    canvas.Brush.Style = BrushStyle::Clear;
    canvas.Font.size = fitted.size;
    const int pitch = canvas.TextHeight("Ag");
    int y = box.Top + (box.Height() - pitch * static_cast<int>(fitted.lines.size())) / 2;
    for (const std::string& line : fitted.lines) {
        canvas.TextRect(box, box.Left + (box.Width() - canvas.TextWidth(line)) / 2, y, line);
        y += pitch;
    }
    canvas.Brush.Style = style;
    canvas.Font.size = wanted;
}

std::string LibraryPageFooter(const std::string& name, int page) { return kFooterBefore + name + FooterAfter(page); }

void DrawLibraryPageFooter(TCanvas& canvas, int width, int y, int bottom, const std::string& name, int page,
                           int smallest)
{
    const int wanted = canvas.Font.size;
    const int room = width - 2 * kSheetMargin;
    const FittedText fitted =
        FitPathLine(kFooterBefore, name, FooterAfter(page), wanted, smallest, room, CanvasMeasure(canvas));
    canvas.Font.size = fitted.size;
    const std::string& line = fitted.lines.front();
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clWhite;
    // raised where its descenders would pass the sheet's foot, the edge of
    // the printable area, with a pixel to spare (as the printer colour
    // book's page number has) for the rounding of a face's descent and for
    // the faces that draw what the sheet's face has no glyphs for
    const int top = std::min(y, bottom - 1 - canvas.TextHeight(line));
    canvas.TextOut(kSheetMargin + (room - canvas.TextWidth(line)) / 2, top, line);
    canvas.Font.size = wanted;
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
    if (across == 1 && down == 1) {
        // A picture that fills one page at most is its own tile: printed
        // as it is, without a copy of the whole page first.
        const TRect target{1, 1, 1 + static_cast<std::int32_t>(bitmap.Width * page.dpiX / dpi),
                           1 + static_cast<std::int32_t>(bitmap.Height * page.dpiY / dpi)};
        return printer->DrawPicture(*bitmap.GetHandle(), target, scaling) && printer->EndDoc();
    }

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

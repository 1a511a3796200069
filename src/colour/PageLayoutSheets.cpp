/*
 * Draws one sheet of a page-layout colour book onto a canvas, or onto a bitmap's canvas that it
 * takes and releases around the drawing. The sheet's first record comes from the run start and the
 * sheet number. Its pages are walked twice: once to fill the chips, then again to write each page
 * number and the tag texts under the chips, with the title above and the footer below. Sheet
 * counts and the chip text line height are computed here for the callers that size and page the
 * sheets.
 */
#include "colour/PageLayoutSheets.h"

#include "colour/ColourPrint.h"
#include "colour/ColourSheets.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"

namespace {

constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlack = 0x000000;

void setFont(TCanvas& canvas, const char* face, int size, TColor colour)
{
    canvas.Font.name = face;
    canvas.Font.size = size;
    canvas.Font.color = colour;
}

// Text centred in a rectangle filled white first, fitted to it.
void centredIn(TCanvas& canvas, const TRect& rect, const std::string& s)
{
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clWhite;
    DrawFittedText(canvas, rect, s, kSmallestLabelSize);
}

} // namespace

// Example: 141 records from record 0 on a small sheet give (141 - 0 - 1) / 140 + 1 = 2 sheets.
int PclSheetsAvailable(int count, int first, bool large)
{
    return (count - first - 1) / PclColoursPerSheet(large) + 1;
}

// The integer steps run in this order: 7 x 96 / 72 = 9, x 3 = 27, / 2 = 13 pixels.
int PclChipLineHeight() { return 7 * 96 / 72 * 3 / 2; }

bool DrawPclSheet(TDravinaBitmap& bitmap, int y0, int width, int height, const TPclBook& book, int first, int s,
                  const PclSheetOptions& options)
{
    TCanvas* canvas = bitmap.GetCanvas();
    if (!canvas)
        return false;
    // The canvas is released whether or not the drawing succeeded.
    const bool drawn = DrawPclSheet(*canvas, y0, width, height, book, first, s, options);
    bitmap.ReleaseCanvas(canvas);
    return drawn;
}

bool DrawPclSheet(TCanvas& canvas, int y0, int width, int height, const TPclBook& book, int first, int s,
                  const PclSheetOptions& o)
{
    const int columns = o.large ? 5 : 10;
    const int gap = o.large ? 20 : 10;
    // K pages are stacked in each column, so a column holds C chips; b is the text block under
    // each chip, which is one line, or one line per tag.
    const int K = o.large ? 1 : 2;
    const int C = 7 * K;
    const int u = o.lineHeight;
    const int lines = o.large ? static_cast<int>(o.tags.size()) : 1;
    const int b = lines * u;
    const int cw = (width - 48 - (columns - 1) * gap) / columns;
    // After 100 pixels of margins and C + K text blocks, the height that is left is shared among
    // the C chips.
    const int ch = (height - 100 - (C + K) * b) / C;
    const int px = cw + gap, py = ch + b;
    const int count = static_cast<int>(book.Records.size());
    // The first record of sheet s: a small sheet with first 0 and s 2 starts at record 140.
    const int R = first + (s - 1) * PclColoursPerSheet(o.large);
    // The chips first, then the texts.
    for (int p = 0; p < columns * K; ++p) {
        // Page p starts 7 records after page p - 1; in the small layout, pages 10 to 19 form the
        // second row.
        const int Q = R + 7 * p;
        if (Q >= count)
            break;
        const int col = p % columns, row = p / columns;
        for (int j = 0; j < 7 && Q + j < count; ++j) {
            const RGBQUAD c = book.Records[static_cast<std::size_t>(Q + j)].Color.Rgb;
            // Each row begins below its own page-number line, so the chips of row r have r + 1
            // lines of u above them.
            const int top = y0 + 50 + py * (row * 7 + j) + (row + 1) * u;
            const int left = 24 + col * px;
            if (!FillChip(canvas, c.rgbRed, c.rgbGreen, c.rgbBlue, {left, top, left + cw, top + ch}))
                return false;
        }
    }
    setFont(canvas, "MS Serif", 15, kBlue);
    CentredLine(canvas, width, y0 + 15, o.title);
    for (int p = 0; p < columns * K; ++p) {
        const int Q = R + 7 * p;
        if (Q >= count)
            break;
        const int col = p % columns, row = p / columns;
        const int left = 24 + col * px;
        setFont(canvas, "MS Serif", 9, kRed);
        const int labelTop = y0 + 50 + row * (u + 7 * py);
        // The label is the book page of the page's first record: Q 147 gives <22>.
        centredIn(canvas, {left, labelTop, left + cw, labelTop + u}, "<" + std::to_string(Q / 7 + 1) + ">");
        setFont(canvas, "Small Fonts", 7, kBlack);
        for (int j = 0; j < 7 && Q + j < count; ++j) {
            const TPclRecord& record = book.Records[static_cast<std::size_t>(Q + j)];
            const int bottom = y0 + 50 + py * (row * 7 + j) + (row + 1) * u + ch;
            for (int k = 0; k < lines; ++k) {
                // Large sheets write every listed tag, one per line; small sheets write only the
                // selected tag.
                const TUCLTagNum tag = o.large ? o.tags[static_cast<std::size_t>(k)] : o.selectedTag;
                centredIn(canvas, {left, bottom + k * u, left + cw, bottom + (k + 1) * u}, PclTagText(record, tag));
            }
        }
    }
    setFont(canvas, "MS Serif", 15, kBlue);
    DrawLibraryPageFooter(canvas, width, y0 + height - 20, y0 + height, o.bookName, s, kSmallestLabelSize);
    return true;
}

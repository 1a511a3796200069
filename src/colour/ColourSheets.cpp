/*
 * Lays out and draws the colour sheets: the printer colour guide's hue, grey and tint pages, the
 * pages of a DV book, and the colour chart. It also picks the sheets that a range of pages covers
 * and prints them. Grid structs turn a column and a row into the rectangles of a chip and of its
 * label, in sheet pixels. The drawing functions fill chips through FillChip and write the numbers
 * and labels. DrawColorSheet chooses the drawing by SheetKind. MakeColorSheet draws it into a
 * picture and PrintColorSheets prints it through PrintSheet. Text helpers shrink a font size down
 * to kSmallestLabelSize, or wrap or cut text by whole characters.
 */
#include "colour/ColourSheets.h"

#include "colour/ColourPrint.h"
#include "pictures/Canvas.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Printer.h"
#include "pictures/TextFit.h"

#include <algorithm>
#include <cstdio>

namespace {

// TColor keeps red in its low byte, as the inverted number colour built in DrawChartSheet shows,
// so this value is red and the next is blue.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

void setFont(TCanvas& canvas, int size, TColor color)
{
    canvas.Font.size = size;
    canvas.Font.color = color;
}

// Text at (x, y) on the sheet's white.
void text(TCanvas& canvas, int x, int y, const std::string& s)
{
    // The solid white brush paints the text's background white over whatever lies under it.
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clWhite;
    canvas.TextOut(x, y, s);
}

// Text centred in a label rectangle (the x offset kept at 0 or above),
// clipped to the rectangle on white.
void label(TCanvas& canvas, const TRect& rect, int y, const std::string& s)
{
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = clWhite;
    // A label wider than its cell starts at the cell's left edge, and TextRect clips it on the
    // right.
    const int offset = std::max(0, (rect.Width() - canvas.TextWidth(s)) / 2);
    canvas.TextRect(rect, rect.Left + offset, y, s);
}

std::string cmyText(const SheetRGB& c, const char* format)
{
    char buffer[48];
    // Each channel is inverted, so RGB (255, 128, 0) with "%d-%d-%d" reads "0-127-255".
    std::snprintf(buffer, sizeof buffer, format, 255 - c.red, 255 - c.green, 255 - c.blue);
    return buffer;
}

std::string pageText(int number)
{
    return "Page " + std::to_string(number);
}

// One band of printer colour chips: `rows` saturation steps by the grid's
// columns, numbers from `offset`. The chip labels share one size, the
// largest at which any of them fits its cell.
bool drawPrinterBand(TCanvas& canvas, const PrinterSheetGrid& g, int page, int offset,
                     int columns, int rows, const char* format, int labelSize, const PrinterChipColor& color)
{
    setFont(canvas, labelSize, clBlack);
    // All labels of a band are the same width, cw - inset. One size is therefore fitted to the
    // widest text the format can give, and every chip uses it.
    labelSize = FittingFontSize(canvas, WidestCmyText(canvas, format), labelSize, g.Label(0, 0).Width());
    setFont(canvas, 10, kRed);
    for (int i = 0; i < rows; ++i)
        text(canvas, 0, g.yOffset + 65 + g.ch * i + (g.ch - 30) / 2, std::to_string(i + 1));
    for (int j = 0; j < columns; ++j) {
        const std::string s = std::to_string(offset + j + 1);
        // Column numbers are centred over the chip width cw - inset, from x = 20.
        text(canvas, 20 + g.cw * j + (g.cw - g.inset - canvas.TextWidth(s)) / 2, g.yOffset + 55, s);
    }
    for (int j = 0; j < columns; ++j) {
        for (int i = 0; i < rows; ++i) {
            const SheetRGB c = color(page, offset + j, i);
            // A chip that cannot be filled stops the band. The caller then draws no footer.
            if (!FillChip(canvas, c.red, c.green, c.blue, g.Chip(j, i)))
                return false;
            setFont(canvas, labelSize, clBlack);
            const TRect r = g.Label(j, i);
            // The text's y is 10 pixels below the label rectangle's top.
            label(canvas, r, g.yOffset + 50 + g.ch * (i + 1), cmyText(c, format));
        }
    }
    return true;
}

void footer(TCanvas& canvas, int width, int y, int number)
{
    setFont(canvas, 12, kBlue);
    CentredLine(canvas, width, y, pageText(number));
}

// The sheet's title at the top, blue, centred (the x kept at 0 or above when
// asked).
void sheetTitle(TCanvas& canvas, int width, const std::string& title, bool titleFromZero)
{
    setFont(canvas, 15, kBlue);
    const int x = (width - canvas.TextWidth(title)) / 2;
    text(canvas, titleFromZero ? std::max(0, x) : x, 15, title);
}

} // namespace

std::string SheetTitle(SheetKind kind)
{
    switch (kind) {
    case SheetKind::DVStandard: return "<< DV  STANDARD  COLOR  LIBRARY >>";
    case SheetKind::DVTextile: return "<< DV  TEXTILE  COLOR  LIBRARY >>";
    default: return "<<   PRINTER    COLOR    GUIDE   >>";
    }
}

TRect PrinterSheetGrid::Chip(int j, int i) const
{
    // Each row is ch pixels tall from yOffset + 70: the chip takes ch - 30 pixels and its label
    // the 30 after. With cw 60, ch 50, inset 5 and yOffset 0, Chip(1, 0) is {80, 70, 135, 90} and
    // Label(1, 0) is {80, 90, 135, 120}.
    return {20 + cw * j, yOffset + 70 + ch * i, 20 - inset + cw * (j + 1), yOffset + 40 + ch * (i + 1)};
}

TRect PrinterSheetGrid::Label(int j, int i) const
{
    return {20 + cw * j, yOffset + 40 + ch * (i + 1), 20 - inset + cw * (j + 1), yOffset + 70 + ch * (i + 1)};
}

// Gives 18 columns over the width less 30, and 15 rows over the height less 100. A width of 1300
// gives cw = 70.
PrinterSheetGrid HueSheetGrid(int width, int height) { return {(width - 30) / 18, (height - 100) / 15, 5, 0}; }

PrinterSheetGrid TintSheetGrid(int width, int height) { return {(width - 50) / 12, (height - 100) / 15, 10, 0}; }

PrinterSheetGrid GreySheetGrid(int width, int height, int band)
{
    // The two bands split the height less 140, with seven rows each. The second band is moved down
    // by one band plus 30: a height of 1740 gives hh 800, ch 114 and a second yOffset of 830.
    const int hh = (height - 140) / 2;
    return {(width - 30) / 18, hh / 7, 5, band == 0 ? 0 : hh + 30};
}

// A large sheet has one band from y 55. A small sheet's second band starts below the first band's
// seven rows.
int BookSheetGrid::bandTop(int band) const { return large ? 55 : (band == 0 ? 50 : 7 * rh + 100); }

TRect BookSheetGrid::Chip(int band, int column, int k) const
{
    const int yb = bandTop(band);
    const int right = large ? 4 : 9;
    // The chip is rh - 30 tall with its 30-pixel label below. The right edge's 4 or 9 makes the
    // chip cw - 20 or cw - 15 wide, the pad DrawBookSheet uses.
    return {24 + cw * column, yb + 15 + rh * k, right + cw * (column + 1), yb - 15 + rh * (k + 1)};
}

TRect BookSheetGrid::Label(int band, int column, int k) const
{
    const int yb = bandTop(band);
    const int right = large ? 4 : 9;
    return {24 + cw * column, yb - 15 + rh * (k + 1), right + cw * (column + 1), yb + 15 + rh * (k + 1)};
}

BookSheetGrid BookSheetGridFor(int width, int height, bool large)
{
    // The width loses kSheetMargin on both sides. Large sheets take five columns over the height
    // less 70; small ones take ten columns, with 14 rows for two bands of seven, over the height
    // less 150.
    const int w = width - 48;
    if (large)
        return {true, w / 5, (height - 70) / 7};
    return {false, w / 10, (height - 150) / 14};
}

bool DrawHuePageSheet(TCanvas& canvas, int page, int half, int width, int height,
                      const PrinterChipColor& color)
{
    const PrinterSheetGrid g = HueSheetGrid(width, height);
    // The half picks the 18 colour numbers: half 0 draws 1-18 and half 1 draws 19-36. Pages are
    // zero-based, so the footer shows page + 1.
    const bool drawn = drawPrinterBand(canvas, g, page, 18 * half, 18, 15, "%d-%d-%d", 8, color);
    if (drawn)
        footer(canvas, width, height - 20, page + 1);
    return drawn;
}

bool DrawTintPageSheet(TCanvas& canvas, int page, int width, int height,
                       const PrinterChipColor& color)
{
    const PrinterSheetGrid g = TintSheetGrid(width, height);
    const bool drawn = drawPrinterBand(canvas, g, page, 0, 12, 15, "%d - %d - %d", 10, color);
    if (drawn)
        footer(canvas, width, height - 20, page + 1);
    return drawn;
}

bool DrawGreyPageSheet(TCanvas& canvas, int page, int width, int height,
                       const PrinterChipColor& color)
{
    // Band 0 holds numbers 1-18 and band 1 holds 19-36, with seven steps each.
    for (int band = 0; band < 2; ++band)
        if (!drawPrinterBand(canvas, GreySheetGrid(width, height, band), page, 18 * band, 18, 7, "%d-%d-%d",
                             8, color))
            return false;
    // The footer's y follows the grey grid's rows, below the second band.
    footer(canvas, width, 2 * ((height - 140) / 2) + 120, page + 1);
    return true;
}

bool DrawBookSheet(TCanvas& canvas, SheetKind kind, int first, int size, int width,
                   int height, const BookPageSource& pages)
{
    const BookSheetGrid g = BookSheetGridFor(width, height, size != 0);
    const int pad = g.large ? 20 : 15;
    const char* header = kind == SheetKind::DVStandard ? "<  %d  >" : "< %d >";
    int index = first;
    for (int band = 0; band < g.bands(); ++band) {
        for (int c = 0; c < g.columns(); ++c, ++index) {
            // Without a source, or past the book's end, drawing stops with success. The sheet
            // keeps the pages drawn so far.
            const std::optional<BookSheetPage> page = pages ? pages(index) : std::nullopt;
            if (!page)
                return true; // the book ends here
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, header, page->number);
            setFont(canvas, 10, kRed);
            // Large sheets have one band, so all their headers sit at y 45.
            text(canvas, (g.cw - pad) / 2 + g.cw * c, g.large ? 45 : g.bandTop(band), buffer);
            // At most seven chips are drawn, matching the seven rows of a band.
            const int chips = std::min<int>(7, static_cast<int>(page->chips.size()));
            for (int k = 0; k < chips; ++k) {
                const BookSheetPage::Chip& chip = page->chips[std::size_t(k)];
                if (!FillChip(canvas, chip.color.red, chip.color.green, chip.color.blue, g.Chip(band, c, k)))
                    return false;
                const TRect r = g.Label(band, c, k);
                // Unlike the printer bands, each book label gets its own fitted size.
                setFont(canvas, FittingFontSize(canvas, chip.code, 10, r.Width()), clBlack);
                label(canvas, r, g.bandTop(band) - 5 + g.rh * (k + 1), chip.code);
            }
        }
    }
    return true;
}

bool DrawColorSheet(TCanvas& canvas, SheetKind kind, int page, int halfOrSize, int width, int height,
                    const SheetSources& sources)
{
    // The title is drawn before the dispatch, so it is on the sheet even when the drawing then
    // fails.
    sheetTitle(canvas, width, SheetTitle(kind), false);
    switch (kind) {
    case SheetKind::HueHalf: return DrawHuePageSheet(canvas, page, halfOrSize, width, height, sources.printer);
    case SheetKind::Tint: return DrawTintPageSheet(canvas, page, width, height, sources.printer);
    case SheetKind::Grey: return DrawGreyPageSheet(canvas, page, width, height, sources.printer);
    // For book kinds halfOrSize is the size, and any value but 0 picks the large grid.
    default: return DrawBookSheet(canvas, kind, page, halfOrSize, width, height, sources.book);
    }
}

std::unique_ptr<TDravinaBitmap> MakeColorSheet(SheetKind kind, int page, int halfOrSize, int width, int height,
                                               const SheetSources& sources)
{
    return DrawSheetPicture(width, height, [&](TCanvas& canvas) {
        return DrawColorSheet(canvas, kind, page, halfOrSize, width, height, sources);
    });
}

std::vector<PrinterSheetOrder> PrinterSheetRange(int start, int count)
{
    std::vector<PrinterSheetOrder> sheets;
    // The start is one-based and clamped to page 0. Pages 0-35 give two hue halves each, page 36
    // the grey sheet, and 37-72 a tint sheet; the range stops at any page past 72. Start 35 with
    // count 3 gives pages 34 and 35 as four hue sheets, then the grey: five sheets.
    const int first = std::max(start - 1, 0);
    for (int i = 0; i < count; ++i) {
        const int page = first + i;
        if (page <= 35) {
            sheets.push_back({page, 0, SheetKind::HueHalf});
            sheets.push_back({page, 1, SheetKind::HueHalf});
        } else if (page == 36) {
            sheets.push_back({page, 0, SheetKind::Grey});
        } else if (page <= 72) {
            sheets.push_back({page, 0, SheetKind::Tint});
        } else {
            break;
        }
    }
    return sheets;
}

std::vector<int> BookSheetRange(int first, int count, bool large, int pageCount)
{
    std::vector<int> starts;
    // The first page is rounded down to a multiple of 5. A small sheet holds 20 pages, so its
    // first page is pulled back to end at the book's end where possible, but never below 0. Start
    // 93 of 100 pages gives 80 for small sheets (then 100 stops the range) and 90, 95 for large
    // ones.
    first -= first % 5;
    if (!large)
        first = std::max(std::min(first, pageCount - 20), 0);
    const int step = large ? 5 : 20;
    for (int i = 0; i < count; ++i) {
        const int start = first + step * i;
        if (start >= pageCount)
            break;
        starts.push_back(start);
    }
    return starts;
}

std::string SheetJobTitle(int libraryKind, const std::string& startText)
{
    // Kinds other than 1-3 give the start text alone.
    switch (libraryKind) {
    case 1: return "Printer Color Library" + startText;
    case 2: return "DV Standard Color Library" + startText;
    case 3: return "DV Textile Color Library" + startText;
    default: return startText;
    }
}

int PrintColorSheets(const std::vector<SheetJob>& sheets, const std::string& title, int copies, int method,
                     const SheetSources& sources, const std::function<void(const std::string& error)>& failed)
{
    IPrinter* printer = Printer();
    // One PrintRun spans all the sheets and is finished once, after the loop.
    PrintRun run(printer);
    int printed = 0;
    for (const SheetJob& job : sheets) {
        std::int32_t w = 0, h = 0;
        // Without a printer the size stays 0 x 0, the sheet counts as failed, and the error passed
        // on is empty.
        if (printer)
            SheetSize(printer->Page(), kSheetDpi, w, h);
        bool cancelled = false;
        const SheetDrawing draw = [&](TCanvas& canvas) {
            return DrawColorSheet(canvas, job.kind, job.page, job.halfOrSize, w, h, sources);
        };
        if (w > 0 && h > 0 && PrintSheet(w, h, title, copies, kSheetDpi, method, draw, &cancelled)) {
            ++printed;
            continue;
        }
        // A job the user cancelled (no PDF file chosen) is no failure, and
        // the rest of the range goes with it.
        if (cancelled)
            break;
        // A failed sheet is reported, and the loop goes on to the next one.
        failed(printer ? printer->LastError() : std::string());
    }
    if (!run.Finish()) {
        // The sheets went into a file that could not be put in place.
        failed(printer ? printer->LastError() : std::string());
        // Sheets counted as printed before are reported as 0 here.
        return 0;
    }
    return printed;
}

TRect ChartSheetGrid::Chip(int column, int row) const
{
    // Chip rows start at y 80. A chip is ch - 30 tall with a 30-pixel label below, and cw - 8 wide
    // from x = 10 + cw * column.
    return {10 + cw * column, 80 + ch * row, 2 + cw * (column + 1), 50 + ch * (row + 1)};
}

TRect ChartSheetGrid::Label(int column, int row) const
{
    return {10 + cw * column, 50 + ch * (row + 1), 2 + cw * (column + 1), 80 + ch * (row + 1)};
}

// Seventeen columns: sixteen of chips and one for the range text of each row; sixteen rows over
// the height less 80.
ChartSheetGrid ChartSheetGridFor(int width, int height) { return {(width - 20) / 17, (height - 80) / 16}; }

// The size drops one point at a time until the text fits or kSmallestLabelSize is reached, so the
// result can still be too wide. A size already at or below the smallest comes back unchanged. The
// canvas's own size is put back.
int FittingFontSize(TCanvas& canvas, const std::string& text, int size, int width)
{
    const int wanted = canvas.Font.size;
    int fitting = size;
    canvas.Font.size = fitting;
    while (fitting > kSmallestLabelSize && canvas.TextWidth(text) > width)
        canvas.Font.size = --fitting;
    canvas.Font.size = wanted;
    return fitting;
}

std::string WidestCmyText(TCanvas& canvas, const char* format)
{
    // The digit widths are measured in the canvas's current font. The widest digit then replaces
    // each 8 of 888, so if '0' is widest, "%d-%d-%d" gives "000-000-000".
    char widest = '0';
    int widestWidth = -1;
    for (char d = '0'; d <= '9'; ++d) {
        const int w = canvas.TextWidth(std::string(1, d));
        if (w > widestWidth) {
            widest = d;
            widestWidth = w;
        }
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, 888, 888, 888);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '8', widest);
    return text;
}

std::string FirstCharacters(const std::string& text, std::size_t count)
{
    // Counts whole characters through CharacterLength, not bytes, so a cut never splits one. A
    // shorter text is returned whole.
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n)
        at += CharacterLength(text, at);
    return text.substr(0, at);
}

// A width below 1 gives no lines. Each line takes characters while it fits; its first character is
// kept even when that is too wide, so no line is empty. With characters 10 wide and a width of 25,
// "ABCD" gives "AB" and "CD".
std::vector<std::string> WrapTextLines(TCanvas& canvas, const std::string& text, int width)
{
    std::vector<std::string> lines;
    if (width < 1)
        return lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = CharacterLength(text, at);
        const std::string c = text.substr(at, n);
        at += n;
        std::string longer = line + c;
        if (!line.empty() && canvas.TextWidth(longer) > width) {
            lines.push_back(line);
            longer = c;
        }
        line = std::move(longer);
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void DrawWrappedText(TCanvas& canvas, const std::string& s, const TRect& rect)
{
    const int w = rect.Width();
    if (w <= 0)
        return;
    canvas.Font.color = clBlack;
    canvas.Brush.Style = BrushStyle::Clear;
    const int tw = canvas.TextWidth(s);
    // A quotient of 0 means the text is narrower than the box, so it goes on one centred line.
    if (tw / w == 0) {
        canvas.TextRect(rect, rect.Left + (w - tw) / 2, rect.Top + 10, s);
        return;
    }
    const std::vector<std::string> lines = WrapTextLines(canvas, s, w);
    TRect r = rect;
    // The label moves up by the line count its width gives, which can differ
    // from the count of the lines the cut makes.
    const int partLines = tw / w + 1;
    // A text 250 wide in a box 100 wide gives three part lines and moves the rectangle up 30.
    // Lines are 20 apart.
    const int up = (partLines - 1) * 20 - 10;
    r.Top -= up;
    r.Bottom -= up;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last line is drawn 2 pixels below its rectangle's top, not 10.
        if (i + 1 == lines.size()) {
            canvas.TextRect(r, r.Left, r.Top + 2, lines[i]);
            break;
        }
        canvas.TextRect(r, r.Left, r.Top + 10, lines[i]);
        r.Top += 20;
        r.Bottom += 20;
    }
}

std::unique_ptr<TDravinaBitmap> MakeChartSheet(int width, int height, const ChartEntrySource& entries)
{
    return DrawSheetPicture(width, height,
                            [&](TCanvas& canvas) { return DrawChartSheet(canvas, width, height, entries); });
}

bool DrawChartSheet(TCanvas& c, int width, int height, const ChartEntrySource& entries)
{
    sheetTitle(c, width, "<<   COLOR   CHART   GUIDE   >>", true);
    const ChartSheetGrid g = ChartSheetGridFor(width, height);
    const int w = width - 20;
    setFont(c, 10, kRed);
    for (int i = 0; i < 16; ++i) {
        const std::string s =
            i == 15 ? std::string("240 -> 250") : std::to_string(16 * i) + " -> " + std::to_string(16 * i + 15);
        const int left = 16 * g.cw + 10;
        // The range text is centred in the space right of the 16 chip columns, never starting left
        // of that space.
        text(c, left + std::max(0, (w - left - c.TextWidth(s)) / 2), 70 + g.ch * i + (g.ch - 30) / 2, s);
    }
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            // The number shown on a chip is 16 * row + column, and its entry is asked for at that
            // number plus one. Skipping columns 11-15 of the last row keeps the shown numbers at
            // 0-250 and the entries at 1-251.
            if (i == 15 && j >= 11)
                continue; // the last colour is number 250
            const ChartSheetEntry e = entries ? entries(16 * i + j + 1) : ChartSheetEntry{};
            const TRect chip = g.Chip(j, i);
            if (!FillChip(c, e.color.red, e.color.green, e.color.blue, chip))
                return false;
            // The chip's number is in the chip's inverted colour: a chip of (255, 255, 0) gets a
            // blue number.
            setFont(c, 8, TColor(255 - e.color.red) | TColor(255 - e.color.green) << 8 |
                              TColor(255 - e.color.blue) << 16);
            c.Brush.Style = BrushStyle::Clear;
            c.TextOut(chip.Left + 5, chip.Top + 5, std::to_string(16 * i + j));
            const TRect r = g.Label(j, i);
            // Flagged entries get their first 19 characters wrapped over lines at 8 points. The
            // others get one line at a size fitted to the cell.
            if (e.pantoneName) {
                setFont(c, 8, clBlack);
                DrawWrappedText(c, FirstCharacters(e.description, 19), r);
            } else {
                setFont(c, FittingFontSize(c, e.description, 8, r.Width()), clBlack);
                label(c, r, 60 + g.ch * (i + 1), e.description);
            }
        }
    }
    return true;
}

#pragma once
// The colour sheets: the printer's page at 160 pixels per inch with the
// chips, labels and titles of one page group of a colour system, drawn on a
// canvas: a printer's page or a picture.
//
//   kind 0, 1  20 (small) or 5 (large) pages of the DV standard or textile book
//   kind 2     one half (18 lightness numbers) of a hue page 1..36 of the
//              printer colour system
//   kind 3     one tint page 38..73
//   kind 4     the grey page 37, in two bands
//
// The drawing takes its chips from sources, so that a sheet can be drawn from
// the books or from anything a test makes up. Cell sizes are plain ints: on
// large paper they pass 255.

#include "pictures/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDravinaBitmap;
class TCanvas;

enum class SheetKind { DVStandard = 0, DVTextile = 1, HueHalf = 2, Tint = 3, Grey = 4 };

struct SheetRGB {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The colour of code (hue page index, lightness number index, saturation step
// index) of the printer colour system, all from 0.
using PrinterChipColor = std::function<SheetRGB(int page, int number, int step)>;

// One page of a DV book as a sheet shows it: its number and up to seven chips.
struct BookSheetPage {
    int number = 0;
    struct Chip {
        SheetRGB color;
        std::string code;
    };
    std::vector<Chip> chips;
};
// The book page at an index from 0, or nothing past the book's end.
using BookPageSource = std::function<std::optional<BookSheetPage>(int index)>;

// The title at the top of a sheet of that kind.
std::string SheetTitle(SheetKind kind);

// The geometry of the printer colour sheets (hue half, tint page, grey band):
// the chip and label rectangles of column j and row i (from 0) and the label's
// text position before it is centred.
struct PrinterSheetGrid {
    int cw = 0;   // cell width
    int ch = 0;   // cell height
    int inset;    // right inset of chips and labels: 5 on hue and grey pages, 10 on tint pages
    int yOffset;  // the grey page's band offset
    TRect Chip(int j, int i) const;
    TRect Label(int j, int i) const;
};
PrinterSheetGrid HueSheetGrid(int width, int height);
PrinterSheetGrid TintSheetGrid(int width, int height);
// Band 0 or 1 of the grey page.
PrinterSheetGrid GreySheetGrid(int width, int height, int band);

// The geometry of a DV book sheet, small (20 pages) or large (5 pages).
struct BookSheetGrid {
    bool large = false;
    int cw = 0;
    int rh = 0;
    int columns() const { return large ? 5 : 10; }
    int bands() const { return large ? 1 : 2; }
    int bandTop(int band) const;           // small sheets only
    TRect Chip(int band, int column, int k) const;
    TRect Label(int band, int column, int k) const;
};
BookSheetGrid BookSheetGridFor(int width, int height, bool large);

// Sheet bodies; each returns false when a failure stopped its drawing.
bool DrawHuePageSheet(TCanvas& canvas, int page, int half, int width, int height, const PrinterChipColor& color);
bool DrawTintPageSheet(TCanvas& canvas, int page, int width, int height, const PrinterChipColor& color);
bool DrawGreyPageSheet(TCanvas& canvas, int page, int width, int height, const PrinterChipColor& color);
bool DrawBookSheet(TCanvas& canvas, SheetKind kind, int first, int size, int width, int height,
                   const BookPageSource& pages);

// A whole sheet of `width` x `height`: the title and the body on a white
// canvas (DrawColorSheet), or white, the title and the body as a picture
// (MakeColorSheet). `page` is the hue page index (kinds 2-4) or the first
// book page index (kinds 0, 1); `halfOrSize` the half of a hue page or the
// size of a book sheet. Null when no picture or canvas could be had.
struct SheetSources {
    PrinterChipColor printer;
    BookPageSource book;
};
bool DrawColorSheet(TCanvas& canvas, SheetKind kind, int page, int halfOrSize, int width, int height,
                    const SheetSources& sources);
std::unique_ptr<TDravinaBitmap> MakeColorSheet(SheetKind kind, int page, int halfOrSize, int width, int height,
                                               const SheetSources& sources);

// The sheets a printer-colour range prints: (hue page index, half, kind) for
// start text `start` (from 1) and `count` pages; stops after page 73.
struct PrinterSheetOrder {
    int page;
    int half;
    SheetKind kind;
    bool operator==(const PrinterSheetOrder&) const = default;
};
std::vector<PrinterSheetOrder> PrinterSheetRange(int start, int count);

// The first book page index of each sheet of a DV range: `first` is the
// book's SearchPage of the start number; small sheets hold 20 pages, large 5.
std::vector<int> BookSheetRange(int first, int count, bool large, int pageCount);

// One sheet of a print range.
struct SheetJob {
    SheetKind kind;
    int page;        // hue page index, or first book page index
    int halfOrSize;  // hue page half, or book sheet size (0 small)
};

// The job title of the palette window's library kind (1 printer colour, 2 DV
// standard, 3 DV textile) followed directly by the start text.
std::string SheetJobTitle(int libraryKind, const std::string& startText);

// Prints every sheet as a job of its own, all with one title, on the
// program's printer as one run (a PDF file holds them all), each drawn at 160
// pixels per inch of its page (one sheet in memory at a time). A sheet that
// cannot be drawn or printed is reported to `failed` with the printer's error
// (empty when there is none) and the next one is tried; a job the user
// cancels ends the range. Returns the number of sheets printed (0 when the
// run's file could not be put in place, which is reported too).
int PrintColorSheets(const std::vector<SheetJob>& sheets, const std::string& title, int copies, int method,
                     const SheetSources& sources, const std::function<void(const std::string& error)>& failed);

// The colour chart's sheet: the palette entries 1..251 in 16 columns, each
// chip with its colour number and the entry's code text below it.
struct ChartSheetEntry {
    SheetRGB color;
    bool pantoneName = false;  // kind 6: the name, cut to 19 characters and wrapped
    std::string description;
};
using ChartEntrySource = std::function<ChartSheetEntry(int entry)>;

struct ChartSheetGrid {
    int cw = 0;
    int ch = 0;
    TRect Chip(int column, int row) const;
    TRect Label(int column, int row) const;
};
ChartSheetGrid ChartSheetGridFor(int width, int height);

// Labels whole in their cells. A face wider than the one the sheets were laid
// out in (or narrower paper) would cut labels at their cell's edge, so a
// label takes a smaller size of its face where its own does not fit, down to
// kSmallestLabelSize; a label wider than its cell even then is cut at the
// cell's edge.
inline constexpr int kSmallestLabelSize = 5;
// The largest size from `size` down (not below kSmallestLabelSize) at which
// the text is at most `width` wide in the canvas's face.
int FittingFontSize(TCanvas& canvas, const std::string& text, int size, int width);
// The widest text a CMY format ("%d-%d-%d") can give in the canvas's face at
// its font: three values of three digits, each the face's widest digit.
std::string WidestCmyText(TCanvas& canvas, const char* format);

// The first `count` characters of a UTF-8 text as a reader sees them
// (CharacterLength), never a character cut in two.
std::string FirstCharacters(const std::string& text, std::size_t count);
// The lines a text is cut into for a label `width` wide: each line takes
// characters while its width stays within `width`, the character that would
// pass it begins the next line. Empty for a width below 1.
std::vector<std::string> WrapTextLines(TCanvas& canvas, const std::string& text, int width);
// Draws the text wrapped into the label rectangle: one line centred at top +
// 10; several lines from a rectangle moved up so they stand around the
// label (by (text width div label width) x 20 - 10), each 20 pixels below
// the last. Draws nothing in a rectangle without width.
void DrawWrappedText(TCanvas& canvas, const std::string& text, const TRect& rect);

// The chart sheet on a white canvas, or as a picture.
bool DrawChartSheet(TCanvas& canvas, int width, int height, const ChartEntrySource& entries);
std::unique_ptr<TDravinaBitmap> MakeChartSheet(int width, int height, const ChartEntrySource& entries);

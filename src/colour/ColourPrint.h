#pragma once
// Printing colour sheets: a sheet is drawn on a canvas (chips as exact
// fills, texts as text), either straight onto a printer's page or into a
// 24-bit picture that is printed at a chosen resolution on as many pages as
// it needs.

#include "pictures/GdiTypes.h"
#include "pictures/Printer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TCanvas;
class TDravinaBitmap;

// The pixels per inch colour sheets are drawn at.
inline constexpr int kSheetDpi = 160;

// Writes `count` pixels of one colour (red in bits 0-7, green 8-15, blue
// 16-23) into a 24-bit row, stored blue, green, red; 0 writes nothing.
void FillRGBRun(std::uint8_t* row, std::uint32_t color, int count);

// Fills the rectangle (right and bottom excluded) of a 24-bit picture with one
// colour, clipped to the picture, row by row in place. False when the picture
// is not 24 bits.
bool FillBitmapRows(TDravinaBitmap& bitmap, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    const TRect& rect);

// Fills a chip with one exact colour on whatever the canvas draws on: a
// 24-bit picture as FillBitmapRows fills it, a printed page with a solid
// fill of that colour. False when neither can be had.
bool FillChip(TCanvas& canvas, std::uint8_t red, std::uint8_t green, std::uint8_t blue, const TRect& rect);

// What draws a sheet on a canvas of the sheet's size (white already);
// false when a failure stopped it.
using SheetDrawing = std::function<bool(TCanvas& canvas)>;

// The sheet drawn into a white 24-bit picture `width` x `height`; null when
// no picture or canvas could be had or the drawing failed.
std::unique_ptr<TDravinaBitmap> DrawSheetPicture(int width, int height, const SheetDrawing& draw);

// Prints a sheet `width` x `height` drawn at `dpi` pixels per inch as one job
// with the title and copies. On a printer that draws pages and a sheet that
// fits one printed page, the drawing goes straight onto the page; otherwise
// it is drawn into a picture and printed by PrintBitmapTiled with `method`.
// True when it was printed; on a failure the job is aborted and false
// returned (the printer's LastError says why); `cancelled`, when given, says
// whether the user cancelled the job (no PDF file chosen), which is no failure.
bool PrintSheet(int width, int height, const std::string& title, int copies, double dpi, int method,
                const SheetDrawing& draw, bool* cancelled = nullptr);

// Draws a line of text centred across a sheet `width` wide, at y, on white.
void CentredLine(TCanvas& canvas, int width, int y, const std::string& text);

// Draws `text` centred in `box` (filled with the brush first unless it is
// clear), fitted to it as every printed text is: set smaller down to
// `smallest` points, else on two lines, else cut with the mark; the canvas's
// font size is left as it was.
void DrawFittedText(TCanvas& canvas, const TRect& box, const std::string& text, int smallest);

// The footer line of a printed library page: the library's name or path and
// the page number, "---   name   ---       << 3 >>".
std::string LibraryPageFooter(const std::string& name, int page);

// The free band at the left and right of a library page, beside its chips.
inline constexpr int kSheetMargin = 24;

// Draws the footer line of a library page on white, centred between the
// sheet's margins at `y`, raised so that it ends a pixel above `bottom` at
// most (the sheet's foot, where the printable area ends). A footer too wide
// is fitted as FitPathLine fits it: set smaller down to `smallest` points,
// then the mark in the middle of the path's folders; the page number stays
// whole. The canvas's font size is left as it was.
void DrawLibraryPageFooter(TCanvas& canvas, int width, int y, int bottom, const std::string& name, int page,
                           int smallest);

// The size of a sheet that fills the printer's page at `dpi` pixels per inch
// (the division last, in whole pixels).
void SheetSize(const PrinterPage& page, int dpi, std::int32_t& width, std::int32_t& height);

// Prints the picture as one job on the program's printer at `dpi` pixels per
// inch: as many pages as tiles of one printed page each, left to right and
// top to bottom; method 0 lets the printer scale each tile, any other scales
// it to device pixels first. True when every tile was printed; on a failure
// the job is aborted and false returned (the printer's LastError says why).
bool PrintBitmapTiled(TDravinaBitmap& bitmap, const std::string& title, int copies, double dpi, int method);

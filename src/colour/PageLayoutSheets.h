#pragma once
// The sheets of a page-layout colour book as the printed fan book shows it:
// columns of pages of 7 colours, a page number above every page, tag texts
// under every colour, a title at the top and a footer with the book name and
// the sheet number; 160 pixels per inch of the printer's page.
//
//   Small: 10 columns of two pages (20 pages, 140 colours), one text line
//   Large: 5 columns of one page (5 pages, 35 colours), one line per tag

#include "colour/AdditionalColorData.h"
#include "colour/PageLayoutLibrary.h"

#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TDravinaBitmap;

struct PclSheetOptions {
    bool large = false;
    std::string title;    // "DTP  COLOR  LIBRARY - " and the selected tag's name
    std::string bookName; // the footer's book name
    TUCLTagNum selectedTag = TAG_DEFAULT;
    std::vector<TUCLTagNum> tags; // the tag list, in its order
    int lineHeight = 0;           // u: the chip text's pixel height x 1.5
};

inline int PclColoursPerSheet(bool large) { return large ? 35 : 140; }
// Sheets a book of `count` records holds from record `first` on:
// (count - first - 1) / colours per sheet + 1, truncated toward zero.
int PclSheetsAvailable(int count, int first, bool large);

// Sheet s (from 1) starting with record `first` of the run, drawn into the
// band at y0 of a canvas (a printed page or a picture) at least y0 + height
// high.
bool DrawPclSheet(TCanvas& canvas, int y0, int width, int height, const TPclBook& book, int first, int s,
                  const PclSheetOptions& options);
bool DrawPclSheet(TDravinaBitmap& bitmap, int y0, int width, int height, const TPclBook& book, int first, int s,
                  const PclSheetOptions& options);

// The line height of the chip texts: 7 points at 96 pixels per inch, x 1.5.
int PclChipLineHeight();

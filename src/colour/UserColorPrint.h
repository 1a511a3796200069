#pragma once
// Printed pages of a user colour library: swatches with their names under a
// title, a footer with the library's path and the page number, drawn at 160
// pixels per inch of the printer's page in one of three sizes (0 Small,
// 1 Medium, 2 Large; any other index counts as Small).
//
// Pages are drawn and printed one at a time, page 1 first, so a library of
// thousands of entries never needs a picture of all its pages at once.

#include "colour/UserColorLibrary.h"
#include "pictures/GdiTypes.h"

#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TDravinaBitmap;

struct UserLibraryLayout {
    int columns = 10, rows = 14, perPage = 140;
    int columnPitch = 115, rowPitch = 114;
    int swatchLeft = 24, swatchTop = 65, swatchRight = 124, swatchBottom = 149;
    static constexpr int kNameHeight = 35;
    // The swatch of column c and row r on a page whose band starts at y0.
    TRect Swatch(int c, int r, int y0 = 0) const;
};

UserLibraryLayout UserLibraryLayoutOf(int sizeIndex);
// (entries - 1) / per page + 1: an empty library still has one page.
int UserLibraryPageCount(int entries, int sizeIndex);

// Page `page` (from 1) of width x height drawn on a white canvas, or as a
// white 24-bit picture (null when the picture cannot be made).
bool DrawUserLibraryPage(TCanvas& canvas, const std::vector<TUserColorEntry>& entries, const std::string& path,
                         int sizeIndex, int page, int width, int height);
std::unique_ptr<TDravinaBitmap> MakeUserLibraryPage(const std::vector<TUserColorEntry>& entries,
                                                    const std::string& path, int sizeIndex, int page, int width,
                                                    int height);

// Prints every page on the program's printer, each as a job titled
// "User Color Library - " and the path, all in one run (a PDF file holds them
// all); false when no printer page size is known or a page could not be drawn
// or printed (the pages after it are not tried, and a PDF file is not
// written).
bool PrintUserLibrary(const std::vector<TUserColorEntry>& entries, const std::string& path, int sizeIndex,
                      int copies, int method);

/*
 * Fills four colour books with generated colours and saves each through its own Save. A single
 * counter n runs on across all four books, so every entry takes the next colour of SpreadColour's
 * sequence. With seven entries a page, each page runs through all seven lightness steps at one
 * saturation. MakeSampleBooks first makes the folder, then turns a failure into text.
 */
#include "colour/SampleBooks.h"

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kEntriesPerPage = 7;

// The n-th colour of the spread: hues a golden angle apart, seven
// lightness steps and three saturations.
TBookColour SpreadColour(int n)
{
    // Each colour's hue is 137.508 degrees past the last, so neighbouring colours differ in hue.
    // Lightness cycles from 0.2 to 0.8 with n % 7. Saturation takes 1.0, 0.7 and 0.4 in turn, once
    // for each group of seven colours.
    const double hue = std::fmod(n * 137.508, 360.0);
    const double lightness = 0.2 + 0.1 * (n % 7);
    const double saturation = 1.0 - 0.3 * ((n / 7) % 3);
    TBookColour c;
    HLS2RGB(hue, lightness, saturation, c.Red, c.Green, c.Blue);
    return c;
}

int PageCount(int full, int cut)
{
    // A cut of 0 or less keeps every page. A cut larger than the book also keeps the whole book.
    return cut > 0 ? std::min(full, cut) : full;
}

} // namespace

bool WriteSampleBooks(const std::string& folder, int pagesPerBook)
{
    int n = 0;
    TStandardColor standard(folder + "/Standard.dvk");
    standard.Pages.clear(); // a book already there is written anew
    for (int p = 0; p < PageCount(168, pagesPerBook); ++p) {
        standard.Pages.push_back({static_cast<std::uint16_t>(p + 1), {}});
        for (int e = 0; e < kEntriesPerPage; ++e, ++n) {
            const TBookColour c = SpreadColour(n);
            standard.Insert(p, c.Red, c.Green, c.Blue, p, e);
        }
    }
    TTextileColor textile(folder + "/Textile.dvk");
    textile.Pages.clear(); // a book already there is written anew
    for (int p = 0; p < PageCount(1238, pagesPerBook); ++p) {
        textile.Pages.push_back({static_cast<std::uint16_t>(1001 + p), {}});
        for (int e = 0; e < kEntriesPerPage; ++e, ++n) {
            const TBookColour c = SpreadColour(n);
            textile.Insert(p, c.Red, c.Green, c.Blue, 10 + p % 90, p * 10 + e + 1);
        }
    }
    TPantone1000 thousand(folder + "/Thousand.ptc");
    thousand.Pages.clear(); // a book already there is written anew
    for (int p = 0; p < PageCount(148, pagesPerBook); ++p) {
        TBookPage<TPantone1000Data> page{static_cast<std::uint16_t>(p + 1), {}};
        for (int e = 0; e < kEntriesPerPage; ++e, ++n) {
            TPantone1000Data d;
            d.Number = static_cast<std::uint16_t>(e);
            d.Colour = SpreadColour(n);
            if (e == 6) {
                d.Name = "SAMPLE " + std::to_string(p + 1);
                // The named entry's code sets bit 15 and holds the name's length in the low bits:
                // "SAMPLE 12" has 9 characters, so the code is 0x8009. The other entries get 100 +
                // p*10 + e, so page index 2, entry 3 gets 123.
                d.Code = static_cast<std::uint16_t>(0x8000u | d.Name.size());
            } else {
                d.Code = static_cast<std::uint16_t>(100 + p * 10 + e);
            }
            page.Entries.push_back(std::move(d));
        }
        thousand.Pages.push_back(std::move(page));
    }
    TPantoneTextile textilePt(folder + "/Textile.ptc");
    textilePt.Pages.clear(); // a book already there is written anew
    for (int p = 0; p < PageCount(200, pagesPerBook); ++p) {
        TBookPage<TPantoneTextileData> page{static_cast<std::uint16_t>(p + 1), {}};
        for (int e = 0; e < kEntriesPerPage; ++e, ++n) {
            TPantoneTextileData d;
            d.Number = static_cast<std::uint16_t>(e);
            // The first part of the code cycles from 11 to 19 with the page. The second part is
            // p*10 + e.
            d.Code = {static_cast<std::uint16_t>(11 + p % 9), static_cast<std::uint16_t>(p * 10 + e)};
            d.Colour = SpreadColour(n);
            page.Entries.push_back(d);
        }
        textilePt.Pages.push_back(std::move(page));
    }
    // Saving stops at the first book that fails, because && short-circuits, so later books are not
    // written.
    return standard.Save() && textile.Save() && thousand.Save() && textilePt.Save();
}

bool MakeSampleBooks(const std::string& folder, int pagesPerBook, std::string& error)
{
    std::error_code made;
    // The error_code form does not throw. A folder that already exists is no error.
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make the folder " + folder + ": " + made.message();
        return false;
    }
    if (WriteSampleBooks(folder, pagesPerBook))
        return true;
    error = "could not write the sample books into " + folder;
    // The reason a save gives most often: a folder that takes no files.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        error += std::string(": ") + std::strerror(errno);
    return false;
}

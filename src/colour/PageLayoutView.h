#pragma once
// What the page-layout colour library window shows of a book, as plain
// functions: the placement of its five page columns of seven chips, the
// scroll range, the tag list and the two searches.
//
// The record index of a colour is book page x 7 + position in the page; the
// window shows pages position to position + 4 (position = the scroll bar's).

#include "colour/PageLayoutLibrary.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int kPclChipsPerPage = 7;
inline constexpr int kPclPagesShown = 5;

// The places of the page columns and their chips for a client width and a
// pages area height; all divisions are integer divisions.
struct TPclLayout {
    int ButtonWidth = 0;   // each of the six items of the button bar
    int ScrollTop = 0;     // of the scroll bar in the pages area
    int ColumnWidth = 0;
    std::array<int, kPclPagesShown> ColumnLeft{};
    int PanelTop = 0;      // of each page panel in the pages area
    int PanelHeight = 0;
    int ChipHeight = 0;
    int ChipWidth = 0;
    std::array<int, kPclChipsPerPage> ChipTop{};  // in the page panel
    std::array<int, kPclChipsPerPage> LabelTop{};
};
TPclLayout ComputePclLayout(int clientWidth, int pagesHeight, int scrollHeight, int buttonBarHeight, int labelHeight);

// max(0, ceil(count / 7) - 5).
int PclScrollMax(int count);

struct TPclTagEntry {
    std::string Name;
    TUCLTagNum Tag = TAG_DEFAULT;
};
// The tag list of a book, from its first record: every tag with a name, in
// the record's order, or "Default Name" alone when it has no tags. The book
// name label's text (empty without a book name tag) goes to `bookLabel`.
std::vector<TPclTagEntry> PclTagList(const TPclRecord& first, std::string& bookLabel);
// The label text for a book name tag: "PANTONE®" and the tag's text from its
// tenth byte on (the stored "PANTONE" and its two-byte sign are dropped).
std::string PclBookLabel(const std::string& tagBytes);

// The text search. `tags` are the tag list's tags in list order; `selected`
// the selected record or -1. Without fromSelection every record is searched;
// with it and previous the records before the selection; with it and not
// previous those after it (a missing selection searches them all). The
// lower-cased text is looked for in each tag text; without previous the first
// record that contains it is the hit, with previous the first exact match or
// else the last record that contains it. -1 when none.
int FindPclText(const TPclBook& book, const std::string& text, const std::vector<TUCLTagNum>& tags, int selected,
                bool fromSelection, bool previous);
// The record nearest to the colour by Euclidean distance of red, green and
// blue; among equally near ones the first. -1 for a book without records.
int FindPclNearest(const TPclBook& book, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

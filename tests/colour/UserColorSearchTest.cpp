// Searching user colour libraries by name and by nearest colour over single
// files and small folder trees, and the pages a library prints on.

#include "colour/UserColorPrint.h"
#include "colour/UserColorSearch.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PicturePrinter.h"
#include "support/TestEnv.h"

#include "UclSamples.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using uclsamples::Entry;
using uclsamples::WriteLib;

std::uint32_t Packed(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }

// A tree: top/a.ucl, top/b/b.ucl, top/c.ucl, top/.hidden/h.ucl, a link to b.
class UserColorTree : public ::testing::Test {
protected:
    UserColorTree()
    {
        WriteLib(root.file("a.ucl"), {Entry("Red", 250, 0, 0), Entry("Sky", 0, 128, 255)});
        WriteLib(root.file("b/b.ucl"), {Entry("Red", 255, 0, 0), Entry("Leaf", 0, 200, 0)});
        WriteLib(root.file("c.ucl"), {Entry("Leaf", 0, 200, 0), Entry("Blue", 0, 0, 255)});
        WriteLib(root.file(".hidden/h.ucl"), {Entry("Ghost", 1, 2, 3)});
        std::filesystem::create_directory_symlink(root.file("b"), root.file("link"));
        root.write("notes.UCL", "not a library");
    }
    testenv::ScratchFolder root;
};

} // namespace

TEST_F(UserColorTree, WalkTakesNamesInOrderDepthFirstWithoutLinksOrHiddenFolders)
{
    // a.ucl, then folder b (descended at once), then c.ucl; "link" is a
    // symbolic link, ".hidden" is hidden, notes.UCL does not end in ".ucl".
    EXPECT_EQ(UserColorLibrariesInTree(root.path()),
              (std::vector<std::string>{root.file("a.ucl"), root.file("b/b.ucl"), root.file("c.ucl")}));
}

TEST_F(UserColorTree, NameSearchStopsAtTheFirstLibraryHoldingTheName)
{
    struct Case {
        std::string name, location;
        bool subfolders;
        bool found;
        std::string path;
        int index;
    };
    const Case cases[] = {
        {"RED", root.path(), true, true, root.file("a.ucl"), 0},  // case ignored, a.ucl first
        {"leaf", root.path(), true, true, root.file("b/b.ucl"), 1}, // b before c
        {"blue", root.path(), true, true, root.file("c.ucl"), 1},
        {"ghost", root.path(), true, false, "", -1},                // hidden folder never walked
        {"sky", root.file("a.ucl"), false, true, root.file("a.ucl"), 1},
        {"sky", root.path(), false, false, "", -1},                 // a folder without subfolders
        {"sky", root.file("A.UCL"), false, false, "", -1},
    };
    for (const Case& c : cases) {
        TUserColorHit hit;
        EXPECT_EQ(FindUserColorByName(c.name, c.location, c.subfolders, hit), c.found) << c.name;
        EXPECT_EQ(hit.Path, c.path) << c.name;
        EXPECT_EQ(hit.Index, c.index) << c.name;
    }
}

TEST_F(UserColorTree, NearestSearchKeepsTheFirstOfEquallyNearEntries)
{
    TUserColorHit hit;
    // (0, 200, 0) lies in b.ucl (entry 1) and c.ucl (entry 0): b is met first.
    ASSERT_TRUE(FindNearestUserColor(Packed(0, 200, 0), root.path(), true, hit));
    EXPECT_EQ(hit.Path, root.file("b/b.ucl"));
    EXPECT_EQ(hit.Index, 1);
    EXPECT_EQ(hit.Entry.Name, "Leaf");
    // (255, 0, 0): a.ucl's Red is 5/3 away, b.ucl's is exact, and is taken.
    ASSERT_TRUE(FindNearestUserColor(Packed(255, 0, 0), root.path(), true, hit));
    EXPECT_EQ(hit.Path, root.file("b/b.ucl"));
    EXPECT_EQ(hit.Index, 0);
    // One file only.
    ASSERT_TRUE(FindNearestUserColor(Packed(255, 0, 0), root.file("a.ucl"), false, hit));
    EXPECT_EQ(hit.Path, root.file("a.ucl"));
    EXPECT_EQ(hit.Index, 0);
}

TEST(UserColorSearch, EmptyOrUnreadableLibrariesFindNothing)
{
    testenv::ScratchFolder root;
    WriteLib(root.file("empty.ucl"), {});
    root.write("broken.ucl", std::string("\x05\0\0\0abc", 7)); // 5 entries promised, 3 bytes follow
    TUserColorHit hit;
    EXPECT_FALSE(FindNearestUserColor(0, root.path(), true, hit));
    EXPECT_FALSE(FindNearestUserColor(0, root.file("empty.ucl"), false, hit));
    EXPECT_FALSE(FindUserColorByName("abc", root.path(), true, hit));
}

TEST(UserColorPrint, PageCountsAndSwatchPlaces)
{
    struct Case {
        int entries, size, pages;
    };
    // (entries - 1) / per page + 1 with 140, 100 and 35 entries a page.
    const Case cases[] = {{0, 0, 1}, {100, 0, 1}, {141, 0, 2}, {100, 1, 1}, {101, 1, 2}, {100, 2, 3}, {35, 2, 1},
                          {140, 7, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(UserLibraryPageCount(c.entries, c.size), c.pages) << c.entries << " " << c.size;
    // Large, column 2, row 1, band at 1000: left 2 x 231 + 24 = 486, right
    // 2 x 231 + 235 = 697, top 1000 + 50 + 241 = 1291, bottom 1000 + 261 + 241.
    EXPECT_EQ(UserLibraryLayoutOf(2).Swatch(2, 1, 1000), (TRect{486, 1291, 697, 1502}));
    // Small, column 9, row 13: 9 x 115 + 24 = 1059 .. 1159, 65 + 13 x 114 = 1547 .. 1631.
    EXPECT_EQ(UserLibraryLayoutOf(0).Swatch(9, 13), (TRect{1059, 1547, 1159, 1631}));
}

TEST(UserColorPrint, EachPagePrintsAsItsOwnPicturePageOneFirst)
{
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer{{1240, 1754, 150, 150}, {"Picture printer"}, true};
    SetPrinter(&printer);
    std::vector<TUserColorEntry> entries;
    for (int i = 0; i < 100; ++i)
        entries.push_back(Entry("c" + std::to_string(i), static_cast<std::uint8_t>(i), 10, 200));
    EXPECT_TRUE(PrintUserLibrary(entries, "/x/lib.ucl", 2, 1, 0));
    SetPrinter(nullptr);
    // 100 entries at Large: 35, 35 and 30, three jobs.
    ASSERT_EQ(printer.Jobs().size(), 3u);
    EXPECT_EQ(printer.Jobs()[0].title, "User Color Library - /x/lib.ucl");

    // Page 3 holds entries 70..99: entry 70 in column 0 row 0, entry 99 in
    // column 4 row 5; column 0 row 6 is past the end and stays white.
    auto page = MakeUserLibraryPage(entries, "/x/lib.ucl", 2, 3, 1322, 1870);
    ASSERT_TRUE(page);
    const UserLibraryLayout g = UserLibraryLayoutOf(2);
    auto pixel = [&](const TRect& r) {
        const std::uint8_t* row = page->GetRow(r.Top + 5);
        const std::uint8_t* p = row + (r.Left + 5) * 3;
        return std::vector<int>{p[2], p[1], p[0]};
    };
    page->BeginRowAccess(1);
    EXPECT_EQ(pixel(g.Swatch(0, 0)), (std::vector<int>{70, 10, 200}));
    EXPECT_EQ(pixel(g.Swatch(4, 5)), (std::vector<int>{99, 10, 200}));
    EXPECT_EQ(pixel(g.Swatch(0, 6)), (std::vector<int>{255, 255, 255}));
    page->EndRowAccess();
}

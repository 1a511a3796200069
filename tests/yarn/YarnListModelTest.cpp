/*
 * Checks the yarn list model's free functions on hand-built layers: the text each column shows,
 * the material and lustre cycles, what typed values become once entered, and how deleting or
 * inserting yarns renumbers the runs of the first bar. Rows are counted from 1, so row 1 is
 * Yarns[0]. A row past the list reads as empty text, while editing the first row past it appends a
 * default yarn. Each test builds its own layer, so nothing is shared between tests.
 */
#include "yarn/YarnListModel.h"

#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

using namespace yarnlist;

namespace {

// A layer of `yarns` default yarns and one bar whose runs carry `runs`.
KivLayer Layer(int yarns, std::vector<std::int32_t> runs = {})
{
    // Yarns and Bars are cleared before filling, so the counts asked for are exact whatever a new
    // KivLayer starts with.
    KivLayer layer;
    layer.Yarns.clear();
    for (int i = 0; i < yarns; ++i)
        layer.Yarns.push_back(std::make_unique<Yarn>());
    layer.Bars.clear();
    layer.Bars.push_back(std::make_unique<Kiv>());
    layer.Bars[0]->Threading.clear();
    for (std::int32_t y : runs)
        layer.Bars[0]->Threading.push_back(WaleState{y, 1, 1, 0});
    return layer;
}

// Lists the yarn index of every run on bar 0, in order, so renumbering can be compared as a whole.
std::vector<std::int32_t> Runs(const KivLayer& layer)
{
    std::vector<std::int32_t> out;
    for (const WaleState& w : layer.Bars[0]->Threading)
        out.push_back(w.YarnIndex);
    return out;
}

} // namespace

TEST(YarnListModel, NewYarnCells)
{
    const KivLayer layer = Layer(1);
    const std::pair<int, const char*> expected[] = {
        {kColLetter, "A"}, {kColCount, "40"}, {kColFilaments, "20"}, {kColRatio, "100%"}, {kColRefl, "0.3"},
        {kColTrans, "0.3"}, {kColMaterial, "P"}, {kColLustre, "SD"}, {kColPrice, "0.00"}, {kColName, ""},
    };
    for (const auto& [col, text] : expected)
        EXPECT_EQ(CellText(layer, col, 1), text) << col;
    EXPECT_EQ(CellText(layer, kColCount, 2), ""); // beyond the list
    EXPECT_EQ(ColourCode(0xFFFFFF), "0-0-0");
    EXPECT_EQ(ColourCode(0x0000FF), "0-255-255");
    // The layer is const, but its yarns are held through unique_ptr, so their fields can still be
    // changed. The price is shown with thousands separators and two decimals.
    layer.Yarns[0]->UnitPrice = 1234567.5;
    EXPECT_EQ(CellText(layer, kColPrice, 1), "1,234,567.50");
    layer.Yarns[0]->Ratio = -1.5; // divisor below 0.01: 100 / 0.01
    EXPECT_EQ(CellText(layer, kColRatio, 1), "10000%");
}

TEST(YarnListModel, Cycles)
{
    // Walks each cycle from 0 until it returns: materials go 0, 1, 3, 4, 2, and lustres go 0 to 5,
    // then 7, 8, 6. A value outside its cycle comes back unchanged.
    std::vector<int> materials{0};
    for (int i = 0; i < 5; ++i)
        materials.push_back(NextMaterial(std::uint8_t(materials.back())));
    EXPECT_EQ(materials, (std::vector<int>{0, 1, 3, 4, 2, 0}));
    std::vector<int> lustres{0};
    for (int i = 0; i < 9; ++i)
        lustres.push_back(NextLustre(std::uint8_t(lustres.back())));
    EXPECT_EQ(lustres, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 6, 0}));
    EXPECT_EQ(NextMaterial(5), 5);
    EXPECT_EQ(NextLustre(9), 9);

    KivLayer layer = Layer(1);
    EXPECT_TRUE(CycleMaterial(layer, 1));
    EXPECT_EQ(CellText(layer, kColMaterial, 1), "N");
    EXPECT_TRUE(CycleLustre(layer, 2)); // the first empty row appends a default yarn
    EXPECT_EQ(layer.Yarns.size(), 2u);
    EXPECT_EQ(CellText(layer, kColLustre, 2), "SD");
    // With two yarns, row 3 is the first empty row, so row 4 is refused and nothing is appended.
    EXPECT_FALSE(CycleLustre(layer, 4));
    // Row 3 is now the first empty row, so setting material 3 appends a yarn that shows it.
    EXPECT_TRUE(SetMaterial(layer, 3, 3));
    EXPECT_EQ(CellText(layer, kColMaterial, 3), "SPANDEX");
}

TEST(YarnListModel, EnterRules)
{
    struct Case {
        int col;
        const char* text;
        int expectedCol;
        const char* shown;
    } cases[] = {
        {kColRatio, "90", kColRatio, "100%"},    // below 100 becomes 100
        {kColRatio, "125", kColRatio, "125%"},   // ratio 1 / 1.25 - 1 = -0.2
        {kColCount, "-3", kColCount, "0"},
        {kColFilaments, "0", kColFilaments, "1"},
        {kColRefl, "1.7", kColRefl, "1"},
        {kColTrans, "-1", kColTrans, "0"},
        {kColMaterial, "Silk", kColMaterial, "Silk"},
        {kColLustre, "Matt", kColLustre, "Matt"},
        {kColPrice, "2500", kColPrice, "2,500.00"},
    };
    for (const Case& c : cases) {
        KivLayer layer = Layer(1);
        // Each case starts from a fresh one-yarn layer, so earlier edits cannot affect the text
        // that is checked.
        EXPECT_EQ(Enter(layer, c.col, 1, 1, c.text), EnterResult::Written);
        EXPECT_EQ(CellText(layer, c.expectedCol, 1), c.shown) << c.text;
    }
    KivLayer layer = Layer(1);
    layer.Yarns[0]->Name = "old";
    EXPECT_EQ(Enter(layer, kColName, 1, 1, ""), EnterResult::Written); // a name may be emptied
    EXPECT_EQ(layer.Yarns[0]->Name, "");
    layer.Yarns[0]->Code = "c";
    // Unlike a name, an emptied code is not written. The colour column takes no typed text at all.
    EXPECT_EQ(Enter(layer, kColCode, 1, 1, ""), EnterResult::Ignored);
    EXPECT_EQ(Enter(layer, kColColour, 1, 1, "5"), EnterResult::Ignored);
    // Text that is not a number throws, and the count keeps its default of 40.
    EXPECT_THROW(Enter(layer, kColCount, 1, 1, "abc"), platform::EConvertError);
    EXPECT_EQ(layer.Yarns[0]->Count, 40.0);
    // Longer names are cut to 255 characters.
    EXPECT_EQ(Enter(layer, kColName, 1, 1, std::string(300, 'x')), EnterResult::Written);
    EXPECT_EQ(layer.Yarns[0]->Name.size(), 255u);
}

TEST(YarnListModel, EnterOverSelectionAppendsBeyondTheList)
{
    KivLayer layer = Layer(2);
    // Rows 2 to 4 are written over two yarns, so rows 3 and 4 are appended first; row 1 keeps 40.
    Enter(layer, kColCount, 2, 4, "70");
    ASSERT_EQ(layer.Yarns.size(), 4u);
    EXPECT_EQ(layer.Yarns[0]->Count, 40.0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(layer.Yarns[i]->Count, 70.0);
}

TEST(YarnListModel, DeleteKeepsEveryRunOnItsYarn)
{
    // Three yarns, rows 1 to 3 selected: C and B go, A stays.
    KivLayer three = Layer(3, {0, 1, 2});
    EXPECT_TRUE(DeleteRows(three, 1, 3));
    EXPECT_EQ(three.Yarns.size(), 1u);
    EXPECT_EQ(Runs(three), (std::vector<std::int32_t>{0, 0, 0}));

    // Five yarns, C deleted: runs of C take A, D and E move down with their yarns.
    KivLayer five = Layer(5, {0, 1, 2, 3, 4});
    Yarn* d = five.Yarns[3].get();
    // Runs on C (index 2) move to index 0, and indices above 2 drop by one: {0, 1, 2, 3, 4}
    // becomes {0, 1, 0, 2, 3}.
    EXPECT_TRUE(DeleteRows(five, 3, 3));
    EXPECT_EQ(Runs(five), (std::vector<std::int32_t>{0, 1, 0, 2, 3}));
    // D's object itself moves down rather than a copy of it.
    EXPECT_EQ(five.Yarns[2].get(), d);

    // A row without a yarn ends at once.
    KivLayer two = Layer(2, {1});
    // Row 2 holds a yarn but row 3 does not. The call returns false and deletes nothing, not even
    // row 2.
    EXPECT_FALSE(DeleteRows(two, 2, 3));
    EXPECT_EQ(two.Yarns.size(), 2u);
}

TEST(YarnListModel, AddKeepsEveryRunOnItsYarn)
{
    KivLayer layer = Layer(3, {0, 1, 2});
    Yarn* b = layer.Yarns[1].get();
    // The return is the new yarn's 0-based index. Runs at index 1 and above shift up by one: {0,
    // 1, 2} becomes {0, 2, 3}.
    EXPECT_EQ(AddYarn(layer, 2), 1); // in front of B
    EXPECT_EQ(layer.Yarns[2].get(), b);
    EXPECT_EQ(Runs(layer), (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_EQ(AddYarn(layer, 0), 4);  // no row pressed: appended
    EXPECT_EQ(AddYarn(layer, 40), 5); // beyond the list: appended
    // Appending moves no yarn, so the runs stay as they were.
    EXPECT_EQ(Runs(layer), (std::vector<std::int32_t>{0, 2, 3}));
}

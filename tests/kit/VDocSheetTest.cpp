/*
 * Checks how a sheet picks the element under a point and how it owns and deletes the elements
 * added to it.
 */
#include "kit/VDocSheet.h"

#include "DocTestElements.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VDocSheet, ElementAtPrefersTheNearestCentreAndKeepsTheEarlierOnTies)
{
    TVDocSheet sheet;
    // Centres are (50, 50) and (60, 60); the case names give the squared distances from the point
    // to each.
    TVDocElement* big = sheet.AddElement(std::make_unique<TestBlock>(TRect{0, 0, 100, 100}));
    TVDocElement* small = sheet.AddElement(std::make_unique<TestBlock>(TRect{40, 40, 80, 80}));
    struct Case {
        const char* name;
        TPoint p;
        TVDocElement* found;
    };
    const Case cases[] = {
        {"nearer the second centre (128 against 8)", {58, 58}, small},
        {"equal distances (50 and 50)", {55, 55}, big},
        {"nearer the first centre (50 against 450)", {45, 45}, big},
        {"inside the first only", {10, 10}, big},
        {"on the inclusive corner of both", {80, 80}, small},
        {"outside both", {101, 50}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.ElementAt(c.p), c.found) << c.name;
    EXPECT_EQ(TVDocSheet{}.ElementAt({0, 0}), nullptr);
}

TEST(VDocSheet, RemoveElementDeletesOnlyItsOwnElements)
{
    int deleted = 0;
    TVDocSheet sheet;
    TVDocSheet other;
    // All three blocks share one counter, which the checks read as the number of blocks the sheets
    // have deleted.
    TVDocElement* a = sheet.AddElement(std::make_unique<TestBlock>(TRect{0, 0, 9, 9}, &deleted));
    TVDocElement* b = sheet.AddElement(std::make_unique<TestBlock>(TRect{10, 0, 19, 9}, &deleted));
    TVDocElement* foreign = other.AddElement(std::make_unique<TestBlock>(TRect{0, 0, 9, 9}, &deleted));

    // A null pointer and an element of another sheet are both ignored: nothing is deleted and the
    // other sheet keeps its element.
    sheet.RemoveElement(nullptr);
    sheet.RemoveElement(foreign);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(sheet.Elements.size(), 2u);
    ASSERT_EQ(other.Elements.size(), 1u);
    EXPECT_EQ(other.Elements[0].get(), foreign);

    sheet.RemoveElement(a);
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(sheet.Elements.size(), 1u);
    EXPECT_EQ(sheet.Elements[0].get(), b);

    sheet.ClearElements();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(sheet.Elements.empty());
    // A null element is refused and not stored.
    EXPECT_EQ(sheet.AddElement(nullptr), nullptr);
    EXPECT_TRUE(sheet.Elements.empty());
}

} // namespace

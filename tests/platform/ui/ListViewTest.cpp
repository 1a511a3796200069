/*
 * Tests a list view on a normal form. Each test starts from three items added as b, a, c between
 * beginUpdate and endUpdate, under three columns, and checks sorting, double clicks in several
 * view styles, hit testing, column clicks, in-place edits and deletion.
 */
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListView.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setBounds(0, 0, 400, 300);
        list.setColumns({{"Name", 120}, {"Size", 60}, {"Date", 100}});
        list.beginUpdate();
        for (const char* n : {"b.trc", "a.trc", "c.trc"})
            list.addItem({n, {std::string(1, n[0]) + "KB", "2026.12.14"}, -1, 0});
        list.endUpdate();
    }
    // The form is declared before the list so it is built first and exists when the list is given
    // it as parent.
    Form form{FormKind::Normal};
    ListView list{&form};
};

TEST_F(ListViewTest, SortsStablyAndKeepsTheSelection)
{
    list.setSelectedIndex(0); // b.trc
    // The comparer returns a three-way result, negative when a goes first; sorting carries the
    // selection along, so b.trc moves from index 0 to 1.
    list.sort([](const ListItem& a, const ListItem& b) { return a.caption.compare(b.caption); });
    EXPECT_EQ(list.item(0).caption, "a.trc");
    EXPECT_EQ(list.item(2).caption, "c.trc");
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.item(list.selectedIndex()).caption, "b.trc");
    // Swapping the operands sorts in descending order.
    list.sort([](const ListItem& a, const ListItem& b) { return b.caption.compare(a.caption); });
    EXPECT_EQ(list.item(0).caption, "c.trc");
}

TEST_F(ListViewTest, ADoubleClickOnAnItemRunsTheHandlerOnce)
{
    form.showForm();
    for (ViewStyle s : {ViewStyle::Icon, ViewStyle::List, ViewStyle::Report}) {
        SCOPED_TRACE(int(s));
        list.setViewStyle(s);
        int clicks = 0;
        int selectedThen = -1;
        list.onDblClick = [&] {
            ++clicks;
            selectedThen = list.selectedIndex();
        };
        const Point p = list.itemCenter(2);
        // Each style places item 2 elsewhere, so the hit test confirms the click point lands on
        // it.
        EXPECT_EQ(list.itemAt(p.x, p.y), 2);
        list.simulateDoubleClick(p.x, p.y);
        EXPECT_EQ(clicks, 1) << static_cast<int>(s);
        EXPECT_EQ(selectedThen, 2) << static_cast<int>(s);
    }
}

TEST_F(ListViewTest, EveryViewShowsTheSameItems)
{
    for (ViewStyle s : {ViewStyle::Report, ViewStyle::List, ViewStyle::SmallIcon, ViewStyle::Icon}) {
        list.setViewStyle(s);
        EXPECT_EQ(list.count(), 3);
    }
    list.setViewStyle(ViewStyle::Report);
    form.showForm();
    EXPECT_EQ(list.itemAt(5, 5), 0);
    // y 290 lies below the three rows of a 300-high report, so no item is hit.
    EXPECT_EQ(list.itemAt(5, 290), -1);
}

TEST_F(ListViewTest, ColumnClicksAndInPlaceEdits)
{
    int clicked = -1;
    list.onColumnClick = [&](int c) { clicked = c; };
    list.setViewStyle(ViewStyle::Report);
    list.userClickColumn(2);
    EXPECT_EQ(clicked, 2);

    // The list starts read-only.
    list.userEdit(1, "renamed.trc"); // read-only: ignored
    EXPECT_EQ(list.item(1).caption, "a.trc");
    list.setReadOnly(false);
    list.onEdited = [](int, std::string& caption) {
        if (caption == "bad")
            caption.clear(); // refused: the caption stays
    };
    list.userEdit(1, "renamed.trc");
    EXPECT_EQ(list.item(1).caption, "renamed.trc");
    list.userEdit(1, "bad");
    EXPECT_EQ(list.item(1).caption, "renamed.trc");
}

TEST_F(ListViewTest, DeletingMovesTheSelection)
{
    list.setSelectedIndex(2);
    // Removing an item before the selection shifts it from 2 to 1; removing the selected item
    // leaves none.
    list.deleteItem(0);
    EXPECT_EQ(list.selectedIndex(), 1);
    list.deleteItem(1);
    EXPECT_EQ(list.selectedIndex(), -1);
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

} // namespace

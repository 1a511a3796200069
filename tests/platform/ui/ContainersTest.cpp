/*
 * Tests the container controls. A PageControl's TabSheets join it when made and leave it when
 * destroyed, and its change handler runs only on the user's choice. A ScrollBox's scroll range
 * follows the outer edges of whatever children it currently has.
 */
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdControls.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// setActivePage runs only the chosen sheet's onShow. userSelect runs the sheet's onShow and then
// the control's onChange, so the log reads "show Mode 3", "show Mode 2", "change 1".
TEST(PageControl, TheUsersChoiceRunsTheChangeHandlerAndEverySheetShowsItself)
{
    Form form(FormKind::Normal);
    form.setClientSize(400, 300);
    PageControl pages(&form);
    pages.setBounds(0, 0, 400, 300);
    TabSheet vert(&pages, "Mode &1"), horz(&pages, "Mode 2"), el(&pages, "Mode 3");
    Label onEl(&el, "EL");
    std::vector<std::string> log;
    pages.onChange = [&] { log.push_back("change " + std::to_string(pages.activePageIndex())); };
    for (TabSheet* s : {&vert, &horz, &el})
        s->onShow = [&log, s] { log.push_back("show " + s->caption()); };
    form.showForm();
    // Clearing here drops whatever events the first display produced, so the log holds only the
    // calls below.
    log.clear();

    pages.setActivePage(&el); // by the program: the sheet shows, no change
    EXPECT_EQ(pages.activePage(), &el);
    pages.userSelect(1);      // by the user: both
    EXPECT_EQ(pages.activePageIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"show Mode 3", "show Mode 2", "change 1"}));

    // A disabled tab cannot be picked; a hidden one leaves the control.
    log.clear();
    vert.setTabEnabled(false);
    pages.userSelect(0);
    EXPECT_EQ(pages.activePageIndex(), 1);
    // Hiding the tab keeps the sheet among the pages: pageCount stays 3 and el keeps index 2 while
    // setActivePage to it is refused.
    el.setTabVisible(false);
    pages.setActivePage(&el);
    EXPECT_EQ(pages.activePageIndex(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(el.pageIndex(), 2);
    EXPECT_EQ(onEl.parent(), &el);
}

// A sheet destroyed first leaves the control's count (1 to 0). A sheet that outlives its control
// reports pageIndex -1.
TEST(PageControl, SheetsMayGoBeforeTheirControl)
{
    Form form(FormKind::Normal);
    auto pages = std::make_unique<PageControl>(&form);
    {
        TabSheet gone(pages.get(), "a");
        EXPECT_EQ(pages->pageCount(), 1);
    }
    EXPECT_EQ(pages->pageCount(), 0);
    auto kept = std::make_unique<TabSheet>(pages.get(), "b");
    pages.reset();
    EXPECT_EQ(kept->pageIndex(), -1);
}

TEST(ScrollBox, TheRangeFollowsTheChildrenAndTheBarsCanBeHidden)
{
    Form form(FormKind::Normal);
    form.setClientSize(300, 200);
    ScrollBox box(&form);
    box.setBounds(0, 0, 120, 50);
    form.showForm();
    // Colour boxes made at run time inside the box.
    std::vector<std::unique_ptr<Panel>> swatches;
    for (int i = 0; i < 12; ++i) {
        swatches.push_back(std::make_unique<Panel>(&box));
        swatches.back()->setBounds((i % 5) * 30 + 15, (i / 5) * 25 + 10, 25, 18);
    }
    // The rightmost child is i=4 at x 4*30+15=135, width 25, so 160. The bottom row is i/5=2 at y
    // 60, height 18, so 78.
    EXPECT_EQ(box.range(), (Point{4 * 30 + 15 + 25, 2 * 25 + 10 + 18}));
    box.setVertPosition(10);
    EXPECT_EQ(box.vertPosition(), 10);
    // Swatch 10 sits at (10/5)*25+10=60, and scrolling by 10 leaves that value alone.
    EXPECT_EQ(swatches[10]->top(), 60); // children keep their own coordinates
    swatches.pop_back();
    swatches.pop_back();
    // With swatches 10 and 11 gone the bottom row is 1: 25+10+18=53. Column 4 still holds i=4 and
    // i=9, so the width stays 160.
    EXPECT_EQ(box.range(), (Point{4 * 30 + 15 + 25, 25 + 10 + 18}));
    box.setScrollBarsVisible(false);
    EXPECT_FALSE(box.scrollBarsVisible());
}

} // namespace

/*
 * Tests run-time menus of MenuItem objects under a MainMenu or PopupMenu on a Form. Items added or
 * inserted keep their order and captions, and clicks run onClick. A parent's click runs before its
 * submenu drops down, and userClick leaves the checked mark to the handler. Removed items are
 * freed after processMessages when removed in their own click, or otherwise by the time the menu
 * goes; member items detach when destroyed.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

TEST(Menus, ItemsInsertedAtRunTimeKeepTheirOrderAndLiteralCaptions)
{
    Form f(FormKind::Normal);
    MainMenu menu(&f);
    MenuItem file(&menu, "&File");
    MenuItem reopen(&file, "&Reopen");
    MenuItem exit(&file, "E&xit");
    f.setMenu(&menu);

    // The ampersand in the path must stay in the caption literally, as checked below.
    MenuItem* a = reopen.add("/home/u/a&b.trc", true);
    // Inserting at 0 puts b ahead of a, so item(0) is b and item(1) is a.
    MenuItem* b = reopen.insert(0, "/home/u/new.trc", true);
    ASSERT_EQ(reopen.count(), 2);
    EXPECT_EQ(reopen.item(0), b);
    EXPECT_EQ(reopen.item(1), a);
    EXPECT_EQ(a->caption(), "/home/u/a&b.trc");
    // Adding children to reopen leaves file's own list alone: reopen is 0, exit still 1.
    EXPECT_EQ(file.indexOf(&exit), 1);

    std::string opened;
    a->onClick = [&] { opened = a->caption(); };
    a->click();
    EXPECT_EQ(opened, "/home/u/a&b.trc");

    reopen.remove(b);
    EXPECT_EQ(reopen.count(), 1);
    reopen.clear();
    EXPECT_EQ(reopen.count(), 0);
}

TEST(Menus, AParentItemsClickRunsBeforeItsSubmenuDropsDown)
{
    Form f(FormKind::Normal);
    MainMenu menu(&f);
    MenuItem window(&menu, "&Window");
    MenuItem chart(&window, "&Chart");
    int drops = 0;
    window.onClick = [&] {
        ++drops;
        chart.setChecked(true);
    };
    // The onClick runs first, so chart's mark is already set when the submenu drops.
    window.dropDown();
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(chart.checked());
}

TEST(Menus, AClickLeavesTheMarkToTheProgram)
{
    Form f(FormKind::Normal);
    MainMenu menu(&f);
    MenuItem window(&menu, "&Window");
    MenuItem maker(&window, "Yarn &Maker");
    maker.setChecked(false);
    bool seen = true;
    maker.onClick = [&] { seen = maker.checked(); };
    // userClick does not toggle the mark: the handler sees false here and true after
    // setChecked(true).
    maker.userClick();
    EXPECT_FALSE(seen);
    EXPECT_FALSE(maker.checked());
    maker.setChecked(true);
    maker.userClick();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(maker.checked());
}

TEST(Menus, AnItemMayRemoveItselfInItsOwnClick)
{
    Form f(FormKind::Normal);
    PopupMenu popup(&f);
    MenuItem* a = popup.add("/d/a.trc", true);
    popup.add("/d/b.trc", true);
    a->onClick = [&] { popup.remove(a); };
    a->userClick();
    EXPECT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.item(0)->caption(), "/d/b.trc");
    platform::Application::Instance()->processMessages(); // the removed item goes now
}

TEST(Menus, RemovedItemsAreFreedWithOrWithoutAnEventLoop)
{
    // Each item's handler holds a token: the token is free again exactly when
    // the item was freed.
    auto token = std::make_shared<int>(0);
    {
        Form f(FormKind::Normal);
        PopupMenu popup(&f);
        MenuItem* a = popup.add("/d/a.trc", true);
        a->onClick = [token, &popup, a] { popup.remove(a); };
        a->userClick();
        // Two owners: the local token and the copy captured in a's handler, which is not yet
        // freed.
        EXPECT_EQ(token.use_count(), 2); // still kept: its own click removed it
        platform::Application::Instance()->processMessages();
        EXPECT_EQ(token.use_count(), 1);

        MenuItem* b = popup.add("/d/b.trc", true);
        b->onClick = [token] {};
        popup.remove(b);
        EXPECT_EQ(popup.count(), 0);
    } // no event loop runs before the menu goes
    // b was removed outside a click with no event loop run, yet its handler's copy is gone by now.
    EXPECT_EQ(token.use_count(), 1);
}

TEST(Menus, MemberItemsDetachWhenDestroyed)
{
    Form f(FormKind::Normal);
    PopupMenu popup(&f);
    {
        MenuItem copy(&popup, "&Copy");
        EXPECT_EQ(popup.count(), 1);
    }
    // The destroyed member item detached itself from popup.
    EXPECT_EQ(popup.count(), 0);
    int popups = 0;
    popup.onPopup = [&] { ++popups; };
    popup.popup(10, 10); // headless: only the popup handler runs
    EXPECT_EQ(popups, 1);
}

} // namespace

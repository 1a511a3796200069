// The events every control has besides the mouse: keys, the wheel, the mouse
// coming and going, drags between controls, and the paint hook.

#include "pictures/DrawContext.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Each test gets its own form, sized and shown before the test body runs, to act as parent for the
// controls it makes.
class ControlEvents : public ::testing::Test {
protected:
    ControlEvents()
    {
        form.setClientSize(300, 200);
        form.showForm();
    }
    // Members are initialised before the constructor body, so form exists when setClientSize runs
    // even though it is declared below.
    Form form{FormKind::Normal};
};

TEST_F(ControlEvents, KeysReachAControlDownPressAndUpAndCanBeSwallowed)
{
    Panel panel(&form);
    panel.setFocusable(true);
    std::vector<std::string> seen;
    // The key comes by reference. Zeroing it at key down stops onKeyPress, but onKeyUp still runs
    // with the original code, as "down 88", "up 88" shows.
    panel.onKeyDown = [&](int& key, ShiftState shift) {
        seen.push_back("down " + std::to_string(key) + (shift.ctrl ? " ctrl" : ""));
        if (key == 'X')
            key = 0;
    };
    panel.onKeyPress = [&](char& key) { seen.push_back(std::string("press ") + key); };
    panel.onKeyUp = [&](int& key, ShiftState) { seen.push_back("up " + std::to_string(key)); };

    // A non-zero character gives a press between down and up. vk::Left with no character gives
    // only down and up.
    panel.simulateKey('A', 'a');
    panel.simulateKey(vk::Left);
    panel.simulateKey('X', 'x'); // swallowed at key down: no character
    ShiftState ctrl;
    ctrl.ctrl = true;
    // The shift state reaches onKeyDown. The up handler here ignores it, so "up 36" carries no
    // "ctrl".
    panel.simulateKey(vk::Home, 0, ctrl);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 65", "press a", "up 65", "down 37", "up 37", "down 88", "up 88",
                                              "down 36 ctrl", "up 36"}));
}

TEST_F(ControlEvents, AnEditRunsItsKeyPressOnceAndHearsKeyUp)
{
    Edit edit(&form);
    int presses = 0, ups = 0;
    edit.onKeyPress = [&](char&) { ++presses; };
    edit.onKeyUp = [&](int& key, ShiftState) { ups += key == '7' ? 1 : 0; };
    // One simulated key gives exactly one press and one key up, and the character lands in the
    // edit's text.
    edit.simulateKey('7', '7');
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(edit.text(), "7");
}

TEST_F(ControlEvents, TheWheelAndTheMouseComingAndGoing)
{
    Panel panel(&form);
    panel.setBounds(10, 10, 100, 80);
    std::vector<std::string> seen;
    panel.onMouseWheel = [&](ShiftState shift, int delta, int x, int y) {
        seen.push_back("wheel " + std::to_string(delta) + " at " + std::to_string(x) + "," + std::to_string(y)
                       + (shift.shift ? " shift" : ""));
    };
    panel.onMouseEnter = [&] { seen.push_back("enter"); };
    panel.onMouseLeave = [&] { seen.push_back("leave"); };
    panel.simulateHover(true);
    ShiftState shift;
    shift.shift = true;
    panel.simulateWheel(-120, 5, 6, shift);
    panel.simulateWheel(240, 50, 60);
    panel.simulateHover(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "wheel -120 at 5,6 shift", "wheel 240 at 50,60", "leave"}));
}

TEST_F(ControlEvents, ADragEndsWithADropWhereTheTargetTakesTheSource)
{
    Panel source(&form), taker(&form), refuser(&form), bystander(&form);
    source.setBounds(0, 0, 50, 50);
    taker.setBounds(100, 0, 50, 50);
    refuser.setBounds(0, 100, 50, 50);
    bystander.setBounds(100, 100, 50, 50);
    std::vector<std::string> seen;
    // Turns a control pointer into a log word. A null target, as onEndDrag gets when nothing took
    // the drop, becomes "none".
    auto name = [&](const Control* c) {
        return c == &source ? "source" : c == &taker ? "taker" : c == &refuser ? "refuser" : c ? "other" : "none";
    };
    source.onMouseDown = [&](MouseButton, ShiftState, int, int) { source.beginDrag(); };
    // The expected log has no "source mouse up", so a simulated drag must not deliver the release
    // to the source's onMouseUp.
    source.onMouseUp = [&](MouseButton, ShiftState, int, int) { seen.push_back("source mouse up"); };
    source.onStartDrag = [&] { seen.push_back("start"); };
    // accept comes by reference. The taker accepts only drags whose source is the source panel.
    taker.onDragOver = [&](Control* from, int, int, bool& accept) { accept = from == &source; };
    refuser.onDragOver = [&](Control*, int, int, bool& accept) { accept = false; };
    taker.onDragDrop = [&](Control* from, int x, int y) {
        seen.push_back(std::string("drop from ") + name(from) + " at " + std::to_string(x) + "," + std::to_string(y));
    };
    source.onEndDrag = [&](Control* target, int, int) { seen.push_back(std::string("end on ") + name(target)); };

    source.simulateDrag(5, 5, taker, 7, 8);
    EXPECT_FALSE(source.dragging());
    // The refuser's handler refuses, so no drop runs and onEndDrag gets a null target: "end on
    // none".
    source.simulateDrag(5, 5, refuser, 7, 8);
    source.simulateDrag(5, 5, bystander, 7, 8); // no drag-over handler: never takes a drop
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "drop from source at 7,8", "end on taker", "start",
                                              "end on none", "start", "end on none"}));
}

TEST_F(ControlEvents, ThePaintHookDrawsThroughADrawContextOnTheControlsColour)
{
    Panel panel(&form);
    panel.setBounds(0, 0, 20, 10);
    panel.setColor(colors::White);
    int width = 0, height = 0;
    panel.onDraw = [&](DrawContext& dc, int w, int h) {
        width = w;
        height = h;
        // The rectangle reads left, top, right, bottom with the right edge excluded: (5,4) is
        // painted and (6,4) is not.
        dc.fillRect({2, 3, 6, 5}, {BrushStyle::Solid, 0x0000FF}); // red
    };
    // onDraw runs during the grab, which is why width and height are set afterwards. Rows come
    // unpadded, three bytes per pixel.
    const std::vector<std::uint8_t> rows = panel.grabBgr();
    ASSERT_EQ(rows.size(), 20u * 10u * 3u);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    auto pixel = [&](int x, int y) {
        // The offset is (y*20+x)*3. For (5,4) that is (80+5)*3=255.
        const std::size_t at = (static_cast<std::size_t>(y) * 20 + static_cast<std::size_t>(x)) * 3;
        return std::vector<int>{rows[at], rows[at + 1], rows[at + 2]};
    };
    // Bytes come blue, green, red: 0x0000FF reads back as 0,0,255, and the white background as 255
    // in each.
    EXPECT_EQ(pixel(2, 3), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(5, 4), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(6, 4), (std::vector<int>{255, 255, 255})); // right edge excluded
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 255, 255}));
}

} // namespace

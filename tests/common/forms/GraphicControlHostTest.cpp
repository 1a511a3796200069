/*
 * Tests HostGraphicControl, which puts a TGraphicControl inside a Panel: the control takes the
 * panel's size, paints into the panel's pixels and receives its clicks and hover changes. On a
 * resize it is told the new size before it paints. Probe records each call it gets in seen, and
 * grabBgr on the panel drives the paints that are checked.
 */
#include "common/forms/GraphicControlHost.h"

#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Paints itself in one colour and notes what reaches it.
class Probe : public TGraphicControl {
public:
    void Paint() override
    {
        GetCanvas()->Brush = TBrush{RGBColor(10, 200, 30), BrushStyle::Solid, nullptr};
        GetCanvas()->FillRect({0, 0, Width, Height});
        seen.push_back("paint " + std::to_string(Width) + "x" + std::to_string(Height));
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        // The button prints as its numeric value; " left" appears only when the shift state's Left
        // flag is set.
        seen.push_back("down " + std::to_string(b) + (s.Left ? " left" : "") + " " + std::to_string(x) + "," +
                       std::to_string(y));
    }
    void MouseUp(TMouseButton b, TShiftState, int x, int y) override
    {
        seen.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void Resized() override { seen.push_back("resized " + std::to_string(Width) + "x" + std::to_string(Height)); }
    void Dispatch(std::uint32_t message) override
    {
        seen.push_back(message == CM_MOUSELEAVE ? "leave" : message == CM_MOUSEENTER ? "enter" : "?");
    }
    std::vector<std::string> seen;
};

TEST(GraphicControlHost, PaintsAndForwardsTheMouse)
{
    Form form(FormKind::Normal);
    form.setClientSize(200, 100);
    Panel host(&form);
    host.setBevel(Bevel::None);
    host.setBounds(10, 10, 60, 40);
    Probe probe;
    HostGraphicControl(probe, host);
    EXPECT_EQ(probe.Width, 60);
    EXPECT_EQ(probe.Height, 40);

    // Three bytes per pixel in rows of 60, so pixel (30, 20) starts at (20 * 60 + 30) * 3 = 3690.
    const std::vector<std::uint8_t> bgr = host.grabBgr();
    ASSERT_EQ(bgr.size(), 60u * 40u * 3u);
    // Blue, green, red of the pixel (30, 20).
    const std::size_t at = (20 * 60 + 30) * 3;
    // Bytes come blue first, so RGBColor(10, 200, 30) reads back as 30, 200, 10.
    EXPECT_EQ(bgr[at], 30);
    EXPECT_EQ(bgr[at + 1], 200);
    EXPECT_EQ(bgr[at + 2], 10);

    probe.seen.clear();
    // Host coordinates reach the control unchanged; the right button arrives as 1, and one click
    // gives both a down and an up.
    host.simulateClick(12, 7, MouseButton::Right);
    host.simulateHover(true);
    host.simulateHover(false);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"down 1 12,7", "up 1 12,7", "enter", "leave"}));
}

TEST(GraphicControlHost, TellsTheControlWhenItsSizeChanges)
{
    Form form(FormKind::Normal);
    form.setClientSize(200, 100);
    Panel host(&form);
    host.setBevel(Bevel::None);
    host.setBounds(10, 10, 60, 40);
    Probe probe;
    HostGraphicControl(probe, host);
    // Painting once here lets the later expectations see only what the size change causes.
    host.grabBgr();
    probe.seen.clear();
    host.setBounds(10, 10, 80, 50);
    host.grabBgr();
    // The control lays itself out for the new size before it paints.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"resized 80x50", "paint 80x50"}));
    // Moved, not resized: it only paints.
    probe.seen.clear();
    host.setBounds(20, 20, 80, 50);
    host.grabBgr();
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"paint 80x50"}));
}

} // namespace

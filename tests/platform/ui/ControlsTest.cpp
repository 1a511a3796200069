#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Controls : public ::testing::Test {
protected:
    Form form{FormKind::Normal};
};

TEST_F(Controls, CheckBoxClickHandlerRunsOnEveryChangeIncludingTheProgramsOwn)
{
    CheckBox cb(&form, "Bar 1");
    int clicks = 0;
    cb.onClick = [&] { ++clicks; };
    cb.setChecked(true);
    cb.setChecked(true); // no change, no click
    cb.setChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(cb.checked());
}

TEST_F(Controls, EditSeesEnterAndCanSwallowKeys)
{
    Edit e(&form);
    std::vector<int> seen;
    int changes = 0;
    e.onChange = [&] { ++changes; };
    e.onKeyPress = [&](char& k) {
        seen.push_back(k);
        if (k == 'x')
            k = 0;
    };
    e.typeKey('1');
    e.typeKey('x');
    e.typeKey('2');
    e.typeKey(13);
    EXPECT_EQ(e.text(), "12");
    EXPECT_EQ(seen, (std::vector<int>{'1', 'x', '2', 13}));
    EXPECT_EQ(changes, 2);
    e.setText("abc"); // programmatic changes report too
    EXPECT_EQ(changes, 3);
}

TEST_F(Controls, ComboBoxReportsOnlyTheUsersChanges)
{
    ComboBox cb(&form);
    cb.setItems({"150", "300", "600"});
    int changes = 0, selects = 0;
    cb.onChange = [&] { ++changes; };
    cb.onSelect = [&] { ++selects; };
    EXPECT_EQ(cb.itemIndex(), -1);
    EXPECT_EQ(cb.text(), "");
    cb.setText("300");
    EXPECT_EQ(cb.itemIndex(), 1);
    EXPECT_EQ(changes, 0);
    cb.userType("30");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cb.text(), "30");
    EXPECT_EQ(cb.itemIndex(), -1);
    cb.userSelect(2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(cb.text(), "600");
    char seen = 0;
    cb.onKeyPress = [&](char& k) { seen = k; };
    cb.typeKey(13);
    EXPECT_EQ(seen, 13);
    EXPECT_EQ(cb.items().size(), 3u); // Enter never adds the typed text as an item
}

TEST_F(Controls, RadioGroupIndexChangesFireTheClickHandler)
{
    RadioGroup rg(&form, "Numbering");
    rg.setBounds(20, 185, 151, 76);
    rg.setItems({"Layer", "GB"});
    std::vector<int> clicks;
    rg.onClick = [&] { clicks.push_back(rg.itemIndex()); };
    rg.setItemIndex(1);
    rg.setItemIndex(1);
    rg.setItemIndex(0);
    rg.setItemIndex(-1);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
    EXPECT_EQ(rg.itemIndex(), -1);
}

TEST_F(Controls, SpeedButtonGroups)
{
    Button a(&form, "A", Button::Kind::Speed), b(&form, "B", Button::Kind::Speed);
    a.setGroupIndex(1);
    b.setGroupIndex(1);
    a.click();
    EXPECT_TRUE(a.down());
    b.click();
    EXPECT_TRUE(b.down());
    EXPECT_FALSE(a.down());
    b.click(); // the down button stays down without allowAllUp
    EXPECT_TRUE(b.down());
    b.setAllowAllUp(true);
    b.click();
    EXPECT_FALSE(b.down());
    // Put down by the program, a button releases the others as well.
    b.click();
    a.setDown(true);
    EXPECT_TRUE(a.down());
    EXPECT_FALSE(b.down());
}

TEST_F(Controls, TheProgramsFacesAreDrawnWithInstalledSansFaces)
{
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "SimSun", "Gulim"}) {
        Font f;
        f.name = face;
        const std::string shown = Application::ShownFace(f);
        EXPECT_EQ(shown.find("Serif"), std::string::npos) << face << " is drawn with " << shown;
        EXPECT_FALSE(shown.empty()) << face;
    }
}

TEST_F(Controls, ADisabledControlLooksDisabledWhateverItsFontColour)
{
    Button button(&form, "Layer 3");
    Label label(&form, "Bar");
    for (Control* c : std::initializer_list<Control*>{&button, &label}) {
        Font f = c->font();
        f.color = colors::Black;
        c->setFont(f);
        EXPECT_EQ(c->textColor(), colors::Black);
        c->setEnabled(false);
        EXPECT_NE(c->textColor(), colors::Black) << c->name;
        c->setEnabled(true);
        EXPECT_EQ(c->textColor(), colors::Black);
    }
}

TEST_F(Controls, ButtonsSetTheModalResultBeforeTheirHandler)
{
    Button ok(&form, "OK");
    ok.setModalResult(ModalResult::Ok);
    ModalResult seen = ModalResult::None;
    ok.onClick = [&] { seen = form.modalResult(); };
    ok.click();
    EXPECT_EQ(seen, ModalResult::Ok);
}

TEST_F(Controls, ScrollBarAndStatusBar)
{
    ScrollBar sb(&form);
    int changes = 0;
    sb.onChange = [&] { ++changes; };
    sb.setPosition(40);
    EXPECT_EQ(sb.position(), 40);
    sb.setPosition(400); // clamped to the range 0 to 100
    EXPECT_EQ(sb.position(), 100);
    EXPECT_EQ(changes, 2);
    
    form.setClientSize(600, 400);
    StatusBar st(&form);
    st.setPanels({200, 100});
    st.setPanelText(0, "a.trc");
    EXPECT_EQ(st.panelText(0), "a.trc");
    EXPECT_EQ(st.panelText(5), "");
    EXPECT_EQ(st.bounds().top + st.bounds().height, 400);
}

TEST_F(Controls, ImageShowsAPictureOfAnyDepth)
{
    Image img(&form);
    const std::uint8_t bgr[8] = {1, 2, 3, 4, 5, 6, 0, 0}; // 2 x 1, row padded to 8
    img.setPicture({2, 1, 24, 8, bgr, nullptr});
    EXPECT_EQ(img.pictureBgr(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    std::uint8_t palette[256 * 4] = {};
    palette[7 * 4 + 0] = 30; // blue of entry 7
    palette[7 * 4 + 2] = 10; // red
    const std::uint8_t idx[4] = {7, 0, 0, 0};
    img.setPicture({1, 1, 8, 4, idx, palette});
    EXPECT_EQ(img.pictureBgr(), (std::vector<std::uint8_t>{30, 0, 10}));
    const std::uint8_t mono[4] = {0x80, 0, 0, 0};
    img.setPicture({2, 1, 1, 4, mono, nullptr});
    EXPECT_EQ(img.pictureBgr(), (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0}));
}

TEST_F(Controls, LabelsAndPanelsClickOnRelease)
{
    form.showForm();
    Label l(&form, "Reopen");
    int clicks = 0;
    l.onClick = [&] { ++clicks; };
    int downs = 0;
    l.onMouseDown = [&](MouseButton b, ShiftState, int x, int y) {
        ++downs;
        EXPECT_EQ(b, MouseButton::Left);
        EXPECT_EQ(x, 2);
        EXPECT_EQ(y, 3);
    };
    l.simulateClick(2, 3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, TimerTicksThroughTheGuard)
{
    form.name = "TMain";
    Timer t(&form, 2000, false);
    int ticks = 0;
    t.onTimer = [&] {
        ++ticks;
        t.setEnabled(false);
    };
    EXPECT_FALSE(t.enabled());
    t.tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t.interval(), 2000);
}

} // namespace

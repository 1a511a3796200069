/*
 * Tests the main window's bar buttons under both numberings set by the LayerMode environment
 * value. Mode "0" uses the layer buttons, where L n selects bar index n-1. Mode "1" uses the
 * guide-bar buttons, where GB n selects index (bar count − n), so GB 1 is the last bar. For each
 * numbering the tests check which buttons are enabled, and which bar, editor page and chart
 * checkbox a click selects. They also check the state at start-up, after New, and after the bar
 * count shrinks.
 */
#include "MainWindowFixture.h"

#include "lapping/forms/DesignForm.h"
#include "lapping/forms/EditorForm.h"

namespace {

TEST_F(MainWindowTest, ButtonsOfMissingBarsStartDisabledInBothNumberings)
{
    for (const char* mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        writeEnvironment("Environment", "LayerMode", mode);
        start();
        EXPECT_EQ(Main->Design.Bar, 2);
        // Without two bars the button checks below would be meaningless. Each start still needs
        // its stop before the next mode.
        if (Main->Design.Bar != 2) {
            stop();
            continue;
        }
        auto buttons = *mode == '0' ? Main->LayerButtons() : Main->GbButtons();
        for (int k = 0; k < 6; ++k) {
            // With two bars, only buttons 0 and 1 are enabled.
            EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->enabled(), k < 2) << k;
            // Disabled also to the eye: not drawn in the enabled buttons' colour.
            EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->textColor() == buttons[0]->textColor(), k < 2) << k;
        }
        stop();
    }
}

TEST_F(MainWindowTest, LayerNumbering)
{
    start();
    enter(Main->edBar, "4");
    auto buttons = Main->LayerButtons();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->enabled(), k < 4) << k;
    // L4 selects index 3 and editor page 4.
    Main->sbL4.click();
    EXPECT_EQ(Main->CurrentBar, 3);
    EXPECT_EQ(EditorForm->ActivePage(), 4);
    EXPECT_TRUE(DesignForm->cbLayer4.checked());
    EXPECT_FALSE(DesignForm->cbLayer1.checked());
    // Four bars means index 4 does not exist, so L5 leaves the current bar alone.
    Main->sbL5Click(); // no fifth bar: nothing happens
    EXPECT_EQ(Main->CurrentBar, 3);
    Main->sbL2Click();
    EXPECT_EQ(Main->CurrentBar, 1);
    EXPECT_EQ(EditorForm->ActivePage(), 2);
}

TEST_F(MainWindowTest, GuideBarNumbering)
{
    writeEnvironment("Environment", "LayerMode", "1");
    start();
    enter(Main->edBar, "4");
    auto buttons = Main->GbButtons();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->enabled(), k < 4) << k;
    Main->cbB1.click();
    // Four bars minus 1 gives index 3, while the editor page follows the GB number.
    EXPECT_EQ(Main->CurrentBar, 3); // GB 1 is the last bar
    EXPECT_TRUE(DesignForm->cbBar1.checked());
    EXPECT_EQ(EditorForm->ActivePage(), 1);
    Main->cbB4Click();
    EXPECT_EQ(Main->CurrentBar, 0);
    EXPECT_EQ(EditorForm->ActivePage(), 4);
    // GB 5 would be 4 − 5, which is out of range, so the current bar stays 0.
    Main->cbB5Click();
    EXPECT_EQ(Main->CurrentBar, 0);

    // New ends on bar index 0 through its own button, GB n: the chart draws
    // the bar that its clicks edit and the editor shows that bar's page.
    platform::DialogResponder r;
    r.answerMessage(platform::ModalResult::No);
    Main->cbB1Click();
    Main->mNewClick();
    // New brings the design back to two bars, so bar index 0 is GB 2 (2 − 2): cbBar2 is checked
    // and the editor shows page 2.
    ASSERT_EQ(Main->Design.Bar, 2);
    EXPECT_EQ(Main->CurrentBar, 0);
    EXPECT_TRUE(DesignForm->cbBar2.checked());
    EXPECT_FALSE(DesignForm->cbBar1.checked());
    EXPECT_EQ(Main->Document.layer.Bars[0]->Shown, 1);
    EXPECT_EQ(Main->Document.layer.Bars[1]->Shown, 0);
    EXPECT_EQ(EditorForm->ActivePage(), 2);
}

TEST_F(MainWindowTest, StartUpShowsTheCurrentBarInBothNumberings)
{
    for (const char* mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        writeEnvironment("Environment", "LayerMode", mode);
        start();
        EXPECT_EQ(Main->Design.Bar, 2);
        if (Main->Design.Bar != 2) {
            stop();
            continue;
        }
        EXPECT_EQ(Main->CurrentBar, 0);
        // Only the current bar is drawn, so a click on the chart edits what it shows.
        EXPECT_EQ(Main->Document.layer.Bars[0]->Shown, 1);
        EXPECT_EQ(Main->Document.layer.Bars[1]->Shown, 0);
        // Bar 0 is L1 (page 1) in layer numbering and GB 2 (page 2) with two guide bars.
        EXPECT_EQ(EditorForm->ActivePage(), *mode == '0' ? 1 : 2);
        stop();
    }
}

TEST_F(MainWindowTest, FewerBarsKeepTheCurrentBarInRange)
{
    start();
    enter(Main->edBar, "5");
    Main->sbL5Click();
    EXPECT_EQ(Main->CurrentBar, 4);
    enter(Main->edBar, "3");
    // Dropping from five bars to three pulls index 4 down to the last bar, index 2.
    EXPECT_EQ(Main->CurrentBar, 2);
    Main->CurrentBar = 5;
    // An out-of-range CurrentBar set directly is pulled back to 2 as well.
    Main->UpdateBarButtons();
    EXPECT_EQ(Main->CurrentBar, 2);
}

} // namespace

/*
 * Drives TBaseYarnDesignForm, the window for one ply, through its controls against a TInfor that
 * the fixture owns. The tests check what the window shows, how it takes typed shares and when it
 * writes back to that ply. Edits live in the form's Model until OK; a Cancel or a refused OK
 * leaves the ply as it was. DialogResponder answers, in advance, the message boxes and modal runs
 * the form opens.
 */
#include "yarn/forms/BaseYarnDesignForm.h"

#include "colour/ColorConvert.h"

#include "app/LanguageDataFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/RealModalLoop.h"
#include "support/StandInMainWindow.h"
#include "yarn/forms/YarnDesignForm.h"

#include <gtest/gtest.h>

using platform::ModalResult;

namespace {

// Each test gets a fresh window bound to its own ply, freed when the test ends.
class BaseYarnFormTest : public ::testing::Test {
protected:
    BaseYarnFormTest()
    {
        window = platform::CreateForm<TBaseYarnDesignForm>();
        // Infor is linked before SetCountUnit so that the unit set comes from the ply's own count
        // unit.
        window->Infor = &ply;
        window->SetCountUnit(false, ply.CountUnit.Value);
    }
    ~BaseYarnFormTest() override { platform::Form::Free(window); }

    // Typed and confirmed with Enter, through the box's own key handler.
    void enter(const std::string& text)
    {
        // The text goes in first; the Enter key then makes the box's own handler check and store
        // it.
        window->edDenLen.setText(text);
        window->edDenLen.typeKey(platform::keys::Enter);
    }

    // All members are built before the constructor body creates the window, so the language data
    // and main window exist when it is made.
    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    TInfor ply;
    TBaseYarnDesignForm* window = nullptr;
};

} // namespace

TEST_F(BaseYarnFormTest, ShowsANewPly)
{
    window->FormShow();
    EXPECT_EQ(window->cbUnit.itemIndex(), 0);
    EXPECT_EQ(window->cbType.itemIndex(), 0);
    EXPECT_EQ(window->cgTable.ColorCount(), 1);
    EXPECT_EQ(window->cgTable.CellColor(0), 0u);
    // Count 5 in Tex notation reads "5/1".
    EXPECT_EQ(window->lbCount.caption(), "5/1");
    EXPECT_EQ(window->lbUnit.caption(), "Tex");
    EXPECT_EQ(window->lbTPI.caption(), "TPI :");
    EXPECT_EQ(window->seTPI.value(), 5);
    EXPECT_FALSE(window->cbHairEffect.checked());
    // The twist caption is entry 12 of the form's own string table.
    EXPECT_EQ(window->stTwist.caption(), StringTableText(window->Texts, 12));
    EXPECT_FALSE(window->seColors.enabled());
}

TEST_F(BaseYarnFormTest, ValuesStandOutFromTheirCaptions)
{
    const struct {
        // Labels are held by reference, so each case reads the window the fixture already built.
        const platform::Label& label;
        platform::Color colour;
    } cases[] = {{window->lbCount, platform::colors::Blue},
                 {window->lbChoiceIndex, platform::colors::Blue},
                 {window->stTwist, platform::colors::Purple},
                 {window->lbTPI, platform::colors::Red}};
    for (const auto& c : cases)
        EXPECT_EQ(c.label.font().color, c.colour) << c.label.name;
    EXPECT_EQ(window->stTwist.bevel(), platform::Bevel::Lowered);
    EXPECT_EQ(window->lbCount.bevel(), platform::Bevel::None);
}

TEST_F(BaseYarnFormTest, EachTypeAndItsPage)
{
    window->FormShow();
    // Type 1 is Melange, the one type that enables the colour-count box.
    window->cbType.userSelect(1);
    EXPECT_TRUE(window->seColors.enabled());
    EXPECT_EQ(window->tsDensityLength.caption(), "Density");
    EXPECT_EQ(window->lbDenLen.caption(), "%");
    window->seColors.setValue(3);
    EXPECT_EQ(window->cgTable.ColorCount(), 3);
    // Three colours sharing 100 show 33 for the chosen one.
    EXPECT_EQ(window->edDenLen.text(), "33");
    // Type 2 swaps the page to a length in centimetres and shows a single colour.
    window->cbType.userSelect(2);
    EXPECT_EQ(window->tsDensityLength.caption(), "Length");
    EXPECT_EQ(window->lbDenLen.caption(), "Cm");
    EXPECT_EQ(window->cgTable.ColorCount(), 1);
    // Back to Melange: its three colours are still there.
    window->cbType.userSelect(1);
    EXPECT_EQ(window->cgTable.ColorCount(), 3);
    // Worsted notation: 1/30; Cotton 30/1.
    window->cbUnit.userSelect(3);
    window->seCount.setValue(30);
    EXPECT_EQ(window->lbCount.caption(), "1/30");
    window->cbUnit.userSelect(2);
    window->seCount.setValue(31);
    EXPECT_EQ(window->lbCount.caption(), "31/1");
}

TEST_F(BaseYarnFormTest, TypedSharesAndTheirLimits)
{
    window->FormShow();
    window->cbType.userSelect(1);
    // Two colours start at 50 each, which is the share shown again when 101 is refused.
    window->seColors.setValue(2);
    window->Model.ChoiceIndex = 0;
    enter("101");
    EXPECT_EQ(window->edDenLen.text(), "50");  // refused, the share shown again
    enter("100");
    EXPECT_EQ(window->Model.MelangeData[0].Value, 100);
    // Not a number: the conversion error is shown and nothing is stored.
    platform::DialogResponder responder;
    responder.answerMessage(ModalResult::Ok);
    enter("abc");
    ASSERT_EQ(responder.shown().size(), 1u);
    EXPECT_EQ(responder.shown()[0].messageKind, platform::MessageKind::Error);
    EXPECT_NE(responder.shown()[0].text.find("abc"), std::string::npos);
    EXPECT_EQ(window->Model.MelangeData[0].Value, 100);
    EXPECT_EQ(window->edDenLen.text(), "abc");
    // A press outside every cell changes nothing.
    window->Model.ChoiceIndex = 1;
    window->lbChoiceIndex.setCaption("2");
    // (-50, -50) lies left of and above every cell of the grid.
    window->cgTableMouseDown(-50, -50);
    EXPECT_EQ(window->Model.ChoiceIndex, 1);
    EXPECT_EQ(window->lbChoiceIndex.caption(), "2");
}

TEST_F(BaseYarnFormTest, ShowingACellOnCmyKeepsItsExactColour)
{
    ply.Colors[0] = 0x0A0B0C;  // an exact colour no whole-number HLS gives back
    window->FormShow();
    // Moving to page 2 and back runs the colour through the other page's conversion before OK
    // writes it back.
    window->pcColor.userSelect(2);
    window->pcColor.userSelect(1);
    window->btnOKClick();
    EXPECT_EQ(ply.Colors[0], 0x0A0B0Cu);
}

TEST_F(BaseYarnFormTest, ADoubleClickOnThePaletteScrollBarTakesNoColour)
{
    TPalette palette;
    // Palette entry 2 is set to (10, 20, 30) so a double-click that takes it can be told apart.
    palette.SetNormal(2, 10, 20, 30);
    window->SetPalette(&palette);
    window->FormShow();
    const TColor before = window->cgTable.CellColor(0);
    const TDIB256Palette& grid = window->DIB256Palette;
    // x is the middle of the scroll strip's width; the y below is half a strip width from the
    // palette's bottom edge.
    const int x = grid.ScrollBar().Left + TScrollStrip::kWidth / 2;
    window->DIB256PaletteHost.simulateDoubleClick(x, grid.Height - TScrollStrip::kWidth / 2);
    EXPECT_EQ(window->cgTable.CellColor(0), before);
    EXPECT_EQ(grid.ScrollBar().Position(), 2);
    // Back up, and a double-click on entry 2 takes it.
    window->DIB256PaletteHost.simulateDoubleClick(x, TScrollStrip::kWidth / 2);
    ASSERT_EQ(grid.FirstVisible(), 2);
    // (5, 5) falls in the first visible entry, which is entry 2 here.
    window->DIB256PaletteHost.simulateDoubleClick(5, 5);
    EXPECT_EQ(window->cgTable.CellColor(0), RGB2TColor(10, 20, 30));
    // The palette is detached because it is a local that is destroyed when the test returns.
    window->SetPalette(nullptr);
}

TEST_F(BaseYarnFormTest, CancelLeavesThePlyAlone)
{
    ply.Colors[3] = 0x112233;
    // A full copy of the ply is taken so every field Cancel must not touch can be compared
    // afterwards.
    const TInfor before = ply;
    platform::DialogResponder r;
    // The modal handler changes unit, type and colour count before pressing Cancel; its result
    // becomes showModal's return.
    r.answerModal([](platform::Form& f) {
        auto& w = dynamic_cast<TBaseYarnDesignForm&>(f);
        w.cbUnit.userSelect(4);
        w.cbType.userSelect(1);
        w.seColors.setValue(4);
        w.btnCancel.click();
        return w.modalResult();
    });
    EXPECT_EQ(window->showModal(), ModalResult::Cancel);
    EXPECT_EQ(ply.CountUnit.Value, before.CountUnit.Value);
    EXPECT_EQ(ply.YarnType, before.YarnType);
    EXPECT_EQ(ply.ColorCount, before.ColorCount);
    EXPECT_EQ(ply.Colors, before.Colors);
    EXPECT_EQ(ply.Values, before.Values);
    EXPECT_EQ(ply.TPI, before.TPI);
    EXPECT_EQ(ply.TPM, before.TPM);
}

TEST_F(BaseYarnFormTest, OkRefusesSharesNotTotalling100)
{
    window->FormShow();
    window->cbType.userSelect(1);
    window->seColors.setValue(3);
    window->Model.ChoiceIndex = 1;
    enter("50");
    window->Model.ChoiceIndex = 2;
    enter("80");  // 15 + 30 + 80 = 125
    platform::DialogResponder r;
    // The Ok answer is for the single message OK raises about the total.
    r.answerMessage(ModalResult::Ok);
    window->btnOKClick();
    EXPECT_EQ(r.shown().size(), 1u);
    // The ply's type staying Normal shows that nothing was written back.
    EXPECT_EQ(ply.YarnType, yarnfill::Normal);
    EXPECT_NE(window->modalResult(), ModalResult::Ok);
}

TEST_F(BaseYarnFormTest, RealModalLoopWritesBack)
{
    // The real modal loop runs under a watchdog. The OK click, not the watchdog, must end it.
    const auto run = testenv::RunRealModalLoop(*window, [](platform::Form& f) {
        auto& w = dynamic_cast<TBaseYarnDesignForm&>(f);
        w.cbType.userSelect(1);
        w.seColors.setValue(3);
        w.btnOK.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
    EXPECT_EQ(ply.YarnType, yarnfill::Melange);
    EXPECT_EQ(ply.ColorCount, 3);
    EXPECT_EQ(ply.ValueCount, 3);
    // The remainder of 100 split three ways goes to the last colour: 33 + 33 + 34.
    EXPECT_EQ(ply.Values, (std::vector<TInforValue>{{0, 33}, {1, 33}, {2, 34}}));
}

TEST_F(BaseYarnFormTest, DesignerOpensItForAPly)
{
    auto* designer = platform::CreateForm<TYarnDesignForm>();
    platform::DialogResponder r;
    // The handler sets unit index 1, Denier, with value 0x01, and a count of 150, then confirms.
    r.answerModal([](platform::Form& f) {
        auto& w = dynamic_cast<TBaseYarnDesignForm&>(f);
        w.cbUnit.userSelect(1);
        w.seCount.setValue(150);
        w.btnOK.click();
        return w.modalResult();
    });
    // Pressing ply 1's button opens the ply window modally, so the responder's handler acts on it.
    designer->sbYarnClick(1);
    // The ply is now 150 denier; the designer takes its unit.
    EXPECT_EQ(designer->PlyInfor[0]->CountUnit.Value, 0x01);
    EXPECT_EQ(designer->CountUnit.Value, 0x01);
    EXPECT_EQ(designer->seCount.value(), 150);
    EXPECT_EQ(designer->LoadedVersion, 0);
    platform::Form::Free(designer);
}

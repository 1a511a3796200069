#include "yarn/forms/YarnDesignForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/RealModalLoop.h"
#include "support/StandInMainWindow.h"
#include "yarn/forms/BaseYarnDesignForm.h"
#include "yarn/forms/YarnUnitForm.h"

#include <gtest/gtest.h>

using platform::ModalResult;

namespace {

class YarnDesignFormTest : public ::testing::Test {
protected:
    YarnDesignFormTest()
    {
        ProgramRandom::Seed(7);
        form = platform::CreateForm<TYarnDesignForm>();
    }
    ~YarnDesignFormTest() override
    {
        if (form)
            platform::Form::Free(form);
    }

    TInfor& ply(int i) { return *form->PlyInfor[static_cast<std::size_t>(i)]; }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    TYarnDesignForm* form = nullptr;
};

} // namespace

TEST_F(YarnDesignFormTest, NewDesigner)
{
    ASSERT_TRUE(form->Ready());
    // One ply: Tex, count 5, 5 TPI, one black colour; total 5; 1 cm; S; TPI.
    EXPECT_EQ(form->PlyCount, 1);
    ASSERT_TRUE(form->PlyInfor[0]);
    EXPECT_FALSE(form->PlyInfor[1]);
    EXPECT_EQ(ply(0).CountUnit.Value, 0);
    EXPECT_EQ(ply(0).Count, 5);
    EXPECT_EQ(ply(0).GetTPI(), 5);
    EXPECT_EQ(ply(0).ColorCount, 1);
    EXPECT_EQ(ply(0).Colors[0], 0u);
    EXPECT_EQ(form->seCount.value(), 5);
    EXPECT_EQ(form->seLength.value(), 1);
    EXPECT_EQ(form->LengthUnit, 2);
    EXPECT_EQ(form->TwistDirection, kTwistS);
    EXPECT_EQ(form->TwistInTPI, 1);
    EXPECT_EQ(form->lbUnit.caption(), "Tex");
    EXPECT_EQ(form->lbLengthUnit.caption(), "Cm");
    EXPECT_EQ(form->lbYarn[0]->caption(), "1)   Normal ,  5/1");
    // The File button reads the language's word, as its hint does.
    EXPECT_EQ(form->sbFile.caption(), StringTableText(CommonStrings, 36));
    EXPECT_EQ(form->sbFile.caption(), form->sbFile.hint());
    EXPECT_FALSE(form->ScrollBar.enabled());
    EXPECT_FALSE(form->sbYarn[1]->enabled());
    ASSERT_TRUE(form->YarnPicture && form->FancyLayer && form->FancyMask);
    EXPECT_EQ(form->YarnPicture->Width, 800);
    EXPECT_EQ(form->FancyMask->BitsPerPixel, 1);
    EXPECT_EQ(form->Yarn.Version, 0);
}

TEST_F(YarnDesignFormTest, PlyCountAndCountDistribution)
{
    form->seYarnNumber.setValue(3);
    ASSERT_TRUE(form->PlyInfor[2]);
    EXPECT_TRUE(form->sbYarn[2]->enabled());
    // Three plies of 5 tex: the total is 15.
    EXPECT_EQ(form->seCount.value(), 15);
    ply(1).Count = 9;
    form->seYarnNumber.setValue(1);
    EXPECT_FALSE(form->PlyInfor[1]);
    form->seYarnNumber.setValue(2);
    EXPECT_EQ(ply(1).Count, 5);  // made again reset
    // Typing 30 shares it: direct, 15 each.
    form->seCount.setText("30");
    EXPECT_EQ(ply(0).Count, 15);
    EXPECT_EQ(ply(1).Count, 15);
    EXPECT_EQ(form->CountValue, 30);
    // The twist field is held to 99 in TPI, not in TPM.
    form->seTPI.setText("150");
    EXPECT_EQ(form->seTPI.value(), 99);
    form->lbTPIClick();
    form->seTPI.setText("150");
    EXPECT_EQ(form->seTPI.value(), 150);
}

TEST_F(YarnDesignFormTest, LengthRoundingAndTwist)
{
    form->seLength.setText("2");
    EXPECT_EQ(form->Geometry.Length, 126);  // 2 x 160 x 0.3937 + 0.5 = 126.5
    form->LengthUnit = 1;
    form->ImageMade = 1;
    form->seLength.setText("0.1");
    EXPECT_EQ(form->Geometry.Length, 16);
    EXPECT_EQ(form->ImageMade, 0);
    EXPECT_DOUBLE_EQ(form->seLength.value(), 0.1);
    form->stTwistClick();
    EXPECT_EQ(form->TwistDirection, kTwistZ);
    EXPECT_EQ(form->stTwist.caption().substr(0, 2), "Z ");
}

TEST_F(YarnDesignFormTest, MakeAndViews)
{
    form->MakeButtonClick();
    ASSERT_EQ(form->ImageMade, 1);
    // 1 cm: 63 yarn pixels at the settled scale; the picture matches.
    const std::int32_t W = form->YarnPicture->Width;
    EXPECT_EQ(W, form->Geometry.Length);
    EXPECT_EQ(form->FancyLayer->Width, W);
    EXPECT_EQ(form->FancyMask->Width, W);
    EXPECT_TRUE(form->cbSuper.enabled());
    // The yarn is drawn in the middle rows of the picture and composed
    // onto the overview.
    EXPECT_EQ(form->YarnTop, (100 - form->Yarn.Thickness) / 2);
    // A count change after Make scales from the record's length again, not
    // from the scaled one: the picture length stays.
    const std::int32_t length = form->Geometry.Length;
    form->seCount.setText("6");
    form->seCount.setText("5");
    EXPECT_EQ(form->Geometry.Length, length);
    // Painting needs the fancy box; a red dab shows on the overview.
    form->cbFancy.setChecked(true);
    form->PenColor = 0x0000FF;
    form->PenDab(10, 50);
    EXPECT_EQ(form->DabRect.Left, 9);
    form->ComposeDisplay(true);
    EXPECT_EQ(form->ViewFrameShown, 1);
}

TEST_F(YarnDesignFormTest, ScrollsTheDetailWindow)
{
    form->seLength.setText("20");
    form->MakeButtonClick();
    ASSERT_EQ(form->ImageMade, 1);
    const std::int32_t W = form->YarnPicture->Width;
    ASSERT_GT(W / form->PictureScale, 800);
    EXPECT_TRUE(form->ScrollBar.enabled());
    EXPECT_EQ(form->ScrollBar.max(), static_cast<int>(W / form->PictureScale - 800));
    form->ScrollFullView(20);
    EXPECT_EQ(form->ScrollOffset, 0);
    form->ScrollFullView(300);
    EXPECT_EQ(form->ScrollOffset, 275);
}

TEST_F(YarnDesignFormTest, CountUnitWindow)
{
    // Plies in Denier and Cotton: the window offers those and Tex.
    form->seYarnNumber.setValue(2);
    ply(0).CountUnit.Value = 0x01;
    ply(1).CountUnit.Value = 0x80;
    form->ComputeTotalCount(false);
    platform::DialogResponder r;
    r.answerModal([](platform::Form& f) {
        auto& unit = dynamic_cast<TYarnUnitForm&>(f);
        EXPECT_TRUE(unit.rb[0]->enabled());
        EXPECT_TRUE(unit.rb[1]->enabled());
        EXPECT_TRUE(unit.rb[2]->enabled());
        EXPECT_FALSE(unit.rb[3]->enabled());
        EXPECT_FALSE(unit.rb[5]->enabled());
        unit.rb[1]->setChecked(true);
        unit.btnOK.click();
        return unit.modalResult();
    });
    form->sbCountUnitClick();
    EXPECT_EQ(form->CountUnit.Value, 0x01);
    EXPECT_EQ(form->lbUnit.caption(), "Denier");
}

TEST(YarnUnitFormTest, OkWithNothingCheckedKeepsTheUnit)
{
    testenv::LanguageDataFolder data;
    auto* unit = platform::CreateForm<TYarnUnitForm>();
    unit->Unit.Value = 0x81;  // Worsted, not offered
    unit->FormShow();
    unit->btnOKClick();
    EXPECT_EQ(unit->Unit.Value, 0x81);
    // In the real modal loop: O.K closes it with the unit chosen.
    unit->Allowed = {1, 1, 1, 1, 1, 1};
    const auto run = testenv::RunRealModalLoop(*unit, [](platform::Form& f) {
        auto& u = dynamic_cast<TYarnUnitForm&>(f);
        u.rb[2]->setChecked(true);
        u.btnOK.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_EQ(unit->Unit.Value, 0x80);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
    platform::Form::Free(unit);
}

TEST_F(YarnDesignFormTest, KeepsItsPosition)
{
    form->setLeft(-40);
    form->setTop(30);
    platform::Form::Free(form);
    form = nullptr;
    platform::IniFile ini(JoinPath(DataDir, "YarnDesign.ini"));
    EXPECT_EQ(ini.readInteger("Form", "Left", 0), 10);
    EXPECT_EQ(ini.readInteger("Form", "Top", 0), 30);
    form = platform::CreateForm<TYarnDesignForm>();
    EXPECT_EQ(form->left(), 10);
    EXPECT_EQ(form->top(), 30);
}

// A length whose picture would pass the widest the designer draws is
// refused by Make, saying that the yarn is too long; only a picture that
// could not be had is a lack of memory.
TEST_F(YarnDesignFormTest, MakeSaysThatAYarnIsTooLongToDraw)
{
    platform::DialogResponder responder;
    responder.answerMessage(ModalResult::Ok);
    form->seLength.setText("10000"); // centimetres: 629,921 yarn pixels
    ASSERT_GT(form->Geometry.Length, kWidestYarnPicture);
    form->MakeButtonClick();
    EXPECT_EQ(form->ImageMade, 0);
    ASSERT_EQ(responder.shown().size(), 1u);
    const std::string said = responder.shown()[0].text;
    EXPECT_EQ(responder.shown()[0].messageKind, platform::MessageKind::Warning);
    EXPECT_NE(said.find("too long"), std::string::npos) << said;
    EXPECT_EQ(said.find("memory"), std::string::npos) << said;
}

// The production window's logo picked from a share, with the user's real
// input on an X display under a window manager (RunUnderOpenbox.sh): a read
// the share hangs is called off with Escape, the Cancel button or the close
// button of its window within a second, the logo kept, nothing said, and no
// reader left once the share ends; a key in the Department field and a
// click on the Fabric code field made while a slow read lasts act neither
// then nor after it. Skipped offscreen and where the share cannot be
// mounted.

#include "reports/forms/MetaDataForm.h"

#include "app/LanguageDataFolder.h"
#include "document/NewDesign.h"
#include "pictures/JpegTestFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/StandInMainWindow.h"
#include "support/UserDuringPickedRead.h"

#include <gtest/gtest.h>

#include <string>

using platform::DialogResponder;
using testenv::CallOffCase;

namespace {

constexpr TColor kLogoColour = 0x3060C0;

class LogoPick : public testenv::PickedReadByTheUser {
protected:
    void SetUp() override
    {
        PickedReadByTheUser::SetUp();
        if (IsSkipped())
            return;
        samples::SetNewDesign(main.design.header, main.design.layer, 2, 16);
        form = platform::CreateForm<TMetaDataForm>();
        ASSERT_TRUE(testenv::ShownWithTheKeyboard(*form)) << "the production window did not get the keyboard";
        // The logo the design had.
        ASSERT_TRUE(form->Data.Logo->Create(5, 4, 24));
        form->Data.Logo->FillRect(kLogoColour, {0, 0, 5, 4});
    }
    void TearDown() override { platform::Form::Free(form); }

    // The logo's button, with the file the share serves picked.
    void Pick(const testenv::SlowFileSystem& share, DialogResponder& answers)
    {
        answers.answerOpenFile(share.path());
        form->btnLogoImage.click();
    }

    testenv::LanguageDataFolder language;
    StandInMainWindow main;
    TMetaDataForm* form = nullptr;
};

class LogoPickOnAHungShare : public LogoPick, public ::testing::WithParamInterface<CallOffCase> {};

} // namespace

TEST_P(LogoPickOnAHungShare, IsCalledOffByTheUserWithinASecondKeepingTheLogo)
{
    const auto share = Served(testpictures::photoLikePicture(640, 400), "logo.bmp", 200e3);
    ASSERT_TRUE(share->served());
    DialogResponder answers; // the open dialog's answer alone: a message would fail the test
    const testenv::CallOffRun run = testenv::CallOffAPick(GetParam(), *share, [&] { Pick(*share, answers); });
    testenv::ExpectCalledOffWithinASecond(run, "logo.bmp", answers);
    EXPECT_EQ(form->Data.Logo->Width, 5);
    EXPECT_EQ(form->Data.Logo->Height, 4);
    EXPECT_EQ(form->Data.Logo->GetPixel(2, 2), kLogoColour);
    EXPECT_TRUE(NoReaderLeftOnceTheShareEnds(*share)) << "a reader was left behind";
}

INSTANTIATE_TEST_SUITE_P(UsersHand, LogoPickOnAHungShare, ::testing::ValuesIn(testenv::CallOffCases()),
                         testenv::CallOffCaseName);

TEST_F(LogoPick, AKeyInTheDepartmentFieldAndAClickOnTheFabricCodeDuringASlowReadActNeitherThenNorAfter)
{
    // Each key in the Department field and press on the Fabric code field,
    // whenever it reaches them.
    int keys = 0, presses = 0;
    form->edResponsible.onKeyPress = [&keys](char&) { ++keys; };
    form->edCode.onMouseDown = [&presses](platform::MouseButton, platform::ShiftState, int, int) { ++presses; };
    form->edResponsible.setFocus();
    // The field lies at the window's top, clear of the read's window,
    // centred over it.
    const auto typeAndClick = testenv::TypeThenClick('7', testenv::PlaceOf(form->edCode, {20, 10}));
    // Outside a read the same input types in the one field and presses on
    // the other.
    ASSERT_EQ(testenv::GivenOutsideARead(typeAndClick, [&] { return keys == 1 && presses == 1; }), "")
        << keys << " keys, " << presses << " presses";
    form->edResponsible.setFocus();
    const std::string department = form->edResponsible.text(), code = form->edCode.text();
    ASSERT_EQ(department, "7");
    keys = presses = 0;

    // 300,054 bytes at 100 KB a second: three seconds.
    const auto share = Served(testpictures::photoLikePicture(400, 250), "logo.bmp", 100e3);
    ASSERT_TRUE(share->served());
    DialogResponder answers;
    const testenv::InputRun run = testenv::GiveInputDuringAPick(*share, typeAndClick, [&] { Pick(*share, answers); });
    ASSERT_NO_FATAL_FAILURE(testenv::ExpectGivenDuringTheRead(run, answers));
    // The new logo, and the fields as they were.
    EXPECT_EQ(form->Data.Logo->Width, 320); // at the logo's 200 rows
    EXPECT_EQ(form->Data.Logo->Height, 200);
    EXPECT_EQ(keys, 0) << "a key reached the Department field";
    EXPECT_EQ(presses, 0) << "a press reached the Fabric code field";
    EXPECT_EQ(form->edResponsible.text(), department);
    EXPECT_EQ(form->edCode.text(), code);
    EXPECT_TRUE(NoReaderLeftOnceTheShareEnds(*share)) << "a reader was left behind";
}

// The capture window's Load Image of a file on a share, with the user's
// real input on an X display under a window manager (RunUnderOpenbox.sh):
// a read the share hangs is called off with Escape, the Cancel button or
// the close button of its window within a second, the window keeping its
// picture and its measures, saying nothing, and leaving no reader once the share ends; a
// key in the size field and a click on the picture made while a slow read
// lasts act neither then nor after it, on the picture it brought. Skipped
// offscreen and where the share cannot be mounted.

#include "capture/forms/CaptureForm.h"

#include "app/LanguageDataFolder.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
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

constexpr TColor kGrey = 0x808080;

class CapturePick : public testenv::PickedReadByTheUser {
protected:
    void SetUp() override
    {
        PickedReadByTheUser::SetUp();
        if (IsSkipped())
            return;
        // A main window so large that the capture window, half its size,
        // keeps its picture's corner clear of the read's window, centred
        // over it.
        main.width = 2000;
        main.height = 1600;
        form = platform::CreateForm<TCaptureForm>();
        CaptureForm = form;
        ASSERT_TRUE(testenv::ShownWithTheKeyboard(*form)) << "the capture window did not get the keyboard";
        // The picture the user works on, with a point measured on it.
        ImageRecord grey;
        ASSERT_TRUE(imaging::create(grey, 60, 40, 24));
        imaging::fill(grey, kGrey);
        const std::string path = folder.file("grey.bmp");
        ASSERT_TRUE(bmp::saveFile(path, grey));
        DialogResponder answers;
        answers.answerOpenFile(path, 1);
        form->pmLoadImage.click();
        ASSERT_EQ(form->CleanPicture.Width, 60);
        form->ImageMouseDown(platform::MouseButton::Left, {}, 5, 5);
        ASSERT_EQ(form->Measures.Objects.size(), 1u);
    }
    void TearDown() override { platform::Form::Free(form); }

    // Load Image of the file the share serves, with the bitmap filter.
    void Pick(const testenv::SlowFileSystem& share, DialogResponder& answers)
    {
        answers.answerOpenFile(share.path(), 1);
        form->pmLoadImage.click();
    }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    TCaptureForm* form = nullptr;
};

class CapturePickOnAHungShare : public CapturePick, public ::testing::WithParamInterface<CallOffCase> {};

} // namespace

TEST_P(CapturePickOnAHungShare, IsCalledOffByTheUserWithinASecondKeepingThePicture)
{
    const auto share = Served(testpictures::photoLikePicture(640, 400), "cloth.bmp", 200e3);
    ASSERT_TRUE(share->served());
    DialogResponder answers; // the open dialog's answer alone: a message would fail the test
    const testenv::CallOffRun run = testenv::CallOffAPick(GetParam(), *share, [&] { Pick(*share, answers); });
    testenv::ExpectCalledOffWithinASecond(run, "cloth.bmp", answers);
    // The picture and its measure as they were.
    EXPECT_TRUE(form->PicturePresent);
    EXPECT_EQ(form->CleanPicture.Width, 60);
    EXPECT_EQ(form->CleanPicture.Height, 40);
    EXPECT_EQ(form->CleanPicture.GetPixel(30, 20), kGrey);
    EXPECT_EQ(form->Picture.Width, 60);
    EXPECT_EQ(form->Measures.Objects.size(), 1u);
    EXPECT_TRUE(NoReaderLeftOnceTheShareEnds(*share)) << "a reader was left behind";
}

INSTANTIATE_TEST_SUITE_P(UsersHand, CapturePickOnAHungShare, ::testing::ValuesIn(testenv::CallOffCases()),
                         testenv::CallOffCaseName);

TEST_F(CapturePick, AKeyInTheSizeFieldAndAClickOnThePictureDuringASlowReadActNeitherThenNorAfter)
{
    // Each key in the size field and press on the picture, whenever it
    // reaches them.
    int presses = 0, keys = 0;
    form->Image.onMouseDown = [&presses, press = form->Image.onMouseDown](
                                  platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ++presses;
        press(b, s, x, y);
    };
    form->edSize.onKeyPress = [&keys, key = form->edSize.onKeyPress](char& c) {
        ++keys;
        key(c);
    };
    form->edSize.setFocus();
    const auto typeAndClick = testenv::TypeThenClick('7', testenv::PlaceOf(form->Image, {30, 20}));
    // Outside a read the same input types in the field and places a point.
    ASSERT_EQ(testenv::GivenOutsideARead(typeAndClick, [&] { return presses == 1 && keys == 1; }), "")
        << presses << " presses, " << keys << " keys";
    ASSERT_EQ(form->Measures.Objects.size(), 2u);
    form->edSize.setFocus();
    const std::string size = form->edSize.text();
    presses = keys = 0;

    // 300,054 bytes at 100 KB a second: three seconds.
    const auto share = Served(testpictures::photoLikePicture(400, 250), "cloth.bmp", 100e3);
    ASSERT_TRUE(share->served());
    DialogResponder answers;
    const testenv::InputRun run = testenv::GiveInputDuringAPick(*share, typeAndClick, [&] { Pick(*share, answers); });
    ASSERT_NO_FATAL_FAILURE(testenv::ExpectGivenDuringTheRead(run, answers));
    // The new picture, without a measure, and the field as it was.
    EXPECT_EQ(form->CleanPicture.Width, 400);
    EXPECT_EQ(presses, 0) << "a press reached the picture";
    EXPECT_EQ(form->Measures.Objects.size(), 0u) << "a point was measured on the new picture";
    EXPECT_EQ(keys, 0) << "a key reached the size field";
    EXPECT_EQ(form->edSize.text(), size);
    EXPECT_TRUE(NoReaderLeftOnceTheShareEnds(*share)) << "a reader was left behind";
}

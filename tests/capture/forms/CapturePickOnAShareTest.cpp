// The capture window's Load Image of a file on a share, with the user's
// real input on an X display under a window manager (RunUnderOpenbox.sh):
// a read the share hangs is called off with Escape, the Cancel button or
// the close button of its window within a second, the window keeping its
// picture and its measures, saying nothing, and leaving no reader once the share ends; a
// key in the size field and a click on the picture made while a slow read
// lasts act neither then nor after it, on the picture it brought; nor does
// a click made the moment a large read's window goes, before the window
// shows the picture. Skipped offscreen and where the share cannot be
// mounted.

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

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// Calls `painted` on each paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> painted) : widget_(widget), painted_(std::move(painted))
    {
        widget_->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_();
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> painted_;
};

} // namespace

// The user clicks on the picture the moment a large read's window goes
// (64 megapixels: the window takes the picture in and paints it for up to a
// second after): the click acts neither on the new picture before the
// window shows it nor after. A click once it shows places a point at once.
TEST_F(CapturePick, AClickAsALargeReadsWindowGoesActsNeitherBeforeThePictureShowsNorAfter)
{
    constexpr std::int32_t kSide = 8192;
    int presses = 0;
    form->Image.onMouseDown = [&presses, press = form->Image.onMouseDown](
                                  platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ++presses;
        press(b, s, x, y);
    };
    // When the window first painted the new picture.
    std::atomic<long long> shownMs{0};
    const PaintWatch paints(form->Image.widget(), [&] {
        if (shownMs == 0 && form->CleanPicture.Width == kSide)
            shownMs = platform::MillisecondsNow();
    });
    const testenv::PlaceInWindow place = testenv::PlaceOf(form->Image, {30, 20});

    // Grey with a band of noise at the top, whose coded detail carries the
    // picture's size (one byte for every thousand pixels), read in about
    // a second and a half.
    std::vector<std::uint8_t> jpeg;
    {
        ImageRecord picture;
        ASSERT_TRUE(imaging::create(picture, kSide, kSide, 24));
        imaging::fill(picture, kGrey);
        std::uint32_t noise = 12345;
        for (std::int32_t y = 0; y < 96; ++y)
            for (std::uint8_t *p = picture.row(y), *end = p + std::size_t(kSide) * 3; p < end; ++p) {
                noise = noise * 1103515245u + 12345u;
                *p = std::uint8_t(noise >> 24);
            }
        testpictures::JpegCoding coding;
        coding.quality = 50;
        jpeg = testpictures::encodedJpeg(picture, coding);
    }
    ASSERT_FALSE(jpeg.empty());
    std::printf("The file: %zu bytes.\n", jpeg.size());
    const std::string path = folder.file("large.jpg");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, path, double(jpeg.size()) / 1.5);
    ASSERT_TRUE(share.served());

    testenv::WaitWindowWatch watch;
    std::atomic<long long> clickedMs{0};
    long long endMs = 0;
    DialogResponder answers;
    const std::string failure = testenv::userduringread::WithTheUser(
        share,
        [&] {
            answers.answerOpenFile(share.path(), 2);
            form->pmLoadImage.click();
        },
        [&](testenv::Hand& hand, const std::atomic<bool>& ended) -> std::string {
            if (testenv::userduringread::AwaitTheReadsWindow(hand, watch, ended) == 0)
                return testenv::userduringread::WhyNoWindow(ended);
            // The moment the read's window goes (the server may not have
            // taken it off the picture yet).
            const long long until = platform::MillisecondsNow() + 30000;
            while (watch.window != 0 && platform::MillisecondsNow() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            bool clicked = false;
            while (!clicked && platform::MillisecondsNow() < until) {
                clicked = hand.clickIn(place.window, place.x, place.y);
                if (!clicked)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!clicked)
                return "the picture was not to be clicked once the read's window went";
            hand.sync();
            clickedMs = platform::MillisecondsNow();
            return {};
        },
        endMs);
    testenv::ProcessUntil([] { return false; }, 500);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(answers.shown().size(), 1u) << "something was said of the read";
    ASSERT_EQ(form->CleanPicture.Width, kSide) << "the picture was not read";
    ASSERT_NE(shownMs, 0) << "the window never painted the new picture";
    std::printf("The click came %lld ms before the window first painted the new picture.\n",
                shownMs - clickedMs);
    EXPECT_LT(clickedMs, shownMs) << "the click came after the picture showed: nothing was tried";
    EXPECT_EQ(presses, 0) << "the click reached the picture";
    EXPECT_EQ(form->Measures.Objects.size(), 0u) << "a point was measured on the new picture";

    // Now that it shows, a click acts at once.
    testenv::Hand hand;
    const long long clickMs = platform::MillisecondsNow();
    ASSERT_TRUE(hand.clickIn(place.window, place.x, place.y));
    hand.sync();
    testenv::ProcessUntil([&] { return presses == 1; }, 8000);
    std::printf("A click once the picture showed acted in %lld ms.\n", platform::MillisecondsNow() - clickMs);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(form->Measures.Objects.size(), 1u);
    EXPECT_TRUE(NoReaderLeftOnceTheShareEnds(share)) << "a reader was left behind";
}

// The capture window against a stand-in main window and a fake video
// device: placement and texts, the preview and grab state machine with its
// failures, the input and size choosers, pictures loaded, saved and copied,
// scripted measuring with pixel probes, the stitch grid and path tracing.

#include "capture/forms/CaptureChoiceForm.h"
#include "capture/forms/CaptureForm.h"

#include "app/LanguageDataFolder.h"
#include "colour/forms/PaletteForm.h"
#include "common/forms/FloatingWindow.h"
#include "common/forms/PictureViewer.h"
#include "pictures/BmpCodec.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/PictureClipboard.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolkitClipboard.h"
#include "platform/ui/ToolkitGlyphs.h"
#include "pictures/TextGlyphs.h"
#include "support/FuzzReplay.h"
#include "support/OutcomeShownWatch.h"
#include "support/RealModalLoop.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

namespace fs = std::filesystem;

// What the fake device does, kept by the test while the window owns the device.
struct FakeDevice {
    std::string openError;
    std::vector<std::string> inputs;
    std::vector<platform::FrameSize> sizes{{4, 3}};
    std::vector<std::vector<std::uint8_t>> frames; // BGR frames, one a poll; then nothing
    bool lostAfterFrames = false;
    int selectedInput = -1;
    platform::FrameSize started;
    bool open = false;
    int stops = 0;
};

class FakeSource : public platform::IVideoSource {
public:
    explicit FakeSource(FakeDevice& d) : d_(d) {}
    std::string name() const override { return "/dev/video7"; }
    bool open(std::string& error) override
    {
        if (!d_.openError.empty()) {
            error = "/dev/video7: " + d_.openError;
            return false;
        }
        d_.open = true;
        return true;
    }
    std::vector<std::string> inputs() const override { return d_.inputs; }
    bool selectInput(int index, std::string&) override
    {
        d_.selectedInput = index;
        return true;
    }
    std::vector<platform::FrameSize> sizes() const override { return d_.sizes; }
    bool start(const platform::FrameSize& size, platform::VideoFormat& format, std::string&) override
    {
        d_.started = size;
        format = {size.width, size.height, platform::FramePixels::Bgr24, std::int64_t{size.width} * 3};
        return true;
    }
    Poll poll(std::vector<std::uint8_t>& frame, std::string& error) override
    {
        if (next_ < d_.frames.size()) {
            frame = d_.frames[next_++];
            return Poll::Frame;
        }
        if (d_.lostAfterFrames) {
            error = "/dev/video7: the device is not there";
            return Poll::Lost;
        }
        return Poll::Nothing;
    }
    void stop() override
    {
        d_.open = false;
        ++d_.stops;
    }

private:
    FakeDevice& d_;
    std::size_t next_ = 0;
};

std::vector<std::uint8_t> Flat(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r)
{
    std::vector<std::uint8_t> f;
    for (int i = 0; i < w * h; ++i)
        f.insert(f.end(), {b, g, r});
    return f;
}

// A viewer that keeps what the capture window gave it.
class StandInViewer : public IPictureViewer {
public:
    StandInViewer() { SetPictureViewer(this); }
    ~StandInViewer() override { SetPictureViewer(nullptr); }
    TDravinaBitmap* PrepareViewerPicture(int, int) override { return nullptr; }
    TDravinaBitmap* PrepareWholePicture(int width, int height) override
    {
        whole = {width, height};
        return area.Create(width, height, 24) ? &area : nullptr;
    }
    void ShowViewerPicture() override { ++shown; }
    TDravinaBitmap area;
    std::pair<int, int> whole{0, 0};
    int shown = 0;
};

class CaptureWindow : public ::testing::Test {
protected:
    CaptureWindow()
    {
        Calibration() = CaptureCalibration{};
        main.design.layer.Bars.clear();
        Kiv& bar = *main.design.layer.AddBar();
        bar.ChainLinks = {{1, 0, 0}, {1, 2, 0}, {1, 0, 0}, {1, 2, 0}};
        form = platform::CreateForm<TCaptureForm>();
        CaptureForm = form;
        form->MakeVideoSource = [this] { return std::make_unique<FakeSource>(device); };
    }
    ~CaptureWindow() override { platform::Form::Free(form); }

    static void Enter(platform::Edit& edit, const std::string& text)
    {
        edit.setText(text);
        char key = 13;
        edit.fire([&] { edit.onKeyPress(key); });
    }

    // A grey picture of w x h loaded through the open dialog as a bitmap.
    void LoadGrey(int w, int h)
    {
        ImageRecord r;
        ASSERT_TRUE(imaging::create(r, w, h, 24));
        imaging::fill(r, 0x808080);
        const std::string path = data.file("grey.bmp");
        ASSERT_TRUE(bmp::saveFile(path, r));
        DialogResponder answers;
        answers.answerOpenFile(path, 1);
        form->pmLoadImage.click();
        ASSERT_TRUE(form->PicturePresent);
    }

    TColor Shown(int x, int y) const { return form->Picture.GetPixel(x, y); }

    void Press(int x, int y, bool ctrl = false)
    {
        platform::ShiftState s;
        s.ctrl = ctrl;
        form->ImageMouseDown(platform::MouseButton::Left, s, x, y);
    }
    void Move(int x, int y) { form->ImageMouseMove({}, x, y); }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    FakeDevice device;
    TCaptureForm* form = nullptr;
};

TEST_F(CaptureWindow, TextsAndPlacement)
{
    EXPECT_EQ(form->caption(), "Capture");
    EXPECT_EQ(form->comboObjectType.items(),
              (std::vector<std::string>{"Point", "Line", "Triangle", "Polygon", "Circle"}));
    EXPECT_EQ(form->comboObjectType.itemIndex(), 0);
    EXPECT_EQ(form->comboMagnification.text(), "100");
    EXPECT_EQ(form->lbInfo.caption(), "0");
    // (1000 - 211) / 2 wide, (700 - 4) / 2 high (its place at the top left of
    // the main window's client area is the main window test's).
    EXPECT_EQ(form->width(), 394);
    EXPECT_EQ(form->height(), 348);
    EXPECT_FALSE(form->pnGrid.visible());
    EXPECT_TRUE(form->sbMeasure.down());
}

TEST_F(CaptureWindow, DeviceThatCannotStartIsNamedAndChangesNothing)
{
    LoadGrey(60, 40);
    Press(5, 5); // one point
    for (const char* reason : {"the device is busy (another program uses it)", "the device is not there"}) {
        SCOPED_TRACE(reason);
        device.openError = reason;
        DialogResponder answers;
        answers.answerMessage(ModalResult::Ok);
        form->sbCapture.setDown(true);
        form->sbCaptureClick();
        EXPECT_EQ(answers.shown().size(), 1u);
        if (!answers.shown().empty()) {
            EXPECT_NE(answers.shown()[0].text.find(std::string("/dev/video7: ") + reason), std::string::npos);
        }
        EXPECT_FALSE(form->sbCapture.down());
        EXPECT_FALSE(form->PreviewRunning());
        EXPECT_TRUE(form->PicturePresent);
        EXPECT_EQ(form->Measures.Objects.size(), 1u);
        EXPECT_EQ(form->Picture.Width, 60);
    }
    // A device without a size this program takes.
    device.openError.clear();
    device.sizes.clear();
    DialogResponder answers;
    answers.answerMessage(ModalResult::Ok);
    form->sbCapture.setDown(true);
    form->sbCaptureClick();
    EXPECT_FALSE(form->PreviewRunning());
    EXPECT_FALSE(device.open);
    EXPECT_EQ(device.stops, 3); // every failed start released the device
}

TEST_F(CaptureWindow, PreviewThenGrabKeepsTheNewestFrame)
{
    LoadGrey(60, 40);
    Press(5, 5);
    device.frames = {Flat(4, 3, 10, 20, 30), Flat(4, 3, 40, 50, 60)};
    form->sbCapture.setDown(true);
    form->sbCaptureClick();
    ASSERT_TRUE(form->PreviewRunning());
    EXPECT_FALSE(form->PicturePresent);
    EXPECT_TRUE(form->Measures.Objects.empty());
    EXPECT_FALSE(form->comboObjectType.enabled());
    EXPECT_FALSE(form->pmLoadImage.enabled());
    EXPECT_TRUE(form->PreviewTimer.enabled());
    form->PreviewTimer.tick();
    // Presses during the preview place nothing.
    Press(1, 1);
    EXPECT_TRUE(form->Measures.Objects.empty());
    // The grab polls once more and takes the newest frame.
    form->sbCaptureClick();
    EXPECT_FALSE(form->PreviewRunning());
    EXPECT_FALSE(form->sbCapture.down());
    EXPECT_FALSE(device.open);
    EXPECT_TRUE(form->PicturePresent);
    EXPECT_TRUE(form->comboObjectType.enabled());
    EXPECT_EQ(form->Picture.Width, 4);
    EXPECT_EQ(form->CleanPicture.Height, 3);
    EXPECT_EQ(Shown(3, 2), RGBColor(60, 50, 40));
}

TEST_F(CaptureWindow, CrossInMeasuringModeAlsoDuringThePreviewAndTheTextCursorWhileTuning)
{
    using platform::Cursor;
    // Before anything else: also over an empty picture.
    Move(3, 3);
    EXPECT_TRUE(platform::Application::ControlCursorIs(form->Image, Cursor::Cross));
    device.frames = {Flat(4, 3, 10, 20, 30)};
    form->sbCapture.setDown(true);
    form->sbCaptureClick();
    ASSERT_TRUE(form->PreviewRunning());
    EXPECT_TRUE(platform::Application::ControlCursorIs(form->Image, Cursor::Default)); // the start resets it
    form->PreviewTimer.tick();
    Move(2, 2);
    EXPECT_TRUE(platform::Application::ControlCursorIs(form->Image, Cursor::Cross));
    form->sbGrid.setDown(true);
    form->sbGridClick(); // grabs
    ASSERT_FALSE(form->PreviewRunning());
    Move(2, 2);
    EXPECT_TRUE(platform::Application::ControlCursorIs(form->Image, Cursor::Default));

    FloatingWindow = platform::CreateForm<TFloatingWindow>();
    bool typingCursor = false;
    {
        DialogResponder answers;
        answers.answerModal([&typingCursor](platform::Form& f) {
            typingCursor = platform::Application::ScreenCursorIs(Cursor::IBeam);
            static_cast<TFloatingWindow&>(f).edit.setText("240000");
            return ModalResult::Ok;
        });
        form->lbMagnificationClick();
    }
    platform::Form::Free(FloatingWindow);
    FloatingWindow = nullptr;
    EXPECT_TRUE(typingCursor);
    EXPECT_TRUE(platform::Application::ScreenCursorIs(Cursor::Default));
    EXPECT_EQ(Calibration().Tuning, 240000);
    EXPECT_DOUBLE_EQ(Calibration().UmPerDot, 7.5); // 240000 / 320 / 100
}

TEST_F(CaptureWindow, TheWholeViewerShowsThePictureAsItIsDrawn)
{
    StandInViewer viewer;
    LoadGrey(30, 20);
    Press(10, 10); // a white point
    form->pmViewer.click();
    ASSERT_EQ(viewer.whole, (std::pair<int, int>{30, 20}));
    EXPECT_EQ(viewer.shown, 1);
    EXPECT_EQ(viewer.area.GetPixel(10, 10), clWhite);
    EXPECT_EQ(viewer.area.GetPixel(25, 15), RGBColor(0x80, 0x80, 0x80));
}

TEST_F(CaptureWindow, GrabWithoutAFrameKeepsThePreviewAndLostDeviceIsReported)
{
    LoadGrey(60, 40);
    form->sbCapture.setDown(true);
    form->sbCaptureClick();
    {
        DialogResponder answers;
        answers.answerMessage(ModalResult::Ok);
        form->sbCaptureClick();
        EXPECT_NE(answers.shown().at(0).text.find("/dev/video7"), std::string::npos);
    }
    EXPECT_TRUE(form->PreviewRunning());
    EXPECT_FALSE(form->PicturePresent);
    EXPECT_TRUE(form->sbCapture.down());

    device.lostAfterFrames = true;
    DialogResponder answers;
    answers.answerMessage(ModalResult::Ok);
    form->PreviewTimer.tick();
    EXPECT_NE(answers.shown().at(0).text.find("the device is not there"), std::string::npos);
    EXPECT_FALSE(form->PreviewRunning());
    EXPECT_FALSE(device.open);
    EXPECT_FALSE(form->PreviewTimer.enabled());
    EXPECT_FALSE(form->sbCapture.down());
    // The picture from before the preview is back.
    EXPECT_TRUE(form->PicturePresent);
    EXPECT_EQ(form->Picture.Width, 60);
    EXPECT_TRUE(form->comboObjectType.enabled());
}

TEST_F(CaptureWindow, InputAndSizeChoosersAndCancel)
{
    device.inputs = {"Composite", "S-Video"};
    device.sizes = {{4, 3}, {8, 6}};
    std::vector<std::string> asked;
    std::vector<std::optional<int>> picks = {1, 1};
    form->Choose = [&](const std::string& caption, const std::vector<std::string>& items) {
        asked.push_back(caption + ": " + items.back());
        const auto pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    };
    form->sbCapture.setDown(true);
    form->sbCaptureClick();
    EXPECT_EQ(asked, (std::vector<std::string>{"Video Input: S-Video", "Frame Size: 8 x 6"}));
    EXPECT_EQ(device.selectedInput, 1);
    EXPECT_EQ(device.started, (platform::FrameSize{8, 6}));
    ASSERT_TRUE(form->PreviewRunning());
    // Measuring grabs the frame on the way.
    device.frames = {Flat(8, 6, 1, 2, 3)};
    form->sbMeasure.click();
    EXPECT_FALSE(form->PreviewRunning());
    EXPECT_EQ(form->Picture.Width, 8);

    // Cancel in a chooser: the device is released and nothing starts.
    picks = {std::nullopt};
    form->sbCapture.setDown(true);
    form->sbCaptureClick();
    EXPECT_FALSE(form->PreviewRunning());
    EXPECT_FALSE(device.open);
    EXPECT_FALSE(form->sbCapture.down());
    EXPECT_EQ(form->Picture.Width, 8);
}

TEST_F(CaptureWindow, ChooserInTheRealModalLoop)
{
    TCaptureChoiceForm chooser("Frame Size", {"640 x 480", "1280 x 720"});
    const auto run = testenv::RunRealModalLoop(chooser, [](platform::Form& f) {
        auto& c = static_cast<TCaptureChoiceForm&>(f);
        c.cbChoice.userSelect(1);
        c.btOk.click();
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, ModalResult::Ok);
    EXPECT_EQ(chooser.cbChoice.itemIndex(), 1);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
}

// Load Image holds the user's input from before the read until the window
// shows what came: the new picture, or the one it had again, with nothing
// said yet; a message about a file it cannot take comes after, when the
// message can take input.
TEST_F(CaptureWindow, LoadImageHoldsInputUntilTheWindowShowsWhatTheReadBrought)
{
    LoadGrey(50, 30);
    ImageRecord r;
    ASSERT_TRUE(imaging::create(r, 20, 10, 24));
    const std::string jpg = data.file("cloth.jpg"), notes = data.file("notes.jpg");
    ASSERT_TRUE(jpeg::saveFile(jpg, r, 90));
    testenv::WriteFileBytes(notes, {'n', 'o', 't', 'e', 's'});
    const struct {
        std::string path, file;
        bool said;
    } cases[] = {{jpg, "cloth.jpg", false}, {notes, "notes.jpg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DialogResponder answers;
        answers.answerOpenFile(c.path, 2);
        if (c.said)
            answers.answerMessage(ModalResult::Ok);
        const testenv::OutcomeShownWatch watch([&] {
            return std::to_string(form->Image.pictureWidth()) + " x " + std::to_string(form->Image.pictureHeight())
                   + ", " + std::to_string(answers.shown().size()) + " shown";
        });
        form->pmLoadImage.click();
        EXPECT_EQ(watch.steps(),
                  (std::vector<std::string>{"holds input", "reads " + c.file, "shows: 20 x 10, 1 shown"}));
        EXPECT_EQ(answers.shown().size(), c.said ? 2u : 1u);
    }
}

TEST_F(CaptureWindow, LoadByFilterCancelAndFailure)
{
    LoadGrey(50, 30);
    Press(5, 5);
    // Cancel: nothing changes.
    {
        DialogResponder answers;
        answers.answerOpenFile(std::nullopt);
        form->pmLoadImage.click();
    }
    EXPECT_EQ(form->Measures.Objects.size(), 1u);
    // A JPEG read with the bitmap filter fails and changes nothing.
    ImageRecord r;
    ASSERT_TRUE(imaging::create(r, 20, 10, 24));
    const std::string jpg = data.file("cloth.jpg");
    ASSERT_TRUE(jpeg::saveFile(jpg, r, 90));
    {
        DialogResponder answers;
        answers.answerOpenFile(jpg, 1).answerMessage(ModalResult::Ok);
        form->pmLoadImage.click();
    }
    EXPECT_EQ(form->Picture.Width, 50);
    EXPECT_EQ(form->Measures.Objects.size(), 1u);
    // With the JPEG filter it loads, and the measures go.
    {
        DialogResponder answers;
        answers.answerOpenFile(jpg, 2);
        form->pmLoadImage.click();
    }
    EXPECT_EQ(form->Picture.Width, 20);
    EXPECT_TRUE(form->Measures.Objects.empty());
    EXPECT_EQ(form->lbInfo.caption(), "0");
    // A CMYK file, as ImageMagick writes one, shows its colours.
    testpictures::JpegCoding inks;
    inks.inks = testpictures::JpegCoding::Inks::Cmyk;
    const std::string cmyk = data.file("inks.jpg");
    testenv::WriteFileBytes(cmyk, testpictures::encodedJpeg(testpictures::colourPatchPicture(64, 48), inks));
    {
        DialogResponder answers;
        answers.answerOpenFile(cmyk, 2);
        form->pmLoadImage.click();
        EXPECT_EQ(answers.shown().size(), 1u);
    }
    ASSERT_EQ(form->CleanPicture.Width, 64);
    const TColor red = Shown(8, 8);
    EXPECT_NEAR(GetRValue(red), 220, 12);
    EXPECT_NEAR(GetGValue(red), 30, 12);
    EXPECT_NEAR(GetBValue(red), 30, 12);
}

TEST_F(CaptureWindow, PictureBeyondTheWindowsBoundIsRefusedWithAMessage)
{
    LoadGrey(50, 30);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int filter;
    } cases[] = {
        // 16 KB, wider than any camera gives.
        {"wide.bmp", testpictures::bitmapFile(16385, 1, 8, 0, 2, std::vector<std::uint8_t>(16388)), 1},
        // 4.3 KB of runs and 303 bytes of end-of-band runs that would each
        // take the window hundreds of megabytes.
        {"runs.bmp", testpictures::bitmapFile(16384, 8192, 8, 1, 2, testpictures::runLengthRows(16384, 32)), 1},
        {"runs.jpg", testpictures::endOfBandRunJpeg(16384, 8192), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data.file(c.name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        DialogResponder answers;
        answers.answerOpenFile(path, c.filter).answerMessage(ModalResult::Ok);
        form->pmLoadImage.click();
        EXPECT_EQ(answers.shown().size(), 2u);
        if (answers.shown().size() == 2u) {
            EXPECT_NE(answers.shown()[1].text.find("16384 pixels on a side, 16777216 pixels in all, or up to 67108864"),
                      std::string::npos)
                << answers.shown()[1].text;
            EXPECT_NE(answers.shown()[1].text.find(path), std::string::npos);
        }
        EXPECT_EQ(form->Picture.Width, 50);
    }
}

TEST_F(CaptureWindow, SaveAndCopyTheDrawnPicture)
{
    // Nothing to save or copy before a picture.
    form->ImagePopupMenuPopup();
    EXPECT_FALSE(form->pmSaveImage.enabled());
    LoadGrey(40, 20);
    form->ImagePopupMenuPopup();
    EXPECT_TRUE(form->pmSaveImage.enabled());
    Press(10, 10); // a white point
    const std::string jpg = data.file("saved.jpg");
    {
        DialogResponder answers;
        answers.answerSaveFile(jpg, 2);
        form->pmSaveImage.click();
    }
    ImageRecord back;
    ASSERT_TRUE(jpeg::loadFile(jpg, back));
    EXPECT_EQ(back.width, 40);
    const std::string bmpPath = data.file("saved.bmp");
    {
        DialogResponder answers;
        answers.answerSaveFile(bmpPath, 1);
        form->pmSaveImage.click();
    }
    ASSERT_TRUE(bmp::loadFile(bmpPath, back));
    EXPECT_EQ(back.row(10)[30], 0xFF); // the point, drawn on the saved picture
    EXPECT_EQ(back.row(0)[0], 0x80);

    platform::ToolkitPictureClipboard clipboard;
    SetPictureClipboard(&clipboard);
    form->pmCopyToClipboard.click();
    SetPictureClipboard(nullptr);
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> rows;
    ASSERT_TRUE(platform::ToolkitPictureClipboard::ReadPicture(w, h, rows));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
}

TEST_F(CaptureWindow, MeasuringSessionDrawsOnThePicture)
{
    LoadGrey(120, 80);
    const TColor grey = RGBColor(0x80, 0x80, 0x80);
    form->comboObjectType.setItemIndex(1);
    form->comboObjectTypeChange();
    Press(10, 60);
    Move(40, 20); // 3-4-5 x 10: 50 pixels
    EXPECT_EQ(form->lbInfo.caption(), "469 um");
    Press(40, 20);
    // Pixels of the line in the grid colour (white); its middle (25, 40).
    EXPECT_EQ(Shown(25, 40), clWhite);
    EXPECT_EQ(Shown(100, 70), grey);
    // A circle with a 20-pixel diameter around (80, 40): its rim and centre dot.
    form->comboObjectType.setItemIndex(4);
    form->comboObjectTypeChange();
    Press(70, 40);
    Press(90, 40);
    EXPECT_EQ(form->lbInfo.caption(), "L = 188 um, S = 27612 um\u00B2"); // r 10: 187.5 -> 188; 100 pi x 87.89 = 27611.6
    EXPECT_EQ(Shown(80, 30), clWhite); // top of the rim
    EXPECT_EQ(Shown(80, 40), clWhite); // centre dot
    form->sbUndo.click();
    EXPECT_EQ(Shown(80, 30), grey);
    EXPECT_EQ(form->lbInfo.caption(), "469 um");
    form->sbUndo.click();
    EXPECT_EQ(form->lbInfo.caption(), "0");
    EXPECT_EQ(Shown(25, 40), grey);
    // The right button places nothing.
    form->ImageMouseDown(platform::MouseButton::Right, {}, 5, 5);
    EXPECT_TRUE(form->Measures.Objects.empty());
    // A line ending in the bottom-right corner: its readout ("94 um", black on
    // the grid colour) is moved in to lie whole inside the picture.
    platform::ToolkitTextGlyphs glyphs;
    SetTextGlyphs(&glyphs);
    form->comboObjectType.setItemIndex(1);
    form->comboObjectTypeChange();
    Press(109, 79);
    Press(119, 79);
    EXPECT_EQ(form->lbInfo.caption(), "94 um");
    EXPECT_NE(Shown(119, 79), grey); // the text's box reaches the corner
    EXPECT_NE(Shown(95, 70), grey);  // and lies left of the line's end
    EXPECT_EQ(Shown(95, 60), grey);
    SetTextGlyphs(nullptr);
}

TEST_F(CaptureWindow, CalibrationEntries)
{
    {
        DialogResponder answers;
        answers.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
        form->comboMagnification.setText("abc");
        form->comboMagnificationChange();
        // U+202E typed in stays between U+2068 and U+2069 inside the quotes.
        Enter(form->edSize, "\u200F\u202ERTL");
        ASSERT_EQ(answers.shown().size(), 2u);
        EXPECT_EQ(answers.shown()[0].text, "'\u200E\u2068abc\u2069' is not a valid integer value");
        EXPECT_EQ(answers.shown()[1].text, "'\u200E\u2068\u200F\u202ERTL\u2069' is not a valid integer value");
    }
    EXPECT_DOUBLE_EQ(Calibration().UmPerDot, 9.375);
    form->comboMagnification.setText("40");
    form->comboMagnificationChange();
    EXPECT_DOUBLE_EQ(Calibration().UmPerDot, 23.4375);
    Enter(form->edSize, "0");
    EXPECT_EQ(Calibration().MarkerSize, 5);
    Enter(form->edSize, "8");
    EXPECT_EQ(Calibration().MarkerSize, 8);
    // Closing minimises and remembers that the window was closed.
    platform::CloseAction action = platform::CloseAction::Free;
    form->FormClose(action);
    EXPECT_EQ(action, platform::CloseAction::Minimize);
    EXPECT_FALSE(platform::IniFile(data.file("Main.ini")).readBool("Capture", "Visible", true));
    form->FormDestroy();
    EXPECT_EQ(platform::IniFile(data.file("Main.ini")).readString("Capture", "UM/DOT", ""), "23.4375");
}

TEST_F(CaptureWindow, GridTracingWritesTheCurrentBar)
{
    LoadGrey(440, 440);
    form->ImageScrollBox.setBounds(2, 71, 600, 600); // larger than the picture
    form->sbGrid.click();
    EXPECT_TRUE(form->pnGrid.visible());
    // A typo keeps the grid there is.
    Enter(form->edWale, "10");
    ASSERT_EQ(form->Grid.Wales(), 10);
    {
        DialogResponder answers;
        answers.answerMessage(ModalResult::Ok);
        Enter(form->edCourse, "1O");
    }
    EXPECT_EQ(form->Grid.Courses(), 10);
    form->edCourse.setText("10");
    Enter(form->edWale, "1");
    EXPECT_EQ(form->edWale.text(), "2");
    EXPECT_EQ(form->edCourse.text(), "2");
    form->edWale.setText("10");
    form->edCourse.setText("10");
    form->sbSet.click();
    EXPECT_EQ(form->Grid.At(9, 9), (GridPoint{380, 380}));
    EXPECT_EQ(Shown(380, 380), clWhite);

    // Path mode: column 9 of the bottom row is needle 0 of course 0, whose b was 0.
    form->sbPath.setDown(true);
    form->sbPathClick();
    const std::size_t before = main.notices.size();
    Press(381, 379);
    const Kiv& bar = *main.design.BarAt(0);
    EXPECT_EQ(bar.ChainLinks[0].a, 0);
    EXPECT_EQ(bar.ChainLinks[0].b, 1);
    ASSERT_EQ(main.notices.size(), before + 1);
    EXPECT_EQ(main.notices.back().change, DesignChange::Lapping);
    EXPECT_EQ(main.notices.back().from, form);
    EXPECT_EQ(form->PathLinks.size(), 4u);

    // Dragging an inner point in move mode.
    form->sbGridMove.setDown(true);
    form->sbGridMoveClick();
    Press(100, 100);
    EXPECT_EQ(form->Dragging, 1u);
    Move(110, 105);
    form->ImageMouseUp(platform::MouseButton::Left, 110, 105);
    EXPECT_EQ(form->Dragging, 0u);
    EXPECT_EQ(form->Grid.At(2, 2), (GridPoint{110, 105}));

    // The grid colour from the palette window; a cancelled pick or a press
    // outside the circle changes nothing.
    PaletteForm = platform::CreateForm<TPaletteForm>();
    {
        DialogResponder r;
        r.answerModal([](platform::Form&) { return ModalResult::Cancel; });
        r.answerModal([](platform::Form&) {
            PaletteForm->DIB256Palette.SetNormal(5, 255, 0, 0);
            PaletteForm->DIB256Palette.SetChoiceIndex(5);
            return ModalResult::Ok;
        });
        form->spGridColorMouseDown(platform::MouseButton::Left, 12, 12);
        EXPECT_EQ(form->spGridColor.brush().Color, clWhite);
        form->spGridColorMouseDown(platform::MouseButton::Left, 0, 0); // 12 x 12 x 2 from the centre
        form->spGridColorMouseDown(platform::MouseButton::Left, 14, 10);
    }
    platform::Form::Free(PaletteForm);
    EXPECT_EQ(form->spGridColor.brush().Color, 0x0000FFu);
    EXPECT_EQ(Shown(380, 380), 0x0000FFu); // the grid drawn again in red

    // Back to measuring: a refresh of the path keeps the measures in view.
    form->sbMeasure.click();
    Press(300, 200);
    form->RefreshPath();
    EXPECT_EQ(Shown(300, 200), 0x0000FFu);
    EXPECT_EQ(Shown(380, 380), RGBColor(0x80, 0x80, 0x80));
}

} // namespace

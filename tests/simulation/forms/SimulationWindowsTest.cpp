// The simulation window and the advanced settings window, against a stand-in
// main window: runs from the edits, the button and the zoom menu, the
// warnings and refusals, the view and its scroll bars, the whole viewer,
// save, copy, the 3D mapping submenu, Reset and the advanced options.

#include "simulation/forms/SimulationAdvSetForm.h"
#include "simulation/forms/SimulationForm.h"

#include "app/LanguageDataFolder.h"
#include "colour/forms/PaletteForm.h"
#include "common/forms/PictureViewer.h"
#include "pictures/JpegCodec.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolkitClipboard.h"
#include "simulation/LappingSamples.h"
#include "simulation/SimulationMenus.h"
#include "simulation/SimulationRun.h"
#include "simulation/SimulationSettings.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

namespace fs = std::filesystem;

// Opens the file in binary mode, so the JPEG and BMP bytes the save test inspects arrive without
// newline translation.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The two istreambuf_iterators copy every byte up to the end of the file, with none of the
    // whitespace skipping that formatted extraction would do.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A viewer that keeps what it was given.
class StandInViewer : public IPictureViewer {
public:
    // Registers itself as the picture viewer for as long as it lives; the destructor passes
    // nullptr, so the registration never outlasts the object.
    StandInViewer() { SetPictureViewer(this); }
    ~StandInViewer() override { SetPictureViewer(nullptr); }
    // Allocates a 24-bit area of exactly the requested size and returns it, or nullptr if Create
    // fails; the tests afterwards read the repeated picture back out of this area.
    TDravinaBitmap* PrepareViewerPicture(int width, int height) override
    {
        return area.Create(width, height, 24) ? &area : nullptr;
    }
    // The whole picture goes into the same area, so both requests end in one bitmap the test can
    // read.
    TDravinaBitmap* PrepareWholePicture(int width, int height) override { return PrepareViewerPicture(width, height); }
    // Counts the calls, so a test can check that the viewer was shown exactly once.
    void ShowViewerPicture() override { ++shown; }
    TDravinaBitmap area;
    int shown = 0;
};

// Both windows over a design of two bars and 4 courses on a machine of gauge
// 28 and 42 inch, in a main window of 1000 x 700.
class SimulationWindow : public ::testing::Test {
protected:
    // Builds the design before either window exists: gauge 28, width 42, 4 courses, a recoloured
    // first yarn, a second yarn and two bars. The advanced window is then created and stored in
    // its global before the simulation window is created and stored in its own.
    SimulationWindow()
    {
        main.design.header.Gauge = 28;
        main.design.header.Width = 42;
        main.design.header.Course = 4;
        KivLayer& layer = main.design.layer;
        layer.Yarns[0]->Colour = 0xF0F0F0;
        samples::AddYarn(layer).Colour = 0x2020D0;
        samples::AddBar(layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
        samples::AddBar(layer, {{1, 0}, {2, 3}, {1, 0}, {2, 3}}, {{1, 1, 1, 0}});
        adv = platform::CreateForm<TSimulationAdvSetForm>();
        SimulationAdvSetForm = adv;
        form = platform::CreateForm<TSimulationForm>();
        SimulationForm = form;
    }
    // Frees the windows in the reverse order of their creation.
    ~SimulationWindow() override
    {
        platform::Form::Free(form);
        platform::Form::Free(adv);
    }

    // Types the text into the edit and presses Enter.
    static void Enter(platform::Edit& edit, const std::string& text)
    {
        edit.setText(text);
        // Code 13 is the carriage return that Enter sends; the handler gets the char by reference,
        // so it may change or clear it.
        char key = 13;
        edit.fire([&] { edit.onKeyPress(key); });
    }

    // A picture of the given size with a pattern, as if rendered.
    void MakePicture(int width, int height)
    {
        // Each pixel's three bytes are x, y and x / 256 + 7 x (y / 256), all cut to 8 bits; pixel
        // (300, 10) gets 44, 10, 1. Nearby rows and columns therefore differ, and a copy taken
        // from the wrong offset shows. ShowPicture then updates the view and the scroll bars as a
        // finished run would.
        ASSERT_TRUE(form->Picture.Create(width, height, 24));
        ImageRecord& r = *form->Picture.GetHandle();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                r.row(y)[3 * x] = static_cast<std::uint8_t>(x);
                r.row(y)[3 * x + 1] = static_cast<std::uint8_t>(y);
                r.row(y)[3 * x + 2] = static_cast<std::uint8_t>(x / 256 + 7 * (y / 256));
            }
        form->ShowPicture();
    }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    TSimulationAdvSetForm* adv = nullptr;
    TSimulationForm* form = nullptr;
};

TEST_F(SimulationWindow, ArrangeWindowTakesTheLowerLeftQuarterOrTheLeftHalf)
{
    // The window starts at 348, half of the 696 of height it spans once the capture window is off.
    EXPECT_EQ(form->bounds(), (platform::Rect{0, 348, 394, 348}));
    EXPECT_FALSE(form->AboutPanel.visible());
    // The view lies left of the settings.
    EXPECT_LT(form->SimulationScrollBox.left() + form->SimulationScrollBox.width(), form->gbSimulation.left());
    // The horizontal scroll bar sits 2 pixels below the view.
    EXPECT_EQ(form->HorzScrollBar.top(), form->SimulationScrollBox.top() + form->SimulationScrollBox.height() + 2);

    // Writing false to Capture/Visible changes nothing until ArrangeWindow runs again, because the
    // layout is worked out there.
    platform::IniFile(data.file("Main.ini")).writeBool("Capture", "Visible", false);
    form->ArrangeWindow();
    EXPECT_EQ(form->bounds(), (platform::Rect{0, 0, 394, 696}));
    EXPECT_TRUE(form->AboutPanel.visible());
    // Full high, the view lies below the settings and the program information.
    EXPECT_GT(form->SimulationScrollBox.top(), form->gbSimulation.top() + form->gbSimulation.height());
    // The program information is only laid out in the full-height arrangement, where AboutPanel is
    // visible.
    EXPECT_EQ(form->lbSystem.caption(), "Lorvane CAD System 3.2.1");
    EXPECT_EQ(form->lbType.caption(), "Tricot Design");
}

TEST_F(SimulationWindow, TextsComeFromTheSimulationTables)
{
    EXPECT_EQ(form->caption(), "Simulation");
    EXPECT_EQ(form->gbSimulation.caption(), "Settings");
    EXPECT_EQ(form->lbCPC.caption(), "Courses/cm");
    EXPECT_EQ(form->pmsmKiv3D.caption(), "3D Mapping");
    EXPECT_EQ(form->pmsmx1_5.caption(), "X 1.5");
    EXPECT_EQ(adv->caption(), "Advanced Simulation Settings");
    EXPECT_EQ(adv->rgEffect.count(), 3);
    // The settings of a new design.
    EXPECT_EQ(form->edSZoom.text(), "4.0");
    EXPECT_EQ(form->edSWidth.text(), "54");
    EXPECT_EQ(form->edSCPC.text(), "20");
    EXPECT_EQ(form->edFuzz.text(), "0");
}

TEST_F(SimulationWindow, EnterInTheEditsRendersWithTheCorrectedSettings)
{
    // The responder records every message box, so the last check of this test proves that none of
    // the four entries warned.
    DialogResponder r;
    // Zoom 1.3 is kept as 1 and 3 tenths; the menu has no item for it, and the check lands on X
    // 1.5.
    Enter(form->edSZoom, "1.3");
    EXPECT_EQ(form->Data.Zoom, 1);
    EXPECT_EQ(form->Data.ZoomTenths, 3);
    ASSERT_GT(form->Picture.Width, 0);
    EXPECT_TRUE(form->pmsmx1_5.checked());
    EXPECT_FALSE(form->pmsmx1.checked());
    // The menu was brought up to date before the picture was made; it is
    // again when it pops up.
    EXPECT_FALSE(form->pmsmSave.enabled());
    // Popping the menu brings its enabled items up to date again, now with a picture in place.
    form->SimulationPopupMenu.popup(0, 0);
    EXPECT_TRUE(form->pmsmSave.enabled());
    EXPECT_EQ(main.formUpdates, 1);

    // A wale of a finished width of 1 inch is small: at zoom 16 it still
    // has a pixel.
    form->Picture.Free();
    // The zoom is set as text without Enter, so only the width entry starts the run. The 0.5 inch
    // width is raised to 1, and zoom 16 still gives a picture.
    form->edSZoom.setText("16");
    Enter(form->edSWidth, "0.5");
    EXPECT_EQ(form->edSWidth.text(), "1");
    EXPECT_EQ(form->Data.Width, 1.0);
    EXPECT_GT(form->Picture.Width, 0);

    form->Picture.Free();
    // A fuzz of 150 is written back to the edit as 99, the same limit the yarn map keeps.
    Enter(form->edFuzz, "150");
    EXPECT_EQ(form->edFuzz.text(), "99");
    EXPECT_EQ(form->Data.Fuzz, 99);
    EXPECT_GT(form->Picture.Width, 0);

    // A minus sign is no whole number: nothing happens.
    form->Picture.Free();
    // The run is refused before anything is drawn: the text stays unchanged, no picture is made
    // and no message appears.
    Enter(form->edFuzz, "-3");
    EXPECT_EQ(form->edFuzz.text(), "-3");
    EXPECT_EQ(form->Picture.Width, 0);
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(SimulationWindow, TheZoomEditTakesOnlyDigitsPointsAndBackspace)
{
    // Rejected keys come back as 0, so they never reach the edit.
    for (const char typed : {'a', '-', ',', ' '}) {
        char key = typed;
        form->edSZoom.fire([&] { form->edSZoom.onKeyPress(key); });
        EXPECT_EQ(key, 0) << typed;
    }
    for (const char typed : {'0', '9', '.', '\b'}) {
        char key = typed;
        form->edSZoom.fire([&] { form->edSZoom.onKeyPress(key); });
        EXPECT_EQ(key, typed);
    }
}

TEST_F(SimulationWindow, SettingsThatFailWarnFromTheZoomAndTheButtonOnly)
{
    DialogResponder r;
    // A failed zoom check warns; the width edit stays silent.
    r.answerMessage(ModalResult::Ok);
    Enter(form->edSZoom, "1.2.3");
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "Please, check the setting menu !");
    EXPECT_EQ(r.shown()[0].caption, "Warning");
    form->edSZoom.setText("4.0");
    // A bad width during an Enter run fails without a message; the count stays at the one zoom
    // warning.
    Enter(form->edSWidth, "4x");
    EXPECT_EQ(r.shown().size(), 1u);

    // A gauge of 0 gives no picture: the run warns instead of dividing by it.
    form->edSWidth.setText("42");
    // The gauge changes in the design after the window was built; the button's run reads it again
    // and refuses it with the same warning.
    main.design.header.Gauge = 0;
    r.answerMessage(ModalResult::Ok);
    form->sbSimulation.click();
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[1].text, "Please, check the setting menu !");
    EXPECT_EQ(form->Picture.Width, 0);
    EXPECT_FALSE(form->CheckSettings());
}

TEST_F(SimulationWindow, APictureBeyondTheLimitIsRefusedWithTheMemoryMessage)
{
    DialogResponder r;
    // A small picture is made first, so the test can prove the refused run left it in place.
    MakePicture(30, 20);
    // 5000 courses at 1 course per cm and zoom 100.9 ask for a picture past the limit, which is
    // refused with an error message instead of being allocated.
    main.design.header.Course = 5000;
    form->edSCPC.setText("1");
    r.answerMessage(ModalResult::Ok);
    Enter(form->edSZoom, "100.9");
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "Not enough memory for the picture.");
    EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Error);
    // Nothing was allocated: the last picture stays.
    EXPECT_EQ(form->Picture.Width, 30);
}

TEST_F(SimulationWindow, TheZoomMenuSetsTheZoomAndRenders)
{
    form->pmsmx8.click();
    EXPECT_EQ(form->edSZoom.text(), "8.0");
    EXPECT_EQ(form->Data.Zoom, 8);
    EXPECT_TRUE(form->pmsmx8.checked());
    EXPECT_GT(form->Picture.Width, 0);
    form->pmsmx1_2.click();
    EXPECT_EQ(form->edSZoom.text(), "1.2");
    EXPECT_EQ(form->Data.ZoomTenths, 2);
    EXPECT_TRUE(form->pmsmx1_2.checked());
    EXPECT_FALSE(form->pmsmx8.checked());
}

TEST_F(SimulationWindow, TheViewShowsThePartAtTheScrollBars)
{
    // A 700 x 500 picture is larger than the view, so each scroll bar's max is the picture size
    // less the view size.
    MakePicture(700, 500);
    const int boxWidth = form->SimulationScrollBox.width();
    const int boxHeight = form->SimulationScrollBox.height();
    ASSERT_GT(boxWidth, 0);
    ASSERT_GT(boxHeight, 0);
    EXPECT_EQ(form->SImage.width(), boxWidth);
    EXPECT_EQ(form->HorzScrollBar.max(), 700 - boxWidth);
    EXPECT_EQ(form->VertScrollBar.max(), 500 - boxHeight);
    form->HorzScrollBar.setPosition(40);
    form->VertScrollBar.setPosition(30);
    // The view's pixels are compared row by row with the picture taken 40 pixels in and 30 rows
    // down, which are the scroll positions; every 17th row is checked.
    const std::vector<std::uint8_t> shown = form->SImage.pictureBgr();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(boxWidth) * boxHeight * 3);
    const ImageRecord& r = *form->Picture.GetHandle();
    for (int y = 0; y < boxHeight; y += 17)
        ASSERT_EQ(std::memcmp(shown.data() + std::size_t(y) * boxWidth * 3, r.row(30 + y) + 40 * 3, boxWidth * 3), 0)
            << y;

    // A picture smaller than the view needs no scrolling.
    MakePicture(50, 40);
    // A picture smaller than the view shrinks the image to its own width, and both maxima drop to
    // 0.
    EXPECT_EQ(form->SImage.width(), 50);
    EXPECT_EQ(form->HorzScrollBar.max(), 0);
    EXPECT_EQ(form->VertScrollBar.max(), 0);
}

TEST_F(SimulationWindow, TheWholeViewerRepeatsThePicture)
{
    // The viewer area is 1800 x 1500 and repeats the picture in tiles, so area pixel (x, y) equals
    // picture pixel (x % 700, y % 400); for example (1234, 987) comes from (534, 187).
    StandInViewer viewer;
    DialogResponder r;
    MakePicture(700, 400);
    form->pmsmViewer.click();
    ASSERT_EQ(viewer.shown, 1);
    ASSERT_EQ(viewer.area.Width, 1800);
    ASSERT_EQ(viewer.area.Height, 1500);
    const struct {
        int x, y;
    } points[] = {{0, 0}, {699, 399}, {700, 0}, {1400 + 399, 1200 + 299}, {1234, 987}};
    for (const auto& p : points)
        EXPECT_EQ(viewer.area.GetPixel(p.x, p.y), form->Picture.GetPixel(p.x % 700, p.y % 400)) << p.x << ", " << p.y;
    EXPECT_TRUE(r.shown().empty());

    // Too wide: the viewer shows its top-left part after saying so.
    MakePicture(2000, 300);
    r.answerMessage(ModalResult::Ok);
    form->pmsmViewer.click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "The picture is too large for the viewer; only part of it is shown.");
    EXPECT_EQ(viewer.area.GetPixel(1799, 1499), form->Picture.GetPixel(1799, 1499 % 300));
}

TEST_F(SimulationWindow, SaveWritesTheVisiblePartInTheFormatOfTheFilter)
{
    MakePicture(700, 500);
    form->HorzScrollBar.setPosition(10);
    DialogResponder r;
    // The name ends in .bmp, yet filter 2 writes JPEG, whose data starts with the bytes FF D8: the
    // filter decides the format, not the extension.
    const std::string jpegPath = data.file("picture.bmp");
    r.answerSaveFile(jpegPath, 2);
    form->pmsmSave.click();
    const std::string jpeg = ReadFile(jpegPath);
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    ImageRecord decoded;
    ASSERT_TRUE(jpeg::loadFile(jpegPath, decoded));
    // The saved image has the view's size, not 700 x 500, because only the visible part is
    // written.
    EXPECT_EQ(decoded.width, form->SimulationScrollBox.width());
    EXPECT_EQ(decoded.height, form->SimulationScrollBox.height());

    const std::string bmpPath = data.file("picture2.bmp");
    r.answerSaveFile(bmpPath, 1);
    form->pmsmSave.click();
    EXPECT_EQ(ReadFile(bmpPath).substr(0, 2), "BM");
    EXPECT_TRUE(r.shown().size() == 2u);
}

TEST_F(SimulationWindow, CtrlCCopiesThePicture)
{
    // Code 3 is Ctrl+C; pressed in the fuzz edit, it copies the whole 37 x 21 picture. The
    // clipboard is unregistered before the local object goes out of scope.
    platform::ToolkitPictureClipboard clipboard;
    SetPictureClipboard(&clipboard);
    MakePicture(37, 21);
    char key = 3;
    form->edFuzz.fire([&] { form->edFuzz.onKeyPress(key); });
    SetPictureClipboard(nullptr);
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> rows;
    ASSERT_TRUE(platform::ToolkitPictureClipboard::ReadPicture(w, h, rows));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
}

TEST_F(SimulationWindow, The3DSubmenuListsTheInstalledVersionsLastToFirst)
{
    DialogResponder r;
    // None installed: the item itself says so.
    MakePicture(30, 20);
    // With no versions under the key the submenu has no items, and clicking it shows a message
    // instead.
    form->UpdateMenus();
    EXPECT_EQ(form->pmsmKiv3D.count(), 0);
    r.answerMessage(ModalResult::Ok);
    form->pmsmKiv3D.click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "No 3D mapping program is installed.");

    {
        // The registry object lives in its own block, so it is gone before the popup reads the
        // keys.
        platform::RegistryIni registry(kKiv3DKey);
        for (const char* version : {"3.0", "2.10", "Tools", "12.345"})
            registry.writeString(std::string(version) + "\\Directory", "bin", "/nowhere");
    }
    form->SimulationPopupMenu.popup(0, 0);
    // Of the four keys only "3.0" and "2.10" become items: "2.10" comes first, and "3.0" second
    // with tag 1. The submenu itself has no click handler once it has items.
    ASSERT_EQ(form->pmsmKiv3D.count(), 2);
    EXPECT_EQ(form->pmsmKiv3D.item(0)->caption(), "2.10");
    EXPECT_EQ(form->pmsmKiv3D.item(1)->caption(), "3.0");
    EXPECT_EQ(form->pmsmKiv3D.item(1)->tag, 1);
    EXPECT_FALSE(form->pmsmKiv3D.onClick);
    // A version whose program is not there starts nothing and says nothing.
    form->pmsmKiv3D.item(0)->click();
    EXPECT_EQ(r.shown().size(), 1u);
    // Removes the stored keys, so later tests find no installed version.
    fs::remove_all(platform::RegistryIni::storeFolder(kKiv3DKey));
}

TEST_F(SimulationWindow, WithoutAPictureTheMenuOffersOnlyTheZoom)
{
    // With no picture, viewer, copy, save and 3D mapping are all disabled; the zoom check still
    // follows the default 4.0.
    form->UpdateMenus();
    EXPECT_FALSE(form->pmsmViewer.enabled());
    EXPECT_FALSE(form->pmsmToClipBoard.enabled());
    EXPECT_FALSE(form->pmsmSave.enabled());
    EXPECT_FALSE(form->pmsmKiv3D.enabled());
    EXPECT_TRUE(form->pmsmx4.checked());
}

TEST_F(SimulationWindow, ResetGivesTheDefaultsButKeepsTheRandomness)
{
    // The record is changed directly, and ShowSettings copies it to the advanced controls;
    // Optimize 0 shows as a checked No-optimize box.
    MakePicture(30, 20);
    form->Data.Zoom = 8;
    form->Data.Fuzz = 5;
    form->Data.Optimize = 0;
    form->Data.ColorOnColor = 1;
    form->Data.Effect = 2;
    form->Data.Intensity = 9;
    form->Data.Invert = 1;
    form->Data.Randomness = 1;
    adv->ShowSettings();
    EXPECT_TRUE(adv->cbNoOptimize.checked());
    EXPECT_EQ(adv->tbPower.position(), 9);

    // Reset drops the picture and restores the default settings, but Randomness stays 1, both in
    // the record and on its box.
    form->Reset();
    EXPECT_EQ(form->Picture.Width, 0);
    EXPECT_EQ(form->SImage.width(), 0);
    EXPECT_EQ(form->edSZoom.text(), "4.0");
    EXPECT_EQ(form->edFuzz.text(), "0");
    EXPECT_FALSE(adv->cbNoOptimize.checked());
    EXPECT_FALSE(adv->cbColorOnColor.checked());
    EXPECT_EQ(adv->rgEffect.itemIndex(), 0);
    EXPECT_EQ(adv->tbPower.position(), 4);
    EXPECT_FALSE(adv->cbInvert.checked());
    EXPECT_TRUE(adv->cbrandomness.checked());
    EXPECT_EQ(form->Data.Randomness, 1);
}

TEST_F(SimulationWindow, TheAdvancedOptionsWriteTheRecordAtOnce)
{
    // Each advanced control writes to the record at once, with no run; checking No optimize stores
    // Optimize 0.
    adv->cbNoOptimize.setChecked(true);
    EXPECT_EQ(form->Data.Optimize, 0);
    adv->cbColorOnColor.setChecked(true);
    EXPECT_EQ(form->Data.ColorOnColor, 1);
    adv->rgEffect.setItemIndex(2);
    EXPECT_EQ(form->Data.Effect, 2);
    adv->tbPower.setPosition(7);
    EXPECT_EQ(form->Data.Intensity, 7);
    adv->cbInvert.setChecked(true);
    EXPECT_EQ(form->Data.Invert, 1);
    adv->cbrandomness.setChecked(true);
    EXPECT_EQ(form->Data.Randomness, 1);

    // The Advanced button shows and hides the window.
    form->sbAdvanced.click();
    EXPECT_TRUE(adv->visible());
    form->sbAdvanced.click();
    EXPECT_FALSE(adv->visible());
}

// The pixels of the picture that are exactly the colour, as a mask.
std::vector<bool> PixelsOfColour(const TDravinaBitmap& picture, std::uint32_t colour)
{
    // The mask runs row by row, so index k stands for pixel (k % Width, k / Width); the mirror
    // check below relies on this.
    std::vector<bool> mask;
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x)
            mask.push_back(picture.GetPixel(x, y) == colour);
    return mask;
}

TEST_F(SimulationWindow, TheBackgroundSwatchAndTheBackViewBoxRender)
{
    // With the default settings the grey background shows somewhere in the picture.
    form->sbSimulation.click();
    const std::vector<bool> grey = PixelsOfColour(form->Picture, 0x808080);
    ASSERT_NE(std::count(grey.begin(), grey.end(), true), 0);

    // The colour picked in the palette window fills exactly where the grey
    // background showed; a cancelled pick changes nothing.
    PaletteForm = platform::CreateForm<TPaletteForm>();
    DialogResponder r;
    r.answerModal([](platform::Form&) { return platform::ModalResult::Cancel; });
    r.answerModal([](platform::Form&) {
        PaletteForm->DIB256Palette.SetNormal(5, 255, 0, 0);
        PaletteForm->DIB256Palette.SetChoiceIndex(5);
        return platform::ModalResult::Ok;
    });
    form->spBGColor.fire([&] { form->spBGColor.onMouseDown(platform::MouseButton::Left, {}, 3, 3); });
    EXPECT_EQ(form->Data.BackgroundColor, 0x808080);
    form->spBGColor.fire([&] { form->spBGColor.onMouseDown(platform::MouseButton::Left, {}, 3, 3); });
    platform::Form::Free(PaletteForm);
    EXPECT_EQ(form->Data.BackgroundColor, 0x0000FF);
    // The new colour covers exactly the pixels that were grey, so the run repeated the same fabric
    // with only the background changed.
    const std::vector<bool> front = PixelsOfColour(form->Picture, 0x0000FF);
    EXPECT_EQ(front, grey);
    // The right button picks nothing.
    form->spBGColor.fire([&] { form->spBGColor.onMouseDown(platform::MouseButton::Right, {}, 3, 3); });

    // The back view shows the same fabric from behind: the background shows
    // through at the mirror places of each tile (column x of a tile becomes
    // column tile width - 1 - x).
    const SimulationSize size = SimulationSizeOf(form->Data, RepeatWalesOf(main.design.layer), 4);
    const auto tileWidth = static_cast<std::int32_t>(size.TileWidth);
    form->Picture.Free();
    // Checking the box stores BackView 1 and renders again.
    form->cbBack.setChecked(true);
    EXPECT_EQ(form->Data.BackView, 1);
    ASSERT_EQ(form->Picture.Width % tileWidth, 0);
    const std::vector<bool> back = PixelsOfColour(form->Picture, 0x0000FF);
    ASSERT_EQ(back.size(), front.size());
    std::vector<bool> mirrored(front.size());
    const std::int32_t width = form->Picture.Width;
    for (std::size_t k = 0; k < front.size(); ++k) {
        const std::int32_t x = static_cast<std::int32_t>(k % width);
        // The column keeps its tile and turns around inside it; with tile width 10, column 13
        // (column 3 of the second tile) becomes 10 + 9 - 3 = 16.
        const std::int32_t mirror = x - x % tileWidth + tileWidth - 1 - x % tileWidth;
        // Subtracting x and adding mirror keeps the row and swaps only the column.
        mirrored[k - x + mirror] = front[k];
    }
    EXPECT_EQ(back, mirrored);

    // Showing a record with the back view set renders nothing.
    form->Picture.Free();
    // ShowSettings copies the record to the box without starting a run, so the freed picture stays
    // empty.
    form->Data.BackView = 0;
    form->ShowSettings();
    EXPECT_FALSE(form->cbBack.checked());
    EXPECT_EQ(form->Picture.Width, 0);
}

} // namespace

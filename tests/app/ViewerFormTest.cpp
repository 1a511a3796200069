#include "app/ViewerForm.h"

#include "app/LanguageDataFolder.h"
#include "pictures/BmpCodec.h"
#include "pictures/JpegCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolkitClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

using platform::DialogResponder;
using platform::ModalResult;
using platform::MouseButton;

namespace {

// A viewer made as start-up makes it, in a scratch data folder.
class Viewer : public ::testing::Test {
protected:
    explicit Viewer(const std::string& language = "English") : data(language) { v.runCreate(); }

    // Sizes the window and the picture as the callers do, fills the picture
    // with a pattern, and shows it.
    void showPicture(int clientW, int clientH, int pictureW, int pictureH, bool scrollBars = true)
    {
        v.setClientSize(clientW, clientH);
        v.Image.setBounds(0, 0, pictureW, pictureH);
        TDravinaBitmap& b = v.ImageBitmap();
        ASSERT_TRUE(b.Create(pictureW, pictureH, 24));
        ASSERT_TRUE(b.BeginRowAccess());
        for (int y = 0; y < pictureH; ++y) {
            std::uint8_t* row = b.GetRow(y);
            for (int x = 0; x < pictureW; ++x) {
                row[x * 3] = static_cast<std::uint8_t>(x * 7);
                row[x * 3 + 1] = static_cast<std::uint8_t>(y * 5);
                row[x * 3 + 2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 200 : 40);
            }
            b.PutRow(y);
        }
        b.EndRowAccess();
        if (scrollBars)
            v.PlaceScrollBars();
        else
            v.HideScrollBars();
        v.showForm();
        v.Repaint();
    }

    void drag(int fromX, int fromY, int toX, int toY)
    {
        v.Image.fire([&] { v.Image.onMouseDown(MouseButton::Left, {}, fromX, fromY); });
        v.Image.fire([&] { v.Image.onMouseUp(MouseButton::Left, {}, toX, toY); });
    }

    void key(int code)
    {
        v.focusEater.fire([&] { v.focusEater.onKeyDown(code, {}); });
    }

    testenv::LanguageDataFolder data;
    TViewer_F v;
};

class KoreanViewer : public Viewer {
protected:
    KoreanViewer() : Viewer("Korean") {}
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Viewer, CreationSetsTextsAndTheSaveDialog)
{
    EXPECT_EQ(v.caption(), "Picture Viewer");
    EXPECT_EQ(v.pmvToClipBoard.caption(), "&Copy to Clipboard");
    EXPECT_EQ(v.pmvSave.caption(), "&Save Picture...");
    EXPECT_EQ(v.Image.popupMenu(), &v.ViewerPopupMenu);
    EXPECT_EQ(v.SavePictureDialog.initialDir, data.file("bmp"));
    EXPECT_EQ(v.SavePictureDialog.defaultExt, "bmp");
    EXPECT_EQ(v.SavePictureDialog.fileName, "Noname1");
    EXPECT_EQ(v.SavePictureDialog.filter, "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg");
    EXPECT_EQ(v.focusEater.top(), -30);
    EXPECT_EQ(v.clientWidth(), 364);
    EXPECT_EQ(v.clientHeight(), 446);
}

TEST_F(KoreanViewer, TextsComeFromTheChosenLanguage)
{
    EXPECT_EQ(v.caption(), "\xEA\xB7\xB8\xEB\xA6\xBC \xEB\xB7\xB0\xEC\x96\xB4"); // 그림 뷰어
    EXPECT_EQ(v.pmvSave.caption(), "\xEA\xB7\xB8\xEB\xA6\xBC \xEC\xA0\x80\xEC\x9E\xA5(&S)...");
}

TEST_F(Viewer, ScrollBarsAlongTheEdgesOfTheClientArea)
{
    showPicture(1000, 700, 1800, 1500);
    EXPECT_EQ(v.clientWidth(), 1000);
    EXPECT_EQ(v.clientHeight(), 700);
    EXPECT_EQ(v.scHori.bounds(), (platform::Rect{0, 684, 984, 16}));
    EXPECT_EQ(v.scVert.bounds(), (platform::Rect{984, 0, 16, 684}));
    EXPECT_EQ(v.pnCorner.bounds(), (platform::Rect{984, 684, 16, 16}));
    EXPECT_TRUE(v.scHori.visible());
    EXPECT_EQ(v.scHori.position(), 0);
    EXPECT_EQ(v.Image.left(), 0);
    // The image control shows the picture's pixels.
    const std::vector<std::uint8_t> shown = v.Image.pictureBgr();
    ASSERT_EQ(shown.size(), 1800u * 1500u * 3u);
    EXPECT_EQ(shown[(10 * 1800 + 20) * 3], static_cast<std::uint8_t>(20 * 7));
    EXPECT_EQ(shown[(10 * 1800 + 20) * 3 + 1], 50);
}

// Other windows fill the viewer through the picture-viewer interface: the
// window takes the screen less 20 pixels (all of it fits when there are no
// frames), the picture the size asked for.
TEST_F(Viewer, OtherWindowsFillItThroughThePictureViewer)
{
    ASSERT_EQ(PictureViewer(), &v);
    v.scHori.setPosition(30);
    TDravinaBitmap* area = PictureViewer()->PrepareViewerPicture(1800, 1500);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area, &v.ImageBitmap());
    EXPECT_EQ(area->Width, 1800);
    EXPECT_EQ(area->BitsPerPixel, 24);
    // The tests' screen is 800 x 600.
    const int w = 800 - 20, h = 600 - 20;
    EXPECT_EQ(v.clientWidth(), w);
    EXPECT_EQ(v.clientHeight(), h);
    // Without a window manager's frame it lies 10 pixels in from the screen's edges.
    EXPECT_EQ(v.bounds().left, 10);
    EXPECT_EQ(v.bounds().top, 10);
    EXPECT_EQ(v.Image.bounds(), (platform::Rect{0, 0, 1800, 1500}));
    EXPECT_EQ(v.scHori.bounds(), (platform::Rect{0, h - 16, w - 16, 16}));
    EXPECT_EQ(v.scHori.position(), 0);
    area->FillRect(0x00FF00, {0, 0, 1800, 1500});
    PictureViewer()->ShowViewerPicture();
    EXPECT_TRUE(v.visible());
    EXPECT_EQ(v.Image.pictureBgr()[1], 0xFF);
}

// The capture window shows its picture whole: no scroll bars, no corner
// panel, the window the picture's width + 6 by its height + 29 with its frame
// (the tests' windows have none).
TEST_F(Viewer, APictureShownWholeHasNoScrollBarsAndAWindowOfItsSize)
{
    v.scHori.setPosition(30);
    PictureViewer()->PrepareViewerPicture(1800, 1500);
    TDravinaBitmap* area = PictureViewer()->PrepareWholePicture(320, 240);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Width, 320);
    EXPECT_EQ(area->Height, 240);
    EXPECT_EQ(area->BitsPerPixel, 24);
    const platform::Margins frame = v.frameMargins();
    EXPECT_EQ(v.bounds().width + frame.left + frame.right, 326);
    EXPECT_EQ(v.bounds().height + frame.top + frame.bottom, 269);
    EXPECT_EQ(v.Image.bounds(), (platform::Rect{0, 0, 320, 240}));
    PictureViewer()->ShowViewerPicture();
    EXPECT_FALSE(v.scHori.visible());
    EXPECT_FALSE(v.scVert.visible());
    EXPECT_FALSE(v.pnCorner.visible());
    EXPECT_EQ(v.scHori.position(), 0);
}

struct DragCase {
    const char* name;
    int pictureW, pictureH;
    bool scrollBars;
    int expectedHori, expectedVert; // positions after dragging 50 left and 30 up
    int expectedLeft, expectedTop;
};

TEST_F(Viewer, DraggingScrollsPicturesWiderEqualAndNarrowerThanTheWindow)
{
    // The window's client area is 1000 x 700 throughout.
    const DragCase cases[] = {
        // 50 x 100 / 816 = 6, shifted by 6 x 816 / 100 = 48; 30 x 100 / 816 = 3 -> 24.
        {"wider and taller", 1800, 1500, true, 6, 3, -48, -24},
        // The range is 16: the drag reaches the end and shifts by 16 at most.
        {"as large as the window, bars hidden", 1000, 700, false, 100, 100, -16, -16},
        // The range is 0: nothing scrolls and nothing divides by it.
        {"16 pixels smaller than the window", 984, 684, true, 0, 0, 0, 0},
        {"much smaller than the window", 300, 200, true, 0, 0, 0, 0},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        showPicture(1000, 700, c.pictureW, c.pictureH, c.scrollBars);
        drag(500, 300, 450, 270);
        EXPECT_EQ(v.scHori.position(), c.expectedHori);
        EXPECT_EQ(v.scVert.position(), c.expectedVert);
        EXPECT_EQ(v.Image.left(), c.expectedLeft);
        EXPECT_EQ(v.Image.top(), c.expectedTop);
    }
}

TEST_F(Viewer, DragsAddUpAndAClickDoesNotMoveThePicture)
{
    showPicture(1000, 700, 1800, 1500);
    drag(500, 300, 450, 300);
    ASSERT_EQ(v.scHori.position(), 6);
    ASSERT_EQ(v.Image.left(), -48);
    // 48 + 100 pixels: 148 x 100 / 816 = 18.
    drag(600, 300, 500, 300);
    EXPECT_EQ(v.scHori.position(), 18);
    EXPECT_EQ(v.Image.left(), -146);
    // 146 x 100 / 816 would give 17: a click must not move the picture back.
    drag(200, 100, 200, 100);
    EXPECT_EQ(v.scHori.position(), 18);
    EXPECT_EQ(v.Image.left(), -146);
    // A right-button press and release (the popup menu's) likewise.
    v.Image.fire([&] { v.Image.onMouseDown(MouseButton::Right, {}, 10, 10); });
    v.Image.fire([&] { v.Image.onMouseUp(MouseButton::Right, {}, 10, 10); });
    EXPECT_EQ(v.scHori.position(), 18);
    // Dragging back past the start stops at 0.
    drag(100, 100, 900, 100);
    EXPECT_EQ(v.scHori.position(), 0);
    EXPECT_EQ(v.Image.left(), 0);
}

TEST_F(Viewer, ArrowKeysMoveTheScrollBarsByOnePercent)
{
    showPicture(1000, 700, 1800, 1500);
    for (int i = 0; i < 5; ++i)
        key(platform::vk::Right);
    EXPECT_EQ(v.scHori.position(), 5);
    EXPECT_EQ(v.Image.left(), -40); // 5 x 816 / 100
    key(platform::vk::Left);
    EXPECT_EQ(v.scHori.position(), 4);
    key(platform::vk::Down);
    key(platform::vk::Down);
    EXPECT_EQ(v.scVert.position(), 2);
    EXPECT_EQ(v.Image.top(), -(2 * 816 / 100));
    key(platform::vk::Up);
    key(platform::vk::Up);
    key(platform::vk::Up);
    EXPECT_EQ(v.scVert.position(), 0);
    // A disabled bar does not move, and a disabled bar's picture is not scrolled.
    v.scHori.setEnabled(false);
    key(platform::vk::Right);
    EXPECT_EQ(v.scHori.position(), 4);
}

TEST_F(Viewer, ADoubleClickClosesTheViewerAndKeepsItsState)
{
    showPicture(1000, 700, 1800, 1500);
    drag(500, 300, 450, 300);
    // The second press of a double click comes first, as a press does.
    v.Image.fire([&] { v.Image.onMouseDown(MouseButton::Left, {}, 10, 10); });
    v.Image.fire([&] { v.Image.onDblClick(); });
    EXPECT_FALSE(v.visible());
    v.showForm();
    EXPECT_EQ(v.scHori.position(), 6);
    EXPECT_EQ(v.Image.left(), -48);
}

TEST_F(Viewer, SavesAsBitmapOrJpegByTheChosenFilter)
{
    showPicture(400, 300, 64, 48);
    const std::string bmpPath = data.file("picture.bmp");
    // The filter decides the format, whatever the typed extension.
    const std::string jpgPath = data.file("picture.bmp.jpg");
    const std::string jpegAsNamed = data.file("other.bmp");
    {
        DialogResponder r;
        r.answerSaveFile(bmpPath, 1).answerSaveFile(jpgPath, 2).answerSaveFile(jpegAsNamed, 2);
        v.pmvSave.click();
        v.pmvSave.click();
        v.pmvSave.click();
    }
    ImageRecord back;
    ASSERT_TRUE(bmp::loadFile(bmpPath, back));
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 48);
    ASSERT_EQ(back.bitsPerPixel, 24);
    const ImageRecord& shown = *v.ImageBitmap().GetHandle();
    for (int y = 0; y < 48; ++y)
        ASSERT_EQ(0, std::memcmp(back.row(y), shown.row(y), 64 * 3)) << "row " << y;

    for (const std::string& path : {jpgPath, jpegAsNamed}) {
        SCOPED_TRACE(path);
        const std::string bytes = readFile(path);
        EXPECT_TRUE(jpeg::isJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ImageRecord j;
        const bool loaded = jpeg::loadFile(path, j);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(j.width, 64);
        EXPECT_EQ(j.height, 48);
        if (!loaded || j.width != 64 || j.height != 48)
            continue; // the samples below need the picture
        // Lossy, but close to the picture away from the pattern's edges.
        EXPECT_NEAR(j.row(8)[8 * 3 + 2], shown.row(8)[8 * 3 + 2], 24);
        EXPECT_NEAR(j.row(8)[8 * 3 + 1], shown.row(8)[8 * 3 + 1], 24);
    }
    // The dialog remembers the last name and filter for the next save.
    EXPECT_EQ(v.SavePictureDialog.fileName, jpegAsNamed);
    EXPECT_EQ(v.SavePictureDialog.filterIndex, 2);
}

TEST_F(Viewer, CancelledAndFailedSaves)
{
    showPicture(400, 300, 64, 48);
    const std::string target = data.file("kept.bmp");
    data.folder().write("kept.bmp", "previous");
    DialogResponder r;
    r.answerSaveFile(std::nullopt);
    v.pmvSave.click();
    EXPECT_EQ(readFile(target), "previous");
    // A folder that does not exist: the user is told, nothing else changes.
    r.answerSaveFile(data.file("missing/picture.bmp"), 1).answerMessage(ModalResult::Ok);
    v.pmvSave.click();
    ASSERT_EQ(r.shown().size(), 3u);
    EXPECT_EQ(r.shown()[2].text, "The picture file could not be saved.");
    EXPECT_EQ(r.shown()[2].messageKind, platform::MessageKind::Error);
}

TEST_F(Viewer, CopiesThePictureToTheClipboard)
{
    platform::ToolkitPictureClipboard clipboard;
    SetPictureClipboard(&clipboard);
    showPicture(400, 300, 37, 21);
    v.pmvToClipBoard.click();
    SetPictureClipboard(nullptr);
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> rows;
    ASSERT_TRUE(platform::ToolkitPictureClipboard::ReadPicture(w, h, rows));
    ASSERT_EQ(w, 37);
    ASSERT_EQ(h, 21);
    const ImageRecord& shown = *v.ImageBitmap().GetHandle();
    for (int y = 0; y < 21; ++y)
        ASSERT_EQ(0, std::memcmp(rows.data() + y * 37 * 3, shown.row(y), 37 * 3)) << "row " << y;
}

TEST_F(Viewer, CopiesEightBitPicturesInTheirColours)
{
    platform::ToolkitPictureClipboard clipboard;
    SetPictureClipboard(&clipboard);
    v.setClientSize(200, 200);
    TDravinaBitmap& b = v.ImageBitmap();
    RGBQUAD palette[256] = {};
    palette[3] = {10, 20, 30, 0};
    ASSERT_TRUE(b.Create(5, 4, 8, palette));
    ASSERT_TRUE(b.BeginRowAccess());
    for (int y = 0; y < 4; ++y) {
        std::fill(b.GetRow(y), b.GetRow(y) + 5, std::uint8_t{3});
        b.PutRow(y);
    }
    b.EndRowAccess();
    v.pmvToClipBoard.click();
    SetPictureClipboard(nullptr);
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> rows;
    ASSERT_TRUE(platform::ToolkitPictureClipboard::ReadPicture(w, h, rows));
    ASSERT_EQ(w, 5);
    EXPECT_EQ(rows[0], 10);
    EXPECT_EQ(rows[1], 20);
    EXPECT_EQ(rows[2], 30);
}

TEST_F(Viewer, AnEmptyViewerCopiesAndSavesNothing)
{
    DialogResponder r;
    r.answerSaveFile(data.file("empty.bmp"), 1).answerMessage(ModalResult::Ok);
    v.pmvToClipBoard.click();
    v.pmvSave.click();
    EXPECT_FALSE(std::filesystem::exists(data.file("empty.bmp")));
}

} // namespace

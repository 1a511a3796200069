// The design chart window, headless, against a stand-in main window: the
// chart pipeline and its zoom, the course entry with undo and redo, picking
// and the threading toggle, the Shift-drag selection and the popup's region
// edits, copy and save, the print picture and the design-chart section.

#include "lapping/forms/DesignForm.h"
#include "lapping/forms/DesignViewForm.h"

#include "app/LanguageDataFolder.h"
#include "common/forms/FloatingWindow.h"
#include "document/DesignSize.h"
#include "document/UndoData.h"
#include "lapping/ChartLayout.h"
#include "lapping/LappingText.h"
#include "lapping/LayerChart.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/InputMode3DataForm.h"
#include "pictures/Imaging.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/MemoryStream.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolkitClipboard.h"
#include "support/FuzzReplay.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;
using platform::MouseButton;
using platform::ShiftState;

namespace {

const ShiftState kNoKeys{};
const ShiftState kShift{true, false, false};
const ShiftState kCtrl{false, false, true};
const ShiftState kAlt{false, true, false};
const ShiftState kCtrlShift{true, false, true};

class DesignChart : public ::testing::Test {
protected:
    DesignChart() : store(data.folder().path())
    {
        SetDesignBarCount(main.design.header, main.design.layer, 3);
        main.undo = &store;
        FloatingWindow = platform::CreateForm<TFloatingWindow>();
        form = platform::CreateForm<TDesignForm>();
    }
    ~DesignChart() override
    {
        platform::Form::Free(form);
        platform::Form::Free(FloatingWindow);
        FloatingWindow = nullptr;
    }

    KivLayer& layer() { return main.design.layer; }
    Kiv& bar(int index) { return *layer().Bars[static_cast<std::size_t>(index)]; }

    // The point of the chart image over the middle of needle cell `column` of
    // `course`, or over gap `column` (at the cell's left edge).
    platform::Point at(int column, int course, bool gap = false) const
    {
        const int w = form->CellWidth, h = form->CellHeight;
        const int cx = form->ChartBitmap.Width - column * w - (gap ? 0 : w / 2);
        const int cy = static_cast<int>(form->FullChartHeight) - course * h - h / 2;
        return {cx - form->ChartHScrollBar.position(), cy - form->ChartVScrollBar.position()};
    }

    void click(int column, int course, ShiftState keys = kNoKeys, bool gap = false)
    {
        const platform::Point p = at(column, course, gap);
        keys.left = true;
        form->Chart.fire([&] { form->ChartMouseDown(MouseButton::Left, keys, p.x, p.y); });
        form->Chart.fire([&] { form->ChartMouseUp(MouseButton::Left, keys, p.x, p.y); });
    }

    void move(int column, int course, ShiftState keys = kNoKeys)
    {
        const platform::Point p = at(column, course);
        form->Chart.fire([&] { form->ChartMouseMove(keys, p.x, p.y); });
    }

    static void type(platform::Edit& field, const std::string& text)
    {
        field.setText(text);
        char enter = 13;
        field.fire([&] { field.onKeyPress(enter); });
    }

    static void key(platform::Control& control, char typed)
    {
        control.fire([&] { control.onKeyPress(typed); });
    }

    std::string laps(int index)
    {
        std::ostringstream out;
        for (const ChainLink& l : bar(index).ChainLinks)
            out << l.a << '-' << l.b << ' ';
        return out.str();
    }

    std::string runs(int index)
    {
        std::ostringstream out;
        for (const WaleState& r : bar(index).Threading)
            out << r.Needles << (r.Threaded ? "In" : "Out") << ' ';
        return out.str();
    }

    std::vector<std::uint8_t> shown() const
    {
        const ImageRecord& r = *form->ChartPicture.GetHandle();
        return {r.row(0), r.row(0) + r.bytesPerRow * r.height};
    }

    // Answers the floating input with a text.
    static void answerInput(DialogResponder& r, const std::string& text)
    {
        r.answerModal([text](platform::Form& f) {
            static_cast<TFloatingWindow&>(f).edit.setText(text);
            return ModalResult::Ok;
        });
    }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    undodata store;
    TDesignForm* form = nullptr;
};

TEST_F(DesignChart, LaysTheChartOutAtXOneWithTheBottomRightInView)
{
    EXPECT_EQ(form->caption(), "Design Chart");
    EXPECT_EQ(form->Zoom, 4);
    EXPECT_TRUE(form->pmcx1.checked());
    EXPECT_FALSE(form->pmcx1over2.checked());
    EXPECT_EQ(form->CellWidth, 20);
    // 150 needles and 16 courses of 20 x 20 pixels.
    EXPECT_EQ(form->ChartBitmap.Width, 3000);
    EXPECT_EQ(form->ChartBitmap.Height, 320);
    EXPECT_EQ(form->FullChartHeight, 320);
    // The chart panel sits on the ruler's band at the bottom right.
    const platform::Rect panel = form->ChartRulerPanel.bounds();
    EXPECT_EQ(panel.right(), form->ChartRulerHost.width() - kChartRulerThick);
    EXPECT_EQ(panel.bottom(), form->ChartRulerHost.height() - kChartRulerThick);
    EXPECT_EQ(form->Chart.width(), panel.width);
    EXPECT_EQ(form->ChartPicture.Width, panel.width);
    EXPECT_EQ(form->ChartHScrollBar.max(), 3000 - panel.width);
    EXPECT_EQ(form->ChartHScrollBar.position(), form->ChartHScrollBar.max());
    EXPECT_EQ(form->ChartVScrollBar.position(), form->ChartVScrollBar.max());
    // The structure panel's boxes: three bars, Layer numbering.
    EXPECT_TRUE(form->ModePanel1.visible());
    EXPECT_FALSE(form->ModePanel2.visible());
    EXPECT_TRUE(form->cbLayer3.enabled());
    EXPECT_FALSE(form->cbLayer4.enabled());
    EXPECT_TRUE(form->cbLayer1.checked());
    EXPECT_TRUE(form->cbRepeatLayer1.enabled());
    EXPECT_FALSE(form->cbRepeatLayer2.enabled()); // its overlap box is off
    EXPECT_GT(main.yarnCompositionRepaints, 0);
    // The ruler counts cells: one of its inches is one cell.
    EXPECT_EQ(form->ChartRuler.AUnit(), uInch);
    EXPECT_EQ(form->ChartRuler.CoordinateSystem(), csBottomRight);
    EXPECT_EQ(form->ChartRuler.Thick(), 28);
    EXPECT_FALSE(form->ChartRuler.Degree());
    EXPECT_EQ(form->ChartRuler.DPI(), 20);
    EXPECT_EQ(form->ChartRuler.StartX(), 0);
    EXPECT_EQ(form->ChartRuler.StartY(), 10);
}

TEST_F(DesignChart, APointPaperTileInTheDataFolderIsTakenOnlyWithinTheTilesBound)
{
    // The paper is read from cell.bmp when the background is chosen: a tile
    // of up to 256 pixels on a side lays the chart, a larger file is passed
    // over for the shipped or drawn tile.
    const auto chart = [this] {
        form->cbChartBGColor.userSelect(1);
        form->cbChartBGColor.userSelect(0);
        const ImageRecord& r = *form->ChartBitmap.GetHandle();
        return std::vector<std::uint8_t>(r.row(0), r.row(0) + r.bytesPerRow * r.height);
    };
    const std::vector<std::uint8_t> shipped = chart();
    using testpictures::bitmapFile;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool taken;
    } cases[] = {
        {"a 20 x 20 tile", bitmapFile(20, 20, 24, 0, 0, std::vector<std::uint8_t>(60 * 20, 0x40)), true},
        {"256 x 256", bitmapFile(256, 256, 24, 0, 0, std::vector<std::uint8_t>(768 * 256, 0x40)), true},
        {"257 x 257", bitmapFile(257, 257, 24, 0, 0, std::vector<std::uint8_t>(772 * 257, 0x40)), false},
        {"257 x 1", bitmapFile(257, 1, 24, 0, 0, std::vector<std::uint8_t>(772, 0x40)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::WriteFileBytes(data.file("cell.bmp"), c.bytes);
        const std::vector<std::uint8_t> laid = chart();
        if (c.taken)
            EXPECT_NE(laid, shipped);
        else
            EXPECT_EQ(laid, shipped);
    }
}

// The shown picture is the lapping over the point paper: the shown bar, in
// repeat view, alternates a red and a blue yarn on its needles, and each
// course row of the chart holds lines of both colours.
TEST_F(DesignChart, ShowsTheLappingInEachThreadedYarnsColourInEveryCourse)
{
    const std::uint8_t kRed[3] = {0x20, 0x20, 0xD0}, kBlue[3] = {0xD0, 0x20, 0x20}; // blue, green, red bytes
    layer().Yarns[0]->Colour = 0x2020D0;
    layer().Yarns.push_back(std::make_unique<Yarn>());
    layer().Yarns[1]->Colour = 0xD02020;
    ASSERT_EQ(bar(0).Shown, 1);
    bar(0).Threading = {{0, 1, 1, 0}, {1, 1, 1, 0}};
    bar(0).RepeatShown = 1;
    form->RedrawChart(true, true);
    const ImageRecord& r = *form->ChartPicture.GetHandle();
    const int cell = form->CellHeight;
    // Each course band of the visible picture, from its bottom row.
    for (int band = 0; band + cell <= r.height; band += cell) {
        bool red = false, blue = false;
        for (int y = band; y < band + cell; ++y)
            for (int x = 0; x < r.width; ++x) {
                const std::uint8_t* p = r.row(y) + 3 * x;
                red = red || std::equal(p, p + 3, kRed);
                blue = blue || std::equal(p, p + 3, kBlue);
            }
        EXPECT_TRUE(red) << "rows from " << band;
        EXPECT_TRUE(blue) << "rows from " << band;
    }
}

TEST_F(DesignChart, TheZoomItemsResizeTheCellsAndKeepTheZoomInTheSection)
{
    const struct {
        platform::MenuItem* item;
        std::int32_t zoom, cell, width, height;
    } cases[] = {
        {&form->pmcx1over4, 1, 5, 750, 80},
        {&form->pmcx1over2, 2, 10, 1500, 160},
        {&form->pmcx1, 4, 20, 3000, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        c.item->click();
        EXPECT_EQ(form->Zoom, c.zoom);
        EXPECT_EQ(form->Data.Zoom, c.zoom);
        EXPECT_EQ(form->CellHeight, c.cell);
        EXPECT_EQ(form->ChartBitmap.Width, c.width);
        EXPECT_EQ(form->ChartBitmap.Height, c.height);
        EXPECT_TRUE(c.item->checked());
        EXPECT_EQ(form->pmcx1over4.checked() + form->pmcx1over2.checked() + form->pmcx1.checked(), 1);
        EXPECT_EQ(form->ChartRuler.DPI(), c.cell);
        EXPECT_EQ(form->ChartRuler.StartY(), c.cell / 2);
    }
}

TEST_F(DesignChart, ScrollingMovesTheRulersScales)
{
    SetDesignCourseCount(main.design.header, layer(), 100);
    form->RedrawChart(true, true);
    const int hMax = form->ChartHScrollBar.max(), vMax = form->ChartVScrollBar.max();
    ASSERT_GT(vMax, 0);
    form->ChartHScrollBar.setPosition(hMax - 35);
    form->ChartVScrollBar.setPosition(vMax - 16);
    EXPECT_EQ(form->ChartRuler.StartX(), 35);
    EXPECT_EQ(form->ChartRuler.StartY(), 16 + 10);
    // Course 2 is still where the scrolled chart shows it.
    click(3, 2);
    EXPECT_EQ(form->edY.text(), "3");
    EXPECT_EQ(bar(0).ChainLinks[2].a, 4);
    // The Y entry scrolls the course into view, and the ruler with it.
    type(form->edY, "50");
    EXPECT_EQ(form->ChartVScrollBar.position(), vMax - vMax * 50 / 100);
    EXPECT_EQ(form->ChartRuler.StartY(), vMax * 50 / 100 + 10);
}

TEST_F(DesignChart, TheXTwoEntryWritesTheCourseAndUndoAndRedoKeepTheRepeatView)
{
    form->cbRepeatLayer1.setChecked(true);
    ASSERT_EQ(bar(0).RepeatShown, 1);
    const std::string before = laps(0);
    type(form->edY, "4");
    type(form->edXIn, "5");
    type(form->edXVia, "6");
    EXPECT_EQ(bar(0).ChainLinks[3].a, 5);
    EXPECT_EQ(bar(0).ChainLinks[3].b, 6);
    EXPECT_EQ(form->edY.text(), "5");
    // The cursor frames the entered course at its overlap's first needle.
    EXPECT_EQ(layer().CursorCourse, 3);
    EXPECT_EQ(layer().CursorColumn, 5);
    const std::string entered = laps(0);
    ASSERT_TRUE(store.CanUndo());

    // Ctrl+Z in any field of the window; the store makes the bars anew and
    // the boxes are applied to them again.
    key(form->edY, platform::keys::CtrlZ);
    EXPECT_EQ(laps(0), before);
    EXPECT_EQ(bar(0).RepeatShown, 1);
    EXPECT_EQ(bar(0).Shown, 1);
    EXPECT_EQ(bar(1).Shown, 0);
    key(form->ChartHScrollBar, platform::keys::CtrlY);
    EXPECT_EQ(laps(0), entered);
    EXPECT_EQ(bar(0).RepeatShown, 1);
    EXPECT_EQ(bar(1).Shown, 0);

    // The popup offers what the store can do.
    form->ChartPopupMenu.popup(0, 0);
    EXPECT_TRUE(form->pmcUndo.enabled());
    EXPECT_FALSE(form->pmcRedo.enabled());
}

TEST_F(DesignChart, TheLastCourseAndYZeroWrapToTheFirst)
{
    for (const char* y : {"16", "0"}) {
        SCOPED_TRACE(y);
        type(form->edY, y);
        // Y 0 is taken as it is by the X 2 entry; the Y field's own Enter
        // would have made it 1.
        form->edY.setText(y);
        form->edXIn.setText("7");
        type(form->edXVia, "8");
        EXPECT_EQ(bar(0).ChainLinks[15].a, 7);
        EXPECT_EQ(form->edY.text(), "1");
        bar(0).ChainLinks[15] = {1, 0, 1};
    }
    // The Y field keeps itself within the courses.
    type(form->edY, "0");
    EXPECT_EQ(form->edY.text(), "1");
    type(form->edY, "99");
    EXPECT_EQ(form->edY.text(), "16");
    // Not digits: nothing.
    const std::string before = laps(0);
    form->edXIn.setText("-2");
    type(form->edXVia, "3");
    EXPECT_EQ(laps(0), before);
}

TEST_F(DesignChart, PositionsBeyondTheNeedleNumberAreRefusedWithAMessage)
{
    const std::string before = laps(0);
    DialogResponder r;
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    form->edXIn.setText("2000000");
    type(form->edXVia, "1");
    form->edXIn.setText("151");
    type(form->edXVia, "1");
    EXPECT_EQ(laps(0), before);
    EXPECT_FALSE(store.CanUndo());
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[0].text,
              "A lapping position must lie within plus or minus the needle number: 150");
    form->edXIn.setText("150");
    type(form->edXVia, "0");
    EXPECT_EQ(bar(0).ChainLinks[0].a, 150);
}

TEST_F(DesignChart, AClickSetsTheCourseAndShowsItInTheFields)
{
    // Course index 2 of a new bar is 2-3; a click on needle 3 reverses it there.
    click(3, 2);
    EXPECT_EQ(bar(0).ChainLinks[2].a, 4);
    EXPECT_EQ(bar(0).ChainLinks[2].b, 3);
    EXPECT_EQ(form->edXIn.text(), "4");
    EXPECT_EQ(form->edXVia.text(), "3");
    EXPECT_EQ(form->edY.text(), "3");
    EXPECT_TRUE(store.CanUndo());
    EXPECT_EQ(main.lappingChanges, 1);
    // The last course shows Y = 16.
    click(0, 15);
    EXPECT_EQ(form->edY.text(), "16");

    // Ctrl puts the gap into a, Alt into b, and so does Ctrl+Shift.
    click(5, 3, kCtrl, true);
    EXPECT_EQ(bar(0).ChainLinks[3].a, 5);
    EXPECT_EQ(bar(0).ChainLinks[3].b, 0);
    click(7, 3, kAlt, true);
    EXPECT_EQ(bar(0).ChainLinks[3].b, 7);
    click(6, 3, kCtrlShift, true);
    EXPECT_EQ(bar(0).ChainLinks[3].a, 5);
    EXPECT_EQ(bar(0).ChainLinks[3].b, 6);
    EXPECT_EQ(layer().SelectionMode, 1);

    // A hidden current bar is never changed.
    main.bar = 1;
    const std::string hidden = laps(1);
    click(3, 2);
    EXPECT_EQ(laps(1), hidden);
}

TEST_F(DesignChart, AClickOnTheChartLeavesTheEditorsElModeAsItsBoxWould)
{
    std::filesystem::create_directories(data.file(kLayerFolder));
    TEditorForm* editor = platform::CreateForm<TEditorForm>();
    EditorForm = editor;
    struct Release {
        TEditorForm* form;
        ~Release()
        {
            EditorForm = nullptr;
            platform::Form::Free(form);
        }
    } release{editor};
    editor->showForm();
    editor->cbELmode.setChecked(true);
    ASSERT_NE(InputMode3DataForm, nullptr);
    ASSERT_EQ(main.design.chart.ELMode, 1);

    click(3, 2);
    // The box is unchecked, the input window gone and the page locked: the
    // editor shows the mode the design has.
    EXPECT_FALSE(editor->cbELmode.checked());
    EXPECT_EQ(main.design.chart.ELMode, 0);
    EXPECT_EQ(InputMode3DataForm, nullptr);
    EXPECT_FALSE(editor->ELMemo(1).enabled());

    // A hidden editor's box is unchecked too.
    editor->cbELmode.setChecked(true);
    editor->hideForm();
    main.design.chart.ELMode = 1;
    click(3, 2);
    EXPECT_FALSE(editor->cbELmode.checked());
    EXPECT_EQ(main.design.chart.ELMode, 0);
}

TEST_F(DesignChart, TheStatusBarShowsTheCellUnderTheMouse)
{
    move(4, 2);
    EXPECT_EQ(form->ChartStatusBar.panelText(0), "X Position  \"4 5\"     Y Position  \"3\"");
    EXPECT_EQ(layer().CursorColumn, 4);
    EXPECT_EQ(layer().CursorCourse, 2);
    move(4, 2, kAlt);
    EXPECT_EQ(form->ChartStatusBar.panelText(0), "X Position  \"5\"     Y Position  \"3\"");
}

TEST_F(DesignChart, AClickInRepeatViewThreadsOrUnthreadsTheNeedle)
{
    bar(0).Threading = {{0, 5, 1, 0}};
    form->cbRepeatLayer1.setChecked(true);
    const std::string lapping = laps(0);
    // Course 0 is 2-3: needle 2 of the threading lies under column 4.
    click(4, 0);
    EXPECT_EQ(runs(0), "2In 1Out 2In ");
    EXPECT_EQ(laps(0), lapping);
    EXPECT_TRUE(store.CanUndo());
    click(4, 0);
    EXPECT_EQ(runs(0), "5In ");
    // Undo gives the split runs back, in repeat view still.
    key(form->edXIn, platform::keys::CtrlZ);
    EXPECT_EQ(runs(0), "2In 1Out 2In ");
    EXPECT_EQ(bar(0).RepeatShown, 1);

    // A threading of one needle has nothing to flip.
    bar(0).Threading = {{0, 1, 1, 0}};
    const int changes = main.lappingChanges;
    click(4, 0);
    EXPECT_EQ(runs(0), "1In ");
    EXPECT_EQ(main.lappingChanges, changes);
}

// Every press on the chart ends with the capture window's stitch path
// following the bar, except a click in repeat view on a threading too small
// to flip a needle of.
TEST_F(DesignChart, EveryPressButOneOnTooFewNeedlesRefreshesTheCapturePath)
{
    bar(0).Threading = {{0, 5, 1, 0}};
    // Course 3, outside repeat view; course 0 (2-3) in repeat view, where
    // needle 2 of the threading lies under column 4.
    platform::Point p = at(4, 3);
    const auto press = [&](MouseButton button, ShiftState keys) {
        const int before = main.lappingChanges;
        form->Chart.fire([&] { form->ChartMouseDown(button, keys, p.x, p.y); });
        return main.lappingChanges - before;
    };
    EXPECT_EQ(press(MouseButton::Right, kNoKeys), 1);
    EXPECT_EQ(press(MouseButton::Left, kShift), 1);
    EXPECT_EQ(press(MouseButton::Left, kNoKeys), 1);

    form->cbRepeatLayer1.setChecked(true);
    p = at(4, 0);
    EXPECT_EQ(press(MouseButton::Right, kNoKeys), 1);
    EXPECT_EQ(press(MouseButton::Left, kShift), 1);
    // A hidden bar in repeat view keeps its threading, and the path follows.
    bar(0).Shown = 0;
    EXPECT_EQ(press(MouseButton::Left, kNoKeys), 1);
    EXPECT_EQ(runs(0), "5In ");
    bar(0).Shown = 1;
    EXPECT_EQ(press(MouseButton::Left, kNoKeys), 1);
    EXPECT_EQ(runs(0), "2In 1Out 2In ");
    // One needle in all: the press ends early.
    bar(0).Threading = {{0, 1, 1, 0}};
    EXPECT_EQ(press(MouseButton::Left, kNoKeys), 0);
    bar(0).Threading.clear();
    EXPECT_EQ(press(MouseButton::Left, kNoKeys), 0);
}

// A click whose position would leave plus or minus the needle number is
// refused with the message, and leaves the undo and redo history as it was.
TEST_F(DesignChart, AClickRefusedForItsPositionLeavesNoUndoStep)
{
    click(3, 2);
    key(form->edXIn, platform::keys::CtrlZ);
    ASSERT_FALSE(store.CanUndo());
    ASSERT_TRUE(store.CanRedo());
    const std::string before = laps(0);

    // Needle 10 less a shift of 200 is position -190, beyond -150.
    bar(0).ThreadingShift = 200;
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    click(10, 2);
    EXPECT_EQ(laps(0), before);
    EXPECT_FALSE(store.CanUndo());
    EXPECT_TRUE(store.CanRedo());
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "A lapping position must lie within plus or minus the needle number: 150");

    // Needle 60 gives -140 and -139: taken, with its undo step.
    click(60, 2);
    EXPECT_EQ(bar(0).ChainLinks[2].a, -139);
    EXPECT_EQ(bar(0).ChainLinks[2].b, -140);
    EXPECT_TRUE(store.CanUndo());
    EXPECT_FALSE(store.CanRedo());
}

TEST_F(DesignChart, AShiftDragEndsInThePopupWhoseRepeatCopiesTheSelection)
{
    for (int k = 0; k < 16; ++k)
        bar(0).ChainLinks[static_cast<std::size_t>(k)] = {k, k + 1, k + 1};
    // Shift-press on course 2, move with Shift to course 5, release there.
    const platform::Point from = at(3, 2), to = at(3, 5);
    ShiftState press = kShift;
    press.left = true;
    form->Chart.fire([&] { form->ChartMouseDown(MouseButton::Left, press, from.x, from.y); });
    form->Chart.fire([&] { form->ChartMouseMove(press, to.x, to.y); });
    EXPECT_EQ(layer().SelectionMode, 0);
    EXPECT_EQ(layer().SelectionCourse1, 2);
    EXPECT_EQ(layer().SelectionCourse2, 5);
    EXPECT_FALSE(store.CanUndo()); // a selection is no edit
    bool popped = false;
    const auto keep = form->ChartPopupMenu.onPopup;
    form->ChartPopupMenu.onPopup = [&] {
        popped = true;
        keep();
    };
    form->Chart.fire([&] { form->ChartMouseUp(MouseButton::Left, press, to.x, to.y); });
    EXPECT_TRUE(popped);
    form->ChartPopupMenu.onPopup = keep;

    DialogResponder r;
    answerInput(r, "1");
    form->pmcRepeat.click();
    EXPECT_EQ(laps(0).substr(0, 58), "0-1 1-2 2-3 3-4 4-5 5-6 2-3 3-4 4-5 5-6 10-11 11-12 12-13 ");
    EXPECT_TRUE(store.CanUndo());

    // Left shift by 2 of the selection, invert of it.
    answerInput(r, "2");
    form->pmcShift.click();
    EXPECT_EQ(laps(0).substr(0, 32), "0-1 1-2 4-5 5-6 6-7 7-8 2-3 3-4 ");
    form->pmcInvert.click();
    EXPECT_EQ(laps(0).substr(0, 32), "0-1 1-2 4-3 3-2 2-1 1-0 2-3 3-4 ");
}

TEST_F(DesignChart, RegionInputsThatAreNoNumberOrLeaveTheBoundChangeNothing)
{
    layer().SelectionMode = 1;
    const std::string before = laps(0);
    DialogResponder r;
    answerInput(r, "two");
    r.answerMessage(ModalResult::Ok);
    form->pmcShift.click();
    answerInput(r, "149");
    r.answerMessage(ModalResult::Ok);
    form->pmcShift.click();
    // Cancelled input: nothing at all.
    r.answerModal([](platform::Form&) { return ModalResult::Cancel; });
    form->pmcRepeat.click();
    EXPECT_EQ(laps(0), before);
    EXPECT_FALSE(store.CanUndo());
    ASSERT_EQ(r.shown().size(), 5u);
    EXPECT_EQ(r.shown()[1].text, "Please enter a whole number.");
    EXPECT_EQ(r.shown()[3].text.substr(0, 20), "A lapping position m");
}

TEST_F(DesignChart, TheRulerSetsTheShiftAndTheShiftFieldToo)
{
    // The ruler's band below the chart, under gap 3.
    const platform::Rect panel = form->ChartRulerPanel.bounds();
    const int x = panel.left + (form->ChartBitmap.Width - 3 * form->CellWidth) - form->ChartHScrollBar.position();
    const int y = panel.bottom() + 5;
    form->ChartRulerHost.fire([&] { form->ChartRulerMouseDown(MouseButton::Left, kNoKeys, x, y); });
    EXPECT_EQ(bar(0).ThreadingShift, 3);
    EXPECT_EQ(form->edShift.text(), "3");
    // Higher up, on course 2, it does nothing.
    form->ChartRulerHost.fire([&] { form->ChartRulerMouseDown(MouseButton::Left, kNoKeys, x, panel.bottom() - 50); });
    EXPECT_EQ(bar(0).ThreadingShift, 3);

    type(form->edShift, "7");
    EXPECT_EQ(bar(0).ThreadingShift, 7);
    type(form->edShift, "x");
    type(form->edShift, "");
    EXPECT_EQ(bar(0).ThreadingShift, 7);
    EXPECT_FALSE(store.CanUndo());

    // Digits beyond 32 bits (2^32 = 4294967296) are no shift: the conversion
    // message says so and the shift stays.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    type(form->edShift, "4294967296");
    EXPECT_EQ(bar(0).ThreadingShift, 7);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Error);
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u20684294967296\u2069' is not a valid integer value");
}

TEST_F(DesignChart, CopiesAndSavesTheShownPicture)
{
    platform::ToolkitPictureClipboard clipboard;
    SetPictureClipboard(&clipboard);
    key(form->cbChartBGColor, platform::keys::CtrlC);
    SetPictureClipboard(nullptr);
    std::int32_t w = 0, h = 0;
    std::vector<std::uint8_t> rows;
    ASSERT_TRUE(platform::ToolkitPictureClipboard::ReadPicture(w, h, rows));
    ASSERT_EQ(w, form->ChartPicture.Width);
    ASSERT_EQ(h, form->ChartPicture.Height);
    const ImageRecord& picture = *form->ChartPicture.GetHandle();
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(0, std::memcmp(rows.data() + static_cast<std::size_t>(y) * w * 3, picture.row(y),
                                 static_cast<std::size_t>(w) * 3));

    // The bmp folder is made when it is missing; the filter decides the format.
    std::filesystem::remove_all(data.file("bmp"));
    DialogResponder r;
    r.answerSaveFile(data.file("bmp/chart.bmp"), 1).answerSaveFile(data.file("bmp/chart.jpg"), 2);
    form->pmcSave.click();
    form->pmcSave.click();
    TDravinaBitmap bmp, jpg;
    bmp.LoadFromFile(data.file("bmp/chart.bmp"));
    jpg.LoadFromFile(data.file("bmp/chart.jpg"));
    EXPECT_EQ(bmp.Width, w);
    EXPECT_EQ(bmp.Height, h);
    EXPECT_EQ(bmp.GetPixel(5, 5), form->ChartPicture.GetPixel(5, 5));
    EXPECT_EQ(jpg.Width, w);
    EXPECT_EQ(form->SavePictureDialog.initialDir, data.file("bmp"));

    r.answerSaveFile(data.file("missing/chart.bmp"), 1).answerMessage(ModalResult::Ok);
    form->pmcSave.click();
    EXPECT_EQ(r.shown().back().text, "The picture file could not be saved.");
}

TEST_F(DesignChart, EnlargeTogglesTheDesignViewWhoseZoomItemsAreTheCharts)
{
    DesignView_F = platform::CreateForm<TDesignView_F>();
    form->sbEnlarge.click();
    ASSERT_TRUE(DesignView_F->visible());
    EXPECT_EQ(DesignView_F->Layer(), &layer());
    EXPECT_EQ(DesignView_F->CellWidth(), 20);
    EXPECT_TRUE(DesignView_F->pmcx1.checked());
    EXPECT_FALSE(DesignView_F->pmcx1over2.checked());

    // The view at X 1/2; the chart keeps X 1.
    DesignView_F->pmcx1over2.click();
    EXPECT_TRUE(DesignView_F->visible());
    EXPECT_EQ(DesignView_F->CellWidth(), 10);
    EXPECT_TRUE(DesignView_F->pmcx1over2.checked());
    EXPECT_EQ(form->Zoom, 4);
    EXPECT_EQ(form->ChartBitmap.Width, 3000);
    EXPECT_TRUE(form->pmcx1.checked());

    form->sbEnlarge.click();
    EXPECT_FALSE(DesignView_F->visible());
    platform::Form::Free(DesignView_F);
    DesignView_F = nullptr;
}

TEST_F(DesignChart, ThePrintPictureHasItsMarginsAndLeavesTheChartsCacheAlone)
{
    // More courses than the chart shows: the print covers other rows than
    // the view.
    SetDesignCourseCount(main.design.header, layer(), 100);
    form->RedrawChart(true, true);
    move(2, 2);
    const std::vector<std::uint8_t> before = shown();
    form->MakePrintImage();
    ASSERT_TRUE(form->PrintImage);
    TDravinaBitmap& print = *form->PrintImage;
    EXPECT_EQ(print.Width, 3030);
    EXPECT_EQ(print.Height, 1030);
    EXPECT_EQ(print.GetPixel(3010, 100), 0xFFFFFFu);
    EXPECT_EQ(print.GetPixel(100, 1020), 0xFFFFFFu);
    EXPECT_EQ(print.GetPixel(0, 100), 0u);
    EXPECT_EQ(print.GetPixel(3029, 100), 0u);
    EXPECT_EQ(print.GetPixel(100, 1029), 0u);
    // A mouse move before the print picture is freed still shows the chart.
    move(3, 2);
    move(2, 2);
    EXPECT_TRUE(shown() == before);
    form->FreePrintImage();
    EXPECT_FALSE(form->PrintImage);

    form->pmcx1over4.click();
    form->MakePrintImage();
    EXPECT_EQ(form->PrintImage->Width, 750);
    EXPECT_EQ(form->PrintImage->Height, 500);
}

TEST_F(DesignChart, AChartBeyondTheRenderersReachFallsBackToXOneHalfWithOneMessage)
{
    bar(0).ChainLinks[0] = {5000, 5001, 5000};
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    form->RedrawChart(false, true);
    EXPECT_EQ(form->Zoom, 2);
    EXPECT_TRUE(form->pmcx1over2.checked());
    form->RedrawChart(true, true);
    move(1, 1);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, "The chart is too large to draw at this zoom.\r\nThe zoom has been set to X 1/2.");
    bar(0).ChainLinks[0] = {2, 3, 2};
    form->RedrawChart(false, true);
    EXPECT_EQ(form->Zoom, 2);
}

// A design-chart section of `version`: background 2, EL texts, the EL apply
// flags, overlap on bars 1 to 3 and repeat on bar 2, zoom 1.
std::vector<std::uint8_t> Section(std::int32_t version)
{
    platform::MemoryStream out;
    out.writeI32(version);
    const int n = version >= 6 ? 6 : 5;
    if (version >= 1)
        out.writeI32(2);
    if (version >= 2) {
        out.writeU8(1);
        for (int j = 0; j < 3 * n; ++j) {
            out.writeI32(1);
            out.writeBytes("7", 1);
            out.writeU8(0);
        }
    }
    if (version >= 3)
        for (int j = 0; j < n; ++j)
            out.writeU8(1);
    if (version >= 4) {
        for (int j = 0; j < n; ++j)
            out.writeU8(j < 3 ? 1 : 0);
        for (int j = 0; j < n; ++j)
            out.writeU8(j == 1 ? 1 : 0);
    }
    if (version >= 5)
        out.writeI32(1);
    return out.bytes();
}

TEST_F(DesignChart, TheSectionOfEveryVersionComesOntoTheWindow)
{
    for (std::int32_t version = 0; version <= 6; ++version) {
        SCOPED_TRACE(version);
        form->pmcx1.click();
        form->cbChartBGColor.userSelect(0);
        form->cbLayer1.setChecked(true);
        form->cbLayer2.setChecked(false);
        form->cbRepeatLayer1.setChecked(true);
        platform::MemoryStream in(Section(version));
        EXPECT_TRUE(form->ReadSection(in));
        EXPECT_EQ(form->cbChartBGColor.itemIndex(), version >= 1 ? 2 : 0);
        EXPECT_EQ(form->Zoom, version >= 5 ? 1 : 4);
        EXPECT_EQ(form->CellWidth, version >= 5 ? 5 : 20);
        EXPECT_EQ(form->pmcx1over4.checked(), version >= 5);
        EXPECT_EQ(form->cbLayer2.checked(), version >= 4);
        EXPECT_EQ(form->cbRepeatLayer1.checked(), version < 4);
        EXPECT_EQ(form->cbRepeatLayer2.checked(), version >= 4);
        EXPECT_EQ(bar(1).Shown, version >= 4 ? 1 : 0);
        EXPECT_EQ(bar(1).RepeatShown, version >= 4 ? 1 : 0);
        EXPECT_EQ(bar(0).RepeatShown, version < 4 ? 1 : 0);
        // Written back as version 6 with what the window shows.
        platform::MemoryStream again;
        EXPECT_TRUE(form->WriteSection(again));
        EXPECT_GT(again.bytes().size(), 4u);
        if (again.bytes().size() > 4u) {
            EXPECT_EQ(again.bytes()[0], 6);
            EXPECT_EQ(again.bytes()[4], version >= 1 ? 2 : 0);
        }
    }
}

TEST_F(DesignChart, ADamagedSectionChangesNothingAndSaysSo)
{
    std::vector<std::uint8_t> cut = Section(6);
    cut.resize(cut.size() - 3);
    std::vector<std::uint8_t> zoomZero = Section(6);
    std::fill(zoomZero.end() - 4, zoomZero.end(), std::uint8_t{0});
    std::vector<std::uint8_t> longText = Section(2);
    longText[12] = 0x7F; // the first EL text's length, far beyond the file

    DialogResponder r;
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    for (const auto* bytes : {&cut, &longText}) {
        platform::MemoryStream in(*bytes);
        EXPECT_FALSE(form->ReadSection(in));
        EXPECT_EQ(form->cbChartBGColor.itemIndex(), 0);
        EXPECT_EQ(form->Zoom, 4);
        EXPECT_FALSE(form->cbLayer2.checked());
    }
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[0].text, "An error occurred while reading the file.");
    // A zoom of 0 is not taken: the chart keeps its cells.
    platform::MemoryStream in(zoomZero);
    ASSERT_TRUE(form->ReadSection(in));
    EXPECT_EQ(form->Zoom, 4);
    EXPECT_EQ(form->CellWidth, 20);
}

TEST_F(DesignChart, BarButtonsAndMissingBarsLeaveTheStoredFlagsAsTheUserSetThem)
{
    form->cbLayer2.setChecked(true);
    EXPECT_EQ(form->Data.Overlap[1], 1);
    // What the main window's bar buttons set is not stored.
    form->Busy = true;
    form->cbLayer2.setChecked(false);
    form->Busy = false;
    EXPECT_EQ(form->Data.Overlap[1], 1);
    EXPECT_EQ(bar(1).Shown, 0);
    // Flags of bars the design lacks stay as the file had them.
    form->Data.Overlap[4] = 1;
    form->ShowSection();
    EXPECT_FALSE(form->cbLayer5.checked());
    EXPECT_EQ(form->Data.Overlap[4], 1);
}

TEST_F(DesignChart, GuideBarNumberingShowsTheGbBoxesForTheBarsFromTheLast)
{
    main.mode = 1;
    form->LayoutControls();
    EXPECT_TRUE(form->ModePanel2.visible());
    EXPECT_FALSE(form->ModePanel1.visible());
    form->cbBar1.setChecked(true);
    form->cbBar2.setChecked(false);
    form->cbBar3.setChecked(false);
    form->cbRepeatBar1.setChecked(true);
    // GB 1 is the last bar.
    EXPECT_EQ(bar(2).Shown, 1);
    EXPECT_EQ(bar(2).RepeatShown, 1);
    EXPECT_EQ(bar(0).Shown, 0);
    EXPECT_FALSE(form->cbBar4.enabled());
    main.bar = 2;
    EXPECT_TRUE(form->CurrentBarRepeatShown());
}

} // namespace

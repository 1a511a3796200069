#pragma once
// The design chart window: the lapping chart of the design on point paper,
// with the bars it draws (and which with their whole threading repeat), the
// course entry (Y, X 1, X 2), the current bar's threading start shift, the
// background and the zoom; clicks set lapping points or flip threading
// needles, a Shift-drag selects courses for the popup menu's repeat, invert
// and shift; undo and redo, copy and save of the chart picture, the enlarged
// design view and the lapping text editor. It also keeps the design-chart
// section of the design file and makes the chart picture the reports print.
//
// The chart's origin is its bottom right (course 0, needle column 0). Three
// pictures serve it: the chart bitmap holds the point paper (the needle
// number of cells wide, at most 1,000 rows high), the view bitmap the rows in
// view with the lapping drawn over them, and the chart picture what the chart
// image shows. Drawing and hit-testing are the lapping chart's
// (lapping/LayerChart.h, lapping/ChartPicking.h); the layout arithmetic is in
// lapping/ChartLayout.h.
//
// Positions the user enters or edits are held within plus or minus the
// needle number, so that every lapping stays where the chart can draw it.

#include "common/StringTable.h"
#include "kit/VRuler2D.h"
#include "lapping/ChartPicking.h"
#include "document/DesignChartData.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform { class BinaryStream; }
class KivLayer;

class TDesignForm : public platform::Form {
public:
    TDesignForm();
    ~TDesignForm() override;

    // ----- Controls ---------------------------------------------------------
    platform::StatusBar ChartStatusBar{this};
    platform::Panel StructurePanel{this};
    platform::Panel ModePanel1{&StructurePanel};
    platform::Panel ModePanel2{&StructurePanel};
    platform::Panel InputPanel{&StructurePanel};
    // Layer numbering: box k is bar index k - 1.
    platform::GroupBox gbOverlap{&ModePanel1};
    platform::GroupBox gbRepeat{&ModePanel1};
    platform::CheckBox cbLayer1{&gbOverlap, "Layer 1"}, cbLayer2{&gbOverlap, "Layer 2"},
        cbLayer3{&gbOverlap, "Layer 3"}, cbLayer4{&gbOverlap, "Layer 4"}, cbLayer5{&gbOverlap, "Layer 5"},
        cbLayer6{&gbOverlap, "Layer 6"};
    platform::CheckBox cbRepeatLayer1{&gbRepeat, "Layer 1"}, cbRepeatLayer2{&gbRepeat, "Layer 2"},
        cbRepeatLayer3{&gbRepeat, "Layer 3"}, cbRepeatLayer4{&gbRepeat, "Layer 4"},
        cbRepeatLayer5{&gbRepeat, "Layer 5"}, cbRepeatLayer6{&gbRepeat, "Layer 6"};
    // GB numbering: box k is bar index bar count - k.
    platform::GroupBox gbOverlap1{&ModePanel2};
    platform::GroupBox gbRepeat1{&ModePanel2};
    platform::CheckBox cbBar1{&gbOverlap1, "GB 1"}, cbBar2{&gbOverlap1, "GB 2"}, cbBar3{&gbOverlap1, "GB 3"},
        cbBar4{&gbOverlap1, "GB 4"}, cbBar5{&gbOverlap1, "GB 5"}, cbBar6{&gbOverlap1, "GB 6"};
    platform::CheckBox cbRepeatBar1{&gbRepeat1, "GB 1"}, cbRepeatBar2{&gbRepeat1, "GB 2"},
        cbRepeatBar3{&gbRepeat1, "GB 3"}, cbRepeatBar4{&gbRepeat1, "GB 4"}, cbRepeatBar5{&gbRepeat1, "GB 5"},
        cbRepeatBar6{&gbRepeat1, "GB 6"};
    platform::GroupBox gbInput{&InputPanel};
    platform::Label lbY{&gbInput, "Y"}, lbX1{&gbInput, "X 1"}, lbX2{&gbInput, "X 2"};
    platform::Edit edY{&gbInput}, edXIn{&gbInput}, edXVia{&gbInput};
    platform::Label lbStart{&InputPanel};
    platform::Edit edShift{&InputPanel};
    platform::ComboBox cbChartBGColor{&InputPanel, platform::ComboBox::Style::DropDownList};
    platform::Button sbEnlarge{&InputPanel};
    platform::Button sbViewtext{&InputPanel};
    platform::Panel ChartBox{this};
    platform::ScrollBar ChartHScrollBar{&ChartBox, platform::ScrollBar::Kind::Horizontal};
    platform::ScrollBar ChartVScrollBar{&ChartBox, platform::ScrollBar::Kind::Vertical};
    platform::Panel RBPanel{&ChartBox};
    // The two-axis ruler (inches of one cell each, scales along the bottom and
    // right) and the control that hosts it; the chart panel sits inside, left
    // of and above the ruler's band.
    TVRuler2D ChartRuler;
    platform::Panel ChartRulerHost{&ChartBox};
    platform::Panel ChartRulerPanel{&ChartRulerHost};
    platform::Image Chart{&ChartRulerPanel};
    platform::PopupMenu ChartPopupMenu{this};
    platform::MenuItem pmcZoom{&ChartPopupMenu};
    platform::MenuItem pmcx1over4{&pmcZoom, "X 1/4"}, pmcx1over2{&pmcZoom, "X 1/2"}, pmcx1{&pmcZoom, "X 1"};
    platform::MenuItem pmcSep1{&ChartPopupMenu, "-"};
    platform::MenuItem pmcRepeat{&ChartPopupMenu}, pmcInvert{&ChartPopupMenu}, pmcShift{&ChartPopupMenu};
    platform::MenuItem pmcSep2{&ChartPopupMenu, "-"};
    platform::MenuItem pmcUndo{&ChartPopupMenu}, pmcRedo{&ChartPopupMenu};
    platform::MenuItem pmcSep3{&ChartPopupMenu, "-"};
    platform::MenuItem pmcToClipBoard{&ChartPopupMenu}, pmcSave{&ChartPopupMenu};
    // Kept between saves, as a save dialog remembers its last name and filter.
    platform::FileDialogOptions SavePictureDialog;

    // ----- State other windows use --------------------------------------------
    // The open design's chart settings, which the design file keeps.
    DesignChartData& Data;
    // While set, the bar check boxes' click handlers do not redraw (the main
    // window's bar buttons and the reports set the boxes in a row).
    bool Busy = false;
    // 1 (X 1/4), 2 (X 1/2) or 4 (X 1).
    std::int32_t Zoom = 4;
    std::int32_t CellWidth = 20;
    std::int32_t CellHeight = 20;
    std::int64_t FullChartHeight = 0;
    // The point paper of the whole chart width, at most 1,000 rows high.
    TDravinaBitmap ChartBitmap;
    // What the chart image shows (the chart image's size): copied, saved and
    // exported.
    TDravinaBitmap ChartPicture;
    // The chart picture of the reports, between MakePrintImage and
    // FreePrintImage.
    std::unique_ptr<TDravinaBitmap> PrintImage;
    TStringTable Strings;

    platform::CheckBox* LayerCheck(int k);       // 1 to 6
    platform::CheckBox* BarCheck(int k);         // 1 to 6
    platform::CheckBox* RepeatLayerCheck(int k); // 1 to 6
    platform::CheckBox* RepeatBarCheck(int k);   // 1 to 6

    // ----- Called by other windows ----------------------------------------------
    // The one redraw of the chart: rebuild lays the chart out and refills the
    // point paper; relap (or rebuild) renders the lapping again, otherwise
    // only the frame moves over the cached picture.
    void RedrawChart(bool rebuild, bool relap);
    bool PrepareChart(bool rebuild);
    void UpdateZoomMenu();
    // The check boxes into the bars' shown and repeat-shown flags; the boxes
    // of existing bars enabled, a repeat box only while its overlap box is on.
    void UpdateBarChecks();
    void ShowShift();
    // Top 0, height = main client height - 4, left and width = (main client
    // width - 211) / 2.
    void ArrangeWindow();
    // The design-chart section. Data holds the chart's settings as the file
    // stores them: the user's choices of background, zoom and the
    // Layer-numbered boxes go into it as they are made (the boxes the main
    // window's bar buttons or the reports set do not, nor those of bars the
    // design lacks, so a file keeps its flags). ShowSection puts Data onto
    // the window (the main window calls it after an open); ReadSection and
    // WriteSection run the record's reader and writer with the messages of a
    // failure.
    void ShowSection();
    bool ReadSection(platform::BinaryStream& file);
    bool WriteSection(platform::BinaryStream& file);
    // The chart picture of the reports (PrintImage), and its end.
    void MakePrintImage();
    void FreePrintImage();
    // What the chart image shows, without the cursor or selection frame: the
    // sheets print the chart, not its editing marks. False when the chart
    // cannot be drawn.
    bool MakeSheetChartPicture(TDravinaBitmap& picture);
    // A zoom item of the design view (its tag 1, 2 or 4): the view is shown
    // again with the chart at that zoom, and the chart keeps its own.
    void ViewZoomClick(int tag);

    // ----- Handlers ----------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormResize();
    void LayoutControls();
    void SetCellSize();
    void ChartClick();
    void ChartMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ChartMouseMove(platform::ShiftState shift, int x, int y);
    void ChartMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ChartRulerMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ChartHScrollBarChange();
    void ChartVScrollBarChange();
    void cbOverlapLayerClick();
    void cbBarClick();
    void cbRepeatLayerClick();
    void cbRepeatBarClick();
    void cbChartBGColorChange();
    void edYKeyPress(char& key);
    void edXInKeyPress(char& key);
    void edXViaKeyPress(char& key);
    void edShiftKeyPress(char& key);
    // Ctrl+C copies the chart, Ctrl+Y redoes, Ctrl+Z undoes; true when the key
    // was one of them.
    bool HandleShortcutKey(char& key);
    void SetZoom(std::int32_t zoom); // the zoom items
    void ChartPopupMenuPopup();
    void pmcRepeatClick();
    void pmcShiftClick();
    void pmcInvertClick();
    void pmcUndoClick();
    void pmcRedoClick();
    void pmcToClipBoardClick();
    void pmcSaveClick();
    void sbEnlargeClick();
    void sbViewtextClick();

    // Whether the current bar's repeat box (of the active numbering) is checked.
    bool CurrentBarRepeatShown();
    // The chart cell under a point of the chart image (scroll positions added);
    // its column rounds to a gap while the half-step flag is set; the course
    // counted from 1.
    int ColumnAt(int x, int y);
    int CourseAt(int x, int y);

private:
    KivLayer* layer() const;
    Kiv* currentKiv() const;
    std::int32_t needleNumber() const;
    std::int32_t barCount() const;
    TRect chartRect() const;
    // The cell under chart pixel (cx, cy), scroll positions already added.
    ChartCell chartCellAt(const KivLayer& l, int cx, int cy) const;
    // The current bar's positions may range over plus or minus this.
    std::int64_t positionLimit() const;
    void showPositionLimit();
    void loadCellTile();
    void afterLappingEdit();
    // Shows the empty chart panel of a design without courses.
    void showEmptyChart();
    // After undo or redo put a whole layer back: every window that shows it follows.
    void layerRestored();
    bool pushUndo();
    // A left press outside repeat view: sets the clicked course's overlap
    // (or starts a Shift selection) and shows the course in the fields.
    void pickLapping(ChartModifiers keys, int cx, int cy);
    void runRegionInput(bool repeat);
    void setScrollPosition(platform::ScrollBar& bar, int position);
    // The ruler's scales follow the scroll positions.
    void syncRuler();
    void chartFailed();
    void setZoomValue(std::int32_t zoom);
    void storeBoxes(platform::CheckBox* box);
    void leaveELMode();

    TDravinaBitmap cellTile_;
    TDravinaBitmap viewBitmap_;
    // Renders the visible part of the chart into `view` and lays it onto
    // `picture` (the chart image's size) as the window shows it, with or
    // without the frame; false when it cannot be drawn.
    enum class ChartCompose { Drawn, NoView, RenderFailed };
    ChartCompose composeChart(TDravinaBitmap& picture, TDravinaBitmap& view, bool frame, bool relap);
    // The layer's chart cache while the print picture is rendered, so that the
    // chart's own cached picture survives it.
    std::unique_ptr<TDravinaBitmap> printCache_;
    bool firstPrepare_ = true;
    std::int32_t lastCellWidth_ = 0, lastCellHeight_ = 0, lastCourses_ = 0;
    bool firstShow_ = true;
    bool inMouseMove_ = false;
    // Set while the window itself moves the scroll bars or the check boxes.
    bool settingScroll_ = false;
    bool settingChecks_ = false;
    // The chart could not be drawn and said so; cleared by the next drawing.
    bool failureShown_ = false;
};

extern TDesignForm* DesignForm;

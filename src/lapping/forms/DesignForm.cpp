/*
 * Runs the design chart window. It shows the open design's lapping on point paper, has check boxes
 * that choose which bars are overlapped or shown as repeats, and holds the input fields, zoom,
 * picture saving and the print image. PrepareChart sizes ChartBitmap, a 24-bit point-paper
 * background for the current cell size, and lays out the scroll bars and ruler. composeChart
 * copies the scrolled band of that background into viewBitmap_, renders the lapping over it and
 * places the result in ChartPicture, which the Chart control shows. RedrawChart joins the two
 * steps; when a chart is too large, the zoom drops and a message appears once. Data holds the
 * chart settings stored in the design file's section.
 */
#include "lapping/forms/DesignForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "lapping/ChartLayout.h"
#include "lapping/GuideBarRules.h"
#include "lapping/LayerChart.h"
#include "lapping/PointPaper.h"
#include "lapping/forms/DesignViewForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "pictures/BmpCodec.h"
#include "pictures/DrawContext.h"
#include "pictures/HeldContext.h"
#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <limits>

// The chart window that other code reaches; the destructor clears it only while it still points to
// this window.
TDesignForm* DesignForm = nullptr;

namespace {

// Positions, counted from 1, of the two entries in the save dialog's filter text; pmcSaveClick
// picks the format from them.
constexpr int kBitmapFilter = 1;
constexpr int kJpegFilter = 2;
// Height of the upper panel that holds the mode panels and the input panel; the chart box starts
// below it.
constexpr int kStructureHeight = 176;
// Thickness of both chart scroll bars; the ruler host starts this far in from the top and left.
constexpr int kScrollThick = 16;
// Width of the input panel at the right of the upper panel; the mode panels take what is left of
// the width.
constexpr int kInputPanelWidth = 210;
// Fills the ruler panel and the picture around the chart, and the whole picture when there is no
// chart.
constexpr TColor kChartPanelColour = 0x808080;

// Entries of the `Message` table.
constexpr int kChartTooLarge = 67;
constexpr int kPictureNotSaved = 33;
// Entries of the `Design` table.
constexpr int kPositionLimitText = 20;

// The number in a field of the chart, when it holds digits only.
std::optional<std::int64_t> FieldNumber(const platform::Edit& field) { return ChartDigits(field.text()); }

} // namespace

// Names, places and captions every control and connects each event to its handler. The captions
// set here are replaced in FormCreate by the string table's texts wherever the table has an entry.
TDesignForm::TDesignForm() : platform::Form(platform::FormKind::MdiChild), Data(CurrentDesign().chart)
{
    name = "DesignForm";
    setCaption("Design Chart");
    setClientSize(600, 700);

    ChartStatusBar.name = "ChartStatusBar";
    ChartStatusBar.setPanels({-1});
    ChartStatusBar.setPanelAlignment(0, platform::TextAlign::Center);
    StructurePanel.name = "StructurePanel";
    ModePanel1.name = "ModePanel1";
    ModePanel2.name = "ModePanel2";
    InputPanel.name = "InputPanel";
    for (platform::Panel* p : {&StructurePanel, &ModePanel1, &ModePanel2, &InputPanel})
        p->setBevel(platform::Bevel::None);
    gbOverlap.name = "gbOverlap";
    gbRepeat.name = "gbRepeat";
    gbOverlap1.name = "gbOverlap1";
    gbRepeat1.name = "gbRepeat1";
    gbOverlap.setCaption("Overlap");
    gbRepeat.setCaption("Repeat");
    gbOverlap1.setCaption("Overlap");
    gbRepeat1.setCaption("Repeat");
    // For each bar k, four boxes share one place on their own panels, stacked 25 pixels apart from
    // 18 down: k = 3 puts them at 68.
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        LayerCheck(k)->name = "cbLayer" + n;
        RepeatLayerCheck(k)->name = "cbRepeatLayer" + n;
        BarCheck(k)->name = "cbBar" + n;
        RepeatBarCheck(k)->name = "cbRepeatBar" + n;
        for (platform::CheckBox* box : {LayerCheck(k), RepeatLayerCheck(k), BarCheck(k), RepeatBarCheck(k)}) {
            box->setBounds(10, 18 + (k - 1) * 25, 90, 21);
            // Every box passes its keys to the shortcut handler, so Ctrl+C, Ctrl+Y and Ctrl+Z work
            // while a box has focus.
            box->onKeyPress = [this](char& key) { HandleShortcutKey(key); };
        }
        // The Layer-numbered boxes store their state into Data before the click is handled, so the
        // stored flags already hold the new state when the bars are shown anew. The Bar-numbered
        // boxes store nothing.
        LayerCheck(k)->onClick = [this, k] {
            storeBoxes(LayerCheck(k));
            cbOverlapLayerClick();
        };
        RepeatLayerCheck(k)->onClick = [this, k] {
            storeBoxes(RepeatLayerCheck(k));
            cbRepeatLayerClick();
        };
        BarCheck(k)->onClick = [this] { cbBarClick(); };
        RepeatBarCheck(k)->onClick = [this] { cbRepeatBarClick(); };
    }

    gbInput.name = "gbInput";
    gbInput.setCaption("Input");
    gbInput.setBounds(0, 0, kInputPanelWidth - 10, 92);
    lbY.name = "lbY";
    lbX1.name = "lbX1";
    lbX2.name = "lbX2";
    edY.name = "edY";
    edXIn.name = "edXIn";
    edXVia.name = "edXVia";
    platform::Label* labels[] = {&lbY, &lbX1, &lbX2};
    platform::Edit* fields[] = {&edY, &edXIn, &edXVia};
    // Labels and fields sit 64 pixels apart: edY at 10, edXIn at 74 and edXVia at 138, with each
    // label 20 pixels above its field.
    for (int i = 0; i < 3; ++i) {
        labels[i]->setBounds(10 + i * 64, 22, 40, 16);
        fields[i]->setBounds(10 + i * 64, 42, 56, 22);
    }
    // The input starts at course 1 with positions 0 and 1.
    edY.setText("1");
    edXIn.setText("0");
    edXVia.setText("1");
    edY.onKeyPress = [this](char& key) { edYKeyPress(key); };
    edXIn.onKeyPress = [this](char& key) { edXInKeyPress(key); };
    edXVia.onKeyPress = [this](char& key) { edXViaKeyPress(key); };

    lbStart.name = "lbStart";
    lbStart.setCaption("Start");
    lbStart.setBounds(10, 100, 60, 16);
    edShift.name = "edShift";
    edShift.setBounds(74, 96, 56, 22);
    edShift.setText("0");
    edShift.onKeyPress = [this](char& key) { edShiftKeyPress(key); };
    cbChartBGColor.name = "cbChartBGColor";
    cbChartBGColor.setBounds(10, 124, 120, 22);
    cbChartBGColor.setItems({"Black", "Gray", "White"});
    cbChartBGColor.setItemIndex(0);
    cbChartBGColor.onChange = [this] { cbChartBGColorChange(); };
    cbChartBGColor.onKeyPress = [this](char& key) { HandleShortcutKey(key); };
    sbEnlarge.name = "sbEnlarge";
    sbEnlarge.setCaption("Design View");
    sbEnlarge.setBounds(10, 150, 92, 24);
    sbEnlarge.onClick = [this] { sbEnlargeClick(); };
    sbViewtext.name = "sbViewtext";
    sbViewtext.setCaption("Lapping Text");
    sbViewtext.setBounds(106, 150, 92, 24);
    sbViewtext.onClick = [this] { sbViewtextClick(); };

    ChartBox.name = "ChartBox";
    ChartBox.setBevel(platform::Bevel::None);
    ChartHScrollBar.name = "ChartHScrollBar";
    ChartVScrollBar.name = "ChartVScrollBar";
    // The bars have an empty range until PrepareChart sets one. They take focus so that ChartClick
    // can move the focus to one of them and the shortcut keys reach HandleShortcutKey.
    for (platform::ScrollBar* bar : {&ChartHScrollBar, &ChartVScrollBar}) {
        bar->setSmallChange(16);
        bar->setRange(0, 0);
        bar->setFocusable(true);
        bar->onKeyPress = [this](char& key) { HandleShortcutKey(key); };
    }
    ChartHScrollBar.onChange = [this] { ChartHScrollBarChange(); };
    ChartVScrollBar.onChange = [this] { ChartVScrollBarChange(); };
    RBPanel.name = "RBPanel";
    RBPanel.setBounds(0, 0, 20, 20);
    RBPanel.hide();
    ChartRulerHost.name = "ChartRuler";
    ChartRulerHost.setBevel(platform::Bevel::None);
    ChartRulerHost.onMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ChartRulerMouseDown(b, s, x, y);
    };
    // The ruler is given the host's draw context only for the length of Paint and then cleared, so
    // it never holds a context once the draw is over.
    ChartRulerHost.onDraw = [this](DrawContext& dc, int width, int height) {
        ChartRuler.SetBounds(0, 0, width, height);
        ChartRuler.SetPaintContext(&dc);
        ChartRuler.Paint();
        ChartRuler.SetPaintContext(nullptr);
    };
    // Any invalidation of the ruler repaints its host control.
    ChartRuler.OnInvalidate = [this](TGraphicControl*) { ChartRulerHost.invalidate(); };
    ChartRuler.SetUnit(uInch);
    ChartRuler.SetCoordinateSystem(csBottomRight);
    ChartRuler.SetThick(kChartRulerThick);
    ChartRuler.SetDegree(false);
    ChartRulerPanel.name = "ChartRulerPanel";
    ChartRulerPanel.setBevel(platform::Bevel::None);
    ChartRulerPanel.setColor(kChartPanelColour);
    ChartRulerPanel.setPopupMenu(&ChartPopupMenu);
    Chart.name = "Chart";
    Chart.setCursor(platform::Cursor::HandPoint);
    Chart.setPopupMenu(&ChartPopupMenu);
    Chart.showPicture(ChartPicture.GetHandle());
    Chart.onClick = [this] { ChartClick(); };
    Chart.onMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ChartMouseDown(b, s, x, y);
    };
    Chart.onMouseMove = [this](platform::ShiftState s, int x, int y) { ChartMouseMove(s, x, y); };
    Chart.onMouseUp = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        ChartMouseUp(b, s, x, y);
    };

    pmcZoom.setCaption("&Zoom");
    // Each zoom item's tag is its zoom value; sbEnlargeClick and ViewZoomClick read the tags of
    // the design view's items the same way.
    pmcx1over4.tag = kZoomQuarter;
    pmcx1over2.tag = kZoomHalf;
    pmcx1.tag = kZoomFull;
    pmcx1over4.onClick = [this] { SetZoom(kZoomQuarter); };
    pmcx1over2.onClick = [this] { SetZoom(kZoomHalf); };
    pmcx1.onClick = [this] { SetZoom(kZoomFull); };
    pmcRepeat.setCaption("&Repeat");
    pmcInvert.setCaption("&Invert");
    pmcShift.setCaption("Left &Shift");
    pmcUndo.setCaption("&Undo");
    pmcRedo.setCaption("Re&do");
    pmcToClipBoard.setCaption("&Copy to Clipboard");
    pmcSave.setCaption("Save &Picture...");
    pmcUndo.setShortcut("Ctrl+Z");
    pmcRedo.setShortcut("Ctrl+Y");
    pmcToClipBoard.setShortcut("Ctrl+C");
    pmcRepeat.onClick = [this] { pmcRepeatClick(); };
    pmcInvert.onClick = [this] { pmcInvertClick(); };
    pmcShift.onClick = [this] { pmcShiftClick(); };
    pmcUndo.onClick = [this] { pmcUndoClick(); };
    pmcRedo.onClick = [this] { pmcRedoClick(); };
    pmcToClipBoard.onClick = [this] { pmcToClipBoardClick(); };
    pmcSave.onClick = [this] { pmcSaveClick(); };
    ChartPopupMenu.onPopup = [this] { ChartPopupMenuPopup(); };

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onResize = [this] { FormResize(); };
}

TDesignForm::~TDesignForm()
{
    // The chart control lets go of the picture's handle before the window's members are destroyed.
    Chart.showPicture(nullptr);
    if (DesignForm == this)
        DesignForm = nullptr;
}

// ----- Creation and layout ------------------------------------------------------------------

void TDesignForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Design", "Design Chart");
    ChartRuler.Font = font();
    // A string table entry that is empty keeps the built-in text.
    auto text = [this](int index, const std::string& fallback) {
        const std::string t = StringTableText(Strings, index);
        return t.empty() ? fallback : t;
    };
    gbInput.setCaption(text(3, "Input"));
    gbOverlap.setCaption(text(4, "Overlap"));
    gbOverlap1.setCaption(text(4, "Overlap"));
    gbRepeat.setCaption(text(5, "Repeat"));
    gbRepeat1.setCaption(text(5, "Repeat"));
    // The items are set anew in the table's language and the background goes back to the first
    // item; ShowSection later takes the stored one.
    cbChartBGColor.setItems({text(6, "Black"), text(7, "Gray"), text(8, "White")});
    cbChartBGColor.setItemIndex(0);
    sbEnlarge.setCaption(text(9, "Design View"));
    sbViewtext.setCaption(text(10, "Lapping Text"));
    pmcInvert.setCaption(text(11, "&Invert"));
    pmcRepeat.setCaption(text(12, "&Repeat"));
    pmcShift.setCaption(text(13, "Left &Shift"));
    pmcZoom.setCaption(text(14, "&Zoom"));
    pmcUndo.setCaption(text(15, "&Undo"));
    pmcRedo.setCaption(text(16, "Re&do"));
    lbStart.setCaption(text(17, "Start"));
    pmcToClipBoard.setCaption(text(18, "&Copy to Clipboard"));
    pmcSave.setCaption(text(19, "Save &Picture..."));

    // Pictures are saved to the data folder's bmp folder by default, which pmcSaveClick creates
    // before the dialog opens.
    SavePictureDialog.initialDir = JoinPath(DataDir, "bmp");
    SavePictureDialog.defaultExt = "bmp";
    SavePictureDialog.fileName = "Noname1";
    SavePictureDialog.filter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";
    SavePictureDialog.filterIndex = kBitmapFilter;

    // The boxes start as the open design's chart settings have them.
    settingChecks_ = true;
    // settingChecks_ is set around this loop because the boxes' click handlers and storeBoxes
    // return early on it. Setting the boxes here therefore stores nothing back and redraws
    // nothing; only the first Bar-numbered box starts checked.
    for (int k = 1; k <= 6; ++k) {
        LayerCheck(k)->setChecked(Data.Overlap[static_cast<std::size_t>(k - 1)] != 0);
        RepeatLayerCheck(k)->setChecked(Data.Repeat[static_cast<std::size_t>(k - 1)] != 0);
        BarCheck(k)->setChecked(k == 1);
    }
    settingChecks_ = false;

    // The tile is loaded before the chart is prepared, because PrepareChart fills the point paper
    // from it.
    loadCellTile();
    // The chart starts at X 1; a design file may carry another zoom.
    setZoomValue(kZoomFull);
    SetCellSize();
    UpdateZoomMenu();
    RaiseDesignChange(DesignChange::BarsShown, DesignNotice::kEveryBar, this);
    UpdateBarChecks();
    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    ArrangeWindow();
    showForm();
    // A full rebuild, since the chart bitmap does not exist yet.
    RedrawChart(true, true);
}

void TDesignForm::FormShow()
{
    // Only the first show arranges the window; later shows leave it where it was.
    if (!firstShow_)
        return;
    firstShow_ = false;
    ArrangeWindow();
}

void TDesignForm::FormResize()
{
    LayoutControls();
    RedrawChart(true, true);
}

void TDesignForm::ArrangeWindow()
{
    const IMainWindow* main = MainWindow();
    if (!main)
        return;
    // The window takes the right half of the main client area less a 211-pixel strip: a client
    // 1211 wide gives width 500, so the window sits at x 500 and ends at 1000.
    const int width = (main->clientWidth() - 211) / 2;
    setBounds(width, 0, width, main->clientHeight() - 4);
}

void TDesignForm::LayoutControls()
{
    // Negative client sizes count as 0, and a status bar not yet sized counts as 20 high. With h
    // 700, the chart box starts at 180 and is 700 - 176 - 20 - 6 = 498 high, so it ends two pixels
    // above the status bar.
    const int w = std::max(clientWidth(), 0), h = std::max(clientHeight(), 0);
    const int statusHeight = ChartStatusBar.height() > 0 ? ChartStatusBar.height() : 20;
    ChartStatusBar.setBounds(2, h - statusHeight, std::max(w - 4, 0), statusHeight);
    StructurePanel.setBounds(2, 2, std::max(w - 4, 0), kStructureHeight);
    ChartBox.setBounds(2, kStructureHeight + 4, std::max(w - 4, 0),
                       std::max(h - kStructureHeight - statusHeight - 6, 0));

    const int modeWidth = std::max(StructurePanel.width() - kInputPanelWidth, 0);
    // The main window's layer mode picks which mode panel is shown. Both pairs of group boxes get
    // the same places, whichever panel is visible.
    const bool gbNumbering = MainWindow() && MainWindow()->layerMode() != 0;
    platform::Panel& active = gbNumbering ? ModePanel2 : ModePanel1;
    platform::Panel& hidden = gbNumbering ? ModePanel1 : ModePanel2;
    active.setBounds(0, 0, modeWidth, kStructureHeight);
    active.show();
    hidden.hide();
    // The two groups split the mode width: a mode width of 380 gives groups 180 wide, the overlap
    // group at 5 and the repeat group at 195.
    const int groupWidth = std::max(modeWidth / 2 - 10, 0);
    for (auto [overlap, repeat] : {std::pair{&gbOverlap, &gbRepeat}, std::pair{&gbOverlap1, &gbRepeat1}}) {
        overlap->setBounds(5, 0, groupWidth, kStructureHeight - 4);
        repeat->setBounds(5 + groupWidth + 10, 0, groupWidth, kStructureHeight - 4);
    }
    InputPanel.setBounds(modeWidth, 0, kInputPanelWidth, kStructureHeight);

    const int boxW = ChartBox.width(), boxH = ChartBox.height();
    // The horizontal bar runs along the top and the vertical bar down the left; the ruler host
    // fills the rest of the box.
    ChartHScrollBar.setBounds(kScrollThick, 0, std::max(boxW - kScrollThick, 0), kScrollThick);
    ChartVScrollBar.setBounds(0, kScrollThick, kScrollThick, std::max(boxH - kScrollThick, 0));
    ChartRulerHost.setBounds(kScrollThick, kScrollThick, std::max(boxW - kScrollThick, 0),
                             std::max(boxH - kScrollThick, 0));
    ChartRuler.SetBounds(0, 0, ChartRulerHost.width(), ChartRulerHost.height());
}

void TDesignForm::SetCellSize()
{
    // Cells are square; both sides come from the zoom.
    CellWidth = ChartCellSize(Zoom);
    CellHeight = ChartCellSize(Zoom);
}

void TDesignForm::UpdateZoomMenu()
{
    pmcx1over4.setChecked(Zoom == kZoomQuarter);
    pmcx1over2.setChecked(Zoom == kZoomHalf);
    pmcx1.setChecked(Zoom == kZoomFull);
}

void TDesignForm::loadCellTile()
{
    // The background index is clamped into the table, so a combo with no item chosen (index -1)
    // uses the first background.
    const std::int32_t background = std::clamp(cbChartBGColor.itemIndex(), 0, DesignChartData::kBackgrounds - 1);
    TDravinaBitmap loaded;
    loaded.LoadFromFile(DataFile(PointPaperFile(background)), kPointPaperTileBound);
    // The paper is laid from a 24-bit tile; a missing or unreadable file gives
    // the tile drawn here, the same as the shipped one.
    if (loaded.GetHandle() && loaded.Width > 0 && loaded.Height > 0 && cellTile_.Create(loaded.Width, loaded.Height, 24)
        && cellTile_.BlitFrom(&loaded, 0, 0, SRCCOPY))
        return;
    // Reached when the file gave no tile or the copy into a 24-bit tile failed.
    DrawPointPaperTile(cellTile_, background);
}

// ----- The document ---------------------------------------------------------------------------

KivLayer* TDesignForm::layer() const
{
    // Each document accessor gives null or 0 while there is no main window, and every caller
    // checks for that.
    IMainWindow* main = MainWindow();
    return main ? &main->document().layer : nullptr;
}

Kiv* TDesignForm::currentKiv() const
{
    IMainWindow* main = MainWindow();
    return main ? main->document().BarAt(main->currentBar()) : nullptr;
}

std::int32_t TDesignForm::needleNumber() const
{
    IMainWindow* main = MainWindow();
    return main ? main->document().header.NeedleNumber : 0;
}

std::int32_t TDesignForm::barCount() const
{
    IMainWindow* main = MainWindow();
    return main ? main->document().BarCount() : 0;
}

TRect TDesignForm::chartRect() const
{
    // The rectangle spans the chart's full height, capped at the largest 32-bit value, not only
    // the rows ChartBitmap holds; the mouse and the renderer work in these full-chart coordinates.
    return TRect{0, 0, ChartBitmap.Width, static_cast<std::int32_t>(std::min<std::int64_t>(
                                              FullChartHeight, std::numeric_limits<std::int32_t>::max()))};
}

// A lapping position must lie within plus or minus the needle number.
std::int64_t TDesignForm::positionLimit() const { return needleNumber(); }

void TDesignForm::showPositionLimit()
{
    std::string text = StringTableText(Strings, kPositionLimitText);
    if (text.empty())
        text = "A lapping position must lie within plus or minus the needle number:";
    // The limit itself is appended to the text, so a design of 200 needles reads '... : 200'.
    platform::Dialogs::Message(platform::MessageKind::Warning, text + ' ' + std::to_string(positionLimit()));
}

platform::CheckBox* TDesignForm::LayerCheck(int k)
{
    platform::CheckBox* boxes[] = {&cbLayer1, &cbLayer2, &cbLayer3, &cbLayer4, &cbLayer5, &cbLayer6};
    // Boxes are numbered 1 to 6; any other number gives null, which CurrentBarRepeatShown relies
    // on for bars beyond the sixth.
    return k >= 1 && k <= 6 ? boxes[k - 1] : nullptr;
}

platform::CheckBox* TDesignForm::BarCheck(int k)
{
    platform::CheckBox* boxes[] = {&cbBar1, &cbBar2, &cbBar3, &cbBar4, &cbBar5, &cbBar6};
    return k >= 1 && k <= 6 ? boxes[k - 1] : nullptr;
}

platform::CheckBox* TDesignForm::RepeatLayerCheck(int k)
{
    platform::CheckBox* boxes[] = {&cbRepeatLayer1, &cbRepeatLayer2, &cbRepeatLayer3,
                                   &cbRepeatLayer4, &cbRepeatLayer5, &cbRepeatLayer6};
    return k >= 1 && k <= 6 ? boxes[k - 1] : nullptr;
}

platform::CheckBox* TDesignForm::RepeatBarCheck(int k)
{
    platform::CheckBox* boxes[] = {&cbRepeatBar1, &cbRepeatBar2, &cbRepeatBar3,
                                   &cbRepeatBar4, &cbRepeatBar5, &cbRepeatBar6};
    return k >= 1 && k <= 6 ? boxes[k - 1] : nullptr;
}

// ----- Bar check boxes ------------------------------------------------------------------------

void TDesignForm::UpdateBarChecks()
{
    const bool gbNumbering = MainWindow() && MainWindow()->layerMode() != 0;
    const int bars = barCount();
    // The first pass writes the boxes into the layer's flags. In Layer numbering box k is bar k -
    // 1; in Bar numbering it counts from the last bar, so with 4 bars box 1 is bar 3 and box 4 is
    // bar 0.
    if (KivLayer* l = layer()) {
        for (int k = 1; k <= 6; ++k) {
            const int index = gbNumbering ? bars - k : k - 1;
            l->SetBarShown(index, (gbNumbering ? BarCheck(k) : LayerCheck(k))->checked() ? 1 : 0);
            l->SetBarRepeatShown(index, (gbNumbering ? RepeatBarCheck(k) : RepeatLayerCheck(k))->checked() ? 1 : 0);
        }
    }
    // The second pass unchecks and disables the boxes of bars the design lacks. A repeat box is
    // enabled only while its overlap box is checked. The flag is put back to its earlier value
    // rather than to false, so that a call from inside another setting run keeps it set.
    const bool wasSetting = settingChecks_;
    settingChecks_ = true;
    for (int k = 1; k <= 6; ++k) {
        platform::CheckBox* overlap = gbNumbering ? BarCheck(k) : LayerCheck(k);
        platform::CheckBox* repeat = gbNumbering ? RepeatBarCheck(k) : RepeatLayerCheck(k);
        const bool exists = k <= bars;
        if (!exists) {
            overlap->setChecked(false);
            repeat->setChecked(false);
        }
        overlap->setEnabled(exists);
        repeat->setEnabled(exists && overlap->checked());
    }
    settingChecks_ = wasSetting;
}

void TDesignForm::setZoomValue(std::int32_t zoom)
{
    // The window's zoom and the stored zoom change together, so the design file's section gets the
    // zoom in use.
    Zoom = zoom;
    Data.Zoom = zoom;
}

void TDesignForm::storeBoxes(platform::CheckBox* box)
{
    // The Layer-numbered boxes of existing bars, as the user sets them.
    if (settingChecks_ || Busy)
        return;
    // Only boxes of existing bars match a k: with three bars, boxes 4 to 6 store nothing.
    for (int k = 1; k <= std::min(barCount(), 6); ++k) {
        if (box == LayerCheck(k))
            Data.Overlap[static_cast<std::size_t>(k - 1)] = box->checked() ? 1 : 0;
        if (box == RepeatLayerCheck(k))
            Data.Repeat[static_cast<std::size_t>(k - 1)] = box->checked() ? 1 : 0;
    }
}

void TDesignForm::cbOverlapLayerClick()
{
    // Changes the code makes itself are ignored. While Busy, the bars' flags still change but the
    // chart is not redrawn.
    if (settingChecks_)
        return;
    RaiseDesignChange(DesignChange::BarsShown, DesignNotice::kEveryBar, this);
    UpdateBarChecks();
    if (!Busy)
        RedrawChart(false, true);
}

void TDesignForm::cbBarClick() { cbOverlapLayerClick(); }

void TDesignForm::cbRepeatLayerClick()
{
    if (settingChecks_)
        return;
    // Unlike the overlap boxes, a repeat box redraws the chart even while Busy.
    RaiseDesignChange(DesignChange::BarsShown, DesignNotice::kEveryBar, this);
    UpdateBarChecks();
    RedrawChart(false, true);
}

void TDesignForm::cbRepeatBarClick() { cbRepeatLayerClick(); }

bool TDesignForm::CurrentBarRepeatShown()
{
    IMainWindow* main = MainWindow();
    if (!main)
        return false;
    const std::int32_t bar = main->currentBar();
    // In Bar numbering the box is barCount - bar: with 4 bars, bar 0 is box 4 and bar 3 is box 1.
    // In Layer numbering it is bar + 1. A bar without a box counts as not shown in repeat.
    if (main->layerMode() != 0) {
        platform::CheckBox* box = RepeatBarCheck(barCount() - bar);
        return box && box->checked();
    }
    platform::CheckBox* box = RepeatLayerCheck(bar + 1);
    return box && box->checked();
}

void TDesignForm::ShowShift()
{
    if (const Kiv* bar = currentKiv())
        edShift.setText(std::to_string(bar->ThreadingShift));
}

// ----- The chart pipeline ---------------------------------------------------------------------

void TDesignForm::setScrollPosition(platform::ScrollBar& bar, int position)
{
    const bool was = settingScroll_;
    // The flag makes the scroll bars' change handlers return at once, so moving a bar from code
    // does not redraw; callers redraw themselves. The ruler still follows.
    settingScroll_ = true;
    bar.setPosition(position);
    settingScroll_ = was;
    syncRuler();
}

void TDesignForm::syncRuler()
{
    // The ruler counts from the bottom-right: with the bar at its maximum, which PrepareChart
    // sets, the start is 0. The vertical start is shifted by half a cell.
    ChartRuler.SetStartX(ChartHScrollBar.max() - ChartHScrollBar.position());
    ChartRuler.SetStartY(ChartVScrollBar.max() + CellHeight / 2 - ChartVScrollBar.position());
}

void TDesignForm::chartFailed()
{
    // Back to X 1/2 from X 1 only: the smaller cells make the smaller pictures.
    if (Zoom == kZoomFull) {
        setZoomValue(kZoomHalf);
        UpdateZoomMenu();
        SetCellSize();
    }
    // The message appears once until a chart is drawn again, since RedrawChart clears
    // failureShown_ on success.
    if (failureShown_)
        return;
    failureShown_ = true;
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, kChartTooLarge));
}

bool TDesignForm::PrepareChart(bool rebuild)
{
    KivLayer* l = layer();
    // Without a layer or bars there is nothing to prepare, and callers draw nothing.
    if (!l || l->Bars.empty())
        return false;
    const std::int32_t courses = l->GetCourseCount();
    const ChartBitmapSize size = ChartBitmapSizeFor(CellWidth, CellHeight, needleNumber(), courses);
    if (size.Width < 1 || size.Height < 1) {
        showEmptyChart();
        return false;
    }
    // The background bitmap is made anew on the first call, or when its width or the full chart
    // height changes. It may hold fewer rows than the full height (size.Height against
    // size.FullHeight).
    if (firstPrepare_ || ChartBitmap.Width != size.Width || FullChartHeight != size.FullHeight) {
        firstPrepare_ = false;
        FullChartHeight = size.FullHeight;
        const bool made = size.Width <= std::numeric_limits<std::int32_t>::max()
            && ChartBitmap.Create(static_cast<std::int32_t>(size.Width), static_cast<std::int32_t>(size.Height), 24);
        // A width beyond 32 bits, or a bitmap that cannot be made, frees the background.
        // firstPrepare_ is set so the next call tries again, and chartFailed drops the zoom. A new
        // bitmap holds no point paper, hence the rebuild.
        if (!made) {
            ChartBitmap.Free();
            firstPrepare_ = true;
            chartFailed();
            return false;
        }
        rebuild = true;
    }
    // Layout, scroll ranges and point paper are redone on a rebuild or when the cell size or
    // course count has changed since the last successful call.
    if (rebuild || CellWidth != lastCellWidth_ || CellHeight != lastCellHeight_ || courses != lastCourses_) {
        LayoutControls();
        const ChartPanelPlace place =
            ChartPanelPlacement(ChartBitmap.Width, ChartBitmap.Height, ChartRulerHost.width(), ChartRulerHost.height());
        ChartRulerPanel.setBounds(place.Left, place.Top, place.Width, place.Height);
        Chart.setBounds(0, 0, place.Width, place.Height);
        if (place.Width > 0 && place.Height > 0)
            ChartPicture.CreateIfResized(place.Width, place.Height, 24);
        else
            ChartPicture.Free();
        Chart.showPicture(ChartPicture.GetHandle());
        const std::int32_t vMax = ChartScrollMaximum(FullChartHeight, place.Height);
        const std::int32_t hMax = ChartScrollMaximum(ChartBitmap.Width, place.Width);
        const bool was = settingScroll_;
        settingScroll_ = true;
        ChartVScrollBar.setRange(0, vMax);
        ChartHScrollBar.setRange(0, hMax);
        // Both bars start at their maximum, so the view opens at the chart's bottom-right, where
        // the ruler counts from 0.
        ChartVScrollBar.setPosition(vMax);
        ChartHScrollBar.setPosition(hMax);
        ChartVScrollBar.setLargeChange(std::max(place.Height, 1));
        ChartHScrollBar.setLargeChange(std::max(place.Width, 1));
        settingScroll_ = was;
        // One ruler inch is one cell, so that the ruler counts needles and
        // courses.
        ChartRuler.SetDPI(CellWidth);
        syncRuler();
        FillPointPaper(ChartBitmap, cellTile_, CellWidth, CellHeight);
    }
    // Recorded on every successful call, also when nothing was rebuilt, so an unchanged chart
    // skips the layout next time.
    lastCellWidth_ = CellWidth;
    lastCellHeight_ = CellHeight;
    lastCourses_ = courses;
    return true;
}

void TDesignForm::showEmptyChart()
{
    // A design without courses has no chart: the panel shows nothing rather
    // than the lapping of courses that are gone, and the next course count
    // lays the chart out anew.
    ChartBitmap.Free();
    // With firstPrepare_ set and no courses recorded, the next call with courses makes the bitmap
    // and the layout again.
    firstPrepare_ = true;
    lastCourses_ = 0;
    {
        HeldContext pictureDC(ChartPicture);
        if (pictureDC.get())
            pictureDC.get()->fillRect(TRect{0, 0, ChartPicture.Width, ChartPicture.Height},
                                      BrushSpec{BrushStyle::Solid, kChartPanelColour});
    }
    Chart.showPicture(ChartPicture.GetHandle());
    Chart.invalidate();
}

TDesignForm::ChartCompose TDesignForm::composeChart(TDravinaBitmap& picture, TDravinaBitmap& view, bool frame,
                                                   bool relap)
{
    KivLayer* l = layer();
    if (!l || !picture.GetHandle())
        return ChartCompose::NoView;
    const ChartBitmapSize size{ChartBitmap.Width, ChartBitmap.Height, FullChartHeight};
    // The plan turns the background size, cell height, control size and both scroll positions into
    // the band to draw, its first background row and where it lands in the picture.
    const ChartViewPlan plan =
        PlanChartView(size, CellHeight, Chart.width(), Chart.height(), ChartVScrollBar.max(),
                      ChartVScrollBar.position(), ChartHScrollBar.max(), ChartHScrollBar.position());
    if (plan.ViewHeight < 1 || !view.CreateIfResized(ChartBitmap.Width, plan.ViewHeight, 24))
        return ChartCompose::NoView;
    bool drawn = false;
    {
        // The view's and background's contexts are held only in this block, so they are released
        // before the view's context is taken again for the copy below.
        HeldContext viewDC(view);
        HeldContext chartDC(ChartBitmap);
        if (!viewDC.get() || !chartDC.get())
            return ChartCompose::NoView;
        viewDC.get()->bitBlt(0, 0, ChartBitmap.Width, plan.ViewHeight, chartDC.get(), 0, plan.BackgroundRow, SRCCOPY);
        // The renderer gets full-chart coordinates, from the band's top down to the chart's full
        // height.
        const TRect rect{0, static_cast<std::int32_t>(plan.Top), ChartBitmap.Width, chartRect().Bottom};
        drawn = RenderLayerChart(*l, *viewDC.get(), CellWidth, frame ? 1 : 0, relap ? 1 : 0, CellHeight, rect);
    }
    // NoView means nothing could be prepared and the caller keeps the old picture; RenderFailed
    // means the renderer refused the chart, which callers treat like a chart too large.
    if (!drawn)
        return ChartCompose::RenderFailed;
    HeldContext pictureDC(picture);
    HeldContext viewDC(view);
    if (pictureDC.get() && viewDC.get()) {
        // The picture is cleared to the panel colour first, so any part the chart does not cover
        // shows no leftover lapping. The copy is never wider than the picture.
        pictureDC.get()->fillRect(TRect{0, 0, picture.Width, picture.Height},
                                  BrushSpec{BrushStyle::Solid, kChartPanelColour});
        pictureDC.get()->bitBlt(plan.DestX, plan.DestY, std::min(ChartBitmap.Width, picture.Width), plan.ViewHeight,
                                viewDC.get(), plan.SourceX, 0, SRCCOPY);
    }
    return ChartCompose::Drawn;
}

// Makes a picture at the chart window's size showing the same scrolled band, without the frame and
// with the lapping laid anew. It returns false without a layer, chart picture or background.
bool TDesignForm::MakeSheetChartPicture(TDravinaBitmap& picture)
{
    KivLayer* l = layer();
    if (!l || !ChartPicture.GetHandle() || !ChartBitmap.GetHandle())
        return false;
    TDravinaBitmap view;
    if (!picture.Create(ChartPicture.Width, ChartPicture.Height, 24))
        return false;
    // rendered with a cache of its own, so that the chart's cached picture
    // stays the chart's
    if (!printCache_)
        printCache_ = std::make_unique<TDravinaBitmap>();
    std::swap(l->ChartCache, printCache_);
    const ChartCompose composed = composeChart(picture, view, false, true);
    std::swap(l->ChartCache, printCache_);
    return composed == ChartCompose::Drawn;
}

void TDesignForm::RedrawChart(bool rebuild, bool relap)
{
    if (!PrepareChart(rebuild))
        return;
    // A rebuild always lays the lapping anew.
    const ChartCompose composed = composeChart(ChartPicture, viewBitmap_, true, rebuild || relap);
    if (composed == ChartCompose::NoView)
        return;
    if (composed == ChartCompose::RenderFailed) {
        chartFailed();
        return;
    }
    // A drawn chart lets the next failure show its message again; the other windows are told the
    // chart is drawn.
    failureShown_ = false;
    Chart.showPicture(ChartPicture.GetHandle());
    Chart.invalidate();
    RaiseDesignChange(DesignChange::ChartDrawn, DesignNotice::kEveryBar, this);
}

void TDesignForm::ChartHScrollBarChange()
{
    // Scroll changes made from code are ignored; a user's scroll redraws the band and moves the
    // ruler.
    if (settingScroll_)
        return;
    RedrawChart(false, true);
    syncRuler();
}

void TDesignForm::ChartVScrollBarChange()
{
    if (settingScroll_)
        return;
    RedrawChart(false, true);
    syncRuler();
}

// A click on the chart gives the horizontal bar focus, so that the shortcut keys reach
// HandleShortcutKey through its key handler.
void TDesignForm::ChartClick() { ChartHScrollBar.setFocus(); }

void TDesignForm::cbChartBGColorChange()
{
    const int background = cbChartBGColor.itemIndex();
    // An index outside the backgrounds is stored as 0. The new tile changes the point paper, so
    // the chart is rebuilt in full.
    Data.Background = background >= 0 && background < DesignChartData::kBackgrounds ? background : 0;
    loadCellTile();
    RedrawChart(true, true);
}

void TDesignForm::SetZoom(std::int32_t zoom)
{
    platform::Application::SetBusyCursor(platform::Cursor::HourGlass);
    setZoomValue(zoom);
    UpdateZoomMenu();
    SetCellSize();
    RedrawChart(true, true);
    platform::Application::RestoreCursor();
}


// ----- Entry fields ---------------------------------------------------------------------------

bool TDesignForm::HandleShortcutKey(char& key)
{
    // True tells the field handlers the key is used up; the key itself is left as it was.
    switch (key) {
    case platform::keys::CtrlC:
        pmcToClipBoardClick();
        return true;
    case platform::keys::CtrlY:
        pmcRedoClick();
        return true;
    case platform::keys::CtrlZ:
        pmcUndoClick();
        return true;
    default:
        return false;
    }
}

void TDesignForm::edYKeyPress(char& key)
{
    if (HandleShortcutKey(key) || key != platform::keys::Enter)
        return;
    const std::optional<std::int64_t> y = FieldNumber(edY);
    const KivLayer* l = layer();
    if (!y || !l)
        return;
    const std::int32_t count = l->GetCourseCount();
    std::int64_t value = *y;
    // The course is clamped into 1 to the course count and the field shows the clamped value:
    // typing 500 in a design of 120 courses gives 120. The chart then scrolls to that course.
    if (value <= 0) {
        value = 1;
        edY.setText("1");
    } else if (value > count) {
        value = count;
        edY.setText(std::to_string(count));
    }
    edXIn.setFocus();
    setScrollPosition(ChartVScrollBar, ChartPositionForCourse(ChartVScrollBar.max(), value, count));
    RedrawChart(false, true);
}

void TDesignForm::edXInKeyPress(char& key)
{
    if (HandleShortcutKey(key) || key != platform::keys::Enter)
        return;
    // The focus moves on only once the position field holds digits; the chart scrolls to the
    // course in edY again.
    if (!FieldNumber(edXIn))
        return;
    edXVia.setFocus();
    const KivLayer* l = layer();
    if (const std::optional<std::int64_t> y = FieldNumber(edY); y && l) {
        setScrollPosition(ChartVScrollBar, ChartPositionForCourse(ChartVScrollBar.max(), *y, l->GetCourseCount()));
        RedrawChart(false, true);
    }
}

void TDesignForm::edXViaKeyPress(char& key)
{
    if (HandleShortcutKey(key) || key != platform::keys::Enter)
        return;
    KivLayer* l = layer();
    Kiv* bar = currentKiv();
    // All three fields must hold digits, or Enter does nothing.
    const std::optional<std::int64_t> x2 = FieldNumber(edXVia), y = FieldNumber(edY), x1 = FieldNumber(edXIn);
    if (!l || !bar || !x2 || !y || !x1)
        return;
    // Refused before the undo snapshot: a refused entry leaves no step behind.
    if (!PositionsWithin(*x1, *x2, positionLimit())) {
        showPositionLimit();
        return;
    }
    pushUndo();
    const CourseEntryResult r = EnterCourseLap(*bar, *y, *x1, *x2, positionLimit());
    // Undo was pushed before this, so an entry that is not Done still leaves its step.
    if (r.Status != CourseEntryStatus::Done)
        return;
    // The chart cursor goes to the smaller position plus the bar's threading shift: positions 3
    // and 1 with shift 2 give column 3. edY then moves to the next course the entry reports, and
    // the chart scrolls to it.
    SetChartCursor(*l, static_cast<int>(std::min(*x1, *x2) + bar->ThreadingShift), r.Course);
    RedrawChart(false, true);
    edY.setText(std::to_string(r.NextY));
    edXIn.setFocus();
    setScrollPosition(ChartVScrollBar, ChartPositionForCourse(ChartVScrollBar.max(), r.NextY, bar->GetCourseCount()));
    RedrawChart(false, true);
    RaiseDesignChange(DesignChange::Lapping, MainWindow()->currentBar(), this);
}

void TDesignForm::edShiftKeyPress(char& key)
{
    if (HandleShortcutKey(key) || key != platform::keys::Enter)
        return;
    Kiv* bar = currentKiv();
    // An empty shift field, or one that is not all digits, changes nothing.
    if (!bar || edShift.text().empty() || !FieldNumber(edShift))
        return;
    // Digits beyond 32 bits raise the conversion error, which the window
    // shows as the guide-bar window's shift field does; the shift stays.
    if (!ApplyThreadingShift(*bar, edShift.text()))
        return;
    RedrawChart(false, true);
    RaiseDesignChange(DesignChange::Threading, MainWindow()->currentBar(), this);
}

// ----- The chart picture ----------------------------------------------------------------------

void TDesignForm::pmcToClipBoardClick()
{
    // Only the shown band of the chart is copied, not the whole chart.
    if (const ImageRecord* picture = ChartPicture.GetHandle())
        imaging::copyToClipboard(*picture);
}

void TDesignForm::pmcSaveClick()
{
    platform::CreateFolders(JoinPath(DataDir, "bmp"));
    if (!platform::Dialogs::SaveFile(SavePictureDialog))
        return;
    // The filter chosen decides the format, whatever extension was typed.
    const ImageRecord* picture = ChartPicture.GetHandle();
    bool saved = false;
    // A filter index other than the two known ones saves nothing and shows no message.
    if (SavePictureDialog.filterIndex == kJpegFilter)
        saved = picture && jpeg::saveFile(SavePictureDialog.fileName, *picture, jpeg::kDefaultJpegQuality);
    else if (SavePictureDialog.filterIndex == kBitmapFilter)
        saved = picture && bmp::saveFile(SavePictureDialog.fileName, *picture);
    else
        return;
    if (!saved)
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, kPictureNotSaved));
}

// ----- Buttons --------------------------------------------------------------------------------

void TDesignForm::sbEnlargeClick()
{
    KivLayer* l = layer();
    if (!DesignView_F || !l)
        return;
    // The button shows or hides the design view.
    if (DesignView_F->visible()) {
        DesignView_F->hideForm();
        return;
    }
    DesignView_F->showForm();
    // The view's zoom items are the chart's: they show the view at their zoom.
    for (platform::MenuItem* item : {&DesignView_F->pmcx1over4, &DesignView_F->pmcx1over2, &DesignView_F->pmcx1}) {
        item->onClick = [this, item] { ViewZoomClick(item->tag); };
        item->setChecked(item->tag == Zoom);
    }
    DesignView_F->ShowDesign(*l, ChartBitmap, CellHeight, CellWidth);
}

void TDesignForm::ViewZoomClick(int tag)
{
    // Only the three zoom tags are taken.
    if (tag != kZoomQuarter && tag != kZoomHalf && tag != kZoomFull)
        return;
    // The chart is rebuilt at the chosen zoom, and the view is hidden so that sbEnlargeClick shows
    // it again with that chart. The chart and its stored zoom then go back to the kept zoom and
    // are rebuilt.
    const std::int32_t kept = Zoom;
    setZoomValue(tag);
    UpdateZoomMenu();
    SetCellSize();
    RedrawChart(true, true);
    if (DesignView_F)
        DesignView_F->hideForm();
    sbEnlargeClick();
    setZoomValue(kept);
    UpdateZoomMenu();
    SetCellSize();
    RedrawChart(true, true);
}

void TDesignForm::sbViewtextClick()
{
    if (!EditorForm)
        return;
    // The editor's lapping text is refreshed before the window is shown.
    EditorForm->ShowLapping();
    EditorForm->showForm();
}

// ----- Print picture and file section ---------------------------------------------------------

void TDesignForm::MakePrintImage()
{
    KivLayer* l = layer();
    // The chart is prepared first, so the background exists at the current cell size.
    if (!l || !PrepareChart(false) || !ChartBitmap.GetHandle())
        return;
    const ChartBitmapSize size{ChartBitmap.Width, ChartBitmap.Height, FullChartHeight};
    const PrintImageGeometry g = PrintImageGeometryFor(size, Zoom, CellHeight);
    auto image = std::make_unique<TDravinaBitmap>();
    // An image that cannot be made, or contexts that cannot be held, leave the previous PrintImage
    // in place; it is replaced only at the end.
    if (!image->Create(static_cast<std::int32_t>(g.Width), static_cast<std::int32_t>(g.Height), 24))
        return;
    image->FillRect(clWhite, TRect{0, 0, image->Width, image->Height});
    {
        HeldContext dc(*image);
        HeldContext chartDC(ChartBitmap);
        if (!dc.get() || !chartDC.get())
            return;
        dc.get()->bitBlt(0, 0, ChartBitmap.Width, ChartBitmap.Height, chartDC.get(), 0, 0, SRCCOPY);
        // The print is rendered with a cache of its own, so that the chart's
        // cached picture stays the chart's.
        if (!printCache_)
            printCache_ = std::make_unique<TDravinaBitmap>();
        std::swap(l->ChartCache, printCache_);
        // The whole background is rendered, without the frame and with the lapping laid anew. The
        // layer's cache is swapped with the print cache and back, as in MakeSheetChartPicture.
        RenderLayerChart(*l, *dc.get(), CellWidth, 0, 1, CellHeight, TRect{0, 0, ChartBitmap.Width, ChartBitmap.Height});
        std::swap(l->ChartCache, printCache_);
        // For a zoom value above 1, white bands g.Margin wide cover the right and bottom edges. A
        // one-pixel black line is then drawn along each of the four sides.
        if (Zoom > 1) {
            const std::int32_t w = image->Width, h = image->Height, m = g.Margin;
            dc.get()->selectPen({PenStyle::Solid, 1, clWhite});
            dc.get()->selectBrush({BrushStyle::Solid, clWhite});
            dc.get()->rectangle(w - m, 0, w, h);
            dc.get()->rectangle(0, h - m, w, h);
            dc.get()->selectPen({PenStyle::Solid, 1, clBlack});
            dc.get()->moveTo(0, 0);
            dc.get()->lineTo(0, h);
            dc.get()->moveTo(0, 0);
            dc.get()->lineTo(w, 0);
            dc.get()->moveTo(w - 1, 0);
            dc.get()->lineTo(w - 1, h);
            dc.get()->moveTo(0, h - 1);
            dc.get()->lineTo(w, h - 1);
        }
    }
    PrintImage = std::move(image);
}

void TDesignForm::FreePrintImage()
{
    // The print image goes, and the chart is rebuilt in full.
    PrintImage.reset();
    RedrawChart(true, true);
}

void TDesignForm::ShowSection()
{
    // The stored settings go into the controls under settingChecks_, so setting them stores
    // nothing back and redraws nothing.
    const bool wasSetting = settingChecks_;
    settingChecks_ = true;
    cbChartBGColor.setItemIndex(std::clamp(Data.Background, 0, DesignChartData::kBackgrounds - 1));
    // The stored flags are the Layer-numbered boxes' in both numberings.
    for (int k = 1; k <= 6; ++k) {
        LayerCheck(k)->setChecked(Data.Overlap[static_cast<std::size_t>(k - 1)] != 0);
        RepeatLayerCheck(k)->setChecked(Data.Repeat[static_cast<std::size_t>(k - 1)] != 0);
    }
    settingChecks_ = wasSetting;
    // The tile is reloaded for the stored background. A stored zoom is taken only when it is one
    // of the zooms; otherwise the window keeps its own.
    loadCellTile();
    if (DesignChartData::IsZoom(Data.Zoom))
        Zoom = Data.Zoom;
    RaiseDesignChange(DesignChange::BarsShown, DesignNotice::kEveryBar, this);
    UpdateBarChecks();
    UpdateZoomMenu();
    SetCellSize();
    RedrawChart(true, true);
}

bool TDesignForm::ReadSection(platform::BinaryStream& file)
{
    // A section that cannot be read shows the error and returns false, and the controls are left
    // as they were.
    if (!Data.ReadSection(file)) {
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 71));
        return false;
    }
    ShowSection();
    return true;
}

bool TDesignForm::WriteSection(platform::BinaryStream& file)
{
    // A failed write shows the error message; the caller learns of it through false.
    if (!Data.WriteSection(file)) {
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 69));
        return false;
    }
    return true;
}

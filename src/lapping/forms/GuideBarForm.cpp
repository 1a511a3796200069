// The guide-bar window: its frame, header, option fields, paint and resize.
// The threading grid's handlers are in GuideBarThreadingGrid.cpp, the course
// grid's in GuideBarCourseGrid.cpp.

#include "lapping/forms/GuideBarForm.h"

#include "common/Common.h"
#include "common/forms/EntryGrids.h"
#include "common/forms/MainWindow.h"
#include "document/DesignDocument.h"
#include "lapping/RunInDefaults.h"
#include "lapping/StitchModel.h"
#include "lapping/forms/DesignForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

// Global pointer to the window; the destructor clears it only while it still points at the window
// being destroyed.
TGuideBar_F* GuideBar_F = nullptr;

namespace {

// The window's width and the height its resize rule counts from.
constexpr int kWindowWidth = 660;
// FormResize counts growth from this height. At the design height of 665 the growth is 665 - 650 =
// 15, so the constructor's sizes equal FormResize's offsets plus 15.
constexpr int kResizeBase = 650;
constexpr int kDesignHeight = 665;
constexpr int kHeaderHeight = 41;

// Entries of the `Guide Bar` table.
constexpr int kCaption = 9;
constexpr int kCoursePage = 1;
constexpr int kThreadingPage = 2;
constexpr int kStart = 3;
constexpr int kCompleteNeedle = 12;
constexpr int kYarnList = 13;
constexpr int kAdd = 7;
constexpr int kDelete = 8;
constexpr int kRepeat = 29;
constexpr int kDescription = 18;
constexpr int kDefault = 20;
constexpr int kSetDefaultWithOptimization = 21;
constexpr int kSetDefaultWithFormula = 22;
constexpr int kNoTension = 23;
constexpr int kShowRunin = 24;
constexpr int kRunInRatio = 25;
constexpr int kOptimization = 26;
constexpr int kManual = 27;
constexpr int kRun = 28;
constexpr int kRaise = 17;
constexpr int kForce = 19;
constexpr int kTooManyCells = 31;
constexpr int kNoStitchModel = 32;

// Sets a control's name together with its full bounds.
void place(platform::Control& c, int left, int top, int width, int height, const char* name)
{
    c.name = name;
    c.setBounds(left, top, width, height);
}

// Moves a label only: it keeps the width and height the label already has.
void placeLabel(platform::Label& label, int left, int top, const char* name)
{
    label.name = name;
    label.setBounds(left, top, label.width(), label.height());
}

} // namespace

// Each control receives its parent as a constructor argument, so the declaration order in the
// header must keep every parent ahead of its children. Data is a reference bound once, here, to
// the guideBar of the design current at construction.
TGuideBar_F::TGuideBar_F()
    : platform::Form(platform::FormKind::ToolWindow), pnHeader(this), lbLayer(&pnHeader), RunBtn(&pnHeader),
      pcGuideBar(this), tsThreading(&pcGuideBar), tsCourse(&pcGuideBar), WalePanel(&tsThreading),
      edThreadingInput(&WalePanel), sbViewYarnList(&WalePanel), ShiftPanel(&WalePanel), lbStart(&ShiftPanel),
      edShift(&ShiftPanel), lbCompleteNeedle(&WalePanel), edCompleteNeedle(&WalePanel), rbCompleteNeedle1(&WalePanel),
      rbCompleteNeedle2(&WalePanel), sgThreading(&WalePanel), edThreadingCell(&WalePanel),
      lbInOutDescription(&WalePanel), edInOutDescription(&WalePanel), PopupMenuStringGrid(this),
      pmAdd(&PopupMenuStringGrid, "&Add"), pmDelete(&PopupMenuStringGrid, "&Delete"),
      pmRepeat(&PopupMenuStringGrid, "&Repeat"), CoursePanel(&tsCourse), cbbData(&CoursePanel,
      platform::ComboBox::Style::DropDownList), edCourseStart(&CoursePanel), lbRangeTo(&CoursePanel, "~"),
      edCourseEnd(&CoursePanel), lbValue(&CoursePanel, "Value :"), edCourseInput(&CoursePanel),
      sbDefault(&CoursePanel, "Default"), sbSetDefaultWithOptimization(&CoursePanel),
      sbSetDefaultWithFormula(&CoursePanel), sgCourse(&CoursePanel), edCourseCell(&CoursePanel), pnLength(&tsCourse),
      lbFormula(&pnLength, "L = SQRT( P*P + N*N*W*W ) + 2.05 * SQRT( P*P + 4*d*d ) + 7.28 * d"),
      lbd1(&pnLength, "d1 = 0.01371 * SQRT( DENIER )"),
      lbd2(&pnLength, "d2 = 0.01900 * SQRT( 12 * FILAMENT - 3 ) / 3"),
      lbd3(&pnLength, "d3 = 0.01140 * SQRT( DENIER )"), rgFormula(&pnLength, "d = ?"), cbNoTension(&pnLength),
      cbShowRunin(&pnLength), Data(CurrentDesign().guideBar)
{
    name = "GuideBar_F";
    platform::Font font = this->font();
    font.name = "MS Sans Serif";
    font.size = 10;
    setFont(font);
    setBounds(0, 0, kWindowWidth, kDesignHeight);
    // Minimum and maximum width are both 660, so only the height can change, and FormResize lays
    // out vertically only.
    setWidthConstraints(kWindowWidth, kWindowWidth);

    place(pnHeader, 0, 0, kWindowWidth, kHeaderHeight, "pnHeader");
    pnHeader.setAlign(platform::Align::Top);
    platform::Font labelFont = font;
    labelFont.size = 14;
    labelFont.bold = true;
    labelFont.color = platform::colors::Maroon;
    lbLayer.setFont(labelFont);
    lbLayer.setCaption("Layer 1");
    placeLabel(lbLayer, 12, 8, "lbLayer");
    place(RunBtn, 548, 8, 100, 25, "RunBtn");

    // The page control's height is 665 - 650 + 607 = 622, the same value FormResize gives at the
    // design height.
    place(pcGuideBar, 0, kHeaderHeight, kWindowWidth, kDesignHeight - kResizeBase + 607, "pcGuideBar");
    tsThreading.name = "tsThreading";
    tsCourse.name = "tsCourse";

    // Threading page.
    place(WalePanel, 0, 0, 652, 542, "WalePanel");
    place(edThreadingInput, 8, 12, 90, 21, "edThreadingInput");
    place(sbViewYarnList, 104, 10, 84, 25, "sbViewYarnList");
    place(ShiftPanel, 196, 8, 140, 29, "ShiftPanel");
    placeLabel(lbStart, 6, 7, "lbStart");
    place(edShift, 68, 4, 66, 21, "edShift");
    placeLabel(lbCompleteNeedle, 346, 2, "lbCompleteNeedle");
    place(edCompleteNeedle, 346, 20, 90, 21, "edCompleteNeedle");
    place(rbCompleteNeedle1, 462, 4, 184, 18, "rbCompleteNeedle1");
    place(rbCompleteNeedle2, 462, 24, 184, 18, "rbCompleteNeedle2");
    place(sgThreading, 8, 48, 612, 430, "sgThreading");
    // The in-cell editor starts with no size and hidden; placeCellEditor and openCellEditor later
    // lay it over a grid cell.
    place(edThreadingCell, 0, 0, 0, 0, "edThreadingCell");
    edThreadingCell.hide();
    placeLabel(lbInOutDescription, 8, 511, "lbInOutDescription");
    place(edInOutDescription, 110, 511, 510, 21, "edInOutDescription");
    sgThreading.setPopupMenu(&PopupMenuStringGrid);

    // Course page.
    place(CoursePanel, 0, 0, 652, 345, "CoursePanel");
    place(cbbData, 8, 10, 130, 21, "cbbData");
    place(edCourseStart, 146, 10, 60, 21, "edCourseStart");
    placeLabel(lbRangeTo, 212, 13, "lbRangeTo");
    place(edCourseEnd, 226, 10, 60, 21, "edCourseEnd");
    placeLabel(lbValue, 296, 13, "lbValue");
    place(edCourseInput, 350, 10, 80, 21, "edCourseInput");
    place(sbDefault, 8, 38, 100, 25, "sbDefault");
    place(sbSetDefaultWithOptimization, 114, 38, 240, 25, "sbSetDefaultWithOptimization");
    place(sbSetDefaultWithFormula, 360, 38, 240, 25, "sbSetDefaultWithFormula");
    place(sgCourse, 8, 70, 612, 270, "sgCourse");
    place(edCourseCell, 0, 0, 0, 0, "edCourseCell");
    edCourseCell.hide();
    place(pnLength, 0, 391, 652, 196, "pnLength");
    placeLabel(lbFormula, 8, 8, "lbFormula");
    placeLabel(lbd1, 8, 30, "lbd1");
    placeLabel(lbd2, 8, 48, "lbd2");
    placeLabel(lbd3, 8, 66, "lbd3");
    place(rgFormula, 8, 90, 300, 46, "rgFormula");
    rgFormula.setColumns(3);
    rgFormula.setItems({"d1", "d2", "d3"});
    place(cbNoTension, 8, 144, 400, 20, "cbNoTension");
    place(cbShowRunin, 8, 166, 400, 20, "cbShowRunin");

    // Construction: the table and the texts it gives.
    LoadLanguageTable(Strings, "Guide Bar");
    // Reads entries from the table loaded on the line above, so every caption below must come
    // after LoadLanguageTable.
    const auto text = [this](int entry) { return StringTableText(Strings, entry); };
    setCaption(text(kCaption));
    tsCourse.setCaption(text(kCoursePage));
    tsThreading.setCaption(text(kThreadingPage));
    lbStart.setCaption(text(kStart));
    lbCompleteNeedle.setCaption(text(kCompleteNeedle));
    // The caption is built here with one blank; later renewals use the default of three.
    renewCompleteNeedleCaption(1);
    rbCompleteNeedle2.setCaption(text(kManual));
    sbViewYarnList.setCaption(text(kYarnList));
    pmAdd.setCaption(text(kAdd));
    pmDelete.setCaption(text(kDelete));
    pmRepeat.setCaption(text(kRepeat));
    lbInOutDescription.setCaption(text(kDescription));
    sbDefault.setCaption(text(kDefault));
    sbSetDefaultWithOptimization.setCaption(text(kSetDefaultWithOptimization));
    sbSetDefaultWithFormula.setCaption(text(kSetDefaultWithFormula));
    cbNoTension.setCaption(text(kNoTension));
    cbShowRunin.setCaption(text(kShowRunin));
    RunBtn.setCaption(text(kRun));
    // Only the first item is fixed text; the other three come from the table, and the first is
    // selected.
    cbbData.setItems({"mm/Rack", text(kRunInRatio), text(kRaise), text(kForce)});
    cbbData.setItemIndex(0);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    // A paint calls fitGrids(false), so it moves the threading row only when the shown bar or
    // threading differs. FormPaint, which forces the move, is called directly by the edits.
    onPaint = [this] { fitGrids(false); };
    onResize = [this] { FormResize(); };

    RunBtn.onClick = [this] { RunBtnClick(); };
    edShift.onKeyPress = [this](char& key) { edShiftKeyPress(key); };
    edCompleteNeedle.onKeyPress = [this](char& key) { edCompleteNeedleKeyPress(key); };
    rbCompleteNeedle1.onClick = [this] { rbCompleteNeedle1Click(); };
    rbCompleteNeedle2.onClick = [this] { rbCompleteNeedle2Click(); };
    edInOutDescription.onKeyPress = [this](char& key) { edInOutDescriptionKeyPress(key); };
    rgFormula.onClick = [this] { rgFormulaClick(); };
    cbNoTension.onClick = [this] { cbNoTensionClick(); };
    cbShowRunin.onClick = [this] { cbShowRuninClick(); };
    sbViewYarnList.onClick = [this] { sbViewYarnListClick(); };
    sbSetDefaultWithFormula.onClick = [this] { sbSetDefaultWithFormulaClick(); };
    sbSetDefaultWithOptimization.onClick = [this] { sbSetDefaultWithOptimizationClick(); };

    sgThreading.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState& state) {
        sgThreadingDrawCell(col, row, rect, state);
    };
    // Both threading fields share one key handler. Each lambda captures its own field, so
    // enteredText can tell the field above the grid from the in-cell editor.
    for (platform::Edit* field : {&edThreadingInput, &edThreadingCell})
        field->onKeyPress = [this, field](char& key) { edThreadingInputKeyPress(*field, key); };
    // Arrow keys move the grid's cell only from the field above the grid; the in-cell editor has
    // no key-down handler.
    edThreadingInput.onKeyDown = [this](int& key, platform::ShiftState) { edThreadingInputKeyDown(key); };
    sgThreading.onMouseDown = [this](platform::MouseButton button, platform::ShiftState, int x, int y) {
        sgThreadingMouseDown(button, x, y);
    };
    sgThreading.onDblClick = [this] { sgThreadingDblClick(); };
    edThreadingCell.onExit = [this] { edThreadingCellExit(); };
    pmAdd.onClick = [this] { pmAddClick(); };
    pmDelete.onClick = [this] { pmDeleteClick(); };
    pmRepeat.onClick = [this] { pmRepeatClick(); };

    sgCourse.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState& state) {
        sgCourseDrawCell(col, row, rect, state);
    };
    sgCourse.onMouseMove = [this](platform::ShiftState, int x, int y) { sgCourseMouseMove(x, y); };
    // All four course fields, the in-cell editor among them, share one key-press handler that
    // receives the sending field.
    for (platform::Edit* field : {&edCourseInput, &edCourseStart, &edCourseEnd, &edCourseCell})
        field->onKeyPress = [this, field](char& key) { edCourseInputKeyPress(*field, key); };
    // Key-down (arrow movement) goes to the three fields above the course grid but not to
    // edCourseCell.
    for (platform::Edit* field : {&edCourseInput, &edCourseStart, &edCourseEnd})
        field->onKeyDown = [this](int& key, platform::ShiftState) { edCourseInputKeyDown(key); };
    sgCourse.onMouseDown = [this](platform::MouseButton button, platform::ShiftState, int x, int y) {
        sgCourseMouseDown(button, x, y);
    };
    sgCourse.onDblClick = [this] { sgCourseDblClick(); };
    edCourseCell.onExit = [this] { edCourseCellExit(); };
    sbDefault.onClick = [this] { sbDefaultClick(); };
}

TGuideBar_F::~TGuideBar_F()
{
    // Clears the global only when it refers to this instance, so a second window's pointer is left
    // alone.
    if (GuideBar_F == this)
        GuideBar_F = nullptr;
}

// ----- The document ---------------------------------------------------------------------------------

int TGuideBar_F::barIndex() const
{
    // Without a main window the current bar is taken as 0.
    const IMainWindow* main = MainWindow();
    return main ? main->currentBar() : 0;
}

KivLayer& TGuideBar_F::layer() const { return CurrentDesign().layer; }
MainData& TGuideBar_F::design() const { return CurrentDesign().header; }

std::optional<std::size_t> TGuideBar_F::barSlot() const
{
    const int index = barIndex();
    // An index below 0 or at or above GuideBarData::kBars has no slot; every option handler then
    // stores nothing.
    if (index < 0 || index >= GuideBarData::kBars)
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

Kiv* TGuideBar_F::currentBar() const
{
    const int index = barIndex();
    KivLayer& l = layer();
    // Checked against the layer's actual bar count, so a bar can exist without a GuideBarData
    // slot, or a slot can exist without a bar.
    return index >= 0 && static_cast<std::size_t>(index) < l.Bars.size() ? l.Bars[static_cast<std::size_t>(index)].get()
                                                                            : nullptr;
}

// ----- Creation, activation, paint, resize ----------------------------------------------------------

void TGuideBar_F::FormCreate()
{
    // Replaces the fonts chosen in the constructor with the language font, for the form and
    // separately for the bold layer label.
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    platform::Font labelFont = lbLayer.font();
    ApplyLanguageFont(labelFont);
    lbLayer.setFont(labelFont);
    pcGuideBar.setActivePage(&tsThreading);

    // Five columns with the first two fixed. The 20 rows are provisional: fitGrids resets the row
    // count from the bar at every paint.
    sgThreading.setColCount(5);
    sgThreading.setRowCount(20);
    sgThreading.setDefaultRowHeight(25);
    int col = 0;
    for (int width : {63, 130, 130, 130, 130})
        sgThreading.setColWidth(col++, width);
    sgThreading.setFixedCols(2);
    sgThreading.setFixedRows(1);

    sgCourse.setColCount(6);
    sgCourse.setRowCount(20);
    sgCourse.setDefaultRowHeight(25);
    col = 0;
    for (int width : {63, 120, 120, 100, 90, 90})
        sgCourse.setColWidth(col++, width);
    sgCourse.setFixedCols(1);
    sgCourse.setFixedRows(1);
    sgCourse.setShowHint(true);

    // Range selection gives the selection Top and Bottom that the threading handlers pass to the
    // run edits. Only a vertical scroll bar is shown because the width is fixed.
    for (platform::StringGrid* grid : {&sgThreading, &sgCourse}) {
        grid->setFont(f);
        platform::GridOptions options = grid->options();
        options.rangeSelect = true;
        grid->setOptions(options);
        grid->setScrollBars(platform::StringGrid::ScrollBars::Vertical);
    }
    // Lays out the panels for whatever height the window has at creation.
    FormResize();
}

void TGuideBar_F::FormActivate()
{
    // In the numbering of the other windows: a label set here is not always
    // painted over again, so a Layer number would stay in GB numbering.
    const std::string label = BarLabel(barIndex(), static_cast<int>(layer().Bars.size()),
                                       MainWindow() ? MainWindow()->layerMode() : 0);
    // The caption is set only when the text differs.
    if (lbLayer.caption() != label)
        lbLayer.setCaption(label);
    // RefreshBar also calls ShowBarOptions, so the options are shown twice on activation.
    ShowBarOptions();
    RefreshBar();
}

void TGuideBar_F::FormPaint()
{
    // Forces the current row onto the first row without a run, then has both grids redraw from the
    // document.
    fitGrids(true);
    sgThreading.invalidate();
    sgCourse.invalidate();
}

void TGuideBar_F::fitGrids(bool placeRow)
{
    const std::string label = BarLabel(barIndex(), static_cast<int>(layer().Bars.size()),
                                       MainWindow() ? MainWindow()->layerMode() : 0);
    if (lbLayer.caption() != label)
        lbLayer.setCaption(label);

    const Kiv* bar = currentBar();
    // With no bar both counts are 0, and the grids get GridRowCount(0) rows.
    const std::size_t runs = bar ? bar->Threading.size() : 0;
    const std::size_t courses = bar ? bar->ChainLinks.size() : 0;
    const int threadingRows = GridRowCount(runs);
    if (sgThreading.rowCount() != threadingRows)
        sgThreading.setRowCount(threadingRows);
    const int courseRows = GridRowCount(courses);
    if (sgCourse.rowCount() != courseRows)
        sgCourse.setRowCount(courseRows);

    // A paint puts the current row on the first free row only for a bar or a
    // threading the grid has not shown yet; otherwise it would take the
    // user's place in the grid away at every repaint.
    const bool otherBar = barIndex() != shownBar_ || bar != shownKiv_ || runs != shownRuns_;
    if (placeRow || otherBar) {
        // The row after the last run, clamped to the grid. With 3 runs and 20 rows the row is
        // min(4, 19) = 4; with 3 runs and only 4 rows it is min(4, 3) = 3.
        const int row = static_cast<int>(std::min<std::size_t>(runs + 1, static_cast<std::size_t>(threadingRows - 1)));
        if (sgThreading.row() != row)
            sgThreading.setRow(row);
    }
    // Remembering the state here means the next paint finds no difference and leaves the user's
    // row alone.
    rememberShownBar();
}

// Also called by documentChanged, so the window's own edits are not mistaken for a new threading
// at the next paint.
void TGuideBar_F::rememberShownBar()
{
    const Kiv* bar = currentBar();
    shownBar_ = barIndex();
    shownKiv_ = bar;
    shownRuns_ = bar ? bar->Threading.size() : 0;
}

void TGuideBar_F::FormResize()
{
    // Height 800 gives a growth of 150: page control 757, threading grid 565, course grid 405,
    // description row at top 646. Each offset plus 15 matches the constructor's value.
    const int grow = height() - kResizeBase;
    pcGuideBar.setHeight(grow + 607);
    CoursePanel.setHeight(grow + 330);
    sgCourse.setHeight(grow + 255);
    pnLength.setTop(grow + 376);
    WalePanel.setHeight(grow + 527);
    sgThreading.setHeight(grow + 415);
    lbInOutDescription.setTop(grow + 496);
    edInOutDescription.setTop(grow + 496);
}

// ----- Showing the bar ------------------------------------------------------------------------------

void TGuideBar_F::RefreshBar()
{
    ShowBarData();
    ShowBarOptions();
}

void TGuideBar_F::ShowBarData()
{
    const Kiv* bar = currentBar();
    KivLayer& l = layer();
    // The shift field is left empty when the layer has no current bar.
    edShift.setText(bar ? std::to_string(bar->ThreadingShift) : std::string());
    edCompleteNeedle.setText(std::to_string(l.NeedleRepeat));
    const std::optional<std::size_t> slot = barSlot();
    edInOutDescription.setText(slot ? Data.InOutDescription[*slot] : std::string());
    // Mode 1 is automatic: the count field is disabled and shows the layer's stored count.
    if (l.RepeatMode == 1) {
        rbCompleteNeedle1.setChecked(true);
        edCompleteNeedle.setEnabled(false);
    } else {
        rbCompleteNeedle2.setChecked(true);
        edCompleteNeedle.setEnabled(true);
    }
    // Renewed with the default three blanks.
    renewCompleteNeedleCaption();
}

void TGuideBar_F::ShowBarOptions()
{
    const std::optional<std::size_t> slot = barSlot();
    // Without a slot the option controls keep the values of the bar shown before.
    if (!slot)
        return;
    rgFormula.setItemIndex(Data.Formula[*slot]);
    cbNoTension.setChecked(Data.NoTension[*slot] != 0);
    cbShowRunin.setChecked(Data.ShowRunin[*slot] != 0);
}

void TGuideBar_F::renewCompleteNeedleCaption(int blanks)
{
    // Built from the table's Optimization text, the layer's automatic count and the number of
    // blanks.
    rbCompleteNeedle1.setCaption(
        CompleteNeedleCaption(StringTableText(Strings, kOptimization), layer().AutomaticNeedleRepeat(), blanks));
}

// ----- Option handlers ------------------------------------------------------------------------------

void TGuideBar_F::edShiftKeyPress(char& key)
{
    // Only Enter applies the shift; setting the key to 0 swallows it.
    if (key != platform::keys::Enter)
        return;
    key = 0;
    Kiv* bar = currentBar();
    // A refused or missing bar leaves the typed text in the field and raises no change.
    if (!bar || !ApplyThreadingShift(*bar, edShift.text()))
        return;
    // Shows the shift as stored by ApplyThreadingShift rather than the raw typed text.
    edShift.setText(std::to_string(bar->ThreadingShift));
    RefreshBar();
    RaiseDesignChange(DesignChange::Threading, barIndex(), this);
}

void TGuideBar_F::edCompleteNeedleKeyPress(char& key)
{
    if (key != platform::keys::Enter)
        return;
    key = 0;
    // The field is rewritten with the stored count before the refusal check, so a refused entry is
    // replaced by the layer's value.
    const GridEditResult result = ApplyManualNeedleRepeat(layer(), edCompleteNeedle.text());
    edCompleteNeedle.setText(std::to_string(layer().NeedleRepeat));
    if (reportRefusal(result))
        return;
    // The needle repeat belongs to the layer, so every bar is notified.
    RaiseDesignChange(DesignChange::Threading, DesignNotice::kEveryBar, this);
}

void TGuideBar_F::rbCompleteNeedle1Click() { setRepeatMode(1); }

void TGuideBar_F::rbCompleteNeedle2Click() { setRepeatMode(0); }

void TGuideBar_F::setRepeatMode(std::uint8_t mode)
{
    // The field's enabling follows the clicked button even when the mode is unchanged and the
    // method returns early.
    edCompleteNeedle.setEnabled(mode == 0);
    if (layer().RepeatMode == mode)
        return;
    layer().RepeatMode = mode;
    RaiseDesignChange(DesignChange::Threading, DesignNotice::kEveryBar, this);
}

void TGuideBar_F::edInOutDescriptionKeyPress(char& key)
{
    if (key != platform::keys::Enter)
        return;
    key = 0;
    // The description is stored only on Enter, and no design change is raised for it.
    if (const std::optional<std::size_t> slot = barSlot())
        Data.InOutDescription[*slot] = edInOutDescription.text();
}

void TGuideBar_F::rgFormulaClick()
{
    // The course grid is redrawn even when there is no slot to store the choice in.
    if (const std::optional<std::size_t> slot = barSlot())
        Data.Formula[*slot] = rgFormula.itemIndex();
    sgCourse.invalidate();
}

void TGuideBar_F::cbNoTensionClick()
{
    // Stored only; no design change is raised.
    if (const std::optional<std::size_t> slot = barSlot())
        Data.NoTension[*slot] = cbNoTension.checked() ? 1 : 0;
}

void TGuideBar_F::cbShowRuninClick()
{
    // Stored only; no design change is raised.
    if (const std::optional<std::size_t> slot = barSlot())
        Data.ShowRunin[*slot] = cbShowRunin.checked() ? 1 : 0;
}

void TGuideBar_F::sbViewYarnListClick()
{
    if (IMainWindow* main = MainWindow())
        main->toggleYarnList();
}

void TGuideBar_F::RunBtnClick()
{
    // Run asks the design chart to draw again; nothing of the design changed.
    const platform::BusyCursor busy;
    // Nothing happens when no design form exists; the busy cursor lasts for the redraw.
    if (DesignForm)
        DesignForm->RedrawChart(false, true);
}

void TGuideBar_F::sbSetDefaultWithFormulaClick()
{
    Kiv* bar = currentBar();
    if (!bar)
        return;
    // Uses the formula stored for the current bar, not necessarily the radio group's current
    // choice.
    SetDefaultWithFormula(*bar, layer().Yarns, design(), Data.FormulaOf(barIndex()));
    sgCourse.invalidate();
    documentChanged(DesignChange::CourseValues);
}

void TGuideBar_F::sbSetDefaultWithOptimizationClick()
{
    if (!currentBar())
        return;
    // Done is a default only; the optimization's result replaces it.
    OptimizationResult result = OptimizationResult::Done;
    {
        // The busy cursor's scope ends with the optimization, so it is gone before any message box
        // appears.
        const platform::BusyCursor busy;
        result = SetDefaultWithOptimization(layer(), barIndex(), design(), Data, InstalledStitchModelFactory());
    }
    // Both failures show their table message and return without repainting or notifying.
    switch (result) {
    case OptimizationResult::TooManyCells:
        platform::Dialogs::ShowMessage(StringTableText(Strings, kTooManyCells));
        return;
    case OptimizationResult::NoStitchModel:
        platform::Dialogs::ShowMessage(StringTableText(Strings, kNoStitchModel));
        return;
    case OptimizationResult::Done:
        break;
    }
    sgCourse.invalidate();
    documentChanged(DesignChange::CourseValues);
}

// ----- Shared by both grids -------------------------------------------------------------------------

bool TGuideBar_F::reportRefusal(const GridEditResult& result)
{
    // A result that is not refused returns false without a message; the caller decides what Done
    // means.
    if (!result.Refused())
        return false;
    platform::Dialogs::ShowMessage(GridEditMessage(result, MessageStrings));
    return true;
}

void TGuideBar_F::repaintYarnComposition()
{
    // Notifies a run-in change for the current bar only.
    RaiseDesignChange(DesignChange::RunIn, barIndex(), this);
}

void TGuideBar_F::documentChanged(DesignChange change)
{
    // Remembers the shown bar before notifying, so the repaints that follow do not move the
    // threading grid's row.
    rememberShownBar();
    RaiseDesignChange(change, barIndex(), this);
}

void TGuideBar_F::placeCellEditor(platform::Edit& editor, const platform::StringGrid& grid, int col, int row)
{
    const TRect r = grid.cellRect(col, row);
    // The grid and its editor share a parent, so the cell rectangle is offset by the grid's
    // position plus 2. For example, a cell at Left 63, Top 25 in sgThreading (left 8, top 48) puts
    // the editor at 73, 75.
    editor.setBounds(grid.left() + r.Left + 2, grid.top() + r.Top + 2, r.Width(), r.Height());
}

void TGuideBar_F::openCellEditor(platform::Edit& editor, const platform::StringGrid& grid, int col, int row)
{
    placeCellEditor(editor, grid, col, row);
    editor.show();
    editor.bringToFront();
    editor.setFocus();
    // Selecting all means the first key typed replaces the cell's text.
    editor.selectAll();
}

std::optional<std::string> TGuideBar_F::enteredText(const platform::Edit& sender, char& key,
                                                    const platform::Edit& field, const platform::Edit& cellEditor)
{
    // Only the field above the grid sets mode 2. A key from the in-cell editor leaves the mode as
    // it is, which is 1 after a double-click.
    if (&sender == &field)
        EntryMode = 2;
    // Any key other than Enter still passes through to the field, after the yarn composition
    // repaints.
    if (key != platform::keys::Enter) {
        repaintYarnComposition();
        return std::nullopt;
    }
    key = 0;
    // Mode 1 reads the in-cell editor; modes 0 and 2 read the field above the grid.
    return EntryMode == 1 ? cellEditor.text() : field.text();
}

void TGuideBar_F::rememberClickedCell(const platform::StringGrid& grid, int x, int y)
{
    // Starts at -1, the value recorded for a press outside the cells.
    int col = -1;
    int row = -1;
    grid.mouseToCell(x, y, col, row);
    ClickedCol = col;
    ClickedRow = row;
}

void TGuideBar_F::followCurrentCell(platform::Edit& cellEditor, const platform::StringGrid& grid)
{
    // The editor is always moved to the current cell, even while hidden, but is shown and focused
    // only in mode 1.
    placeCellEditor(cellEditor, grid, grid.col(), grid.row());
    if (EntryMode == 1)
        openCellEditor(cellEditor, grid, grid.col(), grid.row());
}

bool TGuideBar_F::moveDown(platform::StringGrid& grid)
{
    // On the last row the row stays put and false is returned; the threading callers then call
    // FormPaint so the grid grows.
    if (grid.row() >= grid.rowCount() - 1)
        return false;
    grid.setRow(grid.row() + 1);
    return true;
}

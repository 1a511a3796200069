#pragma once
// The guide-bar settings window: one guide bar at a time (the main window's
// current bar), its threading runs on the threading page, its per-course
// values on the course page, and the run-in options of GuideBarData.
//
// Every rule of an edit lives in the domain (ThreadingRuns, CourseList,
// GuideBarRules, RunInDefaults); the handlers here read the controls, call
// those functions, show the message of a refusal and repaint. Each edit that
// changes the document ends by redrawing the design chart.
//
// The grids keep no text of their own: they draw the document on every paint.
// The paint handler sizes both grids to the bar and puts the threading grid's
// current row on the first row without a run. It does so when the window
// shows a bar or threading other than the one it showed last (the bar was
// switched, a design opened, the chart changed the threading), so that a paint
// of the window never takes the user's place in the grid away during editing.
// The window's own edits move the current row as they say.

#include "common/StringTable.h"
#include "document/DesignChange.h"
#include "document/GuideBarData.h"
#include "lapping/GuideBarRules.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class Kiv;
class KivLayer;
class MainData;

class TGuideBar_F : public platform::Form {
public:
    TGuideBar_F();
    ~TGuideBar_F() override;

    // Header.
    platform::Panel pnHeader;
    platform::Label lbLayer;
    platform::Button RunBtn;
    platform::PageControl pcGuideBar;
    platform::TabSheet tsThreading;
    platform::TabSheet tsCourse;

    // Threading page.
    platform::Panel WalePanel;
    platform::Edit edThreadingInput;
    platform::Button sbViewYarnList;
    platform::Panel ShiftPanel;
    platform::Label lbStart;
    platform::Edit edShift;
    platform::Label lbCompleteNeedle;
    platform::Edit edCompleteNeedle;
    platform::RadioButton rbCompleteNeedle1;
    platform::RadioButton rbCompleteNeedle2;
    platform::StringGrid sgThreading;
    platform::Edit edThreadingCell;
    platform::Label lbInOutDescription;
    platform::Edit edInOutDescription;
    platform::PopupMenu PopupMenuStringGrid;
    platform::MenuItem pmAdd;
    platform::MenuItem pmDelete;
    platform::MenuItem pmRepeat;

    // Course page.
    platform::Panel CoursePanel;
    platform::ComboBox cbbData;
    platform::Edit edCourseStart;
    platform::Label lbRangeTo;
    platform::Edit edCourseEnd;
    platform::Label lbValue;
    platform::Edit edCourseInput;
    platform::Button sbDefault;
    platform::Button sbSetDefaultWithOptimization;
    platform::Button sbSetDefaultWithFormula;
    platform::StringGrid sgCourse;
    platform::Edit edCourseCell;
    platform::Panel pnLength;
    platform::Label lbFormula;
    platform::Label lbd1;
    platform::Label lbd2;
    platform::Label lbd3;
    platform::RadioGroup rgFormula;
    platform::CheckBox cbNoTension;
    platform::CheckBox cbShowRunin;

    // The open design's run-in settings.
    GuideBarData& Data;
    TStringTable Strings;
    // Which field holds the typed value of either grid: 1 the in-cell editor
    // opened by a double-click, 2 (and 0) the field above the grid.
    int EntryMode = 0;
    // The grid cell under the last mouse press in either grid.
    int ClickedCol = 0;
    int ClickedRow = 0;

    void RefreshBar();
    void ShowBarData();
    void ShowBarOptions();

    void FormCreate();
    void FormActivate();
    void FormPaint();
    void FormResize();

    // Options.
    void edShiftKeyPress(char& key);
    void edCompleteNeedleKeyPress(char& key);
    void rbCompleteNeedle1Click();
    void rbCompleteNeedle2Click();
    void edInOutDescriptionKeyPress(char& key);
    void rgFormulaClick();
    void cbNoTensionClick();
    void cbShowRuninClick();
    void sbViewYarnListClick();
    void RunBtnClick();
    void sbSetDefaultWithFormulaClick();
    void sbSetDefaultWithOptimizationClick();

    // Threading grid (the key handlers take the field the key came to).
    void sgThreadingDrawCell(int col, int row, const TRect& rect, const platform::GridDrawState& state);
    void edThreadingInputKeyPress(platform::Edit& sender, char& key);
    void edThreadingInputKeyDown(int& key);
    void sgThreadingMouseDown(platform::MouseButton button, int x, int y);
    void sgThreadingDblClick();
    void edThreadingCellExit();
    void pmAddClick();
    void pmDeleteClick();
    void pmRepeatClick();

    // Course grid.
    void sgCourseDrawCell(int col, int row, const TRect& rect, const platform::GridDrawState& state);
    void sgCourseMouseMove(int x, int y);
    void edCourseInputKeyPress(platform::Edit& sender, char& key);
    void edCourseInputKeyDown(int& key);
    void sgCourseMouseDown(platform::MouseButton button, int x, int y);
    void sgCourseDblClick();
    void edCourseCellExit();
    void sbDefaultClick();

private:
    // The current bar's index and record; null when the design lacks it.
    int barIndex() const;
    // The current bar's entry in GuideBarData's per-bar arrays; none when the
    // current bar is not one of the six.
    std::optional<std::size_t> barSlot() const;
    Kiv* currentBar() const;
    KivLayer& layer() const;
    MainData& design() const;

    // Automatic (1) or manual (0) complete needle count; the count's field
    // takes typing only in manual mode.
    void setRepeatMode(std::uint8_t mode);
    // "Optimization", `blanks` blanks and the complete needle count.
    void renewCompleteNeedleCaption(int blanks = 3);
    // Shows the message of a refused edit; true when it was refused.
    bool reportRefusal(const GridEditResult& result);
    // After an edit that changed the bar's threading or per-course values:
    // the windows that show them follow (the yarn composition and the design
    // chart among them).
    void documentChanged(DesignChange change);
    // After any entry in the grids: the yarn composition follows the figures
    // it counts.
    void repaintYarnComposition();
    // Lays an in-cell editor over a cell of its grid.
    void placeCellEditor(platform::Edit& editor, const platform::StringGrid& grid, int col, int row);
    void openCellEditor(platform::Edit& editor, const platform::StringGrid& grid, int col, int row);
    // After an entry: the in-cell editor lies over the grid's current cell,
    // and is open there when the entry came from it (entry mode 1).
    void followCurrentCell(platform::Edit& cellEditor, const platform::StringGrid& grid);
    // A key pressed in one of a grid's two fields: the field above the grid
    // (`field`) sets entry mode 2. Enter is swallowed and gives the typed
    // text (the in-cell editor's in entry mode 1, else the field's); any
    // other key repaints the yarn composition and gives nothing.
    std::optional<std::string> enteredText(const platform::Edit& sender, char& key, const platform::Edit& field,
                                           const platform::Edit& cellEditor);
    // Notes the cell under a mouse press (-1 outside the cells) as the clicked one.
    void rememberClickedCell(const platform::StringGrid& grid, int x, int y);
    // An edit of the run list: true when it changed the runs; a refusal
    // shows its message.
    bool runEditDone(const GridEditResult& result);
    // After a change of the runs: the document, the grid and the complete
    // needle count follow.
    void runsChanged();
    // Moves a grid's current row down one row; false on its last row.
    static bool moveDown(platform::StringGrid& grid);
    // The paint handler's sizing of the grids; `placeRow` puts the threading
    // grid's current row on the first row without a run.
    void fitGrids(bool placeRow);
    void rememberShownBar();

    // What the grids showed at the last paint: bar, its record and run count.
    int shownBar_ = -1;
    const Kiv* shownKiv_ = nullptr;
    std::size_t shownRuns_ = 0;
};

extern TGuideBar_F* GuideBar_F;

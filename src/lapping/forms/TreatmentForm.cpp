/*
 * Builds the treatment tool window and routes the events of its method group, layer label, entry
 * field, Check All button and course grid to edits of the open design's treatment records. Every
 * handler that reads course rows first calls fitToCourses. That call resizes the records to the
 * current bar's course count taken from the main window, so the grid, the entry field and the
 * clicks only index records that exist. Painting keeps the label, the method selection and the row
 * count in step with the data, and changes a control only when its value differs. The simulation's
 * treatment pass is forwarded to Effect together with Data.
 */
#include "lapping/forms/TreatmentForm.h"

#include "common/Common.h"
#include "common/forms/EntryGrids.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"

#include <algorithm>
#include <string>

TTreatment_F* Treatment_F = nullptr;

namespace {

// Column 0 holds the fixed course numbers; only column 1 takes clicks and typed entries.
constexpr int kCourseColumn = 1;

// Client area and places of the controls: the method on top, the current bar
// and the entry field with Check All below it, the course grid under them.
constexpr int kClientWidth = 262;
constexpr int kClientHeight = 560;
constexpr platform::Rect kMethodBounds{6, 4, 250, 92};
constexpr platform::Rect kGridBounds{6, 132, 250, 422};

} // namespace

// Data is a reference, bound here to the treatment of the design that is open at construction.
TTreatment_F::TTreatment_F()
    : platform::Form(platform::FormKind::ToolWindow), rgTreatmentMethod(this), lbLayer(this), edCourseInput(this),
      sbAll(this), sgCourse(this), Data(CurrentDesign().treatment)
{
    name = "Treatment_F";
    setClientSize(kClientWidth, kClientHeight);

    rgTreatmentMethod.name = "rgTreatmentMethod";
    rgTreatmentMethod.setBounds(kMethodBounds.left, kMethodBounds.top, kMethodBounds.width, kMethodBounds.height);
    lbLayer.name = "lbLayer";
    lbLayer.setBounds(8, 106, 60, 16);
    edCourseInput.name = "edCourseInput";
    edCourseInput.setBounds(74, 102, 84, 22);
    sbAll.name = "sbAll";
    sbAll.setBounds(164, 100, 92, 26);
    sgCourse.name = "sgCourse";
    sgCourse.setBounds(kGridBounds.left, kGridBounds.top, kGridBounds.width, kGridBounds.height);

    onCreate = [this] { FormCreate(); };
    onPaint = [this] { FormPaint(); };
    // Showing the window reads the stored method into the radio group again.
    onShow = [this] { showMethod(); };
    rgTreatmentMethod.onClick = [this] { rgTreatmentMethodClick(); };
    sgCourse.onDrawCell = [this](int col, int row, const TRect& r, const platform::GridDrawState& s) {
        sgCourseDrawCell(col, row, r, s);
    };
    sgCourse.onClick = [this] { sgCourseClick(); };
    sgCourse.onMouseDown = [this](platform::MouseButton b, platform::ShiftState s, int x, int y) {
        sgCourseMouseDown(b, s, x, y);
    };
    edCourseInput.onKeyPress = [this](char& key) { edCourseInputKeyPress(key); };
    edCourseInput.onKeyDown = [this](int& key, platform::ShiftState s) { edCourseInputKeyDown(key, s); };
    sbAll.onClick = [this] { sbAllClick(); };
}

TTreatment_F::~TTreatment_F()
{
    if (Treatment_F == this)
        Treatment_F = nullptr;
}

void TTreatment_F::FormCreate()
{
    // One fixed column and one fixed header row; the 20 rows are only a start, which FormPaint
    // replaces with the count derived from the records.
    sgCourse.setColCount(2);
    sgCourse.setRowCount(20);
    sgCourse.setFixedCols(1);
    sgCourse.setFixedRows(1);
    sgCourse.setDefaultRowHeight(25);
    sgCourse.setColWidth(0, 77);
    sgCourse.setColWidth(1, 150);
    platform::GridOptions options = sgCourse.options();
    // Range selection lets one typed entry set several courses at once.
    options.rangeSelect = true;
    sgCourse.setOptions(options);
    sgCourse.setScrollBars(platform::StringGrid::ScrollBars::Vertical);

    LoadWindowTexts(*this, Strings, "Treatment", "Treatment Setting");
    platform::Font labelFont = lbLayer.font();
    ApplyLanguageFont(labelFont);
    lbLayer.setFont(labelFont);
    // Strings 1 to 7 supply the group caption, the three method names, the two column headings and
    // the button caption.
    sbAll.setCaption(StringTableText(Strings, 7));
    rgTreatmentMethod.setCaption(StringTableText(Strings, 1));
    rgTreatmentMethod.setItems(
        {StringTableText(Strings, 2), StringTableText(Strings, 3), StringTableText(Strings, 4)});
    showMethod();
}

void TTreatment_F::FormPaint()
{
    // The window's paint repaints the grid with it. Only what changed is set:
    // a control changed during the paint asks for another paint of the window.
    showMethod();
    // Bars are counted from 0 but shown from 1, so bar 0 reads "Layer 1".
    const std::string layer = "Layer " + std::to_string(currentBar() + 1);
    if (lbLayer.caption() != layer)
        lbLayer.setCaption(layer);
    fitToCourses();
    // The grid's row count follows the record count after fitting, through TreatmentGridRows.
    const int rows = TreatmentGridRows(Data.Courses.size());
    if (sgCourse.rowCount() != rows)
        sgCourse.setRowCount(rows);
}

void TTreatment_F::sgCourseDrawCell(int col, int row, const TRect& rect, const platform::GridDrawState&)
{
    // Fitting before drawing keeps row - 1 a valid record index for rows 1 to courses(); rows past
    // the last course stay blank.
    fitToCourses();
    std::string text;
    if (row == 0)
        text = StringTableText(Strings, col == 0 ? 5 : 6);
    else if (row <= courses())
        text = col == 0 ? std::to_string(row) : Data.Treated(row - 1, currentBar()) ? "O" : "X";
    DrawCentredCellText(sgCourse, row, rect, text);
}

void TTreatment_F::sgCourseClick() { edCourseInput.setFocus(); }

void TTreatment_F::sgCourseMouseDown(platform::MouseButton button, platform::ShiftState, int x, int y)
{
    fitToCourses();
    int col = -1;
    int row = -1;
    // Only a left click that lands inside a cell goes on; mouseToCell fills col and row.
    if (button != platform::MouseButton::Left || !sgCourse.mouseToCell(x, y, col, row))
        return;
    // The header row, the number column and rows past the records are ignored; row 1 toggles
    // course 0.
    if (col != kCourseColumn || row < 1 || row > courses())
        return;
    Data.ToggleTreated(row - 1, currentBar());
    sgCourse.invalidate();
}

void TTreatment_F::edCourseInputKeyPress(char& key)
{
    fitToCourses();
    // Any other key, or Enter while the number column is current, is left alone.
    if (sgCourse.col() != kCourseColumn || key != platform::keys::Enter)
        return;
    const std::string text = edCourseInput.text();
    // An empty field changes nothing, so Enter alone cannot clear courses.
    if (text.empty())
        return;
    const bool marks = TreatmentEntryMarks(text);
    const platform::GridRect selection = sgCourse.selection();
    // The selection is clamped to the records: rows 0 to 5 with three courses set rows 1 to 3,
    // that is courses 0 to 2, all to the same mark.
    for (int row = std::max(selection.Top, 1); row <= selection.Bottom && row <= courses(); ++row)
        Data.SetTreated(row - 1, currentBar(), marks);
    edCourseInput.setText("");
    sgCourse.invalidate();
}

void TTreatment_F::edCourseInputKeyDown(int& key, platform::ShiftState) { MoveCellByArrowKey(sgCourse, key); }

void TTreatment_F::sbAllClick()
{
    fitToCourses();
    // Check All acts on the current bar only.
    Data.CheckAll(currentBar());
    sgCourse.invalidate();
}

void TTreatment_F::rgTreatmentMethodClick()
{
    const int index = rgTreatmentMethod.itemIndex();
    // Clearing the group for a method it does not list is no choice of the
    // user's: the stored method stays.
    if (index >= 0 && index < TreatmentData::kMethodCount)
        Data.Method = index;
}

// Forwarded straight to the data without fitting; the next paint or click fits the records again.
void TTreatment_F::SetCourseCount(std::int32_t count) { Data.SetCourseCount(count); }

void TTreatment_F::Reset()
{
    Data.Reset();
    // After a reset the group and the grid are redrawn from the cleared data.
    showMethod();
    sgCourse.invalidate();
}

void TTreatment_F::PrepareTricot(Tricot& grid, std::uint8_t backView)
{
    // Given the course count read from the main window's document, not the current record count.
    Effect.PrepareTricot(Data, courseCount(), grid, backView);
}

RenderResult TTreatment_F::RenderEffect(TDravinaBitmap& picture, std::int32_t width, std::int32_t height,
                                        IProgressReport* progress)
{
    return Effect.RenderEffect(Data, picture, width, height, progress);
}

std::int32_t TTreatment_F::currentBar() const
{
    const IMainWindow* main = MainWindow();
    // With no main window, bar 0 is used.
    return main ? main->currentBar() : 0;
}

std::int32_t TTreatment_F::courseCount() const
{
    IMainWindow* main = MainWindow();
    // Without a main window the record count stands, so fitToCourses changes nothing.
    if (!main)
        return courses();
    return TreatmentCourseCount(main->document().layer, currentBar());
}

void TTreatment_F::fitToCourses()
{
    const std::int32_t count = courseCount();
    // Resizing only on a difference keeps the call from every handler from touching the records
    // needlessly.
    if (count != courses())
        Data.SetCourseCount(count);
}

void TTreatment_F::showMethod()
{
    // A method outside the group's items leaves the group without a
    // selection (and is written as none).
    const int method = Data.MethodListed() ? Data.Method : -1;
    // An empty item list means FormCreate has not filled the group yet; setting the index only on
    // a difference avoids another paint request, since FormPaint calls this.
    if (rgTreatmentMethod.count() > 0 && rgTreatmentMethod.itemIndex() != method)
        rgTreatmentMethod.setItemIndex(method);
}

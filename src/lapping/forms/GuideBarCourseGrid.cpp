// The guide-bar window's course grid: the per-course values of the current
// bar, set over a selection of rows or a numbered range of courses, the raise
// and force flags by clicks, and the Default button. The edits themselves are
// the course-list operations of CourseList.

#include "lapping/CourseList.h"
#include "lapping/forms/GuideBarForm.h"

#include "common/Common.h"
#include "common/forms/EntryGrids.h"
#include "document/DesignDocument.h"

void TGuideBar_F::sgCourseDrawCell(int col, int row, const TRect& rect, const platform::GridDrawState&)
{
    // The grid shows the document only.
    if (!sgCourse.cell(col, row).empty())
        sgCourse.setCell(col, row, {});
    const Kiv* bar = currentBar();
    DrawCentredCellText(sgCourse, row, rect, bar ? CourseCellText(*bar, col, row, Strings) : std::string());
}

void TGuideBar_F::sgCourseMouseMove(int x, int y)
{
    int col = -1;
    int row = -1;
    sgCourse.mouseToCell(x, y, col, row);
    const Kiv* bar = currentBar();
    const std::string hint = bar ? CourseCellHint(*bar, col) : std::string();
    if (sgCourse.hint() != hint)
        sgCourse.setHint(hint);
}

void TGuideBar_F::edCourseInputKeyPress(platform::Edit& sender, char& key)
{
    const std::optional<std::string> entry = enteredText(sender, key, edCourseInput, edCourseCell);
    if (!entry)
        return;
    const std::string& value = *entry;
    Kiv* bar = currentBar();
    if (!bar)
        return;

    const auto refuse = [this](const GridEditResult& result) {
        edCourseInput.setText({});
        edCourseCell.setText({});
        reportRefusal(result);
    };

    if (IsCourseRangeEntry(edCourseStart.text(), edCourseEnd.text())) {
        // A bound or mm per rack value that is not a whole number stops here
        // with the conversion error message; nothing has changed.
        const GridEditResult result = EnterCourseRange(*bar, design().Course, edCourseStart.text(),
                                                       edCourseEnd.text(), cbbData.itemIndex(), value);
        if (result.Status == GridEditStatus::Ignored)
            return;
        if (result.Refused()) {
            refuse(result);
            return;
        }
        edCourseInput.setText({});
        sgCourse.invalidate();
        edCourseStart.setText({});
        edCourseEnd.setText({});
        documentChanged(DesignChange::CourseValues);
        return;
    }

    const int column = sgCourse.col();
    const platform::GridRect selection = sgCourse.selection();
    const GridEditResult result = EnterCourseCells(*bar, column, selection.Top, selection.Bottom, value);
    if (result.Status == GridEditStatus::Ignored)
        return;
    if (result.Refused()) {
        refuse(result);
        return;
    }
    if (result.Status == GridEditStatus::Done) {
        edCourseInput.setText({});
        sgCourse.invalidate();
        moveDown(sgCourse);
        documentChanged(DesignChange::CourseValues);
    }
    followCurrentCell(edCourseCell, sgCourse);
    repaintYarnComposition();
}

void TGuideBar_F::edCourseInputKeyDown(int& key) { MoveCellByArrowKey(sgCourse, key); }

void TGuideBar_F::sgCourseMouseDown(platform::MouseButton button, int x, int y)
{
    rememberClickedCell(sgCourse, x, y);
    Kiv* bar = currentBar();
    if (button == platform::MouseButton::Left && bar
        && ClickCourseCell(*bar, ClickedCol, ClickedRow).Status == GridEditStatus::Done)
        documentChanged(DesignChange::CourseValues);
    repaintYarnComposition();
    sgCourse.invalidate();
}

void TGuideBar_F::sgCourseDblClick()
{
    if (ClickedCol != 1 && ClickedCol != 3)
        return;
    EntryMode = 1;
    const Kiv* bar = currentBar();
    edCourseCell.setText(bar ? CourseCellEditText(*bar, ClickedCol, sgCourse.row()) : std::string());
    openCellEditor(edCourseCell, sgCourse, ClickedCol, ClickedRow);
}

void TGuideBar_F::edCourseCellExit() { edCourseCell.hide(); }

void TGuideBar_F::sbDefaultClick()
{
    Kiv* bar = currentBar();
    if (!bar)
        return;
    ApplyDefaultMmPerRack(*bar);
    sgCourse.invalidate();
    documentChanged(DesignChange::CourseValues);
}

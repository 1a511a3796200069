#pragma once
// The treatment window: the finishing method of the design and, course by
// course, whether the treatment acts on the main window's current bar.
//
// The treatment itself (method and course records) is the open design's
// (`Data`), which the design file reads and writes; the window edits it and
// keeps the records as long as the current bar's course count before every
// drawing, entry and click. The method radio group shows Data.Method and
// writes it back when the user picks another.
//
// The simulation runs its treatment pass through this window: PrepareTricot
// after the yarns are placed and RenderEffect after the shading, with the
// renderer's work fields (`Effect`) kept here between the two.

#include "common/StringTable.h"
#include "document/TreatmentData.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "simulation/TreatmentEffect.h"

#include <cstdint>

class TTreatment_F : public platform::Form {
public:
    TTreatment_F();
    ~TTreatment_F() override;

    platform::RadioGroup rgTreatmentMethod;
    platform::Label lbLayer;
    // Typed entries for the selected courses: "O" marks, anything else clears.
    platform::Edit edCourseInput;
    platform::Button sbAll;
    platform::StringGrid sgCourse;

    void FormCreate();
    void FormPaint();
    void sgCourseDrawCell(int col, int row, const TRect& rect, const platform::GridDrawState& state);
    void sgCourseClick();
    void sgCourseMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void edCourseInputKeyPress(char& key);
    void edCourseInputKeyDown(int& key, platform::ShiftState shift);
    void sbAllClick();
    void rgTreatmentMethodClick();

    // Appends untreated courses or drops courses from the end.
    void SetCourseCount(std::int32_t count);
    // Method none and no course records.
    void Reset();

    // The simulation's treatment pass over the open design's treatment; the
    // preparation first fits the records to the current bar's course count,
    // unless the view is the back or the method none.
    void PrepareTricot(Tricot& grid, std::uint8_t backView);
    RenderResult RenderEffect(TDravinaBitmap& picture, std::int32_t width, std::int32_t height,
                              IProgressReport* progress);

    // The open design's treatment.
    TreatmentData& Data;
    // The treatment renderer's work fields, clear until a simulation runs.
    TreatmentEffect Effect;

    TStringTable Strings;

private:
    std::int32_t currentBar() const;
    // The chain links of the current bar (all bars have as many).
    std::int32_t courseCount() const;
    void fitToCourses();
    void showMethod();
    int courses() const { return static_cast<int>(Data.Courses.size()); }
};

extern TTreatment_F* Treatment_F;

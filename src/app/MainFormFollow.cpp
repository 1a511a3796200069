// Who follows which change of the open design.
//
// Every change of the design raises one notice on the document's channel
// (document/DesignChange.h); the main window listens and runs, for the kind
// of change, the steps of the table below in its order. The window that
// raised the notice has already brought itself up to date and is passed
// over. A new window that shows a part of the design adds its steps here and
// nowhere else.

#include "app/MainForm.h"

#include "capture/forms/CaptureForm.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "lapping/forms/TreatmentForm.h"
#include "reports/forms/CostForm.h"
#include "reports/forms/MetaDataForm.h"
#include "reports/forms/YarnCompositionForm.h"
#include "simulation/forms/SimulationForm.h"
#include "yarn/forms/YarnListForm.h"

#include <initializer_list>

namespace {

// One step of a window that follows a change.
enum class Step {
    BarButtons,             // the main window's bar buttons
    ChartSection,           // design chart: its settings from the chart record
    ChartRedraw,            // design chart: the lapping drawn again
    ChartRebuild,           // design chart: laid out and drawn again
    ChartBarChecks,         // design chart: the bar boxes
    ChartZoomMenu,          // design chart: the zoom items
    ChartShift,             // design chart: the shift field of the current bar
    GuideBarOptions,        // guide-bar window: the run-in options of the bars
    GuideBarBar,            // guide-bar window: the current bar's grids and fields
    GuideBarRepaint,        // guide-bar window, when shown
    TreatmentRepaint,       // treatment window, when shown
    YarnListRepaint,        // yarn list window, when shown
    YarnCompositionRepaint, // yarn composition window, when shown: its uses rebuilt and its grids filled
    EditorELPage,           // lapping editor: its EL page's course counts and locks
    EditorLapping,          // lapping editor: its text boxes from the lapping in force (its Mode 1 page keeps its bar)
    CapturePath,            // capture window: its stitch grid
    SimulationReset,        // simulation window: a new design's settings and no picture
    SimulationSettings,     // simulation window: its settings from the record
    SimulationPicture,      // simulation window: the picture of the design
    MetaData,               // metadata window: its fields from the record
    Cost,                   // cost window: its fields from the record
};

struct Row {
    DesignChange change;
    std::initializer_list<Step> steps;
};

// The table: for each kind of change, who follows, in this order.
constexpr Row kFollowers[] = {
    {DesignChange::ChartDrawn, {Step::GuideBarRepaint, Step::YarnCompositionRepaint, Step::BarButtons}},
    {DesignChange::BarsShown, {Step::BarButtons}},
    {DesignChange::BarCount,
     {Step::BarButtons, Step::GuideBarRepaint, Step::YarnCompositionRepaint, Step::ChartRedraw, Step::EditorELPage,
      Step::EditorLapping}},
    {DesignChange::CourseCount,
     {Step::ChartRedraw, Step::GuideBarRepaint, Step::YarnCompositionRepaint, Step::TreatmentRepaint,
      Step::EditorELPage, Step::EditorLapping}},
    {DesignChange::Measures, {Step::YarnCompositionRepaint}},
    {DesignChange::Lapping, {Step::ChartRedraw, Step::EditorLapping, Step::CapturePath}},
    {DesignChange::Threading,
     {Step::GuideBarBar, Step::YarnCompositionRepaint, Step::ChartShift, Step::ChartRedraw, Step::CapturePath}},
    {DesignChange::CourseValues, {Step::YarnCompositionRepaint, Step::ChartRedraw}},
    {DesignChange::RunIn, {Step::YarnCompositionRepaint}},
    {DesignChange::SimulationSettings, {Step::YarnCompositionRepaint}},
    {DesignChange::Yarns, {Step::YarnCompositionRepaint, Step::YarnListRepaint, Step::ChartRedraw}},
    {DesignChange::NewDesign,
     {Step::BarButtons, Step::ChartBarChecks, Step::ChartRedraw, Step::SimulationReset, Step::GuideBarOptions,
      Step::GuideBarRepaint, Step::YarnListRepaint, Step::YarnCompositionRepaint, Step::TreatmentRepaint,
      Step::MetaData, Step::Cost, Step::EditorLapping}},
    {DesignChange::OpenedDesign,
     {Step::SimulationSettings, Step::MetaData, Step::ChartSection, Step::ChartRebuild, Step::ChartBarChecks,
      Step::ChartZoomMenu, Step::ChartShift, Step::GuideBarOptions, Step::GuideBarBar, Step::GuideBarRepaint,
      Step::YarnCompositionRepaint, Step::TreatmentRepaint, Step::Cost, Step::BarButtons, Step::EditorLapping,
      Step::SimulationPicture}},
};

} // namespace

void TMain::Follow(const DesignNotice& notice)
{
    for (const Row& row : kFollowers) {
        if (row.change != notice.change)
            continue;
        for (const Step step : row.steps)
            RunStep(static_cast<int>(step), notice.from);
    }
}

void TMain::RunStep(int which, const void* from)
{
    // The window that made the change is passed over.
    auto follows = [from](const auto* form) { return form && static_cast<const void*>(form) != from; };
    switch (static_cast<Step>(which)) {
    case Step::BarButtons:
        UpdateBarButtons();
        break;
    case Step::ChartSection:
        if (follows(DesignForm))
            DesignForm->ShowSection();
        break;
    case Step::ChartRedraw:
        if (follows(DesignForm))
            DesignForm->RedrawChart(false, true);
        break;
    case Step::ChartRebuild:
        if (follows(DesignForm))
            DesignForm->RedrawChart(true, true);
        break;
    case Step::ChartBarChecks:
        if (follows(DesignForm))
            DesignForm->UpdateBarChecks();
        break;
    case Step::ChartZoomMenu:
        if (follows(DesignForm))
            DesignForm->UpdateZoomMenu();
        break;
    case Step::ChartShift:
        if (follows(DesignForm))
            DesignForm->ShowShift();
        break;
    case Step::GuideBarOptions:
        if (follows(GuideBar_F))
            GuideBar_F->ShowBarOptions();
        break;
    case Step::GuideBarBar:
        if (follows(GuideBar_F))
            GuideBar_F->RefreshBar();
        break;
    case Step::GuideBarRepaint:
        if (follows(GuideBar_F))
            RepaintIfVisible(GuideBar_F);
        break;
    case Step::TreatmentRepaint:
        if (follows(Treatment_F))
            RepaintIfVisible(Treatment_F);
        break;
    case Step::YarnListRepaint:
        if (follows(YarnListForm))
            RepaintIfVisible(YarnListForm);
        break;
    case Step::YarnCompositionRepaint:
        // Its figures are worked out, not only drawn: it rebuilds and refills.
        if (follows(YarnCompositionData_F) && YarnCompositionData_F->visible())
            YarnCompositionData_F->Refresh();
        break;
    case Step::EditorELPage:
        if (follows(EditorForm))
            EditorForm->tsELShow();
        break;
    case Step::EditorLapping:
        // Shown or not: a box filled before the change must never write the
        // old lapping back.
        if (follows(EditorForm))
            EditorForm->RefreshLapping();
        break;
    case Step::CapturePath:
        if (follows(CaptureForm))
            CaptureForm->RefreshPath();
        break;
    case Step::SimulationReset:
        if (follows(SimulationForm))
            SimulationForm->Reset();
        break;
    case Step::SimulationSettings:
        if (follows(SimulationForm))
            SimulationForm->ShowSettings();
        break;
    case Step::SimulationPicture:
        if (follows(SimulationForm))
            SimulationForm->ShowPicture();
        break;
    case Step::MetaData:
        if (follows(MetaDataForm))
            MetaDataForm->ShowData();
        break;
    case Step::Cost:
        if (follows(Cost_F))
            Cost_F->ShowData();
        break;
    }
}

#include "app/StartupWindows.h"

#include "app/AboutForm.h"
#include "app/EnvironmentForm.h"
#include "app/MainForm.h"
#include "app/ViewerForm.h"
#include "capture/forms/CaptureForm.h"
#include "colour/forms/ColorChartForm.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/UserColorLibForm.h"
#include "common/forms/FloatingWindow.h"
#include "common/forms/ProgressForm.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/DesignViewForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "lapping/forms/TreatmentForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderList.h"
#include "reports/forms/CostForm.h"
#include "reports/forms/MetaDataForm.h"
#include "reports/forms/YarnCompositionForm.h"
#include "simulation/forms/SimulationAdvSetForm.h"
#include "simulation/TricotStitchModel.h"
#include "simulation/forms/SimulationForm.h"
#include "yarn/forms/YarnLibForm.h"
#include "yarn/forms/YarnListForm.h"
#include "yarn/forms/YarnPrintForm.h"
#include "yarn/forms/YarnTableForm.h"

void CreateStartupWindows(platform::Application& app)
{
    // The guide-bar window's optimisation settles the simulation's own grid.
    InstallStitchModelFactory(MakeTricotStitchModel);
    app.createForm(Main);
    // The folders that windows remember from an earlier run are looked at
    // together, now that the data folder is known: a share asleep under them
    // holds start-up for one wait, not one per window.
    const platform::RememberedFolderLooks rememberedFolders(
        {TDTPColorLibraryForm::RememberedFolder(), TYarnTableForm::RememberedFolder()});
    app.createForm(AboutBox);
    app.createForm(GuideBar_F);
    app.createForm(Treatment_F);
    app.createForm(Viewer_F);
    app.createForm(PaletteForm);
    app.createForm(ColorLibraryForm);
    app.createForm(ColorChartForm);
    app.createForm(UserColorLibForm);
    app.createForm(YarnCompositionData_F);
    app.createForm(Environment);
    app.createForm(Progress_F);
    app.createForm(FloatingWindow);
    app.createForm(DesignView_F);
    app.createForm(CaptureForm);
    app.createForm(SimulationForm);
    app.createForm(DesignForm);
    app.createForm(EditorForm);
    app.createForm(YarnLibForm);
    app.createForm(MetaDataForm);
    app.createForm(YarnListForm);
    app.createForm(SimulationAdvSetForm);
    app.createForm(Cost_F);
    app.createForm(YarnPrintForm);
    app.createForm(YarnTableForm);
    // The first design starts on its first bar, with every window showing it.
    Main->SelectFirstBar();
}

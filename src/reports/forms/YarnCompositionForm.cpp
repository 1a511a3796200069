#include "reports/forms/YarnCompositionForm.h"

#include "app/MainForm.h"
#include "common/Common.h"
#include "common/forms/WindowTexts.h"
#include "lapping/forms/GuideBarForm.h"
#include "reports/YarnTexts.h"
#include "reports/YarnUses.h"

TYarnCompositionData_F* YarnCompositionData_F = nullptr;

TYarnCompositionData_F::TYarnCompositionData_F() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "YarnCompositionData_F";
    onCreate = [this] { FormCreate(); };
}

TYarnCompositionData_F::~TYarnCompositionData_F()
{
    if (YarnCompositionData_F == this)
        YarnCompositionData_F = nullptr;
}

void TYarnCompositionData_F::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Composition", "Yarn Composition");
}

void TYarnCompositionData_F::RebuildYarnUses()
{
    if (!Main || !Main->CurrentLayer)
        return;
    // Bars keep formula d3 while the guide-bar window does not exist yet.
    static const GuideBarData defaults;
    ::RebuildYarnUses(*Main->CurrentLayer, Main->Design, GuideBar_F ? GuideBar_F->Data : defaults);
}

void TYarnCompositionData_F::MaterialText(std::string& text, int material, const std::string& materialText)
{
    AppendMaterialText(text, material, materialText);
}

void TYarnCompositionData_F::LustreText(std::string& text, int lustre, const std::string& lustreText)
{
    AppendLustreText(text, lustre, lustreText);
}

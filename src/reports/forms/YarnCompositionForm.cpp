#include "reports/forms/YarnCompositionForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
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
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    DesignDocument& design = main->document();
    ::RebuildYarnUses(design.layer, design.header, design.guideBar);
}

void TYarnCompositionData_F::MaterialText(std::string& text, int material, const std::string& materialText)
{
    AppendMaterialText(text, material, materialText);
}

void TYarnCompositionData_F::LustreText(std::string& text, int lustre, const std::string& lustreText)
{
    AppendLustreText(text, lustre, lustreText);
}

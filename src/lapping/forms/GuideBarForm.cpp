#include "lapping/forms/GuideBarForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "designfile/DesignDocument.h"

TGuideBar_F* GuideBar_F = nullptr;

TGuideBar_F::TGuideBar_F() : platform::Form(platform::FormKind::ToolWindow), Data(CurrentDesign().guideBar)
{
    name = "GuideBar_F";
    onCreate = [this] { FormCreate(); };
}

TGuideBar_F::~TGuideBar_F()
{
    if (GuideBar_F == this)
        GuideBar_F = nullptr;
}

void TGuideBar_F::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Guide Bar", "GuideBar Setting");
}

void TGuideBar_F::ShowBarOptions() { invalidate(); }
void TGuideBar_F::RefreshBar() { invalidate(); }

#include "lapping/forms/GuideBarForm.h"

#include "common/Common.h"

TGuideBar_F* GuideBar_F = nullptr;

TGuideBar_F::TGuideBar_F() : platform::Form(platform::FormKind::ToolWindow)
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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Guide Bar");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "GuideBar Setting" : caption);
}

void TGuideBar_F::ShowBarOptions() { invalidate(); }
void TGuideBar_F::RefreshBar() { invalidate(); }

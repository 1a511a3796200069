#include "lapping/forms/DesignViewForm.h"

#include "common/Common.h"

TDesignView_F* DesignView_F = nullptr;

TDesignView_F::TDesignView_F() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "DesignView_F";
    onCreate = [this] { FormCreate(); };
}

TDesignView_F::~TDesignView_F()
{
    if (DesignView_F == this)
        DesignView_F = nullptr;
}

void TDesignView_F::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "DesignViewer");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Design View" : caption);
}

#include "yarn/forms/YarnDesignForm.h"

#include "common/Common.h"

TYarnDesignForm* YarnDesignForm = nullptr;

TYarnDesignForm::TYarnDesignForm() : platform::Form(platform::FormKind::Normal)
{
    name = "YarnDesignForm";
    onCreate = [this] { FormCreate(); };
}

TYarnDesignForm::~TYarnDesignForm()
{
    if (YarnDesignForm == this)
        YarnDesignForm = nullptr;
}

void TYarnDesignForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "YarnDesign");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Yarn Maker" : caption);
}

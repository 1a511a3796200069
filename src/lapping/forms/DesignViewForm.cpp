#include "lapping/forms/DesignViewForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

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
    LoadWindowTexts(*this, Strings, "DesignViewer", "Design View");
}

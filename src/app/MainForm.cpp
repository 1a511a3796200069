#include "app/MainForm.h"

#include "common/Common.h"

TMain* Main = nullptr;

TMain::TMain() : platform::Form(platform::FormKind::MdiFrame)
{
    name = "Main";
    onCreate = [this] { FormCreate(); };
}

TMain::~TMain() = default;

void TMain::FormCreate()
{
    setCaption(std::string(kProductTitle) + " " + kVersionText);
}

#include "simulation/forms/SimulationAdvSetForm.h"

#include "common/Common.h"

TSimulationAdvSetForm* SimulationAdvSetForm = nullptr;

TSimulationAdvSetForm::TSimulationAdvSetForm() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "SimulationAdvSetForm";
    onCreate = [this] { FormCreate(); };
}

TSimulationAdvSetForm::~TSimulationAdvSetForm()
{
    if (SimulationAdvSetForm == this)
        SimulationAdvSetForm = nullptr;
}

void TSimulationAdvSetForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Simulation Adv");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Advanced Settings" : caption);
}

void TSimulationAdvSetForm::Refresh() {}

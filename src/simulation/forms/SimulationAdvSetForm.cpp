#include "simulation/forms/SimulationAdvSetForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"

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
    LoadWindowTexts(*this, Strings, "Simulation Adv", "Advanced Settings");
}

void TSimulationAdvSetForm::Refresh() {}

#pragma once
// The window of the advanced simulation settings.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TSimulationAdvSetForm : public platform::Form {
public:
    TSimulationAdvSetForm();
    ~TSimulationAdvSetForm() override;

    void FormCreate();

    void Refresh();

    TStringTable Strings;
};

extern TSimulationAdvSetForm* SimulationAdvSetForm;

#pragma once
// The window of the simulated fabric picture.

#include "platform/ui/Form.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/ImageControl.h"
#include "simulation/SimulationData.h"
#include "common/StringTable.h"

class TSimulationForm : public platform::Form {
public:
    TSimulationForm();
    ~TSimulationForm() override;

    void FormCreate();

    // The open design's simulation settings and its simulated fabric, 24
    // bits per pixel (empty until rendered).
    SimulationData& Data;
    TDravinaBitmap& Picture;

    void Simulate();
    bool CheckSettings();
    void ShowSettings();
    void ShowPicture();
    void ArrangeWindow();

private:
    platform::Image view_{this};

    TStringTable Strings;
};

extern TSimulationForm* SimulationForm;

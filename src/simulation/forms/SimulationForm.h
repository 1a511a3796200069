#pragma once
// The window of the simulated fabric picture.

#include "platform/ui/Form.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/BinaryStream.h"
#include "platform/ui/ImageControl.h"
#include "simulation/SimulationData.h"
#include <cstdint>
#include "common/StringTable.h"

class TSimulationForm : public platform::Form {
public:
    TSimulationForm();
    ~TSimulationForm() override;

    void FormCreate();

    SimulationData Data;
    // The simulated fabric, 24 bits per pixel; empty until rendered.
    TDravinaBitmap Picture;

    void Simulate();
    bool CheckSettings();
    void Reset();
    void ShowSettings();
    void ShowPicture();
    void ArrangeWindow();
    // The simulation picture section: a byte 1, the size and the rows as one
    // block, or a single 0 when there is no picture.
    bool WritePicture(platform::BinaryStream& file, std::int32_t fileVersion, std::uint8_t blockMode);
    bool ReadPicture(platform::BinaryStream& file, std::int32_t fileVersion);

private:
    platform::Image view_{this};

    TStringTable Strings;
};

extern TSimulationForm* SimulationForm;

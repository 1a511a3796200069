#pragma once
// The advanced simulation settings: a small tool window kept on top that
// edits the options of the open design's SimulationData the simulation window
// does not show (geometry optimisation, colour on colour, the spandex effect,
// random tiling). Each control writes its field at once; nothing is rendered
// until the next run. The controls show the record again whenever the window
// is shown, activated or painted, so a design opened meanwhile is shown as it
// is.

#include "common/StringTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TrackBar.h"
#include "document/SimulationData.h"

class TSimulationAdvSetForm : public platform::Form {
public:
    TSimulationAdvSetForm();
    ~TSimulationAdvSetForm() override;

    // The open design's simulation settings, shared with the simulation window.
    SimulationData& Data;

    platform::GroupBox gbOptimize;
    platform::CheckBox cbNoOptimize;
    platform::GroupBox gbDraw;
    platform::CheckBox cbColorOnColor;
    platform::CheckBox cbrandomness;
    platform::GroupBox gbSpandexSet;
    platform::RadioGroup rgEffect;
    platform::Label lbPower;
    platform::TrackBar tbPower;
    platform::CheckBox cbInvert;

    void FormCreate();
    void ApplyFonts();
    // Every control from the record.
    void ShowSettings();

    void cbNoOptimizeClick();
    void cbColorOnColorClick();
    void rgEffectClick();
    void tbPowerChange();
    void cbInvertClick();
    void cbrandomnessClick();

    TStringTable Strings;

private:
    // While ShowSettings sets the controls, their handlers write nothing back.
    bool showing_ = false;
};

extern TSimulationAdvSetForm* SimulationAdvSetForm;

#pragma once
// The window of the lapping chart of the design.

#include "lapping/DesignChartData.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "common/StringTable.h"

class TDesignForm : public platform::Form {
public:
    TDesignForm();
    ~TDesignForm() override;

    void FormCreate();

    // The chart as drawn, 24 bits per pixel; empty until the chart is drawn.
    TDravinaBitmap ChartBitmap;

    // While set, the bar check boxes' click handlers do not redraw.
    bool Busy = false;
    // Which bars the chart draws, in Layer and in GB numbering.
    platform::CheckBox cbLayer1{this, "1"}, cbLayer2{this, "2"}, cbLayer3{this, "3"}, cbLayer4{this, "4"},
        cbLayer5{this, "5"}, cbLayer6{this, "6"};
    platform::CheckBox cbBar1{this, "1"}, cbBar2{this, "2"}, cbBar3{this, "3"}, cbBar4{this, "4"}, cbBar5{this, "5"},
        cbBar6{this, "6"};
    platform::CheckBox* LayerCheck(int k); // 1 to 6
    platform::CheckBox* BarCheck(int k);   // 1 to 6

    // Lays the window out in the right half of the main window's client area.
    void ArrangeWindow();
    void RedrawChart(bool remake, bool repaintOthers);
    void UpdateBarChecks();
    void UpdateZoomMenu();
    void ShowShift();
    // The open design's chart settings, which the design file keeps; its
    // controls take them over when the chart itself is drawn here.
    DesignChartData& Data;

    TStringTable Strings;
};

extern TDesignForm* DesignForm;

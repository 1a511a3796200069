#pragma once
// The window of the design view.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class KivLayer;
class TDravinaBitmap;

class TDesignView_F : public platform::Form {
public:
    TDesignView_F();
    ~TDesignView_F() override;

    void FormCreate();
    // Takes a new picture of the design (the chart's background and cell
    // size) and paints it.
    void ShowDesign(KivLayer& layer, TDravinaBitmap& chartBackground, int cellHeight, int cellWidth);

    TStringTable Strings;
};

extern TDesignView_F* DesignView_F;

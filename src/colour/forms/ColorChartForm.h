#pragma once
// The window of the colour chart.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TColorChartForm : public platform::Form {
public:
    TColorChartForm();
    ~TColorChartForm() override;

    void FormCreate();

    TStringTable Strings;
};

extern TColorChartForm* ColorChartForm;

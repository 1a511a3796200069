#pragma once
// The window of the run-in settings of the design.

#include "platform/ui/Form.h"
#include "lapping/GuideBarData.h"
#include "common/StringTable.h"

class TGuideBar_F : public platform::Form {
public:
    TGuideBar_F();
    ~TGuideBar_F() override;

    void FormCreate();

    // The open design's run-in settings.
    GuideBarData& Data;

    void ShowBarOptions();
    void RefreshBar();

    TStringTable Strings;
};

extern TGuideBar_F* GuideBar_F;

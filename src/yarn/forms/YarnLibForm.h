#pragma once
// An empty window made at start-up that nothing shows or uses: 870 x 640,
// captioned "YarnLibForm", without controls or handlers.

#include "platform/ui/Form.h"

class TYarnLibForm : public platform::Form {
public:
    TYarnLibForm();
    ~TYarnLibForm() override;
};

extern TYarnLibForm* YarnLibForm;

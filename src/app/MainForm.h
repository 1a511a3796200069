#pragma once
// The main window: the multiple-document frame that holds the design.

#include "platform/ui/Form.h"

class TMain : public platform::Form {
public:
    TMain();
    ~TMain() override;

    void FormCreate();
};

extern TMain* Main;

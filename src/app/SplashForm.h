#pragma once
// The splash window: the picture splash.bmp of the data folder, shown while the
// program starts and closed by the main window's first timer tick.

#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"

class Tsplash : public platform::Form {
public:
    Tsplash();
    ~Tsplash() override;

    void FormCreate();
    void FormClose(platform::CloseAction& action);

    platform::Image imgSplash{this};
};

extern Tsplash* splash;

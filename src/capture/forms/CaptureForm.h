#pragma once
// The window of the fabric capture.

#include "platform/ui/Form.h"
#include "common/StringTable.h"

class TCaptureForm : public platform::Form {
public:
    TCaptureForm();
    ~TCaptureForm() override;

    void FormCreate();

    void ArrangeWindow();
    void RefreshPath();

    TStringTable Strings;
};

extern TCaptureForm* CaptureForm;

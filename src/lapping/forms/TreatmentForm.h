#pragma once
// The window of the finishing treatment of the design.

#include "platform/ui/Form.h"
#include "lapping/TreatmentData.h"
#include "common/StringTable.h"

class TTreatment_F : public platform::Form {
public:
    TTreatment_F();
    ~TTreatment_F() override;

    void FormCreate();

    // The open design's treatment.
    TreatmentData& Data;

    TStringTable Strings;
};

extern TTreatment_F* Treatment_F;

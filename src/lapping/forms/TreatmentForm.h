#pragma once
// The window of the finishing treatment of the design.

#include "platform/ui/Form.h"
#include "lapping/TreatmentData.h"
#include <cstdint>
#include "common/StringTable.h"

class TTreatment_F : public platform::Form {
public:
    TTreatment_F();
    ~TTreatment_F() override;

    void FormCreate();

    TreatmentData Data;

    void Reset();
    void SetCourseCount(std::int32_t count);

    TStringTable Strings;
};

extern TTreatment_F* Treatment_F;

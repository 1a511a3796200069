#pragma once
// The window of the finishing treatment of the design.

#include "platform/ui/Form.h"
#include "lapping/TreatmentData.h"
#include "platform/sys/BinaryStream.h"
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
    // The treatment section of the design file; failures show the file
    // messages and return false.
    bool WriteSection(platform::BinaryStream& file);
    bool ReadSection(platform::BinaryStream& file, std::int32_t fileVersion);

    TStringTable Strings;
};

extern TTreatment_F* Treatment_F;

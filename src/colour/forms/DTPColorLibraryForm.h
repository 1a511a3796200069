#pragma once
// The window of the page-layout colour library (created on demand).

#include "platform/ui/Form.h"
#include <string>
#include <cstdint>
#include "common/StringTable.h"

class TDTPColorLibraryForm : public platform::Form {
public:
    TDTPColorLibraryForm();
    ~TDTPColorLibraryForm() override;

    void FormCreate();

    // The name of the library colour nearest to the given one; false when the
    // library's book cannot be read.
    bool FindNearestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string& name);

    TStringTable Strings;
};

extern TDTPColorLibraryForm* DTPColorLibraryForm;

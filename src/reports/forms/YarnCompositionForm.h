#pragma once
// The window of the yarn composition table.

#include "platform/ui/Form.h"
#include <string>
#include "common/StringTable.h"

class TYarnCompositionData_F : public platform::Form {
public:
    TYarnCompositionData_F();
    ~TYarnCompositionData_F() override;

    void FormCreate();

    void RebuildYarnUses();
    static void MaterialText(std::string& text, int material, const std::string& materialText);
    static void LustreText(std::string& text, int lustre, const std::string& lustreText);

    TStringTable Strings;
};

extern TYarnCompositionData_F* YarnCompositionData_F;

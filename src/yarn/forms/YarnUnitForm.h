#pragma once
// The count unit window: a modal choice of one of the six count units. The
// caller sets `Unit` (preselected) and `Allowed` (units some ply uses; Tex is
// always offered), shows it and reads `Unit` after OK.

#include "common/StringTable.h"
#include "document/YarnCountUnit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <array>
#include <cstdint>
#include <memory>

class TYarnUnitForm : public platform::Form {
public:
    TYarnUnitForm();

    void FormShow();
    void btnOKClick();

    platform::Button btnOK;
    platform::Button btnCancel;
    platform::GroupBox gbUnit;
    std::array<std::unique_ptr<platform::RadioButton>, 6> rb;

    TStringTable Texts;
    YarnCountUnit Unit;
    std::array<std::uint8_t, 6> Allowed{};
};

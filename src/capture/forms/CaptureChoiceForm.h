#pragma once
// The small modal window in which the user picks one entry of a list: the
// input of a video device that has several, or its frame size when it
// offers several.

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <optional>
#include <string>
#include <vector>

class TCaptureChoiceForm : public platform::Form {
public:
    TCaptureChoiceForm(const std::string& caption, const std::vector<std::string>& items);

    platform::ComboBox cbChoice;
    platform::Button btOk;
    platform::Button btCancel;

    // Shows the window modally: the entry chosen on OK, nothing otherwise.
    std::optional<int> Ask();
};

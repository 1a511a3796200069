#pragma once
// Shows the text of a status code in a message box of the code's class.

#include "common/StatusCode.h"
#include "platform/ui/Dialogs.h"

#include <optional>
#include <string>

// The box's result, or 0 (ModalResult::None) for a code of the class that
// shows nothing. A detail, when given, follows the text after a line feed.
platform::ModalResult ShowStatusCode(StatusCode code, platform::Buttons buttons = platform::Buttons::Ok,
                                     const std::optional<std::string>& detail = std::nullopt);

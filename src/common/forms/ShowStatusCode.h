#pragma once
// Shows the text of a status code in a message box of the code's class.

#include "common/StatusCode.h"
#include "platform/ui/Dialogs.h"

#include <optional>
#include <string>

// The box's result, or 0 (ModalResult::None) for a code of the class that
// shows nothing. A detail (the name of the file concerned), when given,
// follows the text after a line feed, set apart as the user's text is
// (platform::IsolateUserText).
platform::ModalResult ShowStatusCode(StatusCode code, platform::Buttons buttons = platform::Buttons::Ok,
                                     const std::optional<std::string>& detail = std::nullopt);

/*
 * Looks up the text of a status code and shows it in a message box whose kind follows the code's
 * class, with an optional detail line.
 */
#include "common/forms/ShowStatusCode.h"
#include "platform/sys/UserText.h"

platform::ModalResult ShowStatusCode(StatusCode code, platform::Buttons buttons, const std::optional<std::string>& detail)
{
    const std::string text = StatusCodeText(code);
    platform::MessageKind kind;
    switch (StatusClassOf(code)) {
    case StatusClass::Error: kind = platform::MessageKind::Error; break;
    case StatusClass::Warning: kind = platform::MessageKind::Warning; break;
    case StatusClass::Information: kind = platform::MessageKind::Information; break;
    // Any other class shows no box and returns None.
    default: return platform::ModalResult::None;
    }
    return platform::Dialogs::Message(kind, detail ? text + "\n" + platform::IsolateUserText(*detail) : text, buttons);
}

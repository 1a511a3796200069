#pragma once
// Runs an event handler so that no exception reaches the toolkit.
//
// A conversion error (a text that is not a number) is shown in an error box
// and the handler stops there, so a bad entry never leaves half a change;
// any other failure shows "Unknown Error in " and the window's name. The
// result says whether the handler ran to its end, so that the event that ran
// it can skip its default action (a key whose handler failed is not typed).

#include <functional>
#include <string>

namespace platform {

bool RunGuarded(const std::string& windowName, const std::function<void()>& handler);

} // namespace platform

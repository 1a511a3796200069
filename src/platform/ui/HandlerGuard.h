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

// The box of a failure the program has no words of its own for: "Unknown
// Error in " and the window's name. The box names only the window; what
// failed (`cause`) goes with it to the standard error, for whoever has to
// find out why. Every such box goes through here.
void ShowUnknownError(const std::string& windowName, const std::string& cause);

// Inside a catch: what the exception being handled says (its what()), or,
// for one that is no std::exception, the name of its type.
std::string CurrentExceptionCause();

} // namespace platform

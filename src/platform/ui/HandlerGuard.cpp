#include "platform/ui/HandlerGuard.h"

#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"

#include <cstdio>
#include <exception>

namespace platform {

bool RunGuarded(const std::string& windowName, const std::function<void()>& handler)
{
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (const EConvertError& e) {
        Dialogs::Message(MessageKind::Error, e.what());
    } catch (const std::exception& e) {
        // The box names only the window; what failed goes to the standard
        // error, for whoever has to find out why.
        std::fprintf(stderr, "Unknown Error in %s: %s\n", windowName.c_str(), e.what());
        Dialogs::Message(MessageKind::Error, "Unknown Error in " + windowName);
    } catch (...) {
        std::fprintf(stderr, "Unknown Error in %s\n", windowName.c_str());
        Dialogs::Message(MessageKind::Error, "Unknown Error in " + windowName);
    }
    return false;
}

} // namespace platform

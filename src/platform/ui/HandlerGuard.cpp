#include "platform/ui/HandlerGuard.h"

#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"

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
    } catch (...) {
        Dialogs::Message(MessageKind::Error, "Unknown Error in " + windowName);
    }
    return false;
}

} // namespace platform

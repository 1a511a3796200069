#include "platform/ui/HandlerGuard.h"

#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"

namespace platform {

void RunGuarded(const std::string& windowName, const std::function<void()>& handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const EConvertError& e) {
        Dialogs::Message(MessageKind::Error, e.what());
    } catch (...) {
        Dialogs::Message(MessageKind::Error, "Unknown Error in " + windowName);
    }
}

} // namespace platform

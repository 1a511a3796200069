// Every benchmark program runs from a folder of its own; the helper
// programs the program starts (the picture reader) lie where the build puts
// the program. Set before any benchmark runs.

#include "platform/sys/Process.h"

namespace {

const bool helperFolderSet = [] {
    platform::SetHelperFolder(LV_HELPER_FOLDER);
    return true;
}();

} // namespace

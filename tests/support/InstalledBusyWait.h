#pragma once
// A busy-wait service (what the windows are given while the program waits,
// BusyWait.h) installed for a test's scope, and none after it.

#include "platform/sys/BusyWait.h"

namespace testenv {

class InstalledBusyWait {
public:
    explicit InstalledBusyWait(platform::IBusyWait& wait) { platform::SetBusyWait(&wait); }
    ~InstalledBusyWait() { platform::SetBusyWait(nullptr); }
    InstalledBusyWait(const InstalledBusyWait&) = delete;
    InstalledBusyWait& operator=(const InstalledBusyWait&) = delete;
};

} // namespace testenv

#pragma once
// A busy-wait service (what the windows are given while the program waits,
// BusyWait.h) installed for a test's scope, and the one before it after.

#include "platform/sys/BusyWait.h"

namespace testenv {

class InstalledBusyWait {
public:
    explicit InstalledBusyWait(platform::IBusyWait& wait) : before_(platform::SetBusyWait(&wait)) {}
    ~InstalledBusyWait() { platform::SetBusyWait(before_); }
    InstalledBusyWait(const InstalledBusyWait&) = delete;
    InstalledBusyWait& operator=(const InstalledBusyWait&) = delete;

    // The service it stands in for (null for none).
    platform::IBusyWait* before() const { return before_; }

private:
    platform::IBusyWait* before_;
};

} // namespace testenv

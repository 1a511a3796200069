/*
 * Holds the one busy-wait service and wraps it in scoped objects. BusyWaiting begins a wait on
 * construction, ends it on destruction and throttles serve calls. InputDroppedUntilShown brackets
 * the showing of something.
 */
#include "platform/sys/BusyWait.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {

IBusyWait* theService = nullptr;

// Often enough that a window dragged over the program's repaints at once
// and a window manager's ping is answered long before it gives up.
constexpr long long kServeEveryMs = 20;

} // namespace

long long MillisecondsNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

IBusyWait* SetBusyWait(IBusyWait* service) { return std::exchange(theService, service); }

// The service is captured here, so replacing it with SetBusyWait during a wait leaves begin and
// end on the same one.
BusyWaiting::BusyWaiting() : service_(theService), lastServedMs_(MillisecondsNow())
{
    if (service_)
        service_->begin();
}

BusyWaiting::BusyWaiting(const std::string& what) : service_(theService), lastServedMs_(MillisecondsNow())
{
    if (service_)
        service_->beginCancellable(what);
}

BusyWaiting::~BusyWaiting()
{
    if (service_)
        service_->end();
}

void BusyWaiting::serve()
{
    if (!service_)
        return;
    const long long now = MillisecondsNow();
    // At most one serve per 20 ms: last served at 0, calls at 5 and 25 serve only at 25.
    if (now - lastServedMs_ < kServeEveryMs)
        return;
    service_->serve();
    // Taken after serving, so a slow serve does not make the next call serve at once.
    lastServedMs_ = MillisecondsNow();
}

void BusyWaiting::progress(std::uint64_t done, std::uint64_t total)
{
    if (service_)
        service_->progress(done, total);
}

bool BusyWaiting::cancelled() const { return service_ && service_->cancelled(); }

InputDroppedUntilShown::InputDroppedUntilShown() : service_(theService)
{
    if (service_)
        service_->beginShowing();
}

InputDroppedUntilShown::~InputDroppedUntilShown() { shown(); }

void InputDroppedUntilShown::shown()
{
    if (!showing_)
        return;
    showing_ = false;
    if (service_)
        service_->endShowing();
}

} // namespace platform

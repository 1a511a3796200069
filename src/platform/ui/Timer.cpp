/*
 * Wraps a QTimer kept in Impl. Its timeout calls tick, which runs onTimer through RunGuarded under
 * the owning form's name, or "Timer" when there is no owner. Enabling starts or stops the QTimer,
 * and enabled reports whether it is running.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Form.h"
#include "platform/ui/HandlerGuard.h"

#include <QTimer>

namespace platform {

struct Timer::Impl {
    QTimer timer;
};

Timer::Timer(Form* owner, int intervalMs, bool enabled) : owner_(owner), impl_(std::make_unique<Impl>())
{
    impl_->timer.setInterval(intervalMs);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] { tick(); });
    setEnabled(enabled);
}

Timer::~Timer() = default;

void Timer::setInterval(int ms) { impl_->timer.setInterval(ms); }
int Timer::interval() const { return impl_->timer.interval(); }

void Timer::setEnabled(bool enabled)
{
    if (enabled)
        impl_->timer.start();
    else
        impl_->timer.stop();
}

bool Timer::enabled() const { return impl_->timer.isActive(); }

void Timer::tick()
{
    if (onTimer)
        RunGuarded(owner_ ? owner_->name : std::string("Timer"), onTimer);
}

} // namespace platform

#include "platform/ui/WorkBeside.h"

#include <QObject>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// Shared by the owner and its work's threads, which may outlive it. Steps
// are posted to `receiver` on the windows' thread; deleting it drops the
// steps posted to it and not yet run.
struct WorkBeside::Link {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

WorkBeside::WorkBeside() : link_(std::make_shared<Link>()) { link_->receiver = new QObject(); }

WorkBeside::~WorkBeside() { callOff(); }

void WorkBeside::callOff()
{
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(link_->mutex);
        std::swap(receiver, link_->receiver);
    }
    delete receiver;
}

bool WorkBeside::start(std::function<void(const Hand& hand)> work)
{
    // Work called off hands its steps to nobody; later work to a new receiver.
    if (!link_->receiver) {
        link_ = std::make_shared<Link>();
        link_->receiver = new QObject();
    }
    const std::shared_ptr<Link> link = link_;
    try {
        std::thread([link, work = std::move(work)] {
            const Hand hand = [link](std::function<void()> step) {
                // Under the lock the receiver cannot be deleted meanwhile;
                // posting only queues the step.
                const std::lock_guard lock(link->mutex);
                if (link->receiver)
                    QMetaObject::invokeMethod(link->receiver, std::move(step), Qt::QueuedConnection);
            };
            work(hand);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace platform

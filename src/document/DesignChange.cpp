/*
 * Keeps one design's listeners in the order they started, each under a ticket from a rising
 * counter. Raising walks a copy of the list.
 */
#include "document/DesignChange.h"

#include <algorithm>
#include <utility>

int DesignNotices::Listen(Listener listener)
{
    const int ticket = nextTicket_++;
    listeners_.push_back(Entry{ticket, std::move(listener)});
    return ticket;
}

void DesignNotices::StopListening(int ticket)
{
    // A ticket that is unknown or already stopped removes nothing.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [ticket](const Entry& e) { return e.ticket == ticket; }),
                     listeners_.end());
}

void DesignNotices::Raise(const DesignNotice& notice) const
{
    // A copy: a listener may start or stop listening while it follows.
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& e : listeners)
        e.listener(notice);
}

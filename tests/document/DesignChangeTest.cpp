/*
 * Tests the notice hub and the document's hold on it. Listeners hear each raised notice in the
 * order they were added, and the ticket from Listen removes just that one listener, even from
 * inside a notice. The listener list stays with the document object across Reset and Swap. BarAt
 * returns the layer's own bar inside the range and null outside it.
 */
#include "document/DesignChange.h"
#include "document/DesignDocument.h"
#include "document/DesignSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DesignNotices, ListenersFollowInTheOrderTheyStartedAndStopWhenAsked)
{
    DesignNotices notices;
    std::string heard;
    // Only the first ticket is kept, since only that listener is stopped later. The bar given to
    // Raise reaches listeners as n.bar, so this one appends "a2".
    const int first = notices.Listen([&](const DesignNotice& n) { heard += "a" + std::to_string(n.bar); });
    notices.Listen([&](const DesignNotice& n) {
        heard += n.change == DesignChange::Lapping ? "L" : "?";
    });
    // Both listeners run, first then second, which gives "a2L". The order of the letters checks
    // the order of the calls.
    notices.Raise(DesignChange::Lapping, 2);
    EXPECT_EQ(heard, "a2L");
    notices.StopListening(first);
    // This notice is raised without a bar. Only the second listener is left, so a single "L" is
    // appended.
    notices.Raise(DesignChange::Lapping);
    EXPECT_EQ(heard, "a2LL");
}

TEST(DesignNotices, AListenerThatStopsListeningWhileItFollowsEndsNoOneElse)
{
    DesignNotices notices;
    int second = 0;
    int ticket = 0;
    // ticket is assigned only after Listen returns. The lambda captures it by reference, so by the
    // first Raise it holds the right ticket.
    ticket = notices.Listen([&](const DesignNotice&) { notices.StopListening(ticket); });
    notices.Listen([&](const DesignNotice&) { ++second; });
    notices.Raise(DesignChange::CourseCount);
    notices.Raise(DesignChange::CourseCount);
    // Two calls show that removing the first listener during the first Raise neither skipped the
    // second listener nor stopped it from hearing the second Raise.
    EXPECT_EQ(second, 2);
}

TEST(DesignDocument, KeepsItsListenersAcrossNewAndSwap)
{
    DesignDocument open, read;
    std::vector<DesignChange> heard;
    open.notices.Listen([&](const DesignNotice& n) { heard.push_back(n.change); });
    open.Reset();
    // Reset and Swap exchange the designs' records, but the listener stays on `open`. So the
    // notice raised on `open` is heard and the one raised on `read` is not.
    open.Swap(read);
    open.notices.Raise(DesignChange::OpenedDesign);
    read.notices.Raise(DesignChange::NewDesign); // nobody listens to the scratch design
    EXPECT_EQ(heard, std::vector<DesignChange>{DesignChange::OpenedDesign});
}

TEST(DesignDocument, GivesABarByIndexAndNullOutsideTheBars)
{
    DesignDocument d;
    SetDesignBarCount(d.header, d.layer, 3);
    EXPECT_EQ(d.BarCount(), 3);
    const struct {
        std::int32_t index;
        bool found;
    } cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}, {6, false}};
    for (const auto& c : cases) {
        Kiv* bar = d.BarAt(c.index);
        EXPECT_EQ(bar != nullptr, c.found) << c.index;
        if (c.found) {
            // A found bar must be the very object the layer owns, not a copy of it.
            EXPECT_EQ(bar, d.layer.Bars[static_cast<std::size_t>(c.index)].get()) << c.index;
        }
    }
}

} // namespace

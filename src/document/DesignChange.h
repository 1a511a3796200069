#pragma once
// The notice that a part of the open design changed.
//
// Whatever changes the design (a window's edit, the main window's fields,
// New, Open, undo) raises one notice on the document's channel, right where it
// made the change. The main window listens and lets the windows that show that
// part follow, all from one table (TMain::Follow), so a window never has to
// know who else shows what it changed. The window that raised a notice has
// already brought itself up to date and is passed over.

#include <cstdint>
#include <functional>
#include <vector>

enum class DesignChange : std::uint8_t {
    ChartDrawn,   // the design chart drew the design anew (after any change of it)
    BarsShown,    // which bars the design chart shows or repeats
    BarCount,     // bars added or deleted
    CourseCount,  // every bar's course count
    Measures,     // gauge, course density or width
    Lapping,      // a bar's chain links
    Threading,    // a bar's threading runs or threading shift
    CourseValues, // a bar's per-course values or run-in settings
    RunIn,        // what the yarn use is counted from may have changed (guide-bar entries)
    SimulationSettings, // the finished fabric's measures of the simulation settings
    Yarns,        // the design's yarns: their values, pictures, or yarns added or deleted
    NewDesign,    // every record back to a new design's
    OpenedDesign, // every record read from a design file
};

struct DesignNotice {
    static constexpr std::int32_t kEveryBar = -1;

    DesignChange change = DesignChange::Lapping;
    std::int32_t bar = kEveryBar; // the bar index that changed, or every bar
    const void* from = nullptr;   // the window that made the change, if any
};

// The channel of one open design: listeners are called in the order they
// started listening, on the thread that raised the notice.
class DesignNotices {
public:
    using Listener = std::function<void(const DesignNotice&)>;

    // Returns the ticket that ends the listening.
    int Listen(Listener listener);
    void StopListening(int ticket);
    void Raise(const DesignNotice& notice) const;
    void Raise(DesignChange change, std::int32_t bar = DesignNotice::kEveryBar, const void* from = nullptr) const
    {
        Raise(DesignNotice{change, bar, from});
    }

private:
    struct Entry {
        int ticket;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextTicket_ = 1;
};

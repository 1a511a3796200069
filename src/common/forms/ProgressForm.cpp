/*
 * Builds the single progress window and the object that shows, fills and hides it around one
 * computation. TProgress_F turns a clamped percentage into the fill panel's width and the label's
 * text, and hides itself at 0. ProgressPercentage reaches the window only through the global
 * Progress_F and does nothing while that is null. FormCreate places the fill inside the frame's
 * border, which GreatestFillWidth also subtracts.
 */
#include "common/forms/ProgressForm.h"

#include "platform/ui/PaintNow.h"

#include <algorithm>

TProgress_F* Progress_F = nullptr;

namespace {
// Red 0x60, green 0xB0, blue 0xF0.
constexpr platform::Color kFillColor = 0x00F0B060;
} // namespace

// Example: -5 becomes 0 and 130 becomes 100.
std::int32_t ClampPercent(std::int32_t percent) { return std::clamp(percent, 0, 100); }

std::int32_t ProgressFillWidth(std::int32_t percent, std::int32_t greatestWidth)
{
    // Widened to 64 bits so percentage times width cannot overflow; the division truncates: with
    // the greatest width 294, 50 gives 147 and 33 gives 97.
    return static_cast<std::int32_t>(std::int64_t(ClampPercent(percent)) * greatestWidth / 100);
}

std::string ProgressPercentText(std::int32_t percent) { return std::to_string(ClampPercent(percent)) + "%"; }

TProgress_F::TProgress_F()
    : platform::Form(platform::FormKind::ToolWindow), ProgressBarOut(this), ProgressBarIn(this), Percent(this)
{
    name = "Progress_F";
    setClientSize(392, 43);
    setStayOnTop(true);
    // The window only reports: the keyboard stays with the window the user
    // works in, also when a run starts from a popup menu that is closing.
    setShowWithoutActivating(true);
    ProgressBarOut.name = "ProgressBarOut";
    ProgressBarOut.setBounds(10, 10, 300, 25);
    ProgressBarOut.setBevel(platform::Bevel::None, platform::Bevel::Lowered);
    ProgressBarIn.name = "ProgressBarIn";
    ProgressBarIn.setBevel(platform::Bevel::None);
    ProgressBarIn.setColor(kFillColor);
    // Put in front of the frame panel so the fill is drawn over the lowered bevel.
    ProgressBarIn.bringToFront();
    Percent.name = "Percent";
    Percent.setBounds(352, 15, Percent.width(), Percent.height());
    onCreate = [this] { FormCreate(); };
}

TProgress_F::~TProgress_F() = default;

void TProgress_F::FormCreate()
{
    Border = 3;
    const platform::Rect frame = ProgressBarOut.bounds();
    // The fill starts empty at the frame's corner plus the border: with the 300 x 25 frame at (10,
    // 10) it sits at (13, 13) and is 19 pixels high.
    ProgressBarIn.setBounds(frame.left + Border, frame.top + Border, 0, frame.height - 2 * Border);
}

std::int32_t TProgress_F::GreatestFillWidth() const { return ProgressBarOut.width() - 2 * Border; }

void TProgress_F::SetPercent(std::int32_t percent)
{
    const std::int32_t kept = ClampPercent(percent);
    ProgressBarIn.setWidth(ProgressFillWidth(kept, GreatestFillWidth()));
    Percent.setCaption(ProgressPercentText(kept));
    // A 0 both empties the bar and hides the window; any later positive value shows it again.
    if (kept == 0)
        hideForm();
    else if (!visible())
        showForm();
}

void TProgress_F::SetTitle(const std::string& title) { setCaption(title); }

ProgressPercentage::ProgressPercentage(platform::Form* owner, const std::string& title)
{
    if (!Progress_F)
        return;
    // The owner is a child window of the main frame, so the progress window
    // stays a top-level window and these are screen coordinates.
    if (owner)
        Progress_F->setBounds(owner->width() / 2 - Progress_F->width() / 2,
                              owner->height() / 2 - Progress_F->height() / 2, Progress_F->width(),
                              Progress_F->height());
    // Without an owner the window keeps its last position.
    Progress_F->SetTitle(title);
    Progress_F->showForm();
}

ProgressPercentage::~ProgressPercentage()
{
    // Runs whenever the bracket leaves scope, also while an exception unwinds, so the window does
    // not stay up after the computation.
    if (Progress_F)
        Progress_F->hideForm();
}

void ProgressPercentage::SetTitle(const std::string& title)
{
    if (!Progress_F)
        return;
    Progress_F->SetTitle(title);
    Progress_F->showForm();
    Progress_F->SetPercent(0);
}

void ProgressPercentage::SetPercent(std::int32_t percent)
{
    if (!Progress_F)
        return;
    Progress_F->SetPercent(percent);
    platform::PaintNow(*Progress_F);
}

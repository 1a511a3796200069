#pragma once
// The progress window: a small window kept on top with a filled bar and the
// percentage, shared by every long computation. It is created once at start-up
// and hidden between computations.
//
// The computations run on the user-interface thread without returning to the
// message loop, so ProgressPercentage repaints the window at once after each
// change instead of waiting for the loop.

#include "common/ProgressReport.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <cstdint>
#include <string>

// A percentage kept within 0 to 100.
std::int32_t ClampPercent(std::int32_t percent);
// The filled part's width: the kept percentage of the greatest width.
std::int32_t ProgressFillWidth(std::int32_t percent, std::int32_t greatestWidth);
// The label text: the kept percentage followed by "%".
std::string ProgressPercentText(std::int32_t percent);

class TProgress_F : public platform::Form {
public:
    TProgress_F();
    ~TProgress_F() override;

    // The bar's lowered frame, and its filled part laid over it inside the border.
    platform::Panel ProgressBarOut;
    platform::Panel ProgressBarIn;
    platform::Label Percent;
    // The space between the frame's edge and the filled part.
    std::int32_t Border = 3;

    void FormCreate();
    // Fills the bar, shows the percentage and shows the window exactly when
    // the kept percentage is not 0.
    void SetPercent(std::int32_t percent);
    void SetTitle(const std::string& title);
    // The widest the filled part gets: the frame's width less the border on both sides.
    std::int32_t GreatestFillWidth() const;
};

extern TProgress_F* Progress_F;

// Brackets one computation of a window: construction puts the progress window
// at the window's half width and half height less its own halves (screen
// coordinates) with the title as caption and shows it; destruction hides it.
class ProgressPercentage : public IProgressReport {
public:
    ProgressPercentage(platform::Form* owner, const std::string& title);
    ~ProgressPercentage() override;
    ProgressPercentage(const ProgressPercentage&) = delete;
    ProgressPercentage& operator=(const ProgressPercentage&) = delete;

    // Sets the caption, shows the window, then sets 0 %, which hides it again
    // until the next percentage above 0.
    void SetTitle(const std::string& title) override;
    // Sets the percentage and repaints the window at once.
    void SetPercent(std::int32_t percent) override;
};

#pragma once
// Installs a repeat notice that records its messages for the life of a test.

#include "lapping/ArrayUnitRepeat.h"

#include <string>
#include <vector>

class RecordingNotice : public IRepeatNotice {
public:
    RecordingNotice() { SetRepeatNotice(this); }
    ~RecordingNotice() override { SetRepeatNotice(nullptr); }
    RecordingNotice(const RecordingNotice&) = delete;
    RecordingNotice& operator=(const RecordingNotice&) = delete;

    void ShowNotice(const std::string& text, const std::string& caption) override
    {
        Shown.push_back(caption + ": " + text);
    }

    std::vector<std::string> Shown;
};

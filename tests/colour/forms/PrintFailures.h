#pragma once
// A print that fails says why, as every print does; one the user called off
// says nothing. Each case sets the picture printer to fail so, runs the
// print and reads what the boxes said.

#include "pictures/PicturePrinter.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testenv {

// Runs `print` (false: nothing printed) under each failure of `printer`
// (named "Picture printer") and checks what was said.
inline void CheckPrintFailures(PicturePrinter& printer, const std::function<bool()>& print)
{
    const struct {
        const char* name;
        bool failBegin, cancelBegin;
        int failDrawing;
        std::vector<std::string> said;
    } cases[] = {
        {"refused at its start", true, false, 0, {"Cannot print to Picture printer."}},
        {"failed while drawing", false, false, 1, {"Cannot print to Picture printer."}},
        {"called off", false, true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer.FailAtBegin(c.failBegin);
        printer.CancelAtBegin(c.cancelBegin);
        printer.FailAtDrawing(c.failDrawing);
        platform::DialogResponder r;
        for (std::size_t i = 0; i < c.said.size(); ++i)
            r.answerMessage(platform::ModalResult::Ok);
        EXPECT_FALSE(print());
        std::vector<std::string> said;
        for (const auto& shown : r.shown())
            said.push_back(shown.text);
        EXPECT_EQ(said, c.said);
    }
}

} // namespace testenv

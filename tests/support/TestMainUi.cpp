// Test main for window tests: the toolkit runs offscreen on a screen of a fixed
// size with a fixed font, and any dialog that a test did not script fails that
// test at once.

#include "pictures/PicturePrinter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testenv::PinProcess();
    // Offscreen even where a developer's shell exports another platform, on a
    // screen of a fixed size and resolution: a window test depends on neither
    // the display nor its size.
    // The few tests that need a real window manager run on the X display
    // named in LV_TEST_X_DISPLAY (tests/platform/ui/RunUnderOpenbox.sh).
    if (const char* display = std::getenv("LV_TEST_X_DISPLAY"); display && *display) {
        ::setenv("DISPLAY", display, 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        // LV_TEST_SCREENS=2 puts a second screen of the same size right of
        // the first, for the tests of windows on two screens.
        const char* screens = std::getenv("LV_TEST_SCREENS");
        const int count = screens && std::string(screens) == "2" ? 2 : 1;
        const std::string screen = std::string(std::getenv("HOME")) + "/offscreen-screen.json";
        std::ofstream json(screen);
        json << "{\"screens\": [";
        for (int i = 0; i < count; ++i)
            json << (i ? ", " : "") << "{\"name\": \"TestScreen" << i << "\", \"x\": " << i * testenv::kScreenWidth
                 << ", \"y\": 0, \"width\": " << testenv::kScreenWidth << ", \"height\": " << testenv::kScreenHeight
                 << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}";
        json << "]}\n";
        json.close();
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    platform::Font font;
    font.name = "DejaVu Sans";
    font.size = 8;
    platform::Application::SetDefaultFont(font);
    platform::Dialogs::SetStrictHeadless(true);
    // Printing renders pages into pictures: no test reaches a print queue.
    PicturePrinter printer;
    SetPrinter(&printer);
    platform::DialogResponder::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    const int result = RUN_ALL_TESTS();
    SetPrinter(nullptr);
    return result;
}

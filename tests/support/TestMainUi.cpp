// Test main for window tests: the toolkit runs offscreen with a fixed font,
// and any dialog that a test did not script fails that test at once.

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testenv::PinProcess();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    platform::Font font;
    font.name = "DejaVu Sans";
    font.size = 8;
    platform::Application::SetDefaultFont(font);
    platform::Dialogs::SetStrictHeadless(true);
    platform::DialogResponder::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}

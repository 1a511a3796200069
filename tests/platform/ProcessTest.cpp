#include "platform/sys/Process.h"

#include "support/AdoptedPrograms.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ProcessTest, StartsAnExecutableWithEachArgumentAsItIsInItsFolder)
{
    testenv::ScratchFolder folder;
    const std::string script = folder.file("tool");
    // Writes its working folder and its first argument, one per line.
    folder.write("tool", "#!/bin/sh\npwd > \"$0.out\"\nprintf '%s\\n' \"$1\" >> \"$0.out\"\n");
    fs::permissions(script, fs::perms::owner_all);
    fs::create_directory(folder.file("work"));
    // Shell characters reach the program as they are and run nothing.
    const std::string argument = folder.file("a picture; touch ") + folder.file("ran") + " $(id).bmp";
    const testenv::AdoptedPrograms started;
    ASSERT_TRUE(platform::StartProgram(script, {argument}, folder.file("work")));
    ASSERT_EQ(started.WaitForOne(), 0);
    EXPECT_EQ(folder.read("tool.out"), fs::canonical(folder.file("work")).string() + "\n" + argument + "\n");
    EXPECT_FALSE(fs::exists(folder.file("ran")));
}

TEST(ProcessTest, AStartedProgramGetsTheFileSizeSignalBack)
{
    // The program ignores it (the test main set it up as the program's main
    // does); a program it starts does not.
    testenv::ScratchFolder folder;
    const std::string script = folder.file("tool");
    folder.write("tool", "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status > \"$0.out\"\n");
    fs::permissions(script, fs::perms::owner_all);
    const testenv::AdoptedPrograms started;
    ASSERT_TRUE(platform::StartProgram(script, {}));
    ASSERT_EQ(started.WaitForOne(), 0);
    const unsigned long long ignored = std::stoull(folder.read("tool.out"), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u);
    struct sigaction own{};
    sigaction(SIGXFSZ, nullptr, &own);
    EXPECT_EQ(own.sa_handler, SIG_IGN);
}

TEST(ProcessTest, OnlyAnExistingExecutableFileIsStarted)
{
    testenv::ScratchFolder folder;
    folder.write("plain", "#!/bin/sh\ntouch \"$0.ran\"\n");
    fs::create_directory(folder.file("folder"));
    for (const std::string& path : {folder.file("missing"), folder.file("plain"), folder.file("folder"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::IsExecutableFile(path));
        EXPECT_FALSE(platform::StartProgram(path, {}));
    }
    EXPECT_FALSE(fs::exists(folder.file("plain.ran")));
    // An executable started in a folder that does not exist fails too.
    fs::permissions(folder.file("plain"), fs::perms::owner_all);
    EXPECT_TRUE(platform::IsExecutableFile(folder.file("plain")));
    EXPECT_FALSE(platform::StartProgram(folder.file("plain"), {}, folder.file("nowhere")));
    EXPECT_FALSE(fs::exists(folder.file("plain.ran")));
}

} // namespace

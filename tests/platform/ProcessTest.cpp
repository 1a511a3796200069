#include "platform/sys/Process.h"

#include "support/AdoptedPrograms.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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

// A program that adds a line to "tool.out" beside it for each run: whether
// it ignored the file-size signal ("ignored" or "default").
std::string SignalReporter(const testenv::ScratchFolder& folder)
{
    folder.write("tool", "#!/bin/sh\n"
                         "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status)\n"
                         "if [ $(( 0x$mask >> (" + std::to_string(SIGXFSZ - 1) + ") & 1 )) = 1 ]; then\n"
                         "  echo ignored >> \"$0.out\"; else echo default >> \"$0.out\"; fi\n");
    fs::permissions(folder.file("tool"), fs::perms::owner_all);
    return folder.file("tool");
}

// The program ignores the signal (the test main set it up as the program's
// main does).
void ExpectTheProgramIgnoresTheSignal()
{
    struct sigaction own{};
    sigaction(SIGXFSZ, nullptr, &own);
    EXPECT_EQ(own.sa_handler, SIG_IGN);
}

TEST(ProcessTest, AStartedProgramGetsTheFileSizeSignalBack)
{
    testenv::ScratchFolder folder;
    const std::string script = SignalReporter(folder);
    const testenv::AdoptedPrograms started;
    ASSERT_TRUE(platform::StartProgram(script, {}));
    ASSERT_EQ(started.WaitForOne(), 0);
    EXPECT_EQ(folder.read("tool.out"), "default\n");
    ExpectTheProgramIgnoresTheSignal();
}

TEST(ProcessTest, AProgramALibraryStartsGetsTheFileSizeSignalBackWhileAsked)
{
    // The desktop's opener of web addresses is started by the toolkit, not by
    // StartProgram: the program gives the signal its default around the call.
    testenv::ScratchFolder folder;
    const std::string script = SignalReporter(folder);
    {
        const platform::DefaultFileSizeSignal started;
        ASSERT_EQ(std::system(script.c_str()), 0);
    }
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(folder.read("tool.out"), "default\nignored\n");
    ExpectTheProgramIgnoresTheSignal();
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

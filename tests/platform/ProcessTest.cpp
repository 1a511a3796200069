/*
 * Exercises the process helpers in a scratch folder, where files written by small shell scripts
 * show what a started program saw. StartProgram must pass each argument unchanged, use the given
 * working folder and hand over no ignored or blocked signals. It must also refuse missing,
 * non-executable or folder paths and missing working folders without running anything. FindProgram
 * must search only absolute PATH entries for an executable file, and DefaultChildSignal must reset
 * SIGCHLD to its default.
 */
#include "platform/sys/Process.h"

#include "support/AdoptedPrograms.h"
#include "support/StartedSignals.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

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
    // The canonical form of work is used, so a scratch folder reached through a symbolic link
    // still matches pwd.
    EXPECT_EQ(folder.read("tool.out"), fs::canonical(folder.file("work")).string() + "\n" + argument + "\n");
    EXPECT_FALSE(fs::exists(folder.file("ran")));
}

TEST(ProcessTest, AStartedProgramGetsEverySignalThisOneIgnoresBackAndNoneBlocked)
{
    testenv::ScratchFolder folder;
    folder.write("tool", testenv::SignalMaskScript(folder.file("tool.out")));
    fs::permissions(folder.file("tool"), fs::perms::owner_all);
    {
        // While held is alive this process ignores signals. The script's record is read only after
        // the scope ends and must show none held, while StillHeld shows that this process kept its
        // own settings.
        const testenv::IgnoredSignals held;
        const testenv::AdoptedPrograms started;
        ASSERT_TRUE(platform::StartProgram(folder.file("tool"), {}));
        ASSERT_EQ(started.WaitForOne(), 0);
        // The program itself keeps them.
        EXPECT_TRUE(testenv::IgnoredSignals::StillHeld());
    }
    EXPECT_EQ(folder.read("tool.out"), testenv::kNoSignalHeld);
}

TEST(ProcessTest, AtStartTheProgramReapsItsOwnChildrenWhateverItWasStartedWith)
{
    // Whatever SIGCHLD handling startedSo sets up, DefaultChildSignal must leave SIG_DFL, read
    // back through sigaction with no new action.
    const testenv::ChildrenReapedBySystem startedSo;
    platform::DefaultChildSignal();
    struct sigaction now{};
    ASSERT_EQ(::sigaction(SIGCHLD, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(ProcessTest, AProgramIsFoundInTheFirstFolderOfThePathThatHoldsItAsAnExecutable)
{
    testenv::ScratchFolder folder;
    // plain/tool never gets execute permission and folder/tool is a directory, so both must be
    // passed over.
    for (const char* sub : {"plain", "first", "second", "relative"}) {
        fs::create_directory(folder.file(sub));
        folder.write(std::string(sub) + "/tool", "#!/bin/sh\n");
        if (std::string(sub) != "plain")
            fs::permissions(folder.file(sub) + "/tool", fs::perms::owner_all);
    }
    fs::create_directory(folder.file("folder"));
    fs::create_directory(folder.file("folder/tool"));
    const struct {
        const char* name;
        std::string path;
        std::string sought;
        std::string found;
    } cases[] = {
        {"the first of two", folder.file("first") + ":" + folder.file("second"), "tool", folder.file("first/tool")},
        {"past a file that does not run and a folder",
         folder.file("plain") + ":" + folder.file("folder") + "::" + folder.file("second"), "tool",
         folder.file("second/tool")},
        {"nowhere", folder.file("plain") + ":" + folder.file("missing"), "tool", ""},
        // A relative entry names a folder below the working one, never searched.
        {"relative entry", "relative", "tool", ""},
        {"a name with a folder", folder.file("first"), "first/tool", ""},
        {"no name", folder.file("first"), "", ""},
    };
    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved ? saved : "";
    const fs::path savedFolder = fs::current_path();
    // With PATH and the working folder saved, moving into the scratch folder makes the relative
    // entry name a real executable if it were searched; both are restored after the loop.
    fs::current_path(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(platform::FindProgram(c.sought), c.found);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::current_path(savedFolder);
}

TEST(ProcessTest, OnlyAnExistingExecutableFileIsStarted)
{
    testenv::ScratchFolder folder;
    folder.write("plain", "#!/bin/sh\ntouch \"$0.ran\"\n");
    fs::create_directory(folder.file("folder"));
    // A missing file, a file without execute permission, a folder and an empty path must each be
    // rejected by both calls.
    for (const std::string& path : {folder.file("missing"), folder.file("plain"), folder.file("folder"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::IsExecutableFile(path));
        EXPECT_FALSE(platform::StartProgram(path, {}));
    }
    // No plain.ran means the script never ran, not just that the call reported failure.
    EXPECT_FALSE(fs::exists(folder.file("plain.ran")));
    // An executable started in a folder that does not exist fails too.
    fs::permissions(folder.file("plain"), fs::perms::owner_all);
    EXPECT_TRUE(platform::IsExecutableFile(folder.file("plain")));
    EXPECT_FALSE(platform::StartProgram(folder.file("plain"), {}, folder.file("nowhere")));
    EXPECT_FALSE(fs::exists(folder.file("plain.ran")));
}

} // namespace

/*
 * Tests the folder list, the root chooser that drives it, and the trash helper, all against real
 * folders made under a scratch folder. The fixture builds designs/lace, designs/net and
 * designs/.hidden, and gives the chooser "/" and the scratch folder as roots. It links the chooser
 * to the list and counts each change the list reports. Tests move the list by setting a folder,
 * double-clicking, choosing a root or showing a remembered folder, then read back its lines, item
 * paths and current-folder line.
 */
#include "platform/ui/FolderList.h"
#include "platform/ui/Form.h"
#include "platform/ui/RootChooser.h"
#include "platform/ui/Trash.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(RootOfPath, TheLongestRootHoldingThePathWins)
{
    // "/media/ann/USB" is a string prefix of "/media/ann/USB2", and "/home/ann" is one of
    // "/home/annette". The cases therefore expect a root to hold a path only up to a separator, so
    // "/home/annette" falls back to "/".
    const std::vector<std::string> roots{"/", "/home/ann", "/media/ann/USB", "/media/ann/USB2"};
    const struct {
        const char* path;
        const char* root;
    } cases[] = {
        {"/", "/"},
        {"/etc", "/"},
        {"/home/ann", "/home/ann"},
        {"/home/ann/designs", "/home/ann"},
        {"/home/annette", "/"},
        {"/media/ann/USB2/lace", "/media/ann/USB2"},
        {"/media/ann/USB/lace", "/media/ann/USB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::RootOfPath(roots, c.path), c.root) << c.path;
}

TEST(UserRoots, StartWithTheRootAndTheHomeFolder)
{
    // HOME must be set, because its value is compared with the second root.
    const auto roots = platform::UserRoots();
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0], "/");
    EXPECT_EQ(roots[1], std::getenv("HOME"));
}

class Folders : public ::testing::Test {
protected:
    // Members are built in declaration order, so scratch and form exist before list and chooser
    // are given &form.
    Folders() : list(&form), chooser(&form)
    {
        fs::create_directories(scratch.file("designs/lace"));
        fs::create_directories(scratch.file("designs/net"));
        // The hidden folder is made only to show that it gets no line.
        fs::create_directories(scratch.file("designs/.hidden"));
        chooser.setRoots({"/", scratch.path()});
        chooser.setFolderList(&list);
        // onChange is set last, so changes counts only the moves the tests make.
        list.onChange = [this] { ++changes; };
    }
    testenv::ScratchFolder scratch;
    platform::Form form;
    platform::FolderList list;
    platform::RootChooser chooser;
    int changes = 0;
};

TEST_F(Folders, LinesRunFromTheRootToTheFolderAndItsSubfolders)
{
    const fs::path before = fs::current_path();
    ASSERT_TRUE(list.setDirectory(scratch.file("designs")));
    EXPECT_EQ(changes, 1);
    // Showing a folder never moves the process's current folder.
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(list.line(0), "/");
    EXPECT_EQ(list.itemPath(0), "/");
    // The lines above directoryLine run from "/" down through the scratch folder's ancestors.
    const int here = list.directoryLine();
    EXPECT_EQ(list.line(here), "designs");
    EXPECT_EQ(list.itemPath(here), scratch.file("designs"));
    EXPECT_EQ(list.itemIndex(), here);
    // The three lines are the folder itself, lace and net; .hidden is left out.
    ASSERT_EQ(list.count(), here + 3);
    EXPECT_EQ(list.line(here + 1), "lace");
    EXPECT_EQ(list.itemPath(here + 2), scratch.file("designs/net"));
    EXPECT_EQ(chooser.root(), scratch.path());

    // The same folder again changes nothing; a missing one is refused.
    EXPECT_TRUE(list.setDirectory(scratch.file("designs/")));
    EXPECT_EQ(changes, 1);
    // A refused folder leaves the list where it was.
    EXPECT_FALSE(list.setDirectory(scratch.file("nowhere")));
    EXPECT_EQ(list.directory(), scratch.file("designs"));
}

TEST_F(Folders, DoubleClickOpensAFolderUnlessTheHandlerMovedTheList)
{
    ASSERT_TRUE(list.setDirectory(scratch.file("designs")));
    list.userDoubleClick(list.directoryLine() + 1);
    EXPECT_EQ(list.directory(), scratch.file("designs/lace"));
    // The handler deletes the folder it is given, so the double-click that follows must leave the
    // list on designs rather than open a folder that is gone.
    list.onLineDblClick = [this](int index) { fs::remove(list.itemPath(index)); };
    ASSERT_TRUE(list.setDirectory(scratch.file("designs")));
    list.userDoubleClick(list.directoryLine() + 2);
    EXPECT_EQ(list.directory(), scratch.file("designs"));
}

TEST_F(Folders, AVanishedFolderGivesWayToTheNearestOneAbove)
{
    ASSERT_TRUE(list.setDirectory(scratch.file("designs/net")));
    fs::remove(scratch.file("designs/net"));
    // update notices that net is gone and falls back to its parent, designs.
    list.update();
    EXPECT_EQ(list.directory(), scratch.file("designs"));
}

TEST_F(Folders, ChoosingARootMovesTheList)
{
    ASSERT_TRUE(list.setDirectory(scratch.file("designs")));
    // Index 0 is "/", the first root the fixture gave the chooser.
    chooser.userSelect(0);
    EXPECT_EQ(list.directory(), "/");
    EXPECT_EQ(list.line(0), "/");
    EXPECT_EQ(list.directoryLine(), 0);
}

TEST_F(Folders, TheTrashTakesFilesAndFoldersOnly)
{
    const std::string home = std::getenv("HOME");
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    scratch.write("designs/a.trc", "x");
    EXPECT_TRUE(platform::MoveToTrash(scratch.file("designs/a.trc")));
    EXPECT_FALSE(fs::exists(scratch.file("designs/a.trc")));
    EXPECT_TRUE(fs::exists(home + "/.local/share/Trash/files/a.trc"));
    // A folder can be trashed as well as a file. A missing path and an empty path are refused.
    EXPECT_TRUE(platform::MoveToTrash(scratch.file("designs/lace")));
    EXPECT_FALSE(platform::MoveToTrash(scratch.file("designs/none")));
    EXPECT_FALSE(platform::MoveToTrash(""));
}

// A remembered folder is shown when it answers as a folder; one that answers
// as anything else is told apart from one that did not answer (which needs a
// share that stops: tests/app/StoppedShareTest.cpp). A look begun ahead
// whose answer came in time is taken even where the window asks for it
// after the looks' deadline, as a window made late in start-up does.
TEST_F(Folders, ARememberedFolderIsShownWhenItAnswersAsAFolder)
{
    scratch.write("designs/lace.trc", "x");
    using R = platform::FolderList::Remembered;
    const struct {
        const char* name;
        std::string path;
        R answer;
    } cases[] = {
        {"a folder", scratch.file("designs/net"), R::Shown},
        {"a folder, unclean", scratch.file("designs/lace/../net/"), R::Shown},
        {"gone", scratch.file("designs/gone"), R::NotAFolder},
        {"a file", scratch.file("designs/lace.trc"), R::NotAFolder},
        {"nothing", "", R::NotAFolder},
    };
    for (const bool ahead : {false, true}) {
        std::vector<std::string> folders;
        for (const auto& c : cases)
            folders.push_back(c.path);
        // looks lives through the whole pass and is destroyed before the next one.
        std::optional<platform::RememberedFolderLooks> looks;
        if (ahead) {
            looks.emplace(folders);
            std::this_thread::sleep_for(std::chrono::milliseconds(600)); // past the looks' deadline
        }
        for (const auto& c : cases) {
            // Each case starts from designs, so a NotAFolder answer can be seen to leave the list
            // unmoved.
            list.setDirectory(scratch.file("designs"));
            EXPECT_EQ(list.showRememberedDirectory(c.path), c.answer) << c.name << (ahead ? ", looked at ahead" : "");
            EXPECT_EQ(list.directory(), c.answer == R::Shown ? scratch.file("designs/net") : scratch.file("designs"))
                << c.name;
        }
    }
}

// A remembered folder is shown with the subfolders its look read, not read
// again: the lines must be those of the same folder gone to, whatever it
// holds (hidden folders, files, links to folders and to files, a link that
// leads nowhere), and the folder list's change handler runs as for any move.
TEST_F(Folders, ARememberedFolderShowsTheLinesOfTheSameFolderGoneTo)
{
    const std::string shown = scratch.file("designs/kept");
    fs::create_directories(shown + "/b");
    fs::create_directories(shown + "/A");
    fs::create_directories(shown + "/.cache");
    scratch.write("designs/kept/lace.trc", "x");
    // Links to a folder and to a file, plus a dangling link, test how each kind is listed.
    fs::create_directory_symlink(scratch.file("designs/net"), shown + "/net-link");
    fs::create_symlink(shown + "/lace.trc", shown + "/file-link");
    fs::create_symlink(shown + "/nowhere", shown + "/dangling");
    ASSERT_TRUE(list.setDirectory(shown));
    std::vector<std::string> gone;
    for (int i = 0; i < list.count(); ++i)
        gone.push_back(list.line(i) + " " + list.itemPath(i));
    // Of kept's entries only A, b and net-link get lines. The hidden folder, the file, the file
    // link and the dangling link do not.
    ASSERT_EQ(list.count(), list.directoryLine() + 4) << "the folder gone to does not list A, b and net-link";

    for (const bool ahead : {false, true}) {
        // Going back to designs first makes the remembered folder a real move, so exactly one
        // change is expected.
        list.setDirectory(scratch.file("designs"));
        const int before = changes;
        std::optional<platform::RememberedFolderLooks> looks;
        if (ahead)
            looks.emplace(std::vector<std::string>{shown});
        ASSERT_EQ(list.showRememberedDirectory(shown), platform::FolderList::Remembered::Shown);
        std::vector<std::string> remembered;
        for (int i = 0; i < list.count(); ++i)
            remembered.push_back(list.line(i) + " " + list.itemPath(i));
        EXPECT_EQ(remembered, gone) << (ahead ? "looked at ahead" : "looked at by the list");
        // The folder line sits four above the end, just as it did in the folder gone to.
        EXPECT_EQ(list.directoryLine(), static_cast<int>(gone.size()) - 4);
        EXPECT_EQ(changes, before + 1);
    }
}

} // namespace

// Start-up and the file manager's opening beside a share that stopped
// answering (a FUSE file system of the tests' own whose server is stopped),
// mounted where the drive boxes list it (below /mnt) or where they do not
// (the temporary folder), or remembered by a window as its folder of an
// earlier run: the windows come up while the share is still stopped, their
// thread never seen waiting on it, and a window that remembers the share
// shows a folder of the data folder instead. Skipped where the share cannot be mounted (FUSE and root).
// The share is mounted in a mount table of the test's own where the process
// can have one, so that nothing else on the machine waits on it.

#include "MainWindowFixture.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/UserColorLibForm.h"
#include "designfile/forms/FileManagerForm.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/FolderList.h"
#include "support/RunAlone.h"
#include "support/AnswerAfter.h"
#include "support/PrivateMounts.h"
#include "support/ScratchFolder.h"
#include "support/ShareWaits.h"
#include "support/SlowFileSystem.h"
#include "yarn/YanSamples.h"
#include "yarn/forms/YarnTableForm.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using platform::DialogResponder;
using platform::ModalResult;

enum class Place { BelowMnt, InTheTemporaryFolder };
enum class Opening { StartUp, FileManager };
// The window that remembers the share as its folder of an earlier run.
enum class Remembered { Nowhere, YarnTable, PageLayoutLibrary, FileManager };

struct Case {
    const char* name;
    Opening opening;
    Place place;
    Remembered remembered;
};

// Named by its case in the tests' listing, rather than by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A new folder below /mnt for the share, removed again after it.
class FolderBelowMnt {
public:
    FolderBelowMnt() : path_("/mnt/lorvane-share-" + std::to_string(::getpid())) {}
    ~FolderBelowMnt() { ::rmdir(path_.c_str()); }
    FolderBelowMnt(const FolderBelowMnt&) = delete;
    FolderBelowMnt& operator=(const FolderBelowMnt&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class StoppedShare : public MainWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        MainWindowTest::SetUp();
        // Before any thread of the test's own is started.
        privateMounts = testenv::MakeMountsPrivate();
    }

    // Mounts the share where the case puts it.
    void mount(bool holdsOpens = false)
    {
        source.write("stock.trc", std::string(3000, 'x'));
        share = std::make_unique<testenv::SlowFileSystem>(
            LV_SLOW_FILE_SYSTEM, source.file("stock.trc"), 1e6, false, 0,
            GetParam().place == Place::BelowMnt ? belowMnt.path() : std::string(), holdsOpens);
        ASSERT_TRUE(share->served()) << "the share did not come up";
        mountPoint = share->path().substr(0, share->path().rfind('/'));
    }

    // Mounts the share where the case puts it and stops it; with `another`,
    // a second share beside it in the temporary folder, stopped too.
    void mountAndStop(bool another = false)
    {
        ASSERT_NO_FATAL_FAILURE(mount());
        if (another) {
            otherShare = std::make_unique<testenv::SlowFileSystem>(LV_SLOW_FILE_SYSTEM, source.file("stock.trc"), 1e6);
            ASSERT_TRUE(otherShare->served()) << "the second share did not come up";
            otherMountPoint = otherShare->path().substr(0, otherShare->path().rfind('/'));
            otherShare->hang();
        }
        share->hang();
        // What the system keeps of the share's measures (a second) runs out.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    // Where a window keeps the folder it remembers.
    std::pair<std::string, const char*> settingOf(Remembered by)
    {
        return by == Remembered::YarnTable           ? std::pair(data.file("Main.ini"), "YarnTable")
               : by == Remembered::PageLayoutLibrary ? std::pair(data.file("ColorLibrary.ini"), "PantoneColor")
                                                     : std::pair(data.file("Main.ini"), "FileManager");
    }

    // Writes `folder` (by default the share) as the folder a window remembers.
    void remember(Remembered by, const std::string& folder = {})
    {
        const auto [file, section] = settingOf(by);
        if (by != Remembered::Nowhere)
            platform::IniFile(file).writeString(section, "DirectoryName", folder.empty() ? mountPoint : folder);
    }

    // The folder a window remembers for the next run.
    std::string remembered(Remembered by)
    {
        const auto [file, section] = settingOf(by);
        return platform::IniFile(file).readString(section, "DirectoryName", "");
    }

    // The folder the yarn table or the page-layout library shows.
    static std::string shownBy(Remembered by)
    {
        return by == Remembered::YarnTable ? YarnTableForm->DirectoryListBox.directory()
                                           : EnsureDTPColorLibraryForm()->PFMDirectoryListBox.directory();
    }

    bool privateMounts = false;
    FolderBelowMnt belowMnt;
    testenv::ScratchFolder source{"lorvane-share-source-"};
    std::unique_ptr<testenv::SlowFileSystem> share;
    std::string mountPoint;
    std::unique_ptr<testenv::SlowFileSystem> otherShare;
    std::string otherMountPoint;
};

// The share answers (its server is ended) only this long after it stopped:
// an opening that waited on it ends after that, one that did not ends long
// before, even with three busy loops a core (start-up takes 2.6 to 4.3 s
// so, with or without a share). A window that remembers the share waits
// for it half a second.
constexpr double kShareStopSeconds = 20;

TEST_P(StoppedShare, TheWindowsOpenWithoutWaitingOnIt)
{
    const Case& c = GetParam();
    if (!privateMounts)
        std::cerr << "The share is in the machine's mount table: this process has more than one thread.\n";
    if (c.opening != Opening::StartUp)
        start();
    ASSERT_NO_FATAL_FAILURE(mountAndStop());
    std::atomic<bool> answered{false};
    const testenv::AnswerAfter end(kShareStopSeconds, [this, &answered] {
        answered = true;
        share->end();
    });
    remember(c.remembered);

    // The roots of every drive box the opening made, and the folder shown by
    // the window that remembers the share.
    std::vector<std::vector<std::string>> roots;
    std::string shown;
    testenv::WindowsThreadShareWaits waits;
    if (c.opening == Opening::StartUp) {
        start();
        const TDTPColorLibraryForm* library = EnsureDTPColorLibraryForm();
        roots = {UserColorLibForm->DriveComboBox.roots(), YarnTableForm->DriveComboBox.roots(),
                 library->PFMDriveComboBox.roots()};
        shown = shownBy(c.remembered);
    } else {
        DialogResponder r;
        r.answerModal([&](platform::Form& form) {
            auto& manager = dynamic_cast<TFileManagerForm&>(form);
            roots = {manager.DriveComboBox.roots()};
            shown = manager.DirectoryListBox.directory();
            return ModalResult::Cancel;
        });
        Main->sbLoadSaveClick();
    }
    const bool cameUpWhileStopped = !answered;
    waits.stop();

    EXPECT_TRUE(cameUpWhileStopped) << "the windows came up only once the share answered";
    EXPECT_EQ(waits.seenWaitingOnAShare(), 0) << "the windows' thread waited on the stopped share";
    if (!waits.told())
        std::cerr << "The system does not tell where a thread waits: only the opening's time was checked.\n";
    ASSERT_FALSE(roots.empty());
    for (const std::vector<std::string>& box : roots)
        EXPECT_EQ(std::find(box.begin(), box.end(), mountPoint) != box.end(), c.place == Place::BelowMnt)
            << "a drive box's roots do not name the share as they should";
    if (c.remembered != Remembered::Nowhere) {
        EXPECT_NE(shown, mountPoint) << "the window shows the stopped share";
        EXPECT_EQ(shown.rfind(DataDir, 0), 0u) << "the window shows " << shown << ", outside the data folder";
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, StoppedShare,
                         ::testing::Values(
                             Case{"StartUpBelowMnt", Opening::StartUp, Place::BelowMnt, Remembered::Nowhere},
                             Case{"StartUpInTheTemporaryFolder", Opening::StartUp, Place::InTheTemporaryFolder,
                                  Remembered::Nowhere},
                             Case{"StartUpWithTheYarnTableRememberingIt", Opening::StartUp,
                                  Place::InTheTemporaryFolder, Remembered::YarnTable},
                             Case{"StartUpWithThePageLayoutLibraryRememberingIt", Opening::StartUp,
                                  Place::InTheTemporaryFolder, Remembered::PageLayoutLibrary},
                             Case{"FileManagerBelowMnt", Opening::FileManager, Place::BelowMnt, Remembered::Nowhere},
                             Case{"FileManagerInTheTemporaryFolder", Opening::FileManager,
                                  Place::InTheTemporaryFolder, Remembered::Nowhere},
                             Case{"FileManagerRememberingIt", Opening::FileManager, Place::InTheTemporaryFolder,
                                  Remembered::FileManager}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// What still holds the windows: the stopped share chosen by the user in the
// file manager's drive box is listed on the windows' thread, which waits
// for it until it answers. Once it answers it is shown, nothing lost; the
// test says how long the windows waited.
class ChosenStoppedShare : public StoppedShare {};

// The share answers this long after the user chose it.
constexpr double kChosenShareAnswersAfter = 3;

TEST_P(ChosenStoppedShare, HoldsTheWindowsUntilItAnswersAndIsShownThen)
{
    start();
    ASSERT_NO_FATAL_FAILURE(mountAndStop());
    std::string shown;
    double heldSeconds = 0;
    DialogResponder r;
    r.answerModal([&](platform::Form& form) {
        auto& manager = dynamic_cast<TFileManagerForm&>(form);
        const std::vector<std::string> roots = manager.DriveComboBox.roots();
        const auto it = std::find(roots.begin(), roots.end(), mountPoint);
        if (it == roots.end())
            return ModalResult::Cancel;
        const testenv::AnswerAfter goOn(kChosenShareAnswersAfter, [this] { share->goOn(); });
        const auto from = std::chrono::steady_clock::now();
        manager.DriveComboBox.setItemIndex(static_cast<int>(it - roots.begin()));
        manager.DriveComboBox.onSelect();
        heldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        shown = manager.DirectoryListBox.directory();
        return ModalResult::Cancel;
    });
    Main->sbLoadSaveClick();
    std::cout << "[ measured ] the stopped share chosen in the drive box held the windows " << heldSeconds
              << " s; it answered after " << kChosenShareAnswersAfter << " s\n";
    EXPECT_EQ(shown, mountPoint) << "the share was not shown once it answered";
}

INSTANTIATE_TEST_SUITE_P(Choices, ChosenStoppedShare,
                         ::testing::Values(Case{"FileManagerBelowMnt", Opening::FileManager, Place::BelowMnt,
                                                Remembered::Nowhere}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A window's remembered folder on a share asleep at start-up (a NAS spun
// down): the window shows a folder of the data folder, but quitting keeps the
// share's folder as the one it remembers, and the next start, with the share
// awake, shows it again.
class RememberedAsleep : public StoppedShare {};

TEST_P(RememberedAsleep, IsKeptForTheNextRunAndShownOnceTheShareAnswers)
{
    const Remembered by = GetParam().remembered;
    ASSERT_NO_FATAL_FAILURE(mountAndStop());
    remember(by);
    {
        std::atomic<bool> woke{false};
        const testenv::AnswerAfter wake(kShareStopSeconds, [this, &woke] {
            woke = true;
            share->goOn();
        });
        start();
        EXPECT_FALSE(woke) << "the windows came up only once the share answered";
        EXPECT_NE(shownBy(by), mountPoint) << "the window shows the share asleep";
        stop();
    }
    EXPECT_EQ(remembered(by), mountPoint) << "quitting forgot the folder on the share asleep";

    share->goOn();
    start();
    EXPECT_EQ(shownBy(by), mountPoint) << "the next start, with the share awake, does not show its folder";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RememberedAsleep,
    ::testing::Values(
        Case{"YarnTable", Opening::StartUp, Place::InTheTemporaryFolder, Remembered::YarnTable},
        Case{"PageLayoutLibrary", Opening::StartUp, Place::InTheTemporaryFolder, Remembered::PageLayoutLibrary}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The yarn table and the page-layout library remembering folders on two
// shares asleep: start-up waits for both together, to one deadline, rather
// than for one and then the other. What is checked is the deadline of each
// wait, not how long start-up took, which a busy machine stretches.
class BothRememberedAsleep : public StoppedShare {};

TEST_P(BothRememberedAsleep, StartUpWaitsForThemOnceTogether)
{
    ASSERT_NO_FATAL_FAILURE(mountAndStop(true));
    std::atomic<bool> answered{false};
    const testenv::AnswerAfter end(kShareStopSeconds, [this, &answered] {
        answered = true;
        share->end();
        otherShare->end();
    });
    remember(Remembered::YarnTable);
    remember(Remembered::PageLayoutLibrary, otherMountPoint);

    struct Wait {
        std::string folder;
        std::chrono::steady_clock::time_point until;
    };
    std::vector<Wait> waits;
    platform::FolderList::onRememberedWait = [&waits](const std::string& folder,
                                                      std::chrono::steady_clock::time_point until) {
        waits.push_back({folder, until});
    };
    const auto from = std::chrono::steady_clock::now();
    start();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    platform::FolderList::onRememberedWait = nullptr;
    std::cout << "[ measured ] start-up beside two remembered shares asleep took " << seconds << " s\n";

    EXPECT_FALSE(answered) << "the windows came up only once the shares answered";
    ASSERT_EQ(waits.size(), 2u) << "start-up did not wait for each remembered folder once";
    EXPECT_EQ(waits[0].folder, otherMountPoint) << "the page-layout library's folder was not asked first";
    EXPECT_EQ(waits[1].folder, mountPoint) << "the yarn table's folder was not asked second";
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(waits[1].until - waits[0].until).count(), 0)
        << "the second wait ended so many ms after the first: they ran one after the other";
    EXPECT_NE(shownBy(Remembered::YarnTable), mountPoint);
    EXPECT_NE(shownBy(Remembered::PageLayoutLibrary), otherMountPoint);
}

INSTANTIATE_TEST_SUITE_P(StartUp, BothRememberedAsleep,
                         ::testing::Values(Case{"TwoShares", Opening::StartUp, Place::InTheTemporaryFolder,
                                                Remembered::YarnTable}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace

namespace {

std::string RememberedByTheFileManager(const std::string& dataFolder)
{
    return platform::IniFile(dataFolder + "/Main.ini").readString("FileManager", "DirectoryName", "");
}

// What the file manager remembers stays the stopped share it could not show,
// however often it opens meanwhile, until the user goes to another folder
// in it: a share asleep at one opening is back at the next.
class RememberedStoppedShare : public StoppedShare {};

TEST_P(RememberedStoppedShare, StaysRememberedUntilTheUserGoesToAnotherFolder)
{
    start();
    ASSERT_NO_FATAL_FAILURE(mountAndStop());
    const testenv::AnswerAfter end(kShareStopSeconds, [this] { share->end(); });
    remember(Remembered::FileManager);
    std::string shown;
    DialogResponder r;
    for (int opening = 0; opening < 2; ++opening)
        r.answerModal([&](platform::Form& form) {
            shown = dynamic_cast<TFileManagerForm&>(form).DirectoryListBox.directory();
            return ModalResult::Cancel;
        });
    Main->sbLoadSaveClick();
    Main->sbLoadSaveClick();
    EXPECT_NE(shown, mountPoint) << "the window showed the stopped share";
    EXPECT_EQ(RememberedByTheFileManager(data.path()), mountPoint) << "the window forgot the share";

    // The user goes to the data folder.
    r.answerModal([&](platform::Form& form) {
        auto& manager = dynamic_cast<TFileManagerForm&>(form);
        EXPECT_TRUE(manager.DirectoryListBox.setDirectory(DataDir));
        shown = manager.DirectoryListBox.directory();
        return ModalResult::Cancel;
    });
    Main->sbLoadSaveClick();
    EXPECT_EQ(RememberedByTheFileManager(data.path()), shown);
    EXPECT_EQ(shown, DataDir);
}

INSTANTIATE_TEST_SUITE_P(Remembered, RememberedStoppedShare,
                         ::testing::Values(Case{"FileManager", Opening::FileManager, Place::InTheTemporaryFolder,
                                                Remembered::FileManager}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A share that answers its folder (its entries and their measures, as a
// client answers from what it keeps) but holds every open of a file, as
// one whose server is gone or whose file another client holds a lease on,
// remembered as the file manager's folder: the window opens with the folder
// shown, its thread never waiting on the share, and the designs' facts fill
// in once the share answers the opens.
class ShareThatHoldsOpens : public StoppedShare {};

TEST_P(ShareThatHoldsOpens, TheFileManagerOpensAndItsListFillsInOnceTheShareAnswers)
{
    start();
    ASSERT_NO_FATAL_FAILURE(mount(true));
    std::atomic<bool> letGo{false};
    const testenv::AnswerAfter backstop(kShareStopSeconds, [this, &letGo] {
        letGo = true;
        share->letOpensGo();
    });
    remember(Remembered::FileManager);
    testenv::WindowsThreadShareWaits waits;
    bool cameUpWhileHeld = false;
    bool filledIn = false;
    std::string shown;
    std::vector<std::string> captions;
    DialogResponder r;
    r.answerModal([&](platform::Form& form) {
        auto& manager = dynamic_cast<TFileManagerForm&>(form);
        cameUpWhileHeld = !letGo;
        shown = manager.DirectoryListBox.directory();
        share->letOpensGo();
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (manager.ListingBeside() && std::chrono::steady_clock::now() < until) {
            platform::Application::Instance()->processMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        filledIn = !manager.ListingBeside();
        for (int i = 0; i < manager.ListView.count(); ++i)
            captions.push_back(manager.ListView.item(i).caption);
        return ModalResult::Cancel;
    });
    Main->sbLoadSaveClick();
    waits.stop();

    EXPECT_TRUE(cameUpWhileHeld) << "the window came up only once the share answered the opens";
    // Asking the share's folder, which answers, the windows' thread waits a
    // moment, which a look may catch on a busy machine; held in an open it
    // waits until the share answers (the backstop's 20 s: thousands of looks).
    std::cout << "[ measured ] the windows' thread was seen waiting on the share " << waits.seenWaitingOnAShare()
              << " times\n";
    EXPECT_LT(waits.seenWaitingOnAShare(), 100) << "the windows' thread waited on the share";
    if (!waits.told())
        std::cerr << "The system does not tell where a thread waits: only the opening's time was checked.\n";
    EXPECT_EQ(shown, mountPoint);
    EXPECT_TRUE(filledIn) << "the listing never came in whole";
    EXPECT_EQ(captions, std::vector<std::string>{"stock.trc"});
}

INSTANTIATE_TEST_SUITE_P(Remembered, ShareThatHoldsOpens,
                         ::testing::Values(Case{"FileManager", Opening::FileManager, Place::InTheTemporaryFolder,
                                                Remembered::FileManager}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A share slow at every turn, each request it serves (a lookup, a measure,
// a folder's reading, an open, a read) answered so many seconds late, as on
// a link that crawls, remembered as the yarn table's folder and, on a second
// share as slow, as the page-layout colour library's. Start-up asks each
// folder on a thread of its own and waits for it to the one deadline; what
// the windows read of a folder that answered in time (its subfolders, the
// table's yarn files, the library's books) is read beside, the lists filling
// in as it comes; a folder that answered later is not shown, and stays
// remembered. Either way the windows' thread never waits on the share.
struct SlowCase {
    const char* name;
    double lateSeconds;
    bool answersInTime; // the folder answers its look within the deadline
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class SlowShare : public MainWindowTest, public ::testing::WithParamInterface<SlowCase> {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        MainWindowTest::SetUp();
        testenv::MakeMountsPrivate();
    }

    // A share serving `name` with `bytes`, every request `lateSeconds` late;
    // its mount point.
    std::string mount(std::unique_ptr<testenv::SlowFileSystem>& share, const std::string& name,
                      const std::vector<std::uint8_t>& bytes, double lateSeconds)
    {
        {
            std::ofstream out(source.file(name), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        share = std::make_unique<testenv::SlowFileSystem>(LV_SLOW_FILE_SYSTEM, source.file(name), 1e6, false, 0,
                                                          std::string(), false, lateSeconds);
        if (!share->served())
            return {};
        return share->path().substr(0, share->path().rfind('/'));
    }

    static std::string remembered(const std::string& file, const char* section)
    {
        return platform::IniFile(file).readString(section, "DirectoryName", "");
    }

    testenv::ScratchFolder source{"lorvane-share-source-"};
    std::unique_ptr<testenv::SlowFileSystem> yarnShare;
    std::unique_ptr<testenv::SlowFileSystem> bookShare;
};

// Takes the windows' events until `done` holds (a minute at most, as a
// backstop far beyond a busy machine's).
template <typename Done>
bool TakeEventsUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < until) {
        platform::Application::Instance()->processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST_P(SlowShare, StartUpNeverWaitsOnItAndTheListsFillInAsItAnswers)
{
    const SlowCase& c = GetParam();
    const std::string yarns = mount(yarnShare, "twill.yan", yansamples::YanBytes(yansamples::YanSpec{}), c.lateSeconds);
    ASSERT_FALSE(yarns.empty()) << "the yarn share did not come up";
    const std::string books = mount(bookShare, "silk.pcl", {'x'}, c.lateSeconds);
    ASSERT_FALSE(books.empty()) << "the book share did not come up";
    platform::IniFile(data.file("Main.ini")).writeString("YarnTable", "DirectoryName", yarns);
    platform::IniFile(data.file("ColorLibrary.ini")).writeString("PantoneColor", "DirectoryName", books);
    // What the system keeps of the shares' measures (a second) runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    testenv::WindowsThreadShareWaits waits;
    start();
    TDTPColorLibraryForm* library = EnsureDTPColorLibraryForm();
    ASSERT_NE(YarnTableForm, nullptr);
    ASSERT_NE(library, nullptr);
    const std::string tableShows = YarnTableForm->DirectoryListBox.directory();
    const std::string libraryShows = library->PFMDirectoryListBox.directory();
    const bool filledIn = TakeEventsUntil([&] { return !YarnTableForm->ListingBeside() && !library->ListingBeside(); });
    const int yarnFiles = YarnTableForm->Model.FileCount();
    const std::size_t yarnsRead = YarnTableForm->Model.Yarns().size();
    const std::vector<std::string> bookFiles = library->FileNames;
    waits.stop();

    std::cout << "[ measured ] the windows' thread was seen waiting on a share " << waits.seenWaitingOnAShare()
              << " times, " << waits.longestShareWaitMs() << " ms at the longest\n";
    EXPECT_EQ(waits.seenWaitingOnAShare(), 0) << "the windows' thread waited on a share";
    if (!waits.told())
        std::cerr << "The system does not tell where a thread waits: only what the windows show was checked.\n";
    EXPECT_TRUE(filledIn) << "a listing never came in whole";
    if (c.answersInTime) {
        EXPECT_EQ(tableShows, yarns);
        EXPECT_EQ(libraryShows, books);
        EXPECT_EQ(yarnFiles, 1);
        EXPECT_EQ(yarnsRead, 1u) << "the share's yarn was not read";
        EXPECT_EQ(bookFiles, std::vector<std::string>{"silk.pcl"});
    } else {
        EXPECT_NE(tableShows, yarns) << "the yarn table showed a folder that answered after the deadline";
        EXPECT_NE(libraryShows, books) << "the library showed a folder that answered after the deadline";
    }
    stop();
    EXPECT_EQ(remembered(data.file("Main.ini"), "YarnTable"), yarns) << "the yarn table forgot the share";
    EXPECT_EQ(remembered(data.file("ColorLibrary.ini"), "PantoneColor"), books) << "the library forgot the share";
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowShare,
                         ::testing::Values(SlowCase{"AFiftiethOfASecondLate", 0.02, true},
                                           SlowCase{"ThreeFifthsOfASecondLate", 0.6, false},
                                           SlowCase{"ThreeSecondsLate", 3, false}),
                         [](const ::testing::TestParamInfo<SlowCase>& i) { return std::string(i.param.name); });

// The yarn table made once its folder's look had answered, but after the
// looks' deadline, as a window made late in a slow start-up is: the folder
// is not shown (what a window shows does not hang on how long start-up took
// to reach it), stays remembered, and the windows' thread never waits on it.
class SlowShareAnsweringLate : public SlowShare {};

TEST_P(SlowShareAnsweringLate, TheYarnTableMadeAfterTheAnswerDoesNotTakeIt)
{
    const SlowCase& c = GetParam();
    const std::string yarns = mount(yarnShare, "twill.yan", yansamples::YanBytes(yansamples::YanSpec{}), c.lateSeconds);
    ASSERT_FALSE(yarns.empty()) << "the yarn share did not come up";
    platform::IniFile(data.file("Main.ini")).writeString("YarnTable", "DirectoryName", yarns);
    SetUpDataFolders(); // as start-up does before any window
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    testenv::WindowsThreadShareWaits waits;
    {
        const platform::RememberedFolderLooks looks({yarns});
        // The look asks the share for the folder's measures, opens it and
        // reads it twice (its entries, then their end): four answers.
        std::this_thread::sleep_for(std::chrono::duration<double>(6 * c.lateSeconds));
        YarnTableForm = platform::CreateForm<TYarnTableForm>();
    }
    const std::string shown = YarnTableForm->DirectoryListBox.directory();
    const bool filledIn = TakeEventsUntil([] { return !YarnTableForm->ListingBeside(); });
    waits.stop();

    EXPECT_EQ(waits.seenWaitingOnAShare(), 0) << "the windows' thread waited on the share";
    EXPECT_TRUE(filledIn);
    EXPECT_NE(shown, yarns) << "the table showed a folder that answered after the deadline";
    platform::Form::Free(YarnTableForm);
    YarnTableForm = nullptr;
    EXPECT_EQ(remembered(data.file("Main.ini"), "YarnTable"), yarns) << "the yarn table forgot the share";
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowShareAnsweringLate, ::testing::Values(SlowCase{"ThreeFifthsOfASecondLate", 0.6, false}),
                         [](const ::testing::TestParamInfo<SlowCase>& i) { return std::string(i.param.name); });

// The program quits while a window's listing of the folder it remembers
// waits inside a request the share took and holds (the yarn table's open of
// a yarn file, the page-layout library's reading of its folder, each after
// the look that found the folder answered), or while the look at that
// folder itself waits so, long after the window gave up on it: the process
// ends at once, not when the share answers. The program here is this test program, started
// again to run only the test below, which makes the window and ends.
enum class Lister { YarnTable, PageLayoutLibrary, YarnTablesLook };

struct QuitCase {
    const char* name;
    Lister lister;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

// The share lets what it holds go this long after the program started, so
// that a program it holds ends: long after one it does not, even on a busy
// machine.
constexpr double kShareHoldsSeconds = 20;

class QuittingBesideAShare : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        testenv::MakeMountsPrivate();
    }

    testenv::ScratchFolder source{"lorvane-share-source-"};
};

TEST_P(QuittingBesideAShare, WhileItsFolderIsReadEndsTheProcess)
{
    const QuitCase& c = GetParam();
    const bool yarns = c.lister != Lister::PageLayoutLibrary;
    const bool look = c.lister == Lister::YarnTablesLook;
    const std::string name = yarns ? "twill.yan" : "silk.pcl";
    const std::vector<std::uint8_t> bytes =
        yarns ? yansamples::YanBytes(yansamples::YanSpec{}) : std::vector<std::uint8_t>{'x'};
    {
        std::ofstream out(source.file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The yarn table's share holds the opens of its yarn file; the
    // library's answers the look's reading of the folder and holds the
    // next; the look's holds the look's.
    const testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, source.file(name), 1e7, false, 0, std::string(),
                                        yarns && !look, 0, 1, look ? 0 : yarns ? -1 : 1);
    ASSERT_TRUE(share.served()) << "the share did not come up";
    const std::string mountPoint = share.path().substr(0, share.path().rfind('/'));

    std::atomic<bool> letGo{false};
    const testenv::AnswerAfter backstop(kShareHoldsSeconds, [&share, &letGo] {
        letGo = true;
        share.letOpensGo();
    });
    const std::string lister = look ? "look" : yarns ? "yarns" : "books";
    const testenv::RunAloneEnd end = testenv::RunTestAlone(
        "ListingQuitting.WhileItWaitsOnTheShare", {"LV_TEST_QUIT_SHARE=" + mountPoint, "LV_TEST_QUIT_LISTER=" + lister});
    const bool endedWhileHeld = !letGo;
    ASSERT_TRUE(end.started) << "the test program could not be started again";
    ASSERT_TRUE(end.reaped);
    EXPECT_TRUE(endedWhileHeld) << "the process ended only once the share answered";
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << "the program itself failed: " << end.status;
}

INSTANTIATE_TEST_SUITE_P(Listers, QuittingBesideAShare,
                         ::testing::Values(QuitCase{"YarnTable", Lister::YarnTable},
                                           QuitCase{"PageLayoutLibrary", Lister::PageLayoutLibrary},
                                           QuitCase{"YarnTablesLook", Lister::YarnTablesLook}),
                         [](const ::testing::TestParamInfo<QuitCase>& i) { return std::string(i.param.name); });

// Run by the test above only, in a process of its own: the window is made
// with the share as its remembered folder, its listing (or its look) gets
// into the request the share holds, and the program ends.
class ListingQuitting : public MainWindowTest {};

TEST_F(ListingQuitting, WhileItWaitsOnTheShare)
{
    const char* share = std::getenv("LV_TEST_QUIT_SHARE");
    const char* lister = std::getenv("LV_TEST_QUIT_LISTER");
    if (!share || !lister)
        GTEST_SKIP() << "run by QuittingBesideAShare alone";
    const bool look = std::string(lister) == "look";
    const bool yarns = look || std::string(lister) == "yarns";
    if (yarns)
        platform::IniFile(data.file("Main.ini")).writeString("YarnTable", "DirectoryName", share);
    else
        platform::IniFile(data.file("ColorLibrary.ini")).writeString("PantoneColor", "DirectoryName", share);
    SetUpDataFolders(); // as start-up does before any window
    bool listing = false;
    std::string shown;
    if (yarns) {
        YarnTableForm = platform::CreateForm<TYarnTableForm>();
        listing = YarnTableForm->ListingBeside();
        shown = YarnTableForm->DirectoryListBox.directory();
    } else {
        TDTPColorLibraryForm* library = EnsureDTPColorLibraryForm();
        listing = library->ListingBeside();
        shown = library->PFMDirectoryListBox.directory();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool held = false;
    while (!(held = testenv::SomethingOfOursWaitsOnAShare()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (look) {
        EXPECT_NE(shown, share) << "a folder whose look did not answer was shown";
    } else {
        EXPECT_EQ(shown, share);
        EXPECT_TRUE(listing);
    }
    EXPECT_TRUE(held) << "nothing of ours ever waited on the share";
}

} // namespace

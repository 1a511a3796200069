// The toolkit's file dialog, run for real on shares (FUSE file systems of
// the tests' own): in a folder that holds two shares side by side, a file
// picked from the one while the other has stopped answering, or a Cancel,
// never has the windows' thread wait on the stopped share (where the system
// tells where a thread waits), and the dialog's folder list,
// which still waits for the stopped share, is let go once the share
// answers; a file listed on a share that never answers its opens is not
// opened; each window's own dialog, given what the window gives it and
// opened in the working share, lists its file and takes a click on it.
// Each test prints what it measured in a line that starts "[ measured ]".
// Skipped where the shares cannot be mounted (FUSE and root).
// And the list taken from a dialog names what comes after the dialog is gone
// through nothing that went with it.

#include "common/forms/PictureWindows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogFolderList.h"
#include "support/AnswerAfter.h"
#include "support/AnswerWhenShown.h"
#include "support/PrivateMounts.h"
#include "support/ScratchFolder.h"
#include "support/ShareWaits.h"
#include "support/SlowFileSystem.h"
#include "support/WindowSystemWaits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

using namespace platform;

namespace {

// The longest time the windows' thread went without running a timer due
// every 10 ms: how long the windows went unanswered.
class Heartbeat {
public:
    Heartbeat()
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        timer_.start(10);
    }
    qint64 longestMs() const { return longest_; }
    // Says it in one line of the test's output, for the pages' figures.
    void tell(const char* what) const
    {
        std::printf("[ measured ] %s: the windows went unanswered %lld ms at most\n", what,
                    static_cast<long long>(longest_));
        std::fflush(stdout);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// Runs the windows' events until `done`, for `seconds` at most.
template <class Done>
bool RunEventsUntil(Done done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Whether a thread of this program waits for an answer of a FUSE file
// system, as the dialog's list does on the stopped share; nothing where the
// system does not tell where its threads wait.
std::optional<bool> AThreadWaitsOnAShare()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return std::nullopt;
    bool waits = false, told = false;
    while (const dirent* task = ::readdir(tasks)) {
        const std::string where = testenv::WaitOfThread(std::atoi(task->d_name));
        told = told || (!where.empty() && where != "0");
        waits = waits || testenv::IsAShareWait(where);
    }
    ::closedir(tasks);
    return told ? std::optional<bool>(waits) : std::nullopt;
}

// What held the windows: a share holds them only where their thread waits
// on it, and a stopped share holds it until it goes on (25 s at most here),
// while the working share answers what the pick asks there in a moment.
// The time they went unanswered is a backstop alone, far above what a busy
// machine takes (up to 4 s with three busy loops a core) and below the
// stopped share's 25 s.
constexpr long long kShareAnswersWithinMs = 1000;
constexpr qint64 kBackstopMs = 12000;

void ExpectNotHeldByAShare(const testenv::WindowsThreadShareWaits& waits, const Heartbeat& heartbeat)
{
    if (waits.told()) {
        EXPECT_LE(waits.longestShareWaitMs(), kShareAnswersWithinMs)
            << "the windows' thread waited on a share that long without a break";
    } else {
        std::printf("[ measured ] this system does not tell where a thread waits: the time bound alone\n");
    }
    EXPECT_LE(heartbeat.longestMs(), kBackstopMs) << "the windows went unanswered that long";
}

// Two shares side by side in one folder, each serving the same small
// bitmap: the one the user picks from, and the one the test stops.
struct TwoShares {
    const testenv::ScratchFolder folder{"lorvane-shares-"};
    // Written before the shares serve it.
    const bool written = (folder.write("logo.bmp", std::string(3000, 'x')), true);
    const testenv::SlowFileSystem working{LV_SLOW_FILE_SYSTEM, folder.file("logo.bmp"), 1e6, false, 0,
                                          folder.file("working")};
    const testenv::SlowFileSystem stopped{LV_SLOW_FILE_SYSTEM, folder.file("logo.bmp"), 1e6, false, 0,
                                          folder.file("stopped")};
};

enum class Close { PickFromTheWorkingShare, Cancel };

// The real dialog, where shares can be mounted.
class FileDialogOnShares : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        // A stopped share no other program on the machine sees, where the
        // process can have a mount table of its own.
        testenv::MakeMountsPrivate();
        Dialogs::SetStrictHeadless(false);
    }
    void TearDown() override { Dialogs::SetStrictHeadless(true); }
};

class FileDialogBesideAStoppedShare : public FileDialogOnShares, public ::testing::WithParamInterface<Close> {};

} // namespace

TEST_P(FileDialogBesideAStoppedShare, HoldsTheWindowsAMomentAtMostAndLetsItsListGoOnceTheShareAnswers)
{
    const TwoShares shares;
    const testenv::ScratchFolder& folder = shares.folder;
    const testenv::SlowFileSystem& working = shares.working;
    const testenv::SlowFileSystem& stopped = shares.stopped;
    ASSERT_TRUE(working.served() && stopped.served());
    stopped.hang();
    // What the system keeps of the share's measures (a second) runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const testenv::AnswerAfter unstick(25, [&stopped] { stopped.goOn(); });

    QPointer<QFileSystemModel> list;
    bool waitedOnTheShare = false;
    const Close close = GetParam();
    testenv::AnswerWhenShown<QFileDialog>([&](QFileDialog* d) {
        if (const auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView")))
            list = qobject_cast<QFileSystemModel*>(view->model());
        // The user looks at the folder while its list waits on the stopped
        // share, then picks the file from the working one or cancels.
        waitedOnTheShare = RunEventsUntil([] { return AThreadWaitsOnAShare().value_or(true); }, 10);
        if (!AThreadWaitsOnAShare())
            RunEventsUntil([] { return false; }, 2);
        if (close == Close::Cancel) {
            d->reject();
            return;
        }
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QString::fromStdString(working.path()));
        QMetaObject::invokeMethod(d, "accept");
    });
    const Heartbeat heartbeat;
    testenv::WindowsThreadShareWaits waits;
    FileDialogOptions o;
    o.initialDir = folder.path();
    o.filter = "Bitmaps (*.bmp)|*.bmp";
    const bool picked = Dialogs::OpenFile(o);
    RunEventsUntil([] { return false; }, 1);
    waits.stop();
    EXPECT_TRUE(waitedOnTheShare) << "the dialog's list never waited on the stopped share";
    EXPECT_EQ(picked, close == Close::PickFromTheWorkingShare);
    if (picked) {
        EXPECT_EQ(o.fileName, working.path());
    }
    heartbeat.tell(close == Close::Cancel ? "Cancel beside a stopped share"
                                          : "a file picked by its typed name beside a stopped share");
    ExpectNotHeldByAShare(waits, heartbeat);
    ASSERT_TRUE(list) << "the dialog's list was gone before the share answered";

    stopped.goOn();
    EXPECT_TRUE(RunEventsUntil([&] { return list.isNull(); }, 20)) << "the dialog's list was kept";
}

INSTANTIATE_TEST_SUITE_P(Closes, FileDialogBesideAStoppedShare,
                         ::testing::Values(Close::PickFromTheWorkingShare, Close::Cancel),
                         [](const ::testing::TestParamInfo<Close>& i) {
                             return i.param == Close::Cancel ? std::string("Cancel")
                                                             : std::string("PickFromTheWorkingShare");
                         });

namespace {

// What a window gives its open dialog. The capture window opens it in its
// pictures' folder with "*.bmp" typed, bitmaps (the first of its two
// filters) shown; the logo gives its filter alone, and so its dialog opens
// in the folder the toolkit's dialog last showed.
struct WindowsDialog {
    const char* window;
    std::string filter;
    int filterIndex;
    std::string defaultExt;
    std::string fileName;
    bool opensWhereTheLastDialogShowed;
};

const WindowsDialog kCaptureDialog{"Capture", kPictureFileFilter, 1, "bmp", "*.bmp", false};
const WindowsDialog kLogoDialog{"Logo", "Pictures (*.bmp *.jpg *.jpeg)|*.bmp;*.jpg;*.jpeg", 0, {}, {}, true};

enum class OpensIn { TheWorkingShare, TheFolderOfBoth };

void PrintTo(const WindowsDialog& d, std::ostream* out) { *out << d.window << "'s dialog"; }
void PrintTo(OpensIn where, std::ostream* out)
{
    *out << (where == OpensIn::TheWorkingShare ? "in the working share" : "in the folder of both shares");
}

class WindowsFileDialogBesideAStoppedShare : public FileDialogOnShares,
                                             public ::testing::WithParamInterface<std::tuple<WindowsDialog, OpensIn>> {
};

// Whether `view` shows the file at `path` in the folder it shows, as the
// user sees it (the window's filter applied).
QModelIndex ShownFile(const QAbstractItemView& view, const QFileSystemModel& list, const QString& path)
{
    const QModelIndex folder = view.rootIndex();
    for (int row = 0; row < list.rowCount(folder); ++row) {
        const QModelIndex file = list.index(row, 0, folder);
        if (list.filePath(file) == path)
            return file;
    }
    return {};
}

// A click of the user's on `file` in `view`.
void ClickOn(QAbstractItemView& view, const QModelIndex& file)
{
    view.scrollTo(file);
    const QPoint at = view.visualRect(file).center();
    const QPoint onScreen = view.viewport()->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, onScreen, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &click);
    }
}

} // namespace

// Each window's dialog, as the window opens it, beside a share that has
// stopped answering: opened in the working share, it lists the share's file
// and takes the user's click on it at once; opened in the folder that holds
// both shares, the user goes into the working one by its name, and the file
// there is picked (clicked where it is listed, else by its typed name). The
// windows are never held long, and the test says in its output what was
// listed and how long each step took.
TEST_P(WindowsFileDialogBesideAStoppedShare, ListsTheWorkingSharesFileAndTakesItsPickAtOnce)
{
    const WindowsDialog& window = std::get<0>(GetParam());
    const OpensIn opensIn = std::get<1>(GetParam());
    const TwoShares shares;
    const testenv::ScratchFolder& folder = shares.folder;
    const testenv::SlowFileSystem& working = shares.working;
    const testenv::SlowFileSystem& stopped = shares.stopped;
    ASSERT_TRUE(working.served() && stopped.served());
    const QString workingFolder = QString::fromStdString(folder.file("working"));
    const QString start = opensIn == OpensIn::TheWorkingShare ? workingFolder : QString::fromStdString(folder.path());
    // The user's earlier visit there, which a dialog given no folder opens in.
    if (window.opensWhereTheLastDialogShowed)
        QFileDialog(nullptr, {}, start).setOption(QFileDialog::DontUseNativeDialog, true);
    stopped.hang();
    // What the system keeps of the share's measures (a second) runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const testenv::AnswerAfter unstick(25, [&stopped] { stopped.goOn(); });

    const QString file = QString::fromStdString(working.path());
    QString openedIn;
    QPointer<QFileSystemModel> list;
    qint64 listedMs = -1;
    bool clicked = false;
    QElapsedTimer sincePick;
    testenv::AnswerWhenShown<QFileDialog>([&](QFileDialog* d) {
        openedIn = d->directory().absolutePath();
        // Opened beside the shares, the user goes into the working one by
        // its name, as typing it and Enter does.
        if (opensIn == OpensIn::TheFolderOfBoth)
            d->setDirectory(workingFolder);
        QAbstractItemView* view = nullptr;
        for (const char* name : {"listView", "treeView"})
            if (auto* v = d->findChild<QAbstractItemView*>(QString::fromLatin1(name)); v && v->isVisible())
                view = v;
        list = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
        QElapsedTimer sinceOpened;
        sinceOpened.start();
        QModelIndex shown;
        if (list && RunEventsUntil([&] { return (shown = ShownFile(*view, *list, file)).isValid(); }, 5))
            listedMs = sinceOpened.elapsed();
        if (shown.isValid()) {
            ClickOn(*view, shown);
            clicked = view->selectionModel()->isSelected(shown);
        } else if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // The whole path: a name the dialog cannot find where it is
            // would bring up its message box, which no one answers here.
            name->setText(file);
        }
        sincePick.start();
        QMetaObject::invokeMethod(d, "accept");
    });
    const Heartbeat heartbeat;
    testenv::WindowsThreadShareWaits waits;
    FileDialogOptions o;
    o.initialDir = window.opensWhereTheLastDialogShowed ? std::string() : start.toStdString();
    o.filter = window.filter;
    o.filterIndex = window.filterIndex;
    o.defaultExt = window.defaultExt;
    o.fileName = window.fileName;
    const bool picked = Dialogs::OpenFile(o);
    const qint64 pickMs = sincePick.isValid() ? sincePick.elapsed() : -1;
    RunEventsUntil([] { return false; }, 0.5);
    waits.stop();

    const std::string which = std::string(window.window) + "'s dialog, opened in "
                              + (opensIn == OpensIn::TheWorkingShare ? "the working share" : "the folder of both shares");
    std::printf("[ measured ] %s: %s; picked %lld ms after the %s\n", which.c_str(),
                listedMs < 0 ? "the share's file not listed within 5 s"
                             : ("the share's file listed after " + std::to_string(listedMs) + " ms").c_str(),
                static_cast<long long>(pickMs), clicked ? "click" : "typed name");
    heartbeat.tell(which.c_str());
    EXPECT_EQ(openedIn.toStdString(), start.toStdString()) << "the dialog opened elsewhere";
    if (opensIn == OpensIn::TheWorkingShare) {
        EXPECT_GE(listedMs, 0) << "the working share's file was not listed";
        EXPECT_TRUE(clicked) << "the click did not select the file";
    }
    EXPECT_TRUE(picked);
    EXPECT_EQ(o.fileName, working.path());
    EXPECT_LE(pickMs, kBackstopMs) << "the pick took that long";
    ExpectNotHeldByAShare(waits, heartbeat);

    stopped.goOn();
    EXPECT_TRUE(RunEventsUntil([&] { return list.isNull(); }, 20)) << "the dialog's list was kept";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsFileDialogBesideAStoppedShare,
                         ::testing::Combine(::testing::Values(kCaptureDialog, kLogoDialog),
                                            ::testing::Values(OpensIn::TheWorkingShare, OpensIn::TheFolderOfBoth)),
                         [](const ::testing::TestParamInfo<std::tuple<WindowsDialog, OpensIn>>& i) {
                             return std::string(std::get<0>(i.param).window)
                                    + (std::get<1>(i.param) == OpensIn::TheWorkingShare ? "InTheWorkingShare"
                                                                                         : "InTheFolderOfBothShares");
                         });

// The dialog names the files it lists by their names alone: a file whose
// name tells no type, on a share that takes its opens and never answers
// them, is listed without being opened (the toolkit's own naming would
// open it on the windows' thread, to read its first bytes).
TEST_F(FileDialogOnShares, ListsAFileWhoseNameTellsNoTypeWithoutOpeningIt)
{
    const testenv::ScratchFolder folder("lorvane-shares-");
    folder.write("logo", std::string(3000, 'x'));
    testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, folder.file("logo"), 1e6, true);
    ASSERT_TRUE(share.served());
    const testenv::AnswerAfter end(25, [&share] { share.end(); });

    bool listed = false;
    QString type;
    testenv::AnswerWhenShown<QFileDialog>([&](QFileDialog* d) {
        const auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        const auto* list = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
        // The user looks at the folder until the file is listed and named.
        listed = list && RunEventsUntil(
                             [&] {
                                 const QModelIndex file = list->index(QString::fromStdString(share.path()), 2);
                                 type = file.data().toString();
                                 return !type.isEmpty();
                             },
                             10);
        RunEventsUntil([] { return false; }, 0.5);
        d->reject();
    });
    const Heartbeat heartbeat;
    testenv::WindowsThreadShareWaits waits;
    FileDialogOptions o;
    o.initialDir = share.path().substr(0, share.path().rfind('/'));
    EXPECT_FALSE(Dialogs::OpenFile(o));
    waits.stop();
    EXPECT_TRUE(listed) << "the file was not listed";
    heartbeat.tell("a listed file whose open the share never answers");
    ExpectNotHeldByAShare(waits, heartbeat);
}

// The dialog's own icon provider lies inside the dialog. A list taken from
// it names with the program's provider instead, and so still names the
// files its thread brings after the dialog is deleted; with the dialog's,
// it would call into the deleted dialog there.
TEST(FileDialogFolderList, TakenFromItsDialogItNamesWhatComesAfterTheDialogIsGone)
{
    const testenv::ScratchFolder folder("lorvane-list-");
    folder.write("logo.jpg", "not a picture");
    folder.write("readme", "no kind in its name");
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("Open"), QString::fromStdString(folder.path()));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    const QAbstractFileIconProvider* dialogsOwn = dialog->iconProvider();
    ASSERT_NE(dialogsOwn, nullptr) << "the dialog came without a provider of its own";
    FolderListAfterTheDialog taken;
    taken.take(dialog);
    QFileSystemModel* list = taken.list();
    ASSERT_NE(list, nullptr) << "no list was taken from the dialog";
    ASSERT_NE(list->iconProvider(), nullptr);
    ASSERT_NE(list->iconProvider(), dialogsOwn) << "the list names with the provider that is deleted with the dialog";
    delete dialog;
    ASSERT_EQ(taken.list(), list) << "the list went with the dialog";

    const QModelIndex shown = list->index(QString::fromStdString(folder.path()));
    ASSERT_TRUE(shown.isValid());
    list->fetchMore(shown);
    ASSERT_TRUE(testenv::ProcessUntil([&] { return list->rowCount(shown) == 2; }, 8000))
        << "the list brought " << list->rowCount(shown) << " files of 2";
    for (const char* name : {"logo.jpg", "readme"}) {
        SCOPED_TRACE(name);
        const QModelIndex file = list->index(QString::fromStdString(folder.file(name)));
        ASSERT_TRUE(file.isValid());
        EXPECT_FALSE(list->fileIcon(file).isNull());
        EXPECT_FALSE(list->type(file).isEmpty());
    }
}

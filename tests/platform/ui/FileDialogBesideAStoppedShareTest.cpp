// The toolkit's file dialog, run for real on shares (FUSE file systems of
// the tests' own): in a folder that holds two shares side by side, a file
// picked from the one while the other has stopped answering, or a Cancel,
// holds the windows no longer than a moment, and the dialog's folder list,
// which still waits for the stopped share, is let go once the share
// answers; a file listed on a share that never answers its opens is not
// opened. Skipped where the shares cannot be mounted (FUSE and root).
// And the list taken from a dialog names what comes after the dialog is gone
// through nothing that went with it.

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
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <optional>
#include <string>
#include <thread>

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
    const testenv::ScratchFolder folder("lorvane-shares-");
    folder.write("logo.bmp", std::string(3000, 'x'));
    const testenv::SlowFileSystem working(LV_SLOW_FILE_SYSTEM, folder.file("logo.bmp"), 1e6, false, 0,
                                          folder.file("working"));
    const testenv::SlowFileSystem stopped(LV_SLOW_FILE_SYSTEM, folder.file("logo.bmp"), 1e6, false, 0,
                                          folder.file("stopped"));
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
    FileDialogOptions o;
    o.initialDir = folder.path();
    o.filter = "Bitmaps (*.bmp)|*.bmp";
    const bool picked = Dialogs::OpenFile(o);
    RunEventsUntil([] { return false; }, 1);
    EXPECT_TRUE(waitedOnTheShare) << "the dialog's list never waited on the stopped share";
    EXPECT_EQ(picked, close == Close::PickFromTheWorkingShare);
    if (picked) {
        EXPECT_EQ(o.fileName, working.path());
    }
    EXPECT_LE(heartbeat.longestMs(), 2000) << "the windows went unanswered that long";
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
    FileDialogOptions o;
    o.initialDir = share.path().substr(0, share.path().rfind('/'));
    EXPECT_FALSE(Dialogs::OpenFile(o));
    EXPECT_TRUE(listed) << "the file was not listed";
    EXPECT_LE(heartbeat.longestMs(), 2000) << "the windows went unanswered that long";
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

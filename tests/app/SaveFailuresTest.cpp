// What the design, designed-yarn and cost saves say and leave when the
// system refuses them, and saves through a symbolic link, one table over the
// three windows that save.

#include "MainWindowFixture.h"

#include "common/StatusCode.h"
#include "platform/sys/FileSystem.h"
#include "reports/forms/CostForm.h"
#include "simulation/forms/SimulationForm.h"
#include "support/FileSizeLimit.h"
#include "yarn/forms/YarnDesignForm.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

namespace fs = std::filesystem;

// Each test starts the windows once and then runs every kind of save in turn. The work folder
// holds the names a save is given; the shared folder holds files reached through links or moved
// aside.
class SaveFailuresTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Comes before start(): the base SetUp points Defaultdir at this test's data folder and
        // sets the language the windows start with.
        MainWindowTest::SetUp();
        start();
        fs::create_directory(data.file("work"));
        fs::create_directory(data.file("shared"));
        // The saves write more than the file-size limits below allow.
        SimulationForm->Picture.Create(400, 300, 24);
        // Made here rather than by start(), so TearDown frees it itself before the base TearDown
        // destroys the forms.
        designer = platform::CreateForm<TYarnDesignForm>();
        designer->MakeButtonClick();
        // Its saves go through the yarn table's file commands.
        designer->sbFileClick();
    }
    void TearDown() override
    {
        // Freed before the base TearDown, which destroys the application's forms.
        platform::Form::Free(designer);
        MainWindowTest::TearDown();
    }

    // One window's save: makes the next save's bytes differ from the last,
    // saves to `path` and gives the message it showed ("" for none; a
    // message is answered only when the save is `refused`).
    struct Kind {
        const char* name;
        const char* file;
        std::uint64_t limit;  // a file-size limit the save breaks
        // Alters the window's data so that the next save writes bytes unlike the last. Without it,
        // a refused save that rewrote the file could leave the same bytes, and the kept-bytes
        // check would prove nothing.
        std::function<void(SaveFailuresTest&)> change;
        std::function<std::string(SaveFailuresTest&, const std::string&, bool refused)> save;
        // Expected when the write itself is refused: under the size limit or over the read-only
        // file. The folder and link refusals set their own expected text.
        std::string writeError;
    };

    std::vector<Kind> kinds() const
    {
        // Built anew on each call. The lambdas reach the windows through globals or the test
        // passed in, not through captures.
        return {
            {"design", "d.trc", 30000, [](SaveFailuresTest&) { ++SimulationForm->Data.Fuzz; },
             [](SaveFailuresTest&, const std::string& path, bool refused) {
                 // The first message asks whether to render again.
                 DialogResponder r;
                 r.answerMessage(ModalResult::Cancel);
                 if (refused)
                     r.answerMessage(ModalResult::Ok);
                 Main->SaveDesignFile(path, 0);
                 // Two messages shown means the render question and then the refusal, so the
                 // refusal's text is the second. A save that succeeds shows only the question and
                 // gives "".
                 return r.shown().size() == 2 ? r.shown()[1].text : std::string();
             },
             StringTableText(MessageStrings, 69)},
            {"designed yarn", "d.yan", 4096, [](SaveFailuresTest& t) { ++t.designer->Yarn.Count; },
             [](SaveFailuresTest& t, const std::string& path, bool refused) {
                 DialogResponder r;
                 if (refused)
                     r.answerMessage(ModalResult::Ok);
                 t.designer->FileCommands->SaveYarn(path);
                 // With no render question, one message shown is the refusal itself.
                 return r.shown().size() == 1 ? r.shown()[0].text : std::string();
             },
             StatusCodeText(kStatusWriteError)},
            {"cost", "d.cst", 64, [](SaveFailuresTest&) { Cost_F->Data.SetItemName(7, "changed"); },
             [](SaveFailuresTest&, const std::string& path, bool refused) {
                 // A file the name leads to is asked about first, and replaced.
                 const std::size_t asked = platform::FileExists(path) ? 1 : 0;
                 DialogResponder r;
                 r.answerSaveFile(path);
                 if (asked)
                     r.answerMessage(ModalResult::Yes);
                 if (refused)
                     r.answerMessage(ModalResult::Ok);
                 Cost_F->sbSaveClick();
                 // The save-file dialog counts as shown. With a replace question it is dialog,
                 // question, refusal: 2 + 1 = 3 shown, text at index 2. Without the question, 2
                 // shown, text at index 1.
                 return r.shown().size() == 2 + asked ? r.shown()[1 + asked].text : std::string();
             },
             StatusCodeText(kStatusWriteError)},
        };
    }

    std::string leftovers() const
    {
        // Both folders are checked because the link cases write through the shared one.
        return testenv::LeftoverSaveFiles(data.file("work")) + testenv::LeftoverSaveFiles(data.file("shared"));
    }

    TYarnDesignForm* designer = nullptr;
};

TEST_F(SaveFailuresTest, ARefusedSaveSaysWhyAndLeavesTheOldFile)
{
    enum class Refusal { FileSizeLimit, ReadOnlyFile, ReadOnlyFolder, LinkCircle, TooManyLinks };
    const struct {
        const char* name;
        Refusal refusal;
    } refusals[] = {
        {"under a file-size limit", Refusal::FileSizeLimit},
        {"over a read-only file", Refusal::ReadOnlyFile},
        {"in a read-only folder", Refusal::ReadOnlyFolder},
        {"through links in a circle", Refusal::LinkCircle},
        {"through a chain of 41 links", Refusal::TooManyLinks},
    };
    // Each pass removes its file and links at the end, so each pass's first save makes the file
    // anew.
    for (const Kind& kind : kinds())
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(std::string(kind.name) + " " + refusal.name);
            const std::string path = data.file("work/") + kind.file;
            // The first save, unrefused, makes the file whose bytes the refusal must leave
            // untouched. If it showed a message, nothing is there to keep and the pass is skipped.
            const std::string first = kind.save(*this, path, false);
            EXPECT_EQ(first, "");
            if (!first.empty())
                continue;
            const std::string before = testenv::FileContents(path);
            kind.change(*this);

            std::string shown;
            std::string expected = kind.writeError;
            // The file that keeps its bytes; the links the save was given.
            std::string kept = path;
            std::vector<std::string> links;
            const auto link = [&links](const std::string& at, const std::string& text) {
                fs::create_symlink(text, at);
                links.push_back(at);
            };
            switch (refusal.refusal) {
            case Refusal::FileSizeLimit:
                // The limit only refuses the save if the save writes more than it allows; the last
                // save's size is the check of that.
                EXPECT_GT(before.size(), kind.limit);
                shown = testenv::RunWithFileSizeLimit(kind.limit, [&] { return kind.save(*this, path, true); });
                break;
            case Refusal::ReadOnlyFile:
                fs::permissions(path, fs::perms(0444));
                shown = kind.save(*this, path, true);
                // The refused save must not have replaced the file or changed its mode. 0644 is
                // put back so later passes start from the usual mode.
                EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));
                fs::permissions(path, fs::perms(0644));
                break;
            case Refusal::ReadOnlyFolder:
                // The superuser may write any folder: the save runs without
                // that right.
                fs::permissions(data.file("work"), fs::perms(0555));
                shown = testenv::RunWithoutPermissionOverride([&] { return kind.save(*this, path, true); });
                // Write access is restored before the checks, because removing the file at the end
                // of the pass needs a writable folder.
                fs::permissions(data.file("work"), fs::perms(0755));
                expected = StatusCodeText(kStatusFolderNotWritable);
                break;
            case Refusal::LinkCircle:
                // The file moves aside; its name leads round two links.
                kept = data.file("shared/") + kind.file;
                fs::rename(path, kept);
                // Relative targets resolve in the work folder: d.x leads to d.x.round, which leads
                // back to d.x, a circle of two.
                link(path, std::string(kind.file) + ".round");
                link(path + ".round", kind.file);
                shown = kind.save(*this, path, true);
                expected = StatusCodeText(kStatusLinkLoop);
                break;
            case Refusal::TooManyLinks:
                // One link more than the system follows leads to the file.
                kept = data.file("shared/") + kind.file;
                fs::rename(path, kept);
                // Links from path through path.1 to path.40, each naming the next. With path.40
                // leading into shared, that makes 41 links in a row.
                for (int i = 0; i < 40; ++i)
                    link(i == 0 ? path : path + "." + std::to_string(i), std::string(kind.file) + "." + std::to_string(i + 1));
                link(path + ".40", "../shared/" + std::string(kind.file));
                shown = kind.save(*this, path, true);
                expected = StatusCodeText(kStatusTooManyLinks);
                break;
            }
            EXPECT_EQ(shown, expected);
            // For the link cases `kept` is the file moved to shared, so the check is on the real
            // file, not on the name the save was given.
            EXPECT_EQ(testenv::FileContents(kept), before);
            for (const std::string& at : links) {
                // A refused save must not have put a plain file where a link was.
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at))) << at;
            }
            EXPECT_EQ(leftovers(), "");
            // Links go first, then the kept file, leaving both folders empty for the next pass.
            for (const std::string& at : links)
                fs::remove(at);
            fs::remove(kept);
        }
}

TEST_F(SaveFailuresTest, ASaveThroughALinkWritesTheSharedFileAndKeepsTheLink)
{
    // Each kind has its own file name, so files left by one kind's pass do not meet the next
    // kind's.
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const std::string shared = data.file("shared/") + kind.file;
        const std::string link = data.file("work/") + kind.file;
        const std::string first = kind.save(*this, shared, false);
        EXPECT_EQ(first, "");
        if (!first.empty())
            continue;
        // The check at the end expects this mode back: writing through the link must keep the
        // shared file's mode.
        fs::permissions(shared, fs::perms(0664));
        const std::string before = testenv::FileContents(shared);
        fs::create_symlink(fs::path("..") / "shared" / kind.file, link);
        kind.change(*this);

        // Saved under the link's name in work, not under the shared file's name.
        EXPECT_EQ(kind.save(*this, link, false), "");

        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        // The bytes differ only if the save reached the shared file through the link, since
        // change() made the new save's bytes unlike the old.
        EXPECT_NE(testenv::FileContents(shared), before);
        EXPECT_EQ(fs::status(shared).permissions(), fs::perms(0664));
        EXPECT_EQ(leftovers(), "");
    }
}

} // namespace

#include "designfile/forms/FileManagerForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "designfile/FileListTexts.h"
#include "common/Helpers.h"
#include "designfile/forms/DesignFileSamples.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include "support/RunAlone.h"
#include "support/AnswerAfter.h"
#include "support/LocalTime.h"
#include "support/PrivateMounts.h"
#include "support/RealModalLoop.h"
#include "support/ShareWaits.h"
#include "support/SlowFileSystem.h"
#include "platform/sys/UserText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::DialogResponder;
using platform::ModalResult;
namespace fs = std::filesystem;

using testenv::LocalTime;

void SetFileTime(const std::string& path, std::time_t when)
{
    const timeval times[2] = {{when, 0}, {when, 0}};
    ::utimes(path.c_str(), times);
}

std::string Home() { return std::getenv("HOME"); }
std::string TrashFiles() { return Home() + "/.local/share/Trash/files"; }

// The window as the main window makes it: the design filter, the three
// callbacks and the preview reader, over a data folder with a "tricot" folder.
class FileManager : public ::testing::Test {
protected:
    FileManager()
    {
        // The freedesktop trash of the test's own home.
        ::setenv("XDG_DATA_HOME", (Home() + "/.local/share").c_str(), 1);
        fs::create_directories(Home() + "/.local/share");
        tricot = JoinPath(DataDir, "tricot");
        fs::create_directories(tricot);
    }
    ~FileManager() override { Free(); }

    TFileManagerForm& Make()
    {
        Free();
        form = platform::CreateForm<TFileManagerForm>();
        form->SetFilter("Tricot Files(*.trc)|*.trc");
        form->OnOpenFile = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
        form->OnMakeFileName = [this](const std::string& typed, std::uint8_t type) {
            typedNames.push_back(typed);
            EXPECT_EQ(type, 0);
            return typed.find('.') != std::string::npos ? typed : typed + ".trc";
        };
        form->OnSaveFile = [this](const std::string& path, std::uint8_t mode) {
            saved.push_back(path);
            modes.push_back(mode);
            samples::WriteFile(path, samples::DesignBytes(102, "saved"));
            return true;
        };
        form->ReadPreview = samples::ReadSamplePreview;
        return *form;
    }
    // Shown as the modal run shows it, once the opening's listing came.
    TFileManagerForm& Open()
    {
        Make();
        form->FormShow();
        form->FormActivate();
        ListingCame();
        return *form;
    }
    // Takes the windows' events until the listing read beside came in whole
    // (a minute at most, as a backstop far beyond a busy machine's).
    bool ListingCame() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (form->ListingBeside() && std::chrono::steady_clock::now() < until) {
            platform::Application::Instance()->processMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !form->ListingBeside();
    }
    void Free()
    {
        platform::Form::Free(form);
        form = nullptr;
    }
    void Design(const std::string& name, std::int32_t version, const std::string& remark, std::size_t extra = 0)
    {
        samples::WriteFile(JoinPath(tricot, name), samples::DesignBytes(version, remark, 0x40, 0x80, 0xC0, extra));
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->ListView.count(); ++i)
            out.push_back(form->ListView.item(i).caption);
        return out;
    }
    int IndexOf(const std::string& caption) const
    {
        for (int i = 0; i < form->ListView.count(); ++i)
            if (form->ListView.item(i).caption == caption)
                return i;
        return -1;
    }
    void Select(const std::string& caption)
    {
        form->ListView.setSelectedIndex(IndexOf(caption));
        form->ListViewMouseDown();
    }

    testenv::LanguageDataFolder data;
    std::string tricot;
    TFileManagerForm* form = nullptr;
    std::vector<std::string> opened, saved, typedNames;
    std::vector<std::uint8_t> modes;
};

TEST_F(FileManager, ListsTheDesignsOfTheFolderWithTheirFactsAndPictures)
{
    Design("new.trc", 102, "satin stripe");
    Design("old.trc", 50, "");
    samples::WriteFile(JoinPath(tricot, "bad.trc"), samples::DesignBytes(102, "x").substr(0, 100));
    samples::WriteFile(JoinPath(tricot, "notes.txt"), "not a design");
    fs::create_directories(JoinPath(tricot, "folder.trc"));
    SetFileTime(JoinPath(tricot, "new.trc"), LocalTime(2022, 5, 27, 9, 5));

    TFileManagerForm& w = Open();
    EXPECT_EQ(w.caption(), "File Manager");
    EXPECT_EQ(w.Directory, tricot);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"bad.trc", "new.trc", "old.trc"}));

    const platform::ListItem& fresh = w.ListView.item(IndexOf("new.trc"));
    ASSERT_EQ(fresh.subItems.size(), 3u);
    EXPECT_EQ(fresh.subItems[0], "satin stripe");
    EXPECT_EQ(fresh.subItems[1], FileSizeText(*platform::FileSize(JoinPath(tricot, "new.trc"))));
    EXPECT_EQ(fresh.subItems[1], "24KB");
    EXPECT_EQ(fresh.subItems[2], "2022-5-27  9:5");

    // The large view: a picture for each readable design, none for the
    // corrupt one, which is still listed with its facts.
    EXPECT_EQ(w.LargeImageList.count(), 2);
    const platform::ListItem& bad = w.ListView.item(IndexOf("bad.trc"));
    EXPECT_EQ(bad.imageIndex, -1);
    EXPECT_EQ(bad.subItems.at(1), "0KB");
    EXPECT_GE(w.ListView.item(IndexOf("old.trc")).imageIndex, 0);
    EXPECT_GE(fresh.imageIndex, 0);
    ASSERT_EQ(w.FileRecords.size(), 3u);
    EXPECT_EQ(w.FileRecords[static_cast<std::size_t>(fresh.data)].version, 102);
    EXPECT_EQ(w.FileRecords[static_cast<std::size_t>(w.ListView.item(IndexOf("old.trc")).data)].version, 50);

    // Listing opens nothing.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(w.ProgressBar.position(), 0);
    EXPECT_EQ(w.StatusBar.panelText(1).rfind("Current Free Spaces :  ", 0), 0u);
}

TEST_F(FileManager, AnEmptyFolderGivesAnEmptyListAndItsDiskSpace)
{
    TFileManagerForm& w = Open();
    EXPECT_EQ(w.ListView.count(), 0);
    EXPECT_EQ(w.StatusBar.panelText(1).rfind("Current Free Spaces :  ", 0), 0u);
}

TEST_F(FileManager, OtherViewsShowTheTypePictureAndTheLargeViewRegainsThumbnails)
{
    Design("a.trc", 102, "one");
    Design("b.trc", 102, "two");
    TFileManagerForm& w = Open();
    w.ComboBoxView.userSelect(3);
    EXPECT_EQ(w.ListView.viewStyle(), platform::ViewStyle::Report);
    for (int i = 0; i < w.ListView.count(); ++i)
        EXPECT_EQ(w.ListView.item(i).imageIndex, 0);
    // Sorted by name descending, then back to the large view: each item keeps
    // its own picture.
    w.ListViewColumnClick(0);
    w.ListViewColumnClick(0);
    ASSERT_EQ(Captions(), (std::vector<std::string>{"b.trc", "a.trc"}));
    w.ComboBoxView.userSelect(0);
    ASSERT_TRUE(ListingCame());
    EXPECT_EQ(w.ListView.viewStyle(), platform::ViewStyle::Icon);
    EXPECT_EQ(w.LargeImageList.count(), 2);
    for (int i = 0; i < w.ListView.count(); ++i) {
        const auto& item = w.ListView.item(i);
        EXPECT_EQ(item.imageIndex, w.FileRecords[static_cast<std::size_t>(item.data)].thumbnail);
        EXPECT_GE(item.imageIndex, 0);
    }
}

TEST_F(FileManager, EveryColumnSortsAscendingFirstThenDescending)
{
    Design("b.trc", 102, "atlas");
    Design("a.trc", 102, "zigzag", 10000);
    Design("C.trc", 50, "");
    SetFileTime(JoinPath(tricot, "b.trc"), LocalTime(2022, 11, 3, 10, 0));
    SetFileTime(JoinPath(tricot, "a.trc"), LocalTime(2022, 5, 27, 9, 5));
    SetFileTime(JoinPath(tricot, "C.trc"), LocalTime(1998, 1, 1, 0, 0));
    TFileManagerForm& w = Open();
    w.ComboBoxView.userSelect(3);

    const struct {
        int column;
        std::vector<std::string> ascending;
    } cases[] = {
        {0, {"C.trc", "a.trc", "b.trc"}}, // character codes: capitals first
        {1, {"C.trc", "b.trc", "a.trc"}}, // "", "atlas", "zigzag"
        {2, {"C.trc", "b.trc", "a.trc"}}, // 0KB, 24KB, 34KB
        {3, {"C.trc", "a.trc", "b.trc"}}, // 1998, May 2022, November 2022
    };
    for (const auto& c : cases) {
        w.ListView.userClickColumn(c.column);
        EXPECT_EQ(Captions(), c.ascending) << "column " << c.column;
        w.ListView.userClickColumn(c.column);
        EXPECT_EQ(Captions(), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()))
            << "column " << c.column;
    }
}

TEST_F(FileManager, SaveAsAppendsTheExtensionAndHonoursTheCompressionBox)
{
    TFileManagerForm& w = Open();
    w.SpeedButtonSaveAs.click();
    EXPECT_EQ(w.CommandMode, TFileManagerForm::cmSaveAs);
    EXPECT_FALSE(w.SpeedButton4.enabled());
    w.Edit4.setText("lace");
    EXPECT_TRUE(w.SpeedButton4.enabled());
    w.SpeedButton4.click();
    w.CompressCheckBox.setChecked(true);
    w.SpeedButtonSaveAs.click();
    w.Edit4.setText("tulle.trc");
    int enter = platform::vk::Return;
    w.Edit4KeyDown(enter);

    EXPECT_EQ(saved, (std::vector<std::string>{JoinPath(tricot, "lace.trc"), JoinPath(tricot, "tulle.trc")}));
    EXPECT_EQ(modes, (std::vector<std::uint8_t>{0, 2}));
    // A save refreshes the list and returns to Read.
    ASSERT_TRUE(ListingCame());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"lace.trc", "tulle.trc"}));
    EXPECT_EQ(w.CommandMode, TFileManagerForm::cmRead);
}

TEST_F(FileManager, AnEmptyNameIsRefusedAsAnInvalidName)
{
    // Completed to ".trc" it would save a file that the list never shows.
    Design("net.trc", 102, "");
    TFileManagerForm& w = Open();
    for (auto command : {&TFileManagerForm::SpeedButtonSaveAsClick, &TFileManagerForm::SpeedButtonSaveClick,
                         &TFileManagerForm::SpeedButtonRenameClick}) {
        (w.*command)();
        w.Edit4.setText({});
        EXPECT_FALSE(w.SpeedButton4.enabled());
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        if (w.CommandMode == TFileManagerForm::cmSave) {
            w.ListView.setSelectedIndex(IndexOf("net.trc"));
            w.ListViewDblClick();
        } else {
            w.ListView.setSelectedIndex(IndexOf("net.trc"));
            int enter = platform::vk::Return;
            w.Edit4KeyDown(enter);
        }
        EXPECT_EQ(r.shown().size(), 1u) << w.CommandMode;
        if (!r.shown().empty()) {
            EXPECT_EQ(r.shown()[0].text, "The name contains characters that cannot be used.") << w.CommandMode;
        }
    }
    EXPECT_TRUE(typedNames.empty());
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"net.trc"}));
    EXPECT_EQ(platform::ListFolder(tricot).size(), 1u);
}

TEST_F(FileManager, OverwritingAskWhateverTheLetterCase)
{
    Design("Lace.trc", 102, "old");
    TFileManagerForm& w = Open();
    const std::string question = "This name already exists.\r\nDo you want to overwrite it?";
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        w.SpeedButtonSaveAs.click();
        w.Edit4.setText("LACE");
        w.SpeedButton4.click();
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.shown()[0].text, question);
        EXPECT_EQ(r.shown()[0].messageKind, platform::MessageKind::Warning);
        EXPECT_EQ(r.shown()[0].buttons, platform::Buttons::OkCancel);
    }
    EXPECT_TRUE(saved.empty());
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.SpeedButtonSaveAs.click();
        w.Edit4.setText("LACE");
        w.SpeedButton4.click();
    }
    // The listed file is the one overwritten; no second file in other letters.
    EXPECT_EQ(saved, (std::vector<std::string>{JoinPath(tricot, "Lace.trc")}));
    ASSERT_TRUE(ListingCame());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Lace.trc"}));
}

TEST_F(FileManager, TheSaveModeButtonAndEnterSaveTheTypedName)
{
    Design("net.trc", 102, "old");
    TFileManagerForm& w = Open();
    w.SpeedButtonSave.click();
    EXPECT_EQ(w.SpeedButton4.caption(), "Save");
    w.Edit4.setText("lace");
    w.SpeedButton4.click();
    EXPECT_EQ(saved, (std::vector<std::string>{JoinPath(tricot, "lace.trc")}));
    EXPECT_EQ(w.CommandMode, TFileManagerForm::cmRead);
    ASSERT_TRUE(ListingCame());

    // Over a listed design it asks first, as every save does.
    w.SpeedButtonSave.click();
    Select("net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        int enter = platform::vk::Return;
        w.Edit4KeyDown(enter);
        EXPECT_EQ(r.shown().size(), 1u);
    }
    EXPECT_EQ(saved.back(), JoinPath(tricot, "net.trc"));
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(FileManager, EverySaveOverAnotherDesignAsksFirst)
{
    Design("net.trc", 102, "old");
    TFileManagerForm& w = Open();
    // The popup's Save on the selected design.
    Select("net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        w.ListViewSave.click();
        EXPECT_EQ(r.shown().size(), 1u);
    }
    EXPECT_TRUE(saved.empty());
    Select("net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.ListViewSave.click();
    }
    EXPECT_EQ(saved, (std::vector<std::string>{JoinPath(tricot, "net.trc")}));
    ASSERT_TRUE(ListingCame());
    // Save mode: a click puts the name into the field, a double click saves.
    w.SpeedButtonSave.click();
    Select("net.trc");
    EXPECT_EQ(w.Edit4.text(), "net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.ListViewDblClick();
        EXPECT_EQ(r.shown().size(), 1u);
    }
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(FileManager, ReadOpensTheDoubleClickedDesignAfterTheQuestion)
{
    Design("net.trc", 102, "");
    TFileManagerForm& w = Open();
    Select("net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        w.ListViewDblClick();
        EXPECT_EQ(r.shown().at(0).text,
                  "Open the selected design?\r\nUnsaved changes to the current design will be lost.");
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(w.modalResult(), ModalResult::None);
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.ListViewDblClick();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{JoinPath(tricot, "net.trc")}));
    EXPECT_EQ(w.modalResult(), ModalResult::Ok);
}

TEST_F(FileManager, ADoubleClickOnADesignAsksOnceAndOpensItOnce)
{
    Design("net.trc", 102, "");
    Design("tulle.trc", 102, "");
    TFileManagerForm& w = Open();
    w.showForm();
    for (int view : {0, 3}) {
        SCOPED_TRACE(view);
        opened.clear();
        w.ComboBoxView.userSelect(view);
        ASSERT_TRUE(ListingCame());
        const platform::Point p = w.ListView.itemCenter(IndexOf("tulle.trc"));
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        w.ListView.simulateDoubleClick(p.x, p.y);
        EXPECT_EQ(r.shown().size(), 1u);
        EXPECT_TRUE(opened.empty());
    }
    const platform::Point p = w.ListView.itemCenter(IndexOf("tulle.trc"));
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    w.ListView.simulateDoubleClick(p.x, p.y);
    EXPECT_EQ(opened, (std::vector<std::string>{JoinPath(tricot, "tulle.trc")}));
    EXPECT_EQ(w.modalResult(), ModalResult::Ok);
}

TEST_F(FileManager, ReadOpensTheDesignNamedInTheCommandRow)
{
    Design("net.trc", 102, "");
    TFileManagerForm& w = Open();
    EXPECT_EQ(w.SpeedButton4.caption(), "Open");
    struct Case {
        const char* typed;
        const char* message; // the first message shown
        std::vector<std::string> opened;
    } cases[] = {
        {"", "Please select a file.", {}},
        {"lace.trc", "The file does not exist.", {}},
        {"NET.TRC", "Open the selected design?\r\nUnsaved changes to the current design will be lost.",
         {JoinPath(tricot, "net.trc")}},
        {"net", "Open the selected design?\r\nUnsaved changes to the current design will be lost.",
         {JoinPath(tricot, "net.trc")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        opened.clear();
        w.Edit4.setText(c.typed);
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        int enter = platform::vk::Return;
        w.Edit4KeyDown(enter);
        EXPECT_EQ(r.shown().size(), 1u);
        if (!r.shown().empty()) {
            EXPECT_EQ(r.shown()[0].text, c.message);
        }
        EXPECT_EQ(opened, c.opened);
    }
    // A click on a design puts its name there for the Open button.
    opened.clear();
    Select("net.trc");
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    w.SpeedButton4.click();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(w.modalResult(), ModalResult::Ok);
}

TEST_F(FileManager, TheRealModalLoopEndsByExitEscapeAndByOpening)
{
    Design("net.trc", 102, "");
    enum class End { Exit, Escape, Open };
    for (End end : {End::Exit, End::Escape, End::Open}) {
        SCOPED_TRACE(static_cast<int>(end));
        const bool byOpening = end == End::Open;
        TFileManagerForm& w = Make();
        const auto run = testenv::RunRealModalLoop(w, [&](platform::Form&) {
            if (end == End::Exit) {
                w.SpeedButtonExit.click();
                return;
            }
            if (end == End::Escape) {
                // Escape in the command row's field, as Exit.
                w.Edit4.setFocus();
                w.Edit4.simulateKey(platform::vk::Escape, 27);
                return;
            }
            DialogResponder r; // the question inside the loop
            r.answerMessage(ModalResult::Ok);
            w.Edit4.setText("net.trc");
            w.SpeedButton4.click();
        });
        EXPECT_FALSE(run.endedByWatchdog);
        EXPECT_EQ(run.result, byOpening ? ModalResult::Ok : ModalResult::Cancel);
        EXPECT_FALSE(w.visible());
        EXPECT_FALSE(platform::Application::ModalWindowActive());
    }
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(FileManager, TheFolderListMarksTheShownFolderAndAMissingDesignFolderIsMade)
{
    fs::remove_all(tricot);
    TFileManagerForm& w = Open();
    EXPECT_TRUE(platform::FolderExists(tricot));
    EXPECT_EQ(w.Directory, tricot);
    EXPECT_EQ(w.DirectoryListBox.itemIndex(), w.DirectoryListBox.directoryLine());
    EXPECT_EQ(w.DirectoryListBox.itemPath(w.DirectoryListBox.itemIndex()), tricot);
    w.FormActivate(); // back to the front after a message box
    EXPECT_EQ(w.DirectoryListBox.itemPath(w.DirectoryListBox.itemIndex()), tricot);
}

TEST_F(FileManager, ThumbnailsAreFramedSoThatAWhiteOneShows)
{
    samples::WriteFile(JoinPath(tricot, "white.trc"), samples::DesignBytes(102, "", 0xFF, 0xFF, 0xFF));
    const DesignFileFacts facts = ReadDesignFileFacts(tricot, "white.trc", samples::ReadSamplePreview, true);
    ASSERT_EQ(facts.thumbnail.size(), std::size_t(kThumbnailWidth) * kThumbnailHeight * 3);
    auto pixel = [&](int x, int y) { return facts.thumbnail[(std::size_t(y) * kThumbnailWidth + std::size_t(x)) * 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {79, 0}, {0, 99}, {79, 99}, {40, 0}, {0, 50}})
        EXPECT_LT(pixel(x, y), 0xFF) << x << "," << y;
    EXPECT_EQ(pixel(40, 50), 0xFF);
    EXPECT_EQ(pixel(1, 1), 0xFF);
}

TEST_F(FileManager, EachListedFileIsReadOnceForItsVersionAndPreview)
{
    samples::WriteFile(JoinPath(tricot, "net.trc"), samples::DesignBytes(102, "net remark"));
    samples::WriteFile(JoinPath(tricot, "cut.trc"), samples::DesignBytes(102, "net remark").substr(0, 30));
    // The preview is handed the file the version came from, at its start.
    std::vector<std::int64_t> sizes;
    const DesignPreviewFunction preview = [&](platform::BinaryStream& file, TDravinaBitmap* thumbnail,
                                              MainData& header) {
        EXPECT_EQ(file.position(), 0);
        sizes.push_back(file.size());
        return samples::ReadSamplePreview(file, thumbnail, header);
    };
    const DesignFileFacts net = ReadDesignFileFacts(tricot, "net.trc", preview, true);
    EXPECT_EQ(net.version, 102);
    EXPECT_EQ(net.remark, "net remark");
    EXPECT_FALSE(net.thumbnail.empty());
    // A file the preview cannot read is listed with its version.
    const DesignFileFacts cut = ReadDesignFileFacts(tricot, "cut.trc", preview, false);
    EXPECT_TRUE(cut.opened);
    EXPECT_EQ(cut.version, 102);
    EXPECT_EQ(cut.remark, "");
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{std::int64_t(samples::DesignBytes(102, "net remark").size()), 30}));
}

TEST_F(FileManager, TypedNamesThatLeaveTheFolderAreRefused)
{
    Design("net.trc", 102, "");
    fs::create_directories(JoinPath(DataDir, "outside"));
    TFileManagerForm& w = Open();
    const struct {
        void (TFileManagerForm::*button)();
        const char* typed;
    } cases[] = {
        {&TFileManagerForm::SpeedButtonSaveAsClick, "../escaped"},
        {&TFileManagerForm::SpeedButtonSaveAsClick, "a/b"},
        {&TFileManagerForm::SpeedButtonSaveAsClick, ".."},
        {&TFileManagerForm::SpeedButtonMakeFolderClick, ".."},
        {&TFileManagerForm::SpeedButtonMakeFolderClick, "../outside/new"},
        {&TFileManagerForm::SpeedButtonMakeFolderClick, "."},
        {&TFileManagerForm::SpeedButtonRenameClick, "../outside/moved.trc"},
        {&TFileManagerForm::SpeedButtonRenameClick, "x/y.trc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Select("net.trc");
        (w.*c.button)();
        w.Edit4.setText(c.typed);
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.SpeedButton4Click();
        EXPECT_EQ(r.shown().size(), 1u);
        if (!r.shown().empty()) {
            EXPECT_EQ(r.shown()[0].text, "The name contains characters that cannot be used.");
        }
    }
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(platform::FileExists(JoinPath(tricot, "net.trc")));
    EXPECT_TRUE(fs::is_empty(JoinPath(DataDir, "outside")));
    EXPECT_FALSE(fs::exists(JoinPath(DataDir, "escaped.trc")));
}

TEST_F(FileManager, RenameGivesTheSelectedFileTheTypedName)
{
    Design("net.trc", 102, "");
    Design("lace.trc", 102, "");
    TFileManagerForm& w = Open();
    w.SpeedButtonRename.click();
    Select("net.trc");
    w.Edit4.setText("tulle");
    w.SpeedButton4.click();
    EXPECT_TRUE(platform::FileExists(JoinPath(tricot, "tulle.trc")));
    EXPECT_FALSE(platform::FileExists(JoinPath(tricot, "net.trc")));
    ASSERT_TRUE(ListingCame());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"lace.trc", "tulle.trc"}));
    EXPECT_EQ(w.CommandMode, TFileManagerForm::cmRead);

    // Onto another design's name, or with nothing selected: the error, and
    // no file changes.
    // The box names only the window; the cause goes to the standard error.
    const std::string unknown = "Unknown Error in FileManagerForm";
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.SpeedButtonRename.click();
        Select("tulle.trc");
        w.Edit4.setText("lace");
        ::testing::internal::CaptureStderr();
        w.SpeedButton4.click();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  unknown + ": the new name is taken: " + JoinPath(tricot, "lace.trc") + "\n");
        EXPECT_EQ(r.shown().at(0).text, unknown);
    }
    EXPECT_EQ(Captions(), (std::vector<std::string>{"lace.trc", "tulle.trc"}));
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.ListView.setSelectedIndex(-1);
        w.ListViewMouseDown();
        ::testing::internal::CaptureStderr();
        w.ListViewRenameClick();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), unknown + ": no file is selected to rename\n");
        EXPECT_EQ(r.shown().at(0).text, unknown);
    }
    // Editing a caption in place renames its file.
    std::string caption = "mesh";
    w.ListViewEdited(IndexOf("lace.trc"), caption);
    EXPECT_EQ(caption, "mesh.trc");
    EXPECT_TRUE(platform::FileExists(JoinPath(tricot, "mesh.trc")));
}

TEST_F(FileManager, MakeFolderCreatesItInTheShownFolder)
{
    TFileManagerForm& w = Open();
    w.SpeedButtonMakeFolder.click();
    EXPECT_EQ(w.Label4.caption(), "Folder Name");
    EXPECT_EQ(w.SpeedButton4.caption(), "Create");
    w.Edit4.setText("samples");
    w.SpeedButton4.click();
    EXPECT_TRUE(platform::FolderExists(JoinPath(tricot, "samples")));
    EXPECT_EQ(w.CommandMode, TFileManagerForm::cmRead);
    // Read alone looks pressed, and the folder's name is not offered as the
    // next file name.
    EXPECT_TRUE(w.SpeedButtonRead.down());
    EXPECT_FALSE(w.SpeedButtonMakeFolder.down());
    EXPECT_TRUE(w.Edit4.text().empty());
    bool listed = false;
    for (int i = 0; i < w.DirectoryListBox.count(); ++i)
        listed = listed || w.DirectoryListBox.itemPath(i) == JoinPath(tricot, "samples");
    EXPECT_TRUE(listed);
}

TEST_F(FileManager, DeletingSendsTheFileToTheTrashAfterTheQuestion)
{
    Design("net.trc", 102, "");
    TFileManagerForm& w = Open();
    w.SpeedButtonDelete.click();
    Select("net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::No);
        w.ListViewDblClick();
        EXPECT_EQ(r.shown().at(0).buttons, platform::Buttons::YesNo);
        // The file's name is kept apart from the question's words, so that
        // a name with a right-to-left override cannot turn them around.
        EXPECT_NE(r.shown().at(0).text.find("\u200E\u2068net.trc\u2069"), std::string::npos);
    }
    EXPECT_TRUE(platform::FileExists(JoinPath(tricot, "net.trc")));
    w.SpeedButtonDelete.click();
    Select("net.trc");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes);
        w.ListViewDblClick();
    }
    EXPECT_FALSE(platform::FileExists(JoinPath(tricot, "net.trc")));
    EXPECT_TRUE(platform::FileExists(TrashFiles() + "/net.trc"));
    ASSERT_TRUE(ListingCame());
    EXPECT_EQ(w.ListView.count(), 0);
}

TEST_F(FileManager, DeletingAFolderThrowsAwayExactlyTheSelectedFolder)
{
    // "tri" is part of the shown folder's path: only "tri" itself may go.
    fs::create_directories(JoinPath(tricot, "tri"));
    fs::create_directories(JoinPath(tricot, "other"));
    TFileManagerForm& w = Open();
    int line = -1;
    for (int i = 0; i < w.DirectoryListBox.count(); ++i)
        if (w.DirectoryListBox.itemPath(i) == JoinPath(tricot, "tri"))
            line = i;
    ASSERT_GE(line, 0);
    EXPECT_EQ(w.DirectoryListBox.line(line), "tri");
    w.DirectoryListBox.setItemIndex(line);
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes);
        w.DirectoryDelete.click();
        // The folder's path stands on a line of its own, set apart as every
        // name the user gave is.
        EXPECT_NE(r.shown().at(0).text.find("\r\n" + platform::IsolateUserText(JoinPath(tricot, "tri"))),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(JoinPath(tricot, "tri")));
    EXPECT_TRUE(fs::exists(JoinPath(tricot, "other")));
    EXPECT_TRUE(fs::exists(TrashFiles() + "/tri"));
    EXPECT_EQ(w.DirectoryListBox.directory(), tricot);

    // The shown folder itself: it goes, and the list moves up to its parent.
    ASSERT_TRUE(w.DirectoryListBox.setDirectory(JoinPath(tricot, "other")));
    w.DirectoryListBox.setItemIndex(w.DirectoryListBox.directoryLine());
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes);
        w.DirectoryDelete.click();
    }
    EXPECT_FALSE(fs::exists(JoinPath(tricot, "other")));
    EXPECT_EQ(w.DirectoryListBox.directory(), tricot);
    EXPECT_EQ(w.Directory, tricot);
}

TEST_F(FileManager, FoldersAreRenamedByTheirLine)
{
    fs::create_directories(JoinPath(tricot, "old"));
    TFileManagerForm& w = Open();
    for (int i = 0; i < w.DirectoryListBox.count(); ++i)
        if (w.DirectoryListBox.line(i) == "old")
            w.DirectoryListBox.setItemIndex(i);
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        w.DirectoryRename.click();
        EXPECT_EQ(r.shown().at(0).text, "Please enter a name.");
    }
    EXPECT_TRUE(fs::exists(JoinPath(tricot, "old")));
    w.Edit4.setText("new");
    w.DirectoryRename.click();
    EXPECT_TRUE(fs::exists(JoinPath(tricot, "new")));
    EXPECT_EQ(w.DirectoryListBox.directory(), JoinPath(tricot, "new"));
}

// The folders the program uses while it runs, and every folder that holds
// one, are neither renamed nor thrown away: the program would go on writing
// its undo files into the moved folder and the next start would make a new,
// empty data folder. The data folder is named through a link here, as a
// user may have set it, so that its real folder is one more way to it.
TEST_F(FileManager, TheProgramsOwnFoldersAndTheirsAreNeitherRenamedNorThrownAway)
{
    const std::string top = DataDir;
    const std::string real = JoinPath(top, "real/share");
    fs::create_directories(JoinPath(real, "Lorvane"));
    fs::create_symlink(real, JoinPath(top, "linked"));
    DataDir = JoinPath(top, "linked/Lorvane");
    fs::copy_file(JoinPath(top, "English.kdw"), JoinPath(DataDir, "English.kdw"));
    const std::string refused =
        "The program keeps its own files in this folder, so it cannot be renamed or deleted.";
    const struct {
        const char* name;
        std::string folder;
        bool theProgramsOwn;
    } cases[] = {
        {"the data folder, which holds the undo files", DataDir, true},
        {"the design folder", JoinPath(DataDir, "tricot"), true},
        {"the layers' scratch folder", JoinPath(DataDir, "scratch"), true},
        {"the colour books' folder", JoinPath(DataDir, "color/Pantone"), true},
        {"the link named on the way to the data folder", JoinPath(top, "linked"), true},
        {"the data folder's real parent", real, true},
        {"a folder of the user's in the design folder", JoinPath(DataDir, "tricot/mine"), false},
    };
    enum class Act { Rename, Trash };
    for (const Act act : {Act::Rename, Act::Trash})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(act == Act::Rename ? "rename " : "trash ") + c.name);
            for (const char* sub : {"tricot/mine", "scratch", "color/Pantone"})
                fs::create_directories(JoinPath(DataDir, sub));
            TFileManagerForm& w = Open();
            ASSERT_TRUE(w.DirectoryListBox.setDirectory(c.folder));
            w.DirectoryListBox.setItemIndex(w.DirectoryListBox.directoryLine());
            const std::string shown = w.DirectoryListBox.itemPath(w.DirectoryListBox.itemIndex());
            DialogResponder r;
            if (act == Act::Rename) {
                if (c.theProgramsOwn)
                    r.answerMessage(ModalResult::Ok);
                w.Edit4.setText("renamed");
                w.DirectoryRename.click();
            } else {
                // Yes to whatever is asked: only the refusal keeps the folder.
                r.answerMessage(ModalResult::Yes);
                w.DirectoryDelete.click();
            }
            if (c.theProgramsOwn) {
                EXPECT_EQ(r.shown().size(), 1u);
                const std::string told = r.shown().empty() ? std::string() : r.shown()[0].text;
                EXPECT_EQ(told.substr(0, refused.size()), refused);
                EXPECT_NE(told.find(shown), std::string::npos);
                EXPECT_TRUE(fs::exists(c.folder)) << "the folder was moved";
                EXPECT_TRUE(platform::FolderExists(JoinPath(DataDir, "tricot")));
            } else {
                EXPECT_EQ(r.shown().size(), act == Act::Rename ? 0u : 1u);
                EXPECT_FALSE(fs::exists(c.folder)) << "the user's own folder stayed";
            }
            Free();
        }
}

TEST_F(FileManager, SettingsAreWrittenAtCloseAndRestoredAtTheNextOpen)
{
    fs::create_directories(JoinPath(tricot, "sub"));
    {
        TFileManagerForm& w = Open();
        ASSERT_TRUE(w.DirectoryListBox.setDirectory(JoinPath(tricot, "sub")));
        w.ComboBoxView.userSelect(3);
        w.CompressCheckBox.setChecked(true);
        w.setBounds(30, 40, 900, 700);
        w.SpeedButtonExit.click();
        EXPECT_EQ(w.modalResult(), ModalResult::Cancel);
        Free();
    }
    const platform::IniFile ini(JoinPath(DataDir, "Main.ini"));
    EXPECT_EQ(ini.readString("FileManager", "DirectoryName", ""), JoinPath(tricot, "sub"));
    EXPECT_EQ(ini.readInteger("FileManager", "ViewType", -1), 3);
    EXPECT_TRUE(ini.readBool("FileManager", "CompressCheck", false));
    EXPECT_EQ(ini.readInteger("FileManager", "Filter", -1), 0);
    EXPECT_EQ(ini.readInteger("FileManager", "FormWidth", 0), 900);

    TFileManagerForm& again = Open();
    EXPECT_EQ(again.DirectoryListBox.directory(), JoinPath(tricot, "sub"));
    EXPECT_EQ(again.ComboBoxView.itemIndex(), 3);
    EXPECT_EQ(again.ListView.viewStyle(), platform::ViewStyle::Report);
    EXPECT_TRUE(again.CompressCheckBox.checked());
    EXPECT_EQ(again.bounds(), (platform::Rect{30, 40, 900, 700}));
}

// A remembered folder that answers as gone is forgotten at the close, as
// before: the window remembers the folder it shows.
TEST_F(FileManager, ARememberedFolderThatIsGoneIsForgotten)
{
    const std::string gone = JoinPath(DataDir, "gone");
    platform::IniFile(JoinPath(DataDir, "Main.ini")).writeString("FileManager", "DirectoryName", gone);
    EXPECT_EQ(Open().DirectoryListBox.directory(), tricot);
    Free();
    EXPECT_EQ(platform::IniFile(JoinPath(DataDir, "Main.ini")).readString("FileManager", "DirectoryName", ""), tricot);
}

TEST_F(FileManager, WithoutSettingsItOpensCentredAtTheDesignFolder)
{
    TFileManagerForm& w = Open();
    EXPECT_EQ(w.width(), 866);
    EXPECT_EQ(w.height(), 745);
    // Centred on the tests' 800 x 600 screen: (800 - 866) / 2 and (600 - 745) / 2.
    EXPECT_EQ(w.left(), -33);
    EXPECT_EQ(w.top(), -72);
    EXPECT_EQ(w.ComboBoxView.itemIndex(), 0);
    EXPECT_EQ(w.ListView.viewStyle(), platform::ViewStyle::Icon);
    EXPECT_EQ(w.DirectoryListBox.directory(), tricot);
    EXPECT_FALSE(w.CompressCheckBox.checked());
}

TEST_F(FileManager, ToolButtonsShareTheRowEqually)
{
    TFileManagerForm& w = Open();
    w.showForm();
    w.setClientWidth(800);
    w.FormResize();
    ASSERT_EQ(w.Panel1.width(), 800);
    platform::Button* order[8] = {&w.SpeedButtonRead,   &w.SpeedButtonMerge,  &w.SpeedButtonSave,
                                  &w.SpeedButtonSaveAs, &w.SpeedButtonDelete, &w.SpeedButtonRename,
                                  &w.SpeedButtonMakeFolder, &w.SpeedButtonExit};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(order[i]->left(), i * 100) << order[i]->name;
        EXPECT_EQ(order[i]->width(), 100) << order[i]->name;
    }
    // The second and fourth rows share their width out as well; the filter
    // box ends inside the row whatever the labels' widths.
    EXPECT_EQ(w.DriveComboBox.width(), w.FilterComboBox.width());
    EXPECT_GT(w.DriveComboBox.left(), w.Label1.left() + w.Label1.width());
    EXPECT_GT(w.Label2.left(), w.DriveComboBox.left() + w.DriveComboBox.width());
    EXPECT_GT(w.FilterComboBox.left(), w.Label2.left() + w.Label2.width());
    EXPECT_LE(w.FilterComboBox.left() + w.FilterComboBox.width(), 800);
    EXPECT_GE(w.FilterComboBox.left() + w.FilterComboBox.width(), 790);
    EXPECT_EQ(w.CompressCheckBox.left() + w.CompressCheckBox.width(), 800);
    EXPECT_EQ(w.ProgressBar.left(), w.Edit4.left() + w.Edit4.width() + 5);
    EXPECT_EQ(w.ComboBoxView.left() + w.ComboBoxView.width(), 790);
}

TEST_F(FileManager, CommandRowFollowsTheCommandAndMissingCallbacksDisableButtons)
{
    TFileManagerForm& w = Open();
    EXPECT_EQ(w.Panel.height(), 115);
    EXPECT_EQ(w.Label4.caption(), "Open");
    // Merge is never offered; its command hides the command row.
    EXPECT_FALSE(w.SpeedButtonMerge.enabled());
    w.SpeedButtonMergeClick();
    EXPECT_EQ(w.Panel.height(), 85);
    w.SpeedButtonSaveAs.click();
    EXPECT_EQ(w.Panel.height(), 115);
    EXPECT_EQ(w.Label4.caption(), "File Name");
    EXPECT_EQ(w.SpeedButton4.caption(), "Save As");
    EXPECT_TRUE(w.SpeedButtonRead.enabled());
    EXPECT_TRUE(w.SpeedButtonSave.enabled());
    EXPECT_FALSE(w.SpeedButtonMerge.enabled());
    w.OnOpenFile = nullptr;
    w.OnSaveFile = nullptr;
    w.UpdateButtons();
    EXPECT_FALSE(w.SpeedButtonRead.enabled());
    EXPECT_FALSE(w.SpeedButtonSave.enabled());
}

TEST_F(FileManager, KoreanAndChineseTextsAreComplete)
{
    for (const char* language : {"English", "Korean", "Chinese"}) {
        TStringTable table;
        EXPECT_TRUE(table.Load(DataDir, language, "FileManager")) << language;
        EXPECT_EQ(table.Count(), 20) << language;
        for (int i = 0; i < table.Count(); ++i)
            EXPECT_FALSE(table.Text(i).empty()) << language << " " << i;
    }
}

// A design file that is a named pipe stands for a file of a share that holds
// its open: the listing's open waits until the test opens the other end,
// and the test sees when a listing opens it.
class FileThatHoldsItsOpen {
public:
    explicit FileThatHoldsItsOpen(std::string path) : path_(std::move(path)) { ::mkfifo(path_.c_str(), 0600); }
    ~FileThatHoldsItsOpen()
    {
        if (writer_ >= 0)
            ::close(writer_);
    }
    FileThatHoldsItsOpen(const FileThatHoldsItsOpen&) = delete;
    FileThatHoldsItsOpen& operator=(const FileThatHoldsItsOpen&) = delete;
    // True once a listing waits in its open (the open then goes through,
    // and the listing waits for the bytes).
    bool opened()
    {
        if (writer_ < 0)
            writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer_ >= 0;
    }
    // Waits until a listing opens it (a minute at most).
    bool waitForItsOpen()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!opened() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return opened();
    }
    // Gives the listing the bytes and the end of the file.
    void answer(const std::string& bytes)
    {
        if (writer_ < 0)
            return;
        ::signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] const ssize_t written = ::write(writer_, bytes.data(), bytes.size());
        ::close(writer_);
        writer_ = -1;
    }

private:
    std::string path_;
    int writer_ = -1;
};

// The list's pictures follow the view shown when the files come in, where
// the user switched it while the listing was read beside.
TEST_F(FileManager, FilesListedAfterAViewSwitchTakeThatViewsPictures)
{
    Design("a.trc", 102, "one");
    Design("b.trc", 102, "two");
    Design("c.trc", 102, "three");
    struct Switch {
        int from;
        int to;
    };
    for (const Switch sw : {Switch{0, 3}, Switch{0, 1}, Switch{3, 0}}) {
        SCOPED_TRACE(std::to_string(sw.from) + " to " + std::to_string(sw.to));
        platform::IniFile(JoinPath(DataDir, "Main.ini")).writeInteger("FileManager", "ViewType", sw.from);
        TFileManagerForm& w = Make();
        w.FormShow();
        w.FormActivate();
        // No file has come yet: the steps run when the windows take events.
        w.ComboBoxView.userSelect(sw.to);
        ASSERT_TRUE(ListingCame());
        ASSERT_EQ(Captions(), (std::vector<std::string>{"a.trc", "b.trc", "c.trc"}));
        for (int i = 0; i < w.ListView.count(); ++i) {
            const auto& item = w.ListView.item(i);
            if (sw.to == 0) {
                EXPECT_EQ(item.imageIndex, w.FileRecords[static_cast<std::size_t>(item.data)].thumbnail) << i;
                EXPECT_GE(item.imageIndex, 0) << i;
            } else {
                EXPECT_EQ(item.imageIndex, 0) << "item " << i << " has no type picture";
            }
        }
        Free();
    }
}

// The overwrite question lets the windows take their events, and so a
// listing read beside may replace the names meanwhile: the file saved over
// is still the one the question was about. Here the listing read the names
// before another user took a file away, and gives them while asking.
TEST_F(FileManager, TheFileAskedAboutIsTheOneSavedOverWhateverTheListingGivesMeanwhile)
{
    Design("a.trc", 102, "");
    Design("b.trc", 102, "");
    Design("c.trc", 102, "");
    FileThatHoldsItsOpen last(JoinPath(tricot, "z.trc"));
    TFileManagerForm& w = Make();
    w.FormShow();
    w.FormActivate();
    // Once the listing opens its last file it has sent the four names.
    ASSERT_TRUE(last.waitForItsOpen());
    fs::remove(JoinPath(tricot, "a.trc"));
    w.SpeedButtonSaveAs.click();
    w.Edit4.setText("C");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok, [&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (w.FileListBox.Names().size() != 4 && std::chrono::steady_clock::now() < until) {
                platform::Application::Instance()->processMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        w.SpeedButton4.click();
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(w.FileListBox.Names().size(), 4u) << "the listing's names did not come during the question";
    }
    EXPECT_EQ(saved, (std::vector<std::string>{JoinPath(tricot, "c.trc")}));
    // The save's listing opens the last file again (at once, where the
    // test still held it open).
    last.answer("");
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (w.ListingBeside() && std::chrono::steady_clock::now() < until) {
        if (last.opened())
            last.answer("");
        platform::Application::Instance()->processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(w.ListingBeside()) << "the save's listing never came in whole";
}

// A listing whose window closed reads no further file, once the file it
// waited on answers (a share that woke up after the user gave up on it).
TEST_F(FileManager, AClosedWindowsListingReadsNoFurtherFile)
{
    std::vector<std::unique_ptr<FileThatHoldsItsOpen>> files;
    for (int k = 1; k <= 5; ++k)
        files.push_back(std::make_unique<FileThatHoldsItsOpen>(JoinPath(tricot, "f" + std::to_string(k) + ".trc")));
    TFileManagerForm& w = Make();
    w.FormShow();
    w.FormActivate();
    ASSERT_TRUE(files[0]->waitForItsOpen());
    Free();
    files[0]->answer(samples::DesignBytes(102, "late"));
    // What a listing that went on would open next, looked at for a while
    // (it would open it at once).
    bool openedAfterTheClose = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!openedAfterTheClose && std::chrono::steady_clock::now() < until) {
        for (std::size_t k = 1; k < files.size(); ++k)
            openedAfterTheClose = openedAfterTheClose || files[k]->opened();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(openedAfterTheClose) << "the closed window's listing opened another file";
    // A listing that went on is let through the rest.
    for (auto& file : files) {
        file->opened();
        file->answer("");
    }
}

// The window on a share whose every open waits for the server (a share that
// is slow to give each design): the tests let the opens go to list it, then
// hold them again.
class FileManagerOnAShare : public FileManager {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
        testenv::MakeMountsPrivate();
        source.write("stock.trc", samples::DesignBytes(102, "on the share"));
        share = std::make_unique<testenv::SlowFileSystem>(LV_SLOW_FILE_SYSTEM, source.file("stock.trc"), 1e7, false, 0,
                                                          std::string(), true);
        ASSERT_TRUE(share->served()) << "the share did not come up";
        mountPoint = share->path().substr(0, share->path().rfind('/'));
        platform::IniFile(JoinPath(DataDir, "Main.ini")).writeString("FileManager", "DirectoryName", mountPoint);
    }

    testenv::ScratchFolder source{"lorvane-share-source-"};
    std::unique_ptr<testenv::SlowFileSystem> share;
    std::string mountPoint;
};

// The share lets the held opens go this long after a command began, so
// that a command that waits on it ends: long after one that does not,
// even on a busy machine.
constexpr double kShareHoldsSeconds = 10;

struct ShareCommand {
    const char* name;
    // The folder changed (or may have): its list is read again, beside.
    bool changesTheFolder;
    std::function<void(TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select)> act;
};

// A command the user called off, or that failed, changes nothing and reads
// nothing: the windows answer at once though the share holds every open.
// One that changed the folder has its list read beside.
TEST_F(FileManagerOnAShare, ACommandCalledOffReadsNothingAndOneThatChangedTheFolderListsItBeside)
{
    const std::vector<ShareCommand> commands = {
        {"No to deleting, from the list's menu", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select) {
             select();
             r.answerMessage(ModalResult::No);
             w.ListViewDelete.click();
         }},
        {"No to deleting, by a double click in Delete", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select) {
             w.SpeedButtonDelete.click();
             select();
             r.answerMessage(ModalResult::No);
             w.ListViewDblClick();
         }},
        {"Cancel to overwriting, by Save As", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>&) {
             w.SpeedButtonSaveAs.click();
             w.Edit4.setText("stock");
             r.answerMessage(ModalResult::Cancel);
             w.SpeedButton4.click();
         }},
        {"Cancel to overwriting, from the list's menu", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select) {
             select();
             r.answerMessage(ModalResult::Cancel);
             w.ListViewSave.click();
         }},
        {"Cancel to overwriting, by a double click in Save", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select) {
             w.SpeedButtonSave.click();
             select();
             r.answerMessage(ModalResult::Cancel);
             w.ListViewDblClick();
         }},
        {"A rename the share refuses", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select) {
             w.SpeedButtonRename.click();
             select();
             w.Edit4.setText("other");
             r.answerMessage(ModalResult::Ok);
             w.SpeedButton4.click();
         }},
        {"A rename from the list's menu the share refuses", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>& select) {
             select();
             w.Edit4.setText("other");
             r.answerMessage(ModalResult::Ok);
             w.ListViewRename.click();
         }},
        {"An invalid name to save under", false,
         [](TFileManagerForm& w, DialogResponder& r, const std::function<void()>&) {
             w.SpeedButtonSaveAs.click();
             w.Edit4.setText("../out");
             r.answerMessage(ModalResult::Ok);
             w.SpeedButton4.click();
         }},
        {"A save under a new name", true,
         [](TFileManagerForm& w, DialogResponder&, const std::function<void()>&) {
             w.SpeedButtonSaveAs.click();
             w.Edit4.setText("fresh");
             w.SpeedButton4.click();
         }},
    };
    TFileManagerForm& w = Make();
    // The share takes no file: the save is only asked of the owner.
    w.OnSaveFile = [this](const std::string& path, std::uint8_t) {
        saved.push_back(path);
        return false;
    };
    w.FormShow();
    w.FormActivate();
    share->letOpensGo();
    ASSERT_TRUE(ListingCame());
    ASSERT_EQ(Captions(), std::vector<std::string>{"stock.trc"});
    for (const ShareCommand& command : commands) {
        SCOPED_TRACE(command.name);
        share->holdOpensAgain();
        std::atomic<bool> letGo{false};
        {
            const testenv::AnswerAfter backstop(kShareHoldsSeconds, [this, &letGo] {
                letGo = true;
                share->letOpensGo();
            });
            DialogResponder r;
            command.act(w, r, [this] { Select("stock.trc"); });
            EXPECT_FALSE(letGo) << "the command waited on the share's opens";
            EXPECT_EQ(w.CommandMode, TFileManagerForm::cmRead);
            EXPECT_EQ(w.ListingBeside(), command.changesTheFolder);
            if (!command.changesTheFolder) {
                EXPECT_EQ(Captions(), std::vector<std::string>{"stock.trc"}) << "the list was read again";
            }
        }
        share->letOpensGo();
        ASSERT_TRUE(ListingCame());
        EXPECT_EQ(Captions(), std::vector<std::string>{"stock.trc"});
    }
    EXPECT_EQ(saved, std::vector<std::string>{JoinPath(mountPoint, "fresh.trc")});
}

// The window comes back to the front after each of its questions: the
// folder it shows is not read again, so a share that answers nothing
// meanwhile holds no window.
TEST_F(FileManagerOnAShare, ComingBackToTheFrontReadsNothingOfTheShare)
{
    TFileManagerForm& w = Make();
    w.FormShow();
    w.FormActivate();
    share->letOpensGo();
    ASSERT_TRUE(ListingCame());
    share->hang();
    // What the system keeps of the share's answers (a second) runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::atomic<bool> answered{false};
    const testenv::AnswerAfter backstop(kShareHoldsSeconds, [this, &answered] {
        answered = true;
        share->goOn();
    });
    w.FormActivate();
    EXPECT_FALSE(answered) << "the window waited on the share to come back to the front";
    EXPECT_EQ(w.DirectoryListBox.directory(), mountPoint);
}

// The overwrite question while the designs still come in: the names the
// listing gave are asked, not the share again.
TEST_F(FileManagerOnAShare, SavingWhileTheDesignsComeAsksTheNamesTheListingGave)
{
    TFileManagerForm& w = Make();
    w.OnSaveFile = [this](const std::string& path, std::uint8_t) {
        saved.push_back(path);
        return false;
    };
    w.FormShow();
    w.FormActivate();
    // The names come (the folder answers); the design's open is held.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (w.FileListBox.Names().empty() && std::chrono::steady_clock::now() < until) {
        platform::Application::Instance()->processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(w.FileListBox.Names(), std::vector<std::string>{"stock.trc"});
    ASSERT_TRUE(w.ListingBeside());
    share->hang();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::atomic<bool> answered{false};
    {
        const testenv::AnswerAfter backstop(kShareHoldsSeconds, [this, &answered] {
            answered = true;
            share->goOn();
        });
        w.SpeedButtonSaveAs.click();
        w.Edit4.setText("STOCK");
        DialogResponder r;
        r.answerMessage(ModalResult::Cancel);
        w.SpeedButton4.click();
        EXPECT_FALSE(answered) << "the save read the share's folder again";
        EXPECT_EQ(r.shown().size(), 1u) << "no overwrite question";
    }
    share->goOn();
    share->letOpensGo();
    ASSERT_TRUE(ListingCame());
    EXPECT_TRUE(saved.empty());
}

// The program quits while its listing waits inside an open that the share
// took and holds: the process ends at once, not when the share answers.
// The program here is this test program, started again to run the next
// test alone, which opens the window on the share and ends.
TEST_F(FileManagerOnAShare, QuittingWhileAListingWaitsInAnOpenEndsTheProcess)
{
    std::atomic<bool> letGo{false};
    const testenv::AnswerAfter backstop(kShareHoldsSeconds, [this, &letGo] {
        letGo = true;
        share->letOpensGo();
    });
    const testenv::RunAloneEnd end =
        testenv::RunTestAlone("FileManagerQuitting.WhileItsListingWaits", {"LV_TEST_QUIT_BESIDE_SHARE=" + mountPoint});
    const bool endedWhileHeld = !letGo;
    ASSERT_TRUE(end.started) << "the test program could not be started again";
    ASSERT_TRUE(end.reaped);
    EXPECT_TRUE(endedWhileHeld) << "the process ended only once the share answered";
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << "the program itself failed: " << end.status;
}

// Run by the test above only, in a process of its own: the window opens on
// the share, its listing gets into the held open, and the program ends.
class FileManagerQuitting : public FileManager {};

TEST_F(FileManagerQuitting, WhileItsListingWaits)
{
    const char* share = std::getenv("LV_TEST_QUIT_BESIDE_SHARE");
    if (!share)
        GTEST_SKIP() << "run by FileManagerOnAShare.QuittingWhileAListingWaitsInAnOpenEndsTheProcess alone";
    platform::IniFile(JoinPath(DataDir, "Main.ini")).writeString("FileManager", "DirectoryName", share);
    TFileManagerForm& w = Make();
    w.FormShow();
    w.FormActivate();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!testenv::SomethingOfOursWaitsOnAShare() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(w.ListingBeside());
    EXPECT_EQ(w.DirectoryListBox.directory(), share);
}

} // namespace

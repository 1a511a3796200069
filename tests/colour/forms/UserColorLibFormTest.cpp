// The user colour library window: its start, the file panel (New and its
// question, Save As names, Delete of files and folders (never the program's
// own), the mode buttons
// down one at a time), the status texts and the status bar when another list
// is shown, the data window closing with the window,
// Load All on the palette and its bounds, the searches of the palette
// window's Search and Finder pages, and printing from the print location.

#include "PrintFailures.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/UserColorLibForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/PicturePrinter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shot.h"

#include "UclSamples.h"
#include "platform/sys/UserText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;
namespace fs = std::filesystem;

namespace {

using uclsamples::Entry;
using uclsamples::WriteLib;

std::uintmax_t Size(const std::string& path) { return fs::file_size(path); }

class UserLibWindow : public ::testing::Test {
protected:
    UserLibWindow()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        savedXdg = old ? old : "";
        ::setenv("XDG_DATA_HOME", (data.folder().path() + "/xdg").c_str(), 1);
        color = data.folder().path() + "/color";
        fs::create_directories(color);
    }
    ~UserLibWindow() override
    {
        platform::Form::Free(lib);
        platform::Form::Free(palette);
        if (savedXdg.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    }
    void Create()
    {
        palette = platform::CreateForm<TPaletteForm>();
        PaletteForm = palette;
        palette->showForm();
        palette->AssignPalette(palette->Palette);
        lib = platform::CreateForm<TUserColorLibForm>();
    }
    RGBQUAD PaletteRgb(int index) { return palette->Palette->GetColorData(index).Rgb; }
    // Runs `act`, which asks one question, answered with `answer`; the
    // messages shown.
    static std::vector<DialogResponder::Shown> Answering(ModalResult answer, const std::function<void()>& act)
    {
        DialogResponder r;
        r.answerMessage(answer);
        act();
        return r.shown();
    }

    testenv::LanguageDataFolder data;
    std::string savedXdg;
    std::string color;
    TPaletteForm* palette = nullptr;
    TUserColorLibForm* lib = nullptr;
};

} // namespace

TEST_F(UserLibWindow, StartsOnTheFirstLibraryOrOnNoname)
{
    Create();
    EXPECT_EQ(lib->caption(), color + "/noname.ucl");
    EXPECT_TRUE(lib->Library.Entries.empty());
    platform::Form::Free(lib);
    WriteLib(color + "/b.ucl", {Entry("Red", 255, 0, 0)});
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255), Entry("Leaf", 0, 255, 0)});
    lib = platform::CreateForm<TUserColorLibForm>();
    EXPECT_EQ(lib->caption(), color + "/a.ucl");
    EXPECT_EQ(lib->Library.Entries.size(), 2u);
    EXPECT_EQ(palette->EditLocatePrint.text(), color + "/a.ucl");
}

TEST_F(UserLibWindow, NewAsksAboutEditsCreatesAnEmptyLibraryAndShowsIt)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    lib->Library.Entries.push_back(Entry("Extra", 1, 2, 3));
    lib->Modified = true;
    {
        // Keeping the edits ends New before the name is asked.
        DialogResponder r;
        r.answerMessage(ModalResult::No);
        lib->sbNewClick();
        EXPECT_EQ(lib->Library.Entries.size(), 2u);
        EXPECT_EQ(lib->caption(), color + "/a.ucl");
    }
    {
        // A taken name: the message, the library shown stays.
        DialogResponder r;
        r.answerMessage(ModalResult::Yes).answerInput("a").answerMessage(ModalResult::Ok);
        ::testing::internal::CaptureStderr();
        lib->sbNewClick();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Unknown Error in UserColorLibForm: a new library would replace what is already there: " + color
                      + "/a.ucl\n");
        EXPECT_EQ(lib->Library.Entries.size(), 2u);
        EXPECT_EQ(Size(color + "/a.ucl"), 4u + 33u);
    }
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes).answerInput("blue");
        lib->sbNewClick();
    }
    EXPECT_EQ(Size(color + "/blue.ucl"), 4u);
    EXPECT_EQ(lib->caption(), color + "/blue.ucl");
    EXPECT_TRUE(lib->Library.Entries.empty());
    EXPECT_FALSE(lib->Modified);
    EXPECT_EQ(Size(color + "/a.ucl"), 4u + 33u); // never overwritten
}

TEST_F(UserLibWindow, SaveAsNamesGetOneExtension)
{
    Create();
    lib->Library.Entries = {Entry("Red", 255, 0, 0)};
    const std::pair<std::string, std::string> cases[] = {
        {"lib", "lib.ucl"}, {"two.ucl", "two.ucl"}, {"up.UCL", "up.UCL.ucl"}};
    for (const auto& [typed, written] : cases) {
        lib->sbSaveAsClick();
        lib->FileEdit.setText(typed);
        lib->sbFileSaveClick();
        EXPECT_TRUE(fs::exists(color + "/" + written)) << typed;
        EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
        EXPECT_FALSE(lib->sbFileSave.enabled());
    }
    EXPECT_EQ(lib->caption(), color + "/noname.ucl");
}

TEST_F(UserLibWindow, DeleteModeTrashesExactlyTheFolderClickedAfterAsking)
{
    fs::create_directories(color + "/keep/sub");
    fs::create_directories(color + "/sub");
    Create();
    lib->DirectoryListBox.setDirectory(color + "/keep");
    const int line = [&] {
        for (int i = 0; i < lib->DirectoryListBox.count(); ++i)
            if (lib->DirectoryListBox.itemPath(i) == color + "/keep/sub")
                return i;
        return -1;
    }();
    ASSERT_GE(line, 0);
    lib->sbDeleteClick();
    Answering(ModalResult::No, [&] { lib->DirectoryListBoxDblClick(line); });
    EXPECT_TRUE(fs::exists(color + "/keep/sub"));
    EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
    lib->sbDeleteClick();
    Answering(ModalResult::Yes, [&] { lib->DirectoryListBoxDblClick(line); });
    // "sub" occurs in no other path that goes: the colour folder, keep and
    // the other sub stay.
    EXPECT_FALSE(fs::exists(color + "/keep/sub"));
    EXPECT_TRUE(fs::exists(color + "/keep"));
    EXPECT_TRUE(fs::exists(color + "/sub"));
}

// The data folder and the folders the program keeps in it are refused, with
// a word of why, whatever the user would answer; nothing goes to the trash.
TEST_F(UserLibWindow, DeleteModeRefusesTheProgramsOwnFolders)
{
    fs::create_directories(color + "/Pantone/mine");
    Create();
    const struct {
        const char* name;
        std::string folder;
        bool refused;
    } cases[] = {
        {"the data folder", DataDir, true},
        {"its colour folder", color, true},
        {"the book folder", color + "/Pantone", true},
        {"a folder of the user's", color + "/Pantone/mine", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lib->DirectoryListBox.setDirectory(color + "/Pantone");
        int line = -1;
        for (int i = 0; i < lib->DirectoryListBox.count(); ++i)
            if (lib->DirectoryListBox.itemPath(i) == c.folder)
                line = i;
        ASSERT_GE(line, 0);
        lib->sbDeleteClick();
        const auto shown = Answering(ModalResult::Yes, [&] { lib->DirectoryListBoxDblClick(line); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].messageKind,
                  c.refused ? platform::MessageKind::Error : platform::MessageKind::Confirmation);
        EXPECT_EQ(fs::exists(c.folder), c.refused);
        EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
    }
    EXPECT_TRUE(fs::exists(color + "/Pantone"));
}

TEST_F(UserLibWindow, DeleteModeAsksBeforeAFileGoesToTheTrash)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    WriteLib(color + "/b.ucl", {Entry("Red", 255, 0, 0)});
    Create();
    ASSERT_EQ(lib->caption(), color + "/a.ucl");
    lib->FileListBox.setSelectedIndex(1);
    lib->sbDeleteClick();
    const auto asked = Answering(ModalResult::No, [&] { lib->FileListBoxDblClick(); });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].messageKind, platform::MessageKind::Confirmation);
    EXPECT_EQ(asked[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked[0].text, StringTableText(MessageStrings, 2) + platform::IsolateUserText(color + "/b.ucl"));
    // No: the file, the grid and the list stay; the window is back in Read mode.
    EXPECT_TRUE(fs::exists(color + "/b.ucl"));
    EXPECT_EQ(lib->Library.Entries.size(), 1u);
    EXPECT_EQ(lib->FileNames.size(), 2u);
    EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
    lib->sbDeleteClick();
    Answering(ModalResult::Yes, [&] { lib->FileListBoxDblClick(); });
    EXPECT_FALSE(fs::exists(color + "/b.ucl"));
    EXPECT_TRUE(lib->Library.Entries.empty());
    EXPECT_EQ(lib->FileNames, std::vector<std::string>{"a.ucl"});
    EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
}

TEST_F(UserLibWindow, TheGridShowsALibraryFromItsFirstRow)
{
    WriteLib(color + "/a.ucl", {Entry("Red", 255, 0, 0), Entry("Leaf", 0, 255, 0), Entry("Sky", 0, 0, 255)});
    WriteLib(color + "/b.ucl", {Entry("Ink", 0, 0, 128)});
    Create();
    platform::StringGrid& grid = lib->StringGrid;
    EXPECT_EQ(grid.topRow(), 0);
    EXPECT_EQ(grid.leftCol(), 0);
    // Cell i lies at column i (100 wide, its line after it) of the first
    // row; its swatch runs from 5 to 95 across and 5 to 90 down, inside
    // the grid's frame of 2.
    constexpr int kFrame = 2;
    const testui::Shot shot(grid);
    EXPECT_EQ(shot.at(kFrame + 50, kFrame + 40), 0xFF0000u);
    EXPECT_EQ(shot.at(kFrame + 101 + 50, kFrame + 40), 0x00FF00u);
    EXPECT_EQ(shot.at(kFrame + 202 + 50, kFrame + 40), 0x0000FFu);
    // Hovering over the first cell tells of the first colour; a right click
    // there opens the data window on it.
    lib->StringGridMouseMove(50, 40);
    EXPECT_EQ(lib->StatusBar.panelText(1), "1");
    EXPECT_EQ(lib->StatusBar.panelText(2), "Red");
    grid.simulateClick(150, 40, platform::MouseButton::Right);
    EXPECT_TRUE(lib->DataForm->visible());
    EXPECT_EQ(lib->Library.CurrentEntry, 2);
    EXPECT_TRUE(lib->DataForm->EditingEntry);

    // The wheel over the cells scrolls them; another library opens at its
    // first row, wherever the grid was scrolled.
    grid.simulateWheel(-120, 50, 40);
    EXPECT_GT(grid.topRow(), 0);
    grid.setTopRow(20);
    lib->FileListBox.setSelectedIndex(1);
    lib->FileListBoxDblClick();
    EXPECT_EQ(lib->caption(), color + "/b.ucl");
    EXPECT_EQ(grid.topRow(), 0);
}

TEST_F(UserLibWindow, StatusTextsByKind)
{
    struct Case {
        std::int32_t kind;
        std::uint16_t page;
        std::string book, code;
    };
    // A normal colour (255, 0, 128) shows 255 - 255, 255 - 0, 255 - 128.
    const Case cases[] = {{16, 0, "Normal Color", " 0 - 255 - 127"}, {22, 3, "", ""}, {6, 0, "", ""}};
    for (const Case& c : cases) {
        TUserColorEntry e = Entry("x", 255, 0, 128);
        e.Kind = c.kind;
        e.Page = c.page;
        std::string book, code;
        TUserColorLibForm::StatusTexts(e, book, code);
        EXPECT_EQ(book, c.book) << c.kind;
        EXPECT_EQ(code, c.code) << c.kind;
    }
}

TEST_F(UserLibWindow, LoadAllStopsAtEntry251WithOneUndoRecordPerEntry)
{
    WriteLib(color + "/a.ucl", {Entry("a", 10, 0, 0), Entry("b", 20, 0, 0), Entry("c", 30, 0, 0),
                                Entry("d", 40, 0, 0), Entry("e", 50, 0, 0)});
    Create();
    const RGBQUAD before252 = PaletteRgb(252);
    palette->DIB256Palette.SetChoiceIndex(250);
    palette->UndoList.clear();
    lib->sbLoadOnPaletteClick();
    EXPECT_EQ(PaletteRgb(250).rgbRed, 10);
    EXPECT_EQ(PaletteRgb(251).rgbRed, 20);
    EXPECT_EQ(PaletteRgb(252).rgbRed, before252.rgbRed);
    ASSERT_EQ(palette->UndoList.size(), 2u);
    EXPECT_EQ(palette->UndoList[0].Index, 250);
    EXPECT_EQ(palette->UndoList[1].Index, 251);
    EXPECT_EQ(palette->Palette->GetColorData(251).LibraryFileName, color + "/a.ucl");
}

TEST_F(UserLibWindow, SearchAndFinderPagesOpenTheLibraryOfTheHit)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    WriteLib(color + "/more/b.ucl", {Entry("Pad", 9, 9, 9), Entry("Red", 255, 0, 0)});
    Create();
    palette->sbLibraryClick();
    palette->sbUserColorClick();
    palette->EditLibrarySearch.setText("RED");
    EXPECT_TRUE(palette->ButtonLibrarySearchOK.enabled());
    EXPECT_EQ(lib->caption(), color + "/more/b.ucl");
    EXPECT_EQ(lib->Library.CurrentEntry, 2);
    EXPECT_EQ(lib->StringGrid.col(), 1);
    EXPECT_EQ(palette->EditLocatePrint.text(), color + "/more/b.ucl");
    palette->DIB256Palette.SetChoiceIndex(10);
    palette->ButtonLibrarySearchOKClick();
    EXPECT_EQ(PaletteRgb(10).rgbRed, 255);
    EXPECT_EQ(palette->Palette->GetColorData(10).LibraryFileName, color + "/more/b.ucl");
    EXPECT_EQ(palette->Palette->GetColorData(10).ColorName, "Red");

    palette->EditLibrarySearch.setText("nothing");
    EXPECT_FALSE(palette->ButtonLibrarySearchOK.enabled());
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        int key = platform::vk::Return;
        palette->EditLibrarySearchKeyDown(key);
        EXPECT_EQ(palette->EditLibrarySearch.text(), "");
    }

    // The finder: a palette entry (250, 0, 0), sub-folders on.
    palette->CheckBoxFinder.setChecked(true);
    palette->SubfolderBoxClick(palette->CheckBoxFinder);
    EXPECT_TRUE(palette->CheckBoxSearch.checked());
    palette->Palette->SetNormal(20, 250, 0, 0);
    palette->RunFinder(20);
    EXPECT_EQ(palette->LabelLibraryFinder.caption(), "[Red]  (Normal) 0 - 255 - 255");
}

TEST_F(UserLibWindow, PrintingAMissingLocationSaysSoAndPrintsNothing)
{
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer{{1240, 1754, 150, 150}, {"Picture printer"}, true};
    SetPrinter(&printer);
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    palette->SetPrintLocation(color + "/gone.ucl");
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        EXPECT_FALSE(lib->PrintLibrary(0, 1, 0));
        ASSERT_EQ(r.shown().size(), 1u);
        // The path on its own line is set apart as the user's text.
        EXPECT_EQ(r.shown()[0].text, "The file does not exist.\n\u200E\u2068" + color + "/gone.ucl\u2069");
    }
    EXPECT_TRUE(printer.Jobs().empty());
    palette->SetPrintLocation(color + "/a.ucl");
    EXPECT_TRUE(lib->PrintLibrary(1, 1, 0));
    EXPECT_EQ(printer.Jobs().size(), 1u);
    SetPrinter(nullptr);
}

TEST_F(UserLibWindow, PrintingTheOpenLibraryPrintsItsFile)
{
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer{{1240, 1754, 150, 150}, {"Picture printer"}, true};
    SetPrinter(&printer);
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    palette->SetPrintLocation(color + "/a.ucl");
    lib->Library.Entries.push_back(Entry("Extra", 1, 2, 3));
    lib->Modified = true;
    {
        // Keeping the unsaved edits prints nothing.
        DialogResponder r;
        r.answerMessage(ModalResult::No);
        EXPECT_FALSE(lib->PrintLibrary(0, 1, 0));
        EXPECT_EQ(lib->Library.Entries.size(), 2u);
    }
    EXPECT_TRUE(printer.Jobs().empty());
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes);
        EXPECT_TRUE(lib->PrintLibrary(0, 1, 0));
    }
    // The file's one colour was printed and is shown again.
    EXPECT_EQ(printer.Jobs().size(), 1u);
    ASSERT_EQ(lib->Library.Entries.size(), 1u);
    EXPECT_EQ(lib->Library.Entries[0].Name, "Sky");
    EXPECT_FALSE(lib->Modified);
    SetPrinter(nullptr);
}

// A print that fails says why, as every other print does (it printed
// nothing and said nothing); one the user called off says nothing.
TEST_F(UserLibWindow, APrintThatFailsSaysWhyAndACalledOffOneSaysNothing)
{
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer{{1240, 1754, 150, 150}, {"Picture printer"}, true};
    SetPrinter(&printer);
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    palette->SetPrintLocation(color + "/a.ucl");
    testenv::CheckPrintFailures(printer, [&] { return lib->PrintLibrary(0, 1, 0); });
    SetPrinter(nullptr);
}

TEST_F(UserLibWindow, ReadModeDoubleClickReadsTheShownLibraryAgain)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    ASSERT_EQ(lib->Library.Entries.size(), 1u);
    // The file changed behind the window; a double-click on it reads it.
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255), Entry("Leaf", 0, 255, 0)});
    lib->FileListBox.setSelectedIndex(0);
    lib->FileListBoxDblClick();
    EXPECT_EQ(lib->Library.Entries.size(), 2u);
}

TEST_F(UserLibWindow, OverwritingALibraryAsksWithWarningOkCancel)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    lib->Library.Entries.push_back(Entry("Extra", 1, 2, 3));
    lib->FileListBox.setSelectedIndex(0);
    lib->sbSaveClick();
    const auto asked = Answering(ModalResult::Cancel, [&] { lib->FileListBoxDblClick(); });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Warning");
    EXPECT_EQ(asked[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(asked[0].text, StringTableText(lib->Strings, 7));
    EXPECT_EQ(Size(color + "/a.ucl"), 4u + 33u);
    lib->sbSaveClick();
    Answering(ModalResult::Ok, [&] { lib->FileListBoxDblClick(); });
    EXPECT_EQ(Size(color + "/a.ucl"), 4u + 2 * 33u);
}

TEST_F(UserLibWindow, TheModeButtonsAreDownOneAtATime)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    WriteLib(color + "/b.ucl", {Entry("Red", 255, 0, 0)});
    Create();
    platform::Button* const buttons[] = {&lib->sbRead, &lib->sbSave, &lib->sbSaveAs, &lib->sbDelete,
                                         &lib->sbRename};
    auto downs = [&] {
        std::vector<bool> d;
        for (platform::Button* b : buttons)
            d.push_back(b->down());
        return d;
    };
    auto only = [](int i) {
        std::vector<bool> d(5, false);
        d[static_cast<std::size_t>(i)] = true;
        return d;
    };
    EXPECT_EQ(downs(), only(0));
    // Each button goes down alone, whichever was down before, and the mode
    // follows it. Rename without a selected file waits in its mode.
    lib->FileListBox.setSelectedIndex(-1);
    const int order[] = {3, 1, 2, 4, 0, 4, 3};
    for (const int i : order) {
        buttons[i]->click();
        EXPECT_EQ(downs(), only(i)) << i;
        EXPECT_EQ(lib->Mode, i) << i; // the buttons stand in the order of the modes
    }
    // An operation ended leaves Read down alone: a delete, a Save As, a
    // rename of the selected file.
    lib->FileListBox.setSelectedIndex(1);
    Answering(ModalResult::Yes, [&] { lib->FileListBoxDblClick(); });
    EXPECT_FALSE(fs::exists(color + "/b.ucl"));
    EXPECT_EQ(downs(), only(0));
    EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
    lib->sbSaveAs.click();
    lib->FileEdit.setText("c");
    lib->sbFileSaveClick();
    EXPECT_TRUE(fs::exists(color + "/c.ucl"));
    EXPECT_EQ(downs(), only(0));
    lib->FileListBox.setSelectedIndex(0);
    {
        DialogResponder r;
        r.answerInput("d");
        lib->sbRename.click();
    }
    EXPECT_TRUE(fs::exists(color + "/d.ucl"));
    EXPECT_EQ(downs(), only(0));
    EXPECT_EQ(lib->Mode, TUserColorLibForm::mdRead);
}

TEST_F(UserLibWindow, TheStatusBarForgetsTheColoursOfALibraryReplaced)
{
    WriteLib(color + "/a.ucl", {Entry("Rose Red", 255, 0, 0), Entry("Leaf", 0, 255, 0)});
    WriteLib(color + "/b.ucl", {Entry("Ink", 0, 0, 128)});
    WriteLib(color + "/more/c.ucl", {Entry("Sand", 200, 180, 120)});
    Create();
    auto panels = [&] {
        return std::vector<std::string>{lib->StatusBar.panelText(1), lib->StatusBar.panelText(2),
                                        lib->StatusBar.panelText(3), lib->StatusBar.panelText(4)};
    };
    const std::vector<std::string> empty(4);
    struct Case {
        const char* name;
        std::function<void()> replace;
        std::string firstName; // of the list shown afterwards, empty for none
    };
    const Case cases[] = {
        {"read", [&] { lib->FileListBox.setSelectedIndex(1); lib->FileListBoxDblClick(); }, "Ink"},
        {"search hit", [&] { lib->OpenHit(color + "/more/c.ucl", 0); }, "Sand"},
        {"new", [&] {
             DialogResponder r;
             r.answerInput("blank");
             lib->sbNewClick();
         }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib->OpenFile(color + "/a.ucl");
        lib->StringGridMouseMove(50, 40);
        EXPECT_EQ(panels(), (std::vector<std::string>{"1", "Rose Red", "Normal Color", " 0 - 255 - 255"}));
        c.replace();
        EXPECT_EQ(panels(), empty);
        // Over the first cell again: the new list's colour, or still nothing.
        lib->StringGridMouseMove(50, 40);
        if (c.firstName.empty())
            EXPECT_EQ(panels(), empty);
        else
            EXPECT_EQ(lib->StatusBar.panelText(2), c.firstName);
    }

    // Deleting the colour told of forgets it too.
    lib->OpenFile(color + "/a.ucl");
    lib->StringGridMouseMove(50, 40);
    lib->Library.CurrentEntry = 1;
    lib->DataForm->Action = 1;
    Answering(ModalResult::Yes, [&] { lib->DataFormAction(*lib->DataForm); });
    ASSERT_EQ(lib->Library.Entries.size(), 1u);
    EXPECT_EQ(panels(), empty);
}

TEST_F(UserLibWindow, TheDataWindowClosesWithItsLibrary)
{
    WriteLib(color + "/a.ucl", {Entry("Sky", 0, 0, 255)});
    Create();
    auto openData = [&] {
        lib->StringGrid.simulateClick(50, 40, platform::MouseButton::Right);
        ASSERT_TRUE(lib->DataForm->visible());
    };
    // The library's Exit.
    lib->showForm();
    openData();
    lib->sbExit.click();
    EXPECT_FALSE(lib->visible());
    EXPECT_FALSE(lib->DataForm->visible());

    // The palette closing its library panel (as every colour pick does
    // first) hides the library and the data window with it.
    palette->CheckBoxLibrary.setChecked(true);
    palette->sbLibraryClick();
    palette->sbUserColorClick();
    ASSERT_TRUE(lib->visible());
    openData();
    palette->SpeedButtonExitClick();
    EXPECT_FALSE(lib->visible());
    EXPECT_FALSE(lib->DataForm->visible());
    EXPECT_EQ(lib->Library.Entries.size(), 1u);

    // Shown again, the library opens no data window by itself.
    lib->showForm();
    EXPECT_FALSE(lib->DataForm->visible());
}

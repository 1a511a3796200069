// The palette file manager: names as it completes or refuses them, merge
// (and an unreadable file that changes nothing), rename, save and delete.

#include "colour/forms/PFMForm.h"
#include "colour/forms/PaletteForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::DialogResponder;
using platform::ModalResult;
namespace fs = std::filesystem;

namespace {

// With no extension a name gets ".fcr"; with any extension it is kept as typed. An empty name, a
// bare extension or any slash gives "", which means refused.
TEST(PaletteFileNames, CompletedOrRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"spring", "spring.fcr"}, {"spring.pal", "spring.pal"}, {"a.b.c", "a.b.c"},
        {"", ""}, {".fcr", ""}, {"/", ""}, {"x/y", ""}, {"../up", ""}};
    for (auto [name, expected] : cases)
        EXPECT_EQ(CompletePaletteFileName(name), expected) << name;
}

class PaletteFiles : public ::testing::Test {
protected:
    PaletteFiles()
    {
        // ShippedDataDir points at the language data folder, and the palette files live in its
        // "color" subfolder; the destructor restores the saved value.
        ShippedDataDir = data.folder().path();
        folder = data.folder().path() + "/color";
        fs::create_directories(folder);
        // The palette window is created and shown, and registered as PaletteForm, before the
        // manager exists; the merge and save tests act on this palette.
        palette = platform::CreateForm<TPaletteForm>();
        PaletteForm = palette;
        palette->showForm();
        palette->AssignPalette(palette->Palette);
        // A file whose entry i is (i, 255 - i, 7).
        TPalette file;
        // Worked values: entry 2 is (2, 253, 7) and entry 51 is (51, 204, 7), which the merge and
        // preview tests check.
        for (int i = 0; i < 256; ++i) {
            TColorData d;
            d.Rgb.rgbRed = static_cast<std::uint8_t>(i);
            d.Rgb.rgbGreen = static_cast<std::uint8_t>(255 - i);
            d.Rgb.rgbBlue = 7;
            file.SetColorData(i, d);
        }
        EXPECT_TRUE(file.SaveToFile(folder + "/ramp.fcr"));
        // This text file has a palette extension but cannot be loaded as a palette. It serves as
        // the unreadable merge source and as the file that saves overwrite.
        std::ofstream(folder + "/broken.fcr") << "not a palette";
        // The manager is created only after both files are written, so Select can find them in its
        // list.
        manager = platform::CreateForm<TPFMForm>();
    }
    ~PaletteFiles() override
    {
        // The manager is freed before the palette window it works on, and then the global pointer
        // is cleared.
        platform::Form::Free(manager);
        platform::Form::Free(palette);
        PaletteForm = nullptr;
        ShippedDataDir = savedShipped;
    }
    void Select(const std::string& name)
    {
        // Select matches the caption exactly. If no item matches, it records a failure and the
        // test goes on with no selection.
        for (int i = 0; i < manager->PFMFileListBox.count(); ++i)
            if (manager->PFMFileListBox.item(i).caption == name) {
                manager->PFMFileListBox.setSelectedIndex(i);
                return;
            }
        ADD_FAILURE() << name << " not listed";
    }

    testenv::LanguageDataFolder data;
    // This initializer runs before the constructor body changes ShippedDataDir, so it holds the
    // value from before the test.
    std::string savedShipped = ShippedDataDir;
    std::string folder;
    TPaletteForm* palette = nullptr;
    TPFMForm* manager = nullptr;
};

TEST_F(PaletteFiles, MergeAppendsBehindTheUsedEntries)
{
    palette->Palette->UseColor = 200;
    const std::uint8_t red251 = palette->Palette->GetColorData(251).Rgb.rgbRed;
    Select("ramp.fcr");
    // The mode button only chooses the action; the double click on the selected file carries it
    // out, and afterwards the mode returns to ReadMode.
    manager->SbMergeClick();
    manager->PFMFileListBoxDblClick();
    // Entries 201..250 from file entries 2..51: entry 201 is (2, 253, 7).
    EXPECT_EQ(palette->Palette->GetColorData(201).Rgb.rgbRed, 2);
    EXPECT_EQ(palette->Palette->GetColorData(250).Rgb.rgbRed, 51);
    // File entry 51 has green 255 - 51 = 204.
    EXPECT_EQ(palette->Palette->GetColorData(250).Rgb.rgbGreen, 204);
    EXPECT_EQ(palette->Palette->GetColorData(251).Rgb.rgbRed, red251);
    EXPECT_EQ(palette->Palette->UseColor, 200);
    EXPECT_EQ(manager->FileMode, TPFMForm::ReadMode);
}

TEST_F(PaletteFiles, AnUnreadableMergeChangesNothing)
{
    palette->Palette->UseColor = 10;
    // Entry 11 lies just after UseColor 10 and is given red 99, so any partial merge from the
    // broken file would change it.
    TColorData before = palette->Palette->GetColorData(11);
    before.Rgb.rgbRed = 99;
    palette->Palette->SetColorData(11, before);
    Select("broken.fcr");
    manager->SbMergeClick();
    // The responder is in place before the double click so it can answer the error message;
    // exactly one message is expected.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    manager->PFMFileListBoxDblClick();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(palette->Palette->GetColorData(11).Rgb.rgbRed, 99);
}

TEST_F(PaletteFiles, RenameCompletesTheNameOrRefusesIt)
{
    Select("ramp.fcr");
    manager->SbRenameClick();
    {
        DialogResponder r;
        r.answerInput(std::string("autumn"));
        manager->PFMFileListBoxDblClick();
    }
    EXPECT_TRUE(fs::exists(folder + "/autumn.fcr"));
    EXPECT_FALSE(fs::exists(folder + "/ramp.fcr"));
    // Each refused name brings a message, which is answered OK. autumn.fcr stays, and the empty
    // name leaves no bare ".fcr" file behind.
    for (const char* bad : {"", "/", "a/b"}) {
        Select("autumn.fcr");
        manager->SbRenameClick();
        DialogResponder r;
        r.answerInput(std::string(bad)).answerMessage(ModalResult::Ok);
        manager->PFMFileListBoxDblClick();
        EXPECT_TRUE(fs::exists(folder + "/autumn.fcr")) << bad;
        EXPECT_FALSE(fs::exists(folder + "/.fcr")) << bad;
    }
    // A name another file has: neither file changes, and (as any failed
    // rename) nothing is said; only the input box was shown.
    Select("autumn.fcr");
    manager->SbRenameClick();
    DialogResponder r;
    r.answerInput(std::string("broken"));
    manager->PFMFileListBoxDblClick();
    // The one dialog shown was the input box; the refused rename put up no message.
    EXPECT_EQ(r.shown().size(), 1u);
    TPalette kept;
    EXPECT_TRUE(kept.LoadFromFile(folder + "/autumn.fcr"));
    std::ifstream other(folder + "/broken.fcr");
    std::string text;
    std::getline(other, text);
    EXPECT_EQ(text, "not a palette");
    EXPECT_EQ(manager->FileMode, TPFMForm::ReadMode);
}

TEST_F(PaletteFiles, SaveAsWritesThroughTheCompletedName)
{
    manager->SbSaveAsClick();
    // Save As stays disabled while FileEdit is empty and becomes enabled once it holds text.
    EXPECT_FALSE(manager->sbSv_as.enabled());
    manager->FileEdit.setText("winter");
    EXPECT_TRUE(manager->sbSv_as.enabled());
    manager->sbSv_asClick();
    // The completed name is written back into the field.
    EXPECT_EQ(manager->FileEdit.text(), "winter.fcr");
    TPalette read;
    EXPECT_TRUE(read.LoadFromFile(folder + "/winter.fcr"));
    EXPECT_EQ(manager->FileMode, TPFMForm::ReadMode);
    // Enter in an empty field: the beep and the warning, nothing written.
    manager->SbSaveAsClick();
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    int enter = platform::vk::Return;
    manager->FileEditKeyDown(enter);
    EXPECT_EQ(r.shown().size(), 1u);
}

// Saving onto an existing palette file, by Save As or by Save's double
// click, asks first; No leaves the file as it was, Yes writes the palette.
TEST_F(PaletteFiles, SavingOverAFileAsksFirst)
{
    const struct {
        const char* name;
        bool saveAs;
        ModalResult answer;
    } cases[] = {
        {"Save As, No", true, ModalResult::No},
        {"Save, No", false, ModalResult::No},
        {"Save As, Yes", true, ModalResult::Yes},
        {"Save, Yes", false, ModalResult::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // broken.fcr is rewritten as text on every pass, because a Yes in an earlier case replaced
        // it with a readable palette.
        std::ofstream(folder + "/broken.fcr", std::ios::trunc) << "not a palette";
        DialogResponder r;
        r.answerMessage(c.answer);
        if (c.saveAs) {
            manager->SbSaveAsClick();
            manager->FileEdit.setText("broken");
            manager->sbSv_asClick();
        } else {
            Select("broken.fcr");
            manager->SbSaveClick();
            manager->FileEdit.setText("broken.fcr");
            manager->PFMFileListBoxDblClick();
        }
        ASSERT_EQ(r.shown().size(), 1u);
        // The question names the file that would be replaced.
        EXPECT_NE(r.shown()[0].text.find("broken.fcr"), std::string::npos) << r.shown()[0].text;
        TPalette read;
        // The file loads as a palette only if the answer was Yes and the palette was written over
        // it.
        EXPECT_EQ(read.LoadFromFile(folder + "/broken.fcr"), c.answer == ModalResult::Yes);
        EXPECT_EQ(manager->FileMode, TPFMForm::ReadMode);
    }
}

TEST_F(PaletteFiles, DeleteAsksAndMovesToTheTrash)
{
    Select("ramp.fcr");
    manager->SbDeleteClick();
    {
        DialogResponder r;
        r.answerMessage(ModalResult::No);
        manager->PFMFileListBoxDblClick();
    }
    EXPECT_TRUE(fs::exists(folder + "/ramp.fcr"));
    Select("ramp.fcr");
    manager->SbDeleteClick();
    {
        DialogResponder r;
        r.answerMessage(ModalResult::Yes);
        manager->PFMFileListBoxDblClick();
    }
    EXPECT_FALSE(fs::exists(folder + "/ramp.fcr"));
}

TEST_F(PaletteFiles, PreviewHoverShowsNumberAndCmy)
{
    Select("ramp.fcr");
    // The single click loads the selected file into the preview, which the hover then reads.
    manager->PFMFileListBoxClick();
    manager->ReviewPalette.SetCursorIndex(2);
    manager->ReviewPaletteMouseMove();
    EXPECT_EQ(manager->StatusBar.panelText(0), "1");
    // Entry 2 of the file: (2, 253, 7) -> CMY 253 - 2 - 248.
    EXPECT_EQ(manager->StatusBar.panelText(1), "253 - 2 - 248");
}

} // namespace

// The page-layout colour library window over small invented books in a
// scratch data folder, and the colour information window it opens.

#include "PclBookSamples.h"
#include "colour/forms/ColorInfoViewForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PalettePicks.h"
#include "colour/forms/PaletteForm.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/ScratchDataFolder.h"

#include <gtest/gtest.h>

using pclsamples::Book;
using pclsamples::BookText;

namespace {

class FakePalette : public IPalettePicks {
public:
    int choice = 2;
    std::vector<int> undo;
    std::vector<std::pair<int, RGBQUAD>> written;
    int ChoiceEntry() const override { return choice; }
    void PushUndo(int entry) override { undo.push_back(entry); }
    void PutColor(int entry, TColorData& c) override { written.emplace_back(entry, c.Rgb); }
};

class DTPWindowTest : public testenv::ScratchDataFolderTest {
protected:
    DTPWindowTest()
    {
        platform::CreateFolders(folder.file("color/Pantone"));
        SetPalettePicks(&palette);
    }
    ~DTPWindowTest() override
    {
        FreeDTPColorLibraryForm();
        SetPalettePicks(nullptr);
    }

    void addBook(const std::string& name, const TPclBook& book)
    {
        folder.write("color/Pantone/" + name + ".pcl", BookText(book));
    }
    TDTPColorLibraryForm& open(const std::string& book)
    {
        TDTPColorLibraryForm* w = EnsureDTPColorLibraryForm();
        const auto items = w->LibraryNameComboBx.items();
        const auto at = std::find(items.begin(), items.end(), book);
        w->SelectLibrary(0, book, at == items.end() ? -1 : static_cast<int>(at - items.begin()));
        return *w;
    }
    TDTPColorLibraryForm::Chip& chip(int column, int j)
    {
        return *DTPColorLibraryForm->PageColumns[static_cast<std::size_t>(column)]->Chips[static_cast<std::size_t>(j)];
    }
    int visibleChips()
    {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 7; ++j)
                n += chip(i, j).Host.visible() ? 1 : 0;
        return n;
    }

    FakePalette palette;
};

} // namespace

TEST_F(DTPWindowTest, ThePaletteButtonShowsTheBookTheSettingsName)
{
    addBook("a", Book(20, true));
    addBook("b", Book(9, true));
    folder.write("ColorLibrary.ini", "[PantoneColor]\nFileName=b\n");
    auto* pal = platform::CreateForm<TPaletteForm>();
    PaletteForm = pal;
    pal->showForm();
    pal->AssignPalette(pal->Palette);
    pal->sbLibrary.click();
    pal->sbPantoneColorClick();
    ASSERT_NE(DTPColorLibraryForm, nullptr);
    // The book of the settings is copied in and shown before any search.
    TPclBook copy;
    ASSERT_TRUE(ReadPclBook(DTPColorLibraryForm->WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 9u);
    EXPECT_EQ(visibleChips(), 9);
    platform::Form::Free(pal);
    PaletteForm = nullptr;
}

// The window remembers the folder of the book the user last opened; the
// palette showing it is no choice and leaves that folder in the settings,
// while the user's pick of a book in its list makes it the book folder.
TEST_F(DTPWindowTest, ShowingTheWindowKeepsTheFolderItRemembers)
{
    addBook("a", Book(20, true));
    addBook("b", Book(9, true));
    platform::CreateFolders(folder.file("elsewhere"));
    const std::string elsewhere = folder.file("elsewhere");
    const struct {
        const char* name;
        bool userPicksABook;
        std::string remembered;
    } cases[] = {
        {"shown and quit", false, elsewhere},
        {"a book picked", true, TDTPColorLibraryForm::BookFolder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("ColorLibrary.ini", "[PantoneColor]\nFileName=b\nDirectoryName=" + elsewhere + "\n");
        auto* pal = platform::CreateForm<TPaletteForm>();
        PaletteForm = pal;
        pal->showForm();
        pal->AssignPalette(pal->Palette);
        pal->sbLibrary.click();
        pal->sbPantoneColorClick();
        ASSERT_NE(DTPColorLibraryForm, nullptr);
        if (c.userPicksABook) {
            DTPColorLibraryForm->LibraryNameComboBx.setItemIndex(0);
            DTPColorLibraryForm->LibraryNameComboBx.onSelect();
        }
        // Quitting ends the window, which writes what it remembers.
        platform::Form::Free(pal);
        PaletteForm = nullptr;
        FreeDTPColorLibraryForm();
        const platform::IniFile settings(folder.file("ColorLibrary.ini"));
        EXPECT_EQ(settings.readString("PantoneColor", "DirectoryName", ""), c.remembered);
    }
}

TEST_F(DTPWindowTest, TheHiddenFilePanelOpensABookFromAnyFolder)
{
    addBook("a", Book(20, true));
    platform::CreateFolders(folder.file("elsewhere"));
    folder.write("elsewhere/far.pcl", BookText(Book(12, true)));
    TDTPColorLibraryForm& w = open("a");
    // Behind the book bar and the pages; of its mode buttons only Read shows.
    EXPECT_FALSE(w.SbSave.visible() || w.SbSaveAs.visible() || w.SbRename.visible() || w.SbDelete.visible());
    EXPECT_EQ(w.sbMake.caption(), "make");
    EXPECT_FALSE(w.sbSv_as.enabled());
    w.PFMDirectoryListBox.setDirectory(folder.file("elsewhere"));
    ASSERT_EQ(w.FileNames, (std::vector<std::string>{"far.pcl"}));
    w.PFMFileListBox.setSelectedIndex(0);
    w.PFMFileListBoxClick();
    EXPECT_EQ(w.FileEdit.text(), "far.pcl");
    w.SelectedPage = 1;
    int enter = platform::vk::Return;
    w.PFMFileListBox.onKeyDown(enter, {});
    EXPECT_EQ(w.CurrentFile, folder.file("elsewhere/far.pcl"));
    EXPECT_EQ(w.SelectedPage, -1);
    EXPECT_EQ(visibleChips(), 12);
}

TEST_F(DTPWindowTest, PagesAndScrollRange)
{
    struct Case {
        int records;
        int max;
        int shown; // chips shown at position 0
    };
    // ceil(36 / 7) = 6 pages, 5 shown: maximum 1; 35 records fill the five
    // pages exactly; an empty book shows nothing.
    for (const Case c : {Case{36, 1, 35}, Case{35, 0, 35}, Case{10, 0, 10}, Case{0, 0, 0}}) {
        addBook("b" + std::to_string(c.records), Book(c.records, true));
        TDTPColorLibraryForm& w = open("b" + std::to_string(c.records));
        EXPECT_EQ(w.ScrollBarPantone.max(), c.max) << c.records;
        EXPECT_EQ(visibleChips(), c.shown) << c.records;
        FreeDTPColorLibraryForm();
    }
    TDTPColorLibraryForm& w = open("b36");
    w.ScrollBarPantone.setPosition(1);
    // Position 1 shows pages 2 to 6; page 6 holds record 35 alone.
    EXPECT_EQ(w.PageColumns[4]->PageLabel.caption(), "< 6 >");
    EXPECT_TRUE(chip(4, 0).Host.visible());
    for (int j = 1; j < 7; ++j)
        EXPECT_FALSE(chip(4, j).Host.visible()) << j;
    EXPECT_EQ(w.EditPage.text(), "2");
    // Record 35: red 35, green 70, blue 220.
    EXPECT_EQ(chip(4, 0).Shape.Brush().Color, 35u + 70u * 256 + 220u * 65536);
}

TEST_F(DTPWindowTest, LayoutOfThePageColumns)
{
    // Width 824, pages 692 high: columns (824 - 80 - 16) / 5 = 145 wide at
    // 16 + i * 161; panel 692 - 17 - 31 - 52 = 592 high; chips
    // (592 - 196 - 8) / 7 = 55 high at 8 + j * 83; labels 8 below each chip.
    const TPclLayout l = ComputePclLayout(824, 692, 17, 31, 12);
    EXPECT_EQ(l.ColumnWidth, 145);
    EXPECT_EQ(l.ColumnLeft[4], 16 + 4 * 161);
    EXPECT_EQ(l.PanelTop, 36);
    EXPECT_EQ(l.PanelHeight, 592);
    EXPECT_EQ(l.ChipHeight, 55);
    EXPECT_EQ(l.ChipTop[6], 8 + 6 * 83);
    EXPECT_EQ(l.LabelTop[0], 8 + 55 + 8);
    EXPECT_EQ(l.ChipWidth, 129);
    EXPECT_EQ(l.ButtonWidth, 135);
    EXPECT_EQ(l.ScrollTop, 644);
}

TEST_F(DTPWindowTest, NoBookShowsWhereBooksGo)
{
    TDTPColorLibraryForm& w = *EnsureDTPColorLibraryForm();
    EXPECT_TRUE(w.LibraryNameComboBx.items().empty());
    EXPECT_EQ(w.LibraryNameComboBx.itemIndex(), -1);
    EXPECT_NE(w.StatusLabel.caption().find(JoinPath(folder.path(), "color/Pantone")), std::string::npos);
    EXPECT_EQ(visibleChips(), 0);
    std::string name = "kept";
    EXPECT_FALSE(w.FindNearestColor(10, 20, 30, name));
    EXPECT_EQ(name, "kept");
    TColorData found;
    EXPECT_FALSE(w.FindColorByText("PT", found, false, false));
    // The settings are written when the window goes.
    FreeDTPColorLibraryForm();
    EXPECT_TRUE(platform::FileExists(folder.file("ColorLibrary.ini")));
}

TEST_F(DTPWindowTest, TagListAndLabels)
{
    addBook("tagged", Book(12, true));
    TDTPColorLibraryForm& w = open("tagged");
    EXPECT_EQ(w.rzcomboTagChange.items(),
              (std::vector<std::string>{"PANTONE Book Order", "PANTONE\xC2\xAE Color", "PANTONE Color Name"}));
    EXPECT_EQ(w.rzcomboTagChange.itemIndex(), 1);
    EXPECT_EQ(chip(0, 3).Label.caption(), "PT-3");
    EXPECT_EQ(w.lbBookName.caption(), "PANTONE\xC2\xAE sample");
    // The third entry goes to the top and is shown under every chip.
    w.MoveTagToTop(2);
    EXPECT_EQ(w.rzcomboTagChange.items()[0], "PANTONE Color Name");
    EXPECT_EQ(w.rzcomboTagChange.items()[2], "PANTONE Book Order");
    EXPECT_EQ(w.rzcomboTagChange.itemIndex(), 0);
    EXPECT_EQ(chip(1, 2).Label.caption(), "Colour 9");

    // Without tags the list holds "Default Name" alone, with nothing chosen.
    addBook("plain", Book(3, false));
    open("plain");
    EXPECT_EQ(w.rzcomboTagChange.items(), std::vector<std::string>{"Default Name"});
    EXPECT_EQ(w.rzcomboTagChange.itemIndex(), -1);
}

TEST_F(DTPWindowTest, TextSearchBothWays)
{
    addBook("tagged", Book(40, true));
    TDTPColorLibraryForm& w = open("tagged");
    w.MoveTagToTop(2); // colour names first: "Colour i"
    TColorData found;
    // No selection, Page Down: starts at the first record.
    ASSERT_TRUE(w.FindColorByText("colour 1", found, true, false));
    EXPECT_EQ(w.SelectedIndex(), 1);
    EXPECT_EQ(found.PantoneColorName, "PT-1");
    EXPECT_EQ(found.BookName, w.CurrentFile);
    // Page Down: the next record containing "colour 1" is record 10.
    ASSERT_TRUE(w.FindColorByText("colour 1", found, true, false));
    EXPECT_EQ(w.SelectedIndex(), 10);
    // Page Up from record 10: the exact match "Colour 1" (record 1) stops the search.
    ASSERT_TRUE(w.FindColorByText("colour 1", found, true, true));
    EXPECT_EQ(w.SelectedIndex(), 1);
    // Page Up from 19 for "3": no exact match, the last containing one before it.
    w.SelectRecord(19);
    ASSERT_TRUE(w.FindColorByText("3", found, true, true));
    EXPECT_EQ(w.SelectedIndex(), 13);
    // Page Down from the last record finds nothing and keeps the selection.
    w.SelectRecord(39);
    EXPECT_FALSE(w.FindColorByText("colour", found, true, false));
    EXPECT_EQ(w.SelectedIndex(), 39);
    // Text changed: the first record that contains it, whatever is selected.
    ASSERT_TRUE(w.FindColorByText("PT-2", found, false, false));
    EXPECT_EQ(w.SelectedIndex(), 2);
}

TEST_F(DTPWindowTest, NearestColourScrollsToItsPage)
{
    TPclBook book = Book(50, true);
    // Records 40 and 45 both hold (1, 2, 3); 40 comes first.
    book.Records[40].Color.Rgb = RGBQUAD{3, 2, 1, 0};
    book.Records[45].Color.Rgb = RGBQUAD{3, 2, 1, 0};
    addBook("near", book);
    TDTPColorLibraryForm& w = open("near");
    TColor colour = 0;
    TColorData record;
    std::string name;
    ASSERT_TRUE(w.FindNearestColor(RGBQUAD{3, 2, 1, 0}, colour, &record, name));
    EXPECT_EQ(colour, 1u + 2u * 256 + 3u * 65536);
    EXPECT_EQ(name, "PT-40");
    EXPECT_EQ(record.Page, 40 / 7);
    // Record 40 is on page 5 (0-based): 50 records make 8 pages, maximum 3.
    EXPECT_EQ(w.SelectedPage, 5);
    EXPECT_EQ(w.SelectedChip, 5);
    EXPECT_EQ(w.ScrollBarPantone.position(), 3);
    // The project export's form gives the name only.
    ASSERT_TRUE(w.FindNearestColor(0, 0, 255, name)); // record 0: (0, 0, 255) exactly
    EXPECT_EQ(name, "PT-0");
}

TEST_F(DTPWindowTest, PalettePicksWithUndo)
{
    addBook("tagged", Book(10, true));
    TDTPColorLibraryForm& w = open("tagged");
    palette.choice = 248;
    w.SelectRecord(3);
    w.sbAllToPaletteClick();
    // Entries 248 to 250 only, one undo record each, from the selected record.
    EXPECT_EQ(palette.undo, (std::vector<int>{248, 249, 250}));
    ASSERT_EQ(palette.written.size(), 3u);
    EXPECT_EQ(palette.written[0].second.rgbRed, 3);
    EXPECT_EQ(palette.written[2].second.rgbRed, 5);

    palette = FakePalette{};
    palette.choice = 7;
    w.ChipMouseDown(0, 4, platform::MouseButton::Left);
    w.ChipDblClick(0, 4);
    EXPECT_EQ(palette.undo, std::vector<int>{7});
    ASSERT_EQ(palette.written.size(), 1u);
    EXPECT_EQ(palette.written[0].second.rgbRed, 4);
}

TEST_F(DTPWindowTest, MiddleClickSelectsWithoutRepaint)
{
    addBook("tagged", Book(10, true));
    TDTPColorLibraryForm& w = open("tagged");
    w.ChipMouseDown(1, 2, platform::MouseButton::Middle);
    EXPECT_EQ(w.SelectedIndex(), 9);
    EXPECT_TRUE(w.IsSelectedChip(1, 2));
    // Record 9 is (9, 18, 246): 9 + 18 + 246 = 273 is below 384, so the
    // outline takes the contrast white; the others their own colour.
    EXPECT_EQ(chip(1, 2).Shape.Pen().Color, 0xFFFFFFu);
    EXPECT_EQ(chip(0, 0).Shape.Pen().Color, chip(0, 0).Shape.Brush().Color);
    EXPECT_EQ(chip(1, 2).Label.font().color, 0x0000FFu);
    EXPECT_EQ(chip(0, 0).Label.font().color, 0u);
}

TEST_F(DTPWindowTest, RightClickInformationForColoursThatMayNotBeEdited)
{
    addBook("tagged", Book(10, true));
    TDTPColorLibraryForm& w = open("tagged");
    bool edited = false;
    w.EditColour = [&](const TPclRecord&) -> std::optional<TColorData> {
        edited = true;
        return std::nullopt;
    };
    platform::DialogResponder r;
    r.answerModal([](platform::Form& f) {
        auto& info = dynamic_cast<TColorInfoViewForm&>(f);
        EXPECT_EQ(info.RowCount, 3);
        EXPECT_EQ(info.RowLabels[2]->caption(), "PANTONE\xC2\xAE Color");
        EXPECT_EQ(info.RowLabels[3]->caption(), "PT-2");
        EXPECT_EQ(info.RValue.caption(), "2");
        return platform::ModalResult::Ok;
    });
    w.ChipMouseDown(0, 2, platform::MouseButton::Right);
    EXPECT_FALSE(edited);
}

TEST_F(DTPWindowTest, RightClickEditRewritesOnlyTheShownBook)
{
    addBook("open", Book(10, false)); // untagged: every colour may be edited
    addBook("other", Book(12, false));
    TDTPColorLibraryForm& w = open("open");
    TColorData edit;
    edit.SetUserColor(0, 0, 0, 50, 60, 70, "", "Mine");
    w.EditColour = [&](const TPclRecord& r) -> std::optional<TColorData> {
        EXPECT_EQ(r.Color.PantoneColorName, "PT-5");
        return edit;
    };
    w.ChipMouseDown(0, 5, platform::MouseButton::Right);
    TPclBook copy;
    ASSERT_TRUE(ReadPclBook(w.WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records[5].Color.ColorName, "Mine");
    EXPECT_EQ(copy.Records[5].Color.Rgb.rgbRed, 50);
    EXPECT_EQ(copy.Records[4].Color.PantoneColorName, "PT-4");
    // The pages show the rewritten colour.
    EXPECT_EQ(chip(0, 5).Shape.Brush().Color, 50u + 60u * 256 + 70u * 65536);

    // The edit switched the book under the window: refused with a message.
    w.EditColour = [&](const TPclRecord&) -> std::optional<TColorData> {
        CopyInPclBook(folder.file("color/Pantone/other.pcl"), w.WorkingCopyPath);
        return edit;
    };
    platform::DialogResponder r;
    r.answerMessage(platform::ModalResult::Ok);
    w.ChipMouseDown(0, 1, platform::MouseButton::Right);
    ASSERT_EQ(r.shown().size(), 1u);
    ASSERT_TRUE(ReadPclBook(w.WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 12u);
    EXPECT_EQ(copy.Records[1].Color.ColorName, "");
    // The pages show the book now in the working copy: 12 records.
    EXPECT_EQ(visibleChips(), 12);
}

TEST_F(DTPWindowTest, SwitchingAwayFromEditedColoursAsksFirst)
{
    addBook("a", Book(10, false));
    addBook("b", Book(12, false));
    TDTPColorLibraryForm& w = open("a");
    TColorData edit;
    edit.SetNormal(1, 1, 1);
    w.EditColour = [&](const TPclRecord&) -> std::optional<TColorData> { return edit; };
    w.ChipMouseDown(0, 0, platform::MouseButton::Right);
    {
        platform::DialogResponder r;
        r.answerMessage(platform::ModalResult::Cancel);
        w.SelectLibrary(0, "b", 1);
    }
    TPclBook copy;
    ASSERT_TRUE(ReadPclBook(w.WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 10u);
    {
        platform::DialogResponder r;
        r.answerMessage(platform::ModalResult::Ok);
        w.SelectLibrary(0, "b", 1);
    }
    ASSERT_TRUE(ReadPclBook(w.WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 12u);
    // A book that cannot be copied is reported; the working copy stays.
    platform::DialogResponder r;
    r.answerMessage(platform::ModalResult::Ok);
    w.SelectLibrary(0, "missing", 0);
    EXPECT_EQ(r.shown().size(), 1u);
    ASSERT_TRUE(ReadPclBook(w.WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 12u);
}

TEST(ColorInfoViewTest, RowsBelowThePanelsFootGetNoLabels)
{
    // A hostile book may list 200,000 tags: only the rows the 170-pixel
    // panel shows (tops 20, 40, ... 160) are made, the rest are counted.
    auto* info = platform::CreateForm<TColorInfoViewForm>(nullptr);
    for (int k = 0; k < 200000; ++k)
        info->AddRow("tag", "text");
    EXPECT_EQ(info->RowCount, 200000);
    ASSERT_EQ(info->RowLabels.size(), 16u);
    EXPECT_EQ(info->RowLabels[14]->top(), 160);
    platform::Form::Free(info);
}

TEST(ColorInfoViewTest, RowsAndValues)
{
    auto* info = platform::CreateForm<TColorInfoViewForm>(nullptr);
    info->AddRow("a", "1");
    info->AddRow("b", "2");
    info->AddRow("c", "3");
    EXPECT_EQ(info->RowLabels[0]->top(), 20);
    EXPECT_EQ(info->RowLabels[2]->top(), 40);
    EXPECT_EQ(info->RowLabels[5]->top(), 60);
    EXPECT_EQ(info->RowLabels[0]->left(), 20);
    info->ShowRGB(0, 128, 255);
    EXPECT_EQ(info->CValue.caption(), "255");
    EXPECT_EQ(info->MValue.caption(), "127");
    EXPECT_EQ(info->YValue.caption(), "0");
    EXPECT_EQ(info->caption(), "Color Info");
    platform::Form::Free(info);
}

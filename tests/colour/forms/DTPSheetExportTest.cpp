// The page-layout library's sheet export: sheet counts, page labels, printed
// sheets one job each, and the saved picture in each of the nine formats.

#include "PrintFailures.h"
#include "PclBookSamples.h"
#include "colour/PageLayoutSheets.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/PalettePicks.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PicturePrinter.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/ScratchDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

// A page of 300 x 400 device pixels at 150 per inch: sheets of
// 300 x 160 / 150 = 320 by 400 x 160 / 150 = 426 pixels.
constexpr int W = 320;
constexpr int H = 426;

class SheetExport : public testenv::ScratchDataFolderTest {
protected:
    SheetExport()
    {
        platform::CreateFolders(folder.file("color/Pantone"));
        folder.write("color/Pantone/sample.pcl", pclsamples::BookText(pclsamples::Book(150, true)));
        SetPrinter(&printer);
        w = EnsureDTPColorLibraryForm();
        const auto items = w->LibraryNameComboBx.items();
        const auto at = std::find(items.begin(), items.end(), "sample");
        w->SelectLibrary(0, "sample", at == items.end() ? -1 : static_cast<int>(at - items.begin()));
    }
    ~SheetExport() override
    {
        FreeDTPColorLibraryForm();
        SetPrinter(nullptr);
    }
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer{{300, 400, 150, 150}, {"Picture printer"}, true};
    TDTPColorLibraryForm* w = nullptr;
};

} // namespace

TEST(PclSheets, SheetsAvailableTruncateTowardZero)
{
    struct Case {
        int count, first;
        bool large;
        int sheets;
    };
    // (count - first - 1) / per sheet + 1.
    const Case cases[] = {{150, 0, false, 2},   {140, 0, false, 1}, {150, 140, false, 1},
                          {150, 200, false, 1}, {35, 0, true, 1},   {36, 0, true, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(PclSheetsAvailable(c.count, c.first, c.large), c.sheets) << c.count << " " << c.first;
}

TEST_F(SheetExport, PrintsTheAvailableSheetsEachAsAJob)
{
    // Small, start page 1, 3 sheets wanted, 150 records: 2 sheets.
    EXPECT_TRUE(w->ExportLibraryPages(0, "1", "3", 1, 0));
    EXPECT_EQ(printer.Jobs().size(), 2u);
}

// A print that fails says why, as every other print does (it printed
// nothing and said nothing); one the user called off says nothing.
TEST_F(SheetExport, APrintThatFailsSaysWhyAndACalledOffOneSaysNothing)
{
    testenv::CheckPrintFailures(printer, [&] { return w->ExportLibraryPages(0, "1", "3", 1, 0); });
}

TEST_F(SheetExport, BadPageTextsAreRefused)
{
    for (const auto& [start, count] : std::vector<std::pair<std::string, std::string>>{
             {"0", "1"}, {"1", "0"}, {"x", "1"}, {"-2", "1"}, {"200", "1"}}) {
        DialogResponder r;
        r.answerMessage(ModalResult::Ok);
        EXPECT_FALSE(w->ExportLibraryPages(0, start, count, 1, 0)) << start << " " << count;
        ASSERT_EQ(r.shown().size(), 1u);
        // A text that is no number is named by the conversion's own error.
        if (start == "x") {
            EXPECT_NE(r.shown()[0].text.find("'\u200E\u2068x\u2069' is not a valid integer value"), std::string::npos);
        }
    }
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST_F(SheetExport, SavesOnePictureOfAllSheetsInEachFormat)
{
    const char* extensions[] = {".bmp", ".jpg", ".pct", ".pcx", ".png", ".psd", ".ras", ".tga", ".tif"};
    for (int index = 1; index <= 9; ++index) {
        const std::string name = folder.file("pages" + std::to_string(index));
        ASSERT_TRUE(w->ExportLibraryPages(0, "1", "3", 1, 2, name, index)) << index;
        const std::string path = name + extensions[index - 1];
        ASSERT_TRUE(platform::FileExists(path)) << path;
        TDravinaBitmap back;
        back.LoadFromFile(path);
        EXPECT_EQ(back.Width, W) << path;
        EXPECT_EQ(back.Height, 2 * H) << path;
    }
}

// The palette's print page saves the sheets under the format's extension in
// place of the one typed: a picture that would replace another file is asked
// about once, by the save dialog when it named that file, here otherwise;
// No writes nothing.
TEST_F(SheetExport, SavingTheSheetsOverAFileAsksOnce)
{
    auto* pal = platform::CreateForm<TPaletteForm>();
    PaletteForm = pal;
    pal->LibraryKind = 6;
    pal->EditStart.setText("1");
    pal->EditNumber.setText("3");
    const std::string kept = "an earlier picture";
    const struct {
        const char* name;
        std::string typed;
        ModalResult answer;
    } cases[] = {
        {"the dialog names it, No", "pages.bmp", ModalResult::No},
        {"another extension typed, No", "pages.png", ModalResult::No},
        {"another extension typed, Yes", "pages.png", ModalResult::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("pages.bmp", kept);
        DialogResponder r;
        r.answerSaveFile(folder.file(c.typed), 1).answerMessage(c.answer);
        pal->spLocateClick(true);
        const auto questions = std::count_if(r.shown().begin(), r.shown().end(), [](const DialogResponder::Shown& s) {
            return s.kind == DialogResponder::Kind::Message;
        });
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(folder.read("pages.bmp") == kept, c.answer == ModalResult::No);
        EXPECT_FALSE(platform::FileExists(folder.file("pages.png")));
    }
    platform::Form::Free(pal);
    PaletteForm = nullptr;
}

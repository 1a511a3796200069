// The palette window's modal pick, as the yarn list runs it, with a colour book
// opened from it: in one run of the real modal loop the book window takes the
// user's clicks, turns a page and puts a chip into the palette.

#include "colour/ColourBooks.h"
#include "colour/SampleBooks.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/PaletteForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "pictures/GdiTypes.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// A click in the middle of a control, as the window system sends it.
void Click(platform::Control& control)
{
    control.simulateSystemClick(control.width() / 2, control.height() / 2);
}

TEST(PalettePick, ABookOpenedFromTheModalPaletteTakesClicks)
{
    testenv::LanguageDataFolder data;
    const std::string savedShipped = ShippedDataDir, savedData = DataDir;
    ShippedDataDir = DataDir = data.folder().path();
    LoadLanguageTable(CommonStrings, "Common");
    const std::string folder = data.folder().path() + "/color";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteSampleBooks(folder, 20));
    auto standard = std::make_unique<TStandardColor>(folder + "/Standard.dvk");
    auto textile = std::make_unique<TTextileColor>(folder + "/Textile.dvk");
    StandardColor = standard.get();
    TextileColor = textile.get();
    auto* palette = platform::CreateForm<TPaletteForm>();
    PaletteForm = palette;
    auto* browser = platform::CreateForm<TColorLibraryForm>();
    ColorLibraryForm = browser;

    // The user, inside the pick: the library panel, the DV textile book, its
    // window, the next five pages, a double-click on the fourth chip of the
    // second page shown, then OK.
    bool bookShown = false;
    int scrolled = -1, chosen = -1;
    platform::Timer user(palette, 20, true);
    user.onTimer = [&] {
        user.setEnabled(false);
        Click(palette->sbLibrary);
        Click(palette->sbDVTextile);
        // On the box itself, at the left of the check box's line.
        palette->CheckBoxLibrary.simulateSystemClick(6, palette->CheckBoxLibrary.height() / 2);
        bookShown = browser->visible();
        if (!bookShown)
            return;
        Click(browser->ButtonNextPage);
        scrolled = browser->ScrollBarPantone.position();
        if (browser->PageGroups.size() > 1 && browser->PageGroups[1]->chips.size() > 3) {
            platform::Panel& chip = *browser->PageGroups[1]->chips[3]->host;
            chosen = palette->DIB256Palette.ChoiceIndex;
            chip.simulateSystemDoubleClick(chip.width() / 2, chip.height() / 2);
        }
        Click(palette->BitBtnOK);
    };
    // A pick the clicks could not end fails here instead of hanging.
    platform::Timer watchdog(palette, 5000, true);
    bool watchdogFired = false;
    watchdog.onTimer = [&] {
        watchdog.setEnabled(false);
        watchdogFired = true;
        palette->setModalResult(platform::ModalResult::Abort);
    };
    const bool strict = platform::Dialogs::StrictHeadless();
    platform::Dialogs::SetStrictHeadless(false);
    const std::optional<TColor> picked = palette->PickColor();
    platform::Dialogs::SetStrictHeadless(strict);

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(bookShown);
    EXPECT_EQ(scrolled, 5); // five pages on
    // The chip is entry 3 of page index 6 (the second of the pages shown).
    std::uint16_t pageNumber = 0, number = 0;
    TBookColour colour;
    ASSERT_TRUE(textile->EntryAt(6, 3, pageNumber, number, colour));
    ASSERT_GE(chosen, 0);
    const TColorData& entry = palette->Palette->GetColorData(chosen);
    EXPECT_EQ(entry.GetKind(), 4);
    EXPECT_EQ(entry.Page, pageNumber);
    EXPECT_EQ(entry.Rgb.rgbRed, colour.Red);
    EXPECT_EQ(entry.Rgb.rgbGreen, colour.Green);
    EXPECT_EQ(entry.Rgb.rgbBlue, colour.Blue);
    EXPECT_EQ(picked, std::optional<TColor>(RGBColor(colour.Red, colour.Green, colour.Blue)));
    EXPECT_FALSE(browser->visible()); // a pick hides the book
    EXPECT_FALSE(platform::Application::ModalWindowActive());

    platform::Form::Free(browser);
    platform::Form::Free(palette);
    ColorLibraryForm = nullptr;
    PaletteForm = nullptr;
    StandardColor = nullptr;
    TextileColor = nullptr;
    ShippedDataDir = savedShipped;
    DataDir = savedData;
}

} // namespace

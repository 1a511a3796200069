// The palette window's library panel pages: the Search page (a code or a
// name typed, the colour shown, OK puts it into the chosen entry), the Finder
// page (the library colour nearest to the chosen entry), the location fields
// the three pages share and the preparation of the Print page.

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/UserColorSearch.h"
#include "colour/forms/ColorLibraryForm.h"
#include "colour/forms/CommonPrintForm.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/PaletteForm.h"
#include "colour/forms/UserColorLibForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/ui/Application.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"

#include <cstdio>

namespace {

// White is the swatch for nothing found; the blue colours the Finder label's text.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlue = 0xFF0000;

// Kind 2 gives the DV standard book and any other kind gives the textile book, so callers pass
// only 2 or 3.
TColourBook* DVBook(int kind)
{
    return kind == 2 ? static_cast<TColourBook*>(StandardColor) : static_cast<TColourBook*>(TextileColor);
}

// Formats three integers into a 64-character buffer; snprintf cuts longer output short.
std::string Formatted(const char* format, int a, int b, int c)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

// Lays out the Search, Finder and Print pages and wires their handlers. The subfolder boxes start
// different (Search on, Finder off) and are kept equal from the first click on either one.
void TPaletteForm::CreateSearchPages()
{
    LabelSearchCode.setBounds(8, 12, 44, 16);
    EditLibrarySearch.setBounds(54, 8, 76, 22);
    ShapeLibrarySearch.setBounds(136, 8, 80, 44);
    LabelLibrarySearch.setBounds(8, 36, 120, 16);
    ButtonLibrarySearchOK.setBounds(8, 58, 60, 24);
    ButtonLibrarySearchOK.setCaption("O K");
    // OK stays disabled until a search finds a colour.
    ButtonLibrarySearchOK.setEnabled(false);
    LabelLocateSearch.setBounds(8, 88, 184, 16);
    EditLocateSearch.setBounds(8, 104, 184, 22);
    spLocateSearch.setBounds(196, 104, 22, 22);
    spLocateSearch.setCaption("...");
    CheckBoxSearch.setBounds(8, 132, 210, 18);
    CheckBoxSearch.setCaption("SubDirectory Search");
    CheckBoxSearch.setChecked(true);

    LabelFinderCode.setBounds(8, 8, 44, 16);
    LabelLibraryFinder.setBounds(54, 8, 164, 32);
    LabelLibraryFinder.setWordWrap(true);
    platform::Font finderFont = LabelLibraryFinder.font();
    finderFont.size = 8;
    finderFont.color = kBlue;
    LabelLibraryFinder.setFont(finderFont);
    LabelLibraryFinder.setCaption("Code ");
    ShapeLibraryFinder.setBounds(8, 44, 80, 40);
    LabelLocateFinder.setBounds(8, 88, 184, 16);
    EditLocateFinder.setBounds(8, 104, 184, 22);
    spLocateFinder.setBounds(196, 104, 22, 22);
    spLocateFinder.setCaption("...");
    CheckBoxFinder.setBounds(8, 132, 210, 18);
    CheckBoxFinder.setCaption("SubDirectory Search");
    CheckBoxFinder.setChecked(false);

    LabelLocatePrint.setBounds(8, 118, 100, 16);
    EditLocatePrint.setBounds(8, 136, 184, 22);
    spLocatePrint.setBounds(196, 136, 22, 22);
    spLocatePrint.setCaption("...");
    ButtonLibraryPrintStart.setCaption(StringTableText(Strings, 17, "Start"));
    EditStart.onClick = [this] { EditStart.setFocus(); };
    EditNumber.onClick = [this] { EditNumber.setFocus(); };

    EditLibrarySearch.onChange = [this] { EditLibrarySearchChange(); };
    EditLibrarySearch.onClick = [this] {
        EditLibrarySearch.selectAll();
        EditLibrarySearch.setFocus();
    };
    EditLibrarySearch.onKeyDown = [this](int& key, platform::ShiftState) { EditLibrarySearchKeyDown(key); };
    ButtonLibrarySearchOK.onClick = [this] { ButtonLibrarySearchOKClick(); };
    PageControlLibrary.onChange = [this] { PageControlLibraryChange(); };
    // Typing in the Search or Finder location copies it to all three fields. The Print field has
    // no change handler, so editing it alone changes only that field.
    EditLocateSearch.onChange = [this] { SetLocations(EditLocateSearch.text()); };
    EditLocateFinder.onChange = [this] { SetLocations(EditLocateFinder.text()); };
    // Each lambda captures its own field, so clicking any of the three focuses it and selects its
    // text.
    for (platform::Edit* field : {&EditLocateSearch, &EditLocateFinder, &EditLocatePrint})
        field->onClick = [field] {
            field->setFocus();
            field->selectAll();
        };
    // The Search and Finder buttons open a user library file. The Print button passes true, which
    // for the page-layout book saves a picture instead.
    spLocateSearch.onClick = [this] { spLocateClick(false); };
    spLocateFinder.onClick = [this] { spLocateClick(false); };
    spLocatePrint.onClick = [this] { spLocateClick(true); };
    CheckBoxSearch.onClick = [this] { SubfolderBoxClick(CheckBoxSearch); };
    CheckBoxFinder.onClick = [this] { SubfolderBoxClick(CheckBoxFinder); };
}

// Only fields whose text differs are written, so the field whose change handler made the call is
// left untouched.
void TPaletteForm::SetLocations(const std::string& location)
{
    for (platform::Edit* field : {&EditLocateSearch, &EditLocateFinder, &EditLocatePrint})
        if (field->text() != location)
            field->setText(location);
}

void TPaletteForm::SetPrintLocation(const std::string& path)
{
    EditLocatePrint.setText(path);
}

// Both boxes follow the one that was clicked, so the Search and Finder pages then search
// subfolders alike.
void TPaletteForm::SubfolderBoxClick(platform::CheckBox& clicked)
{
    const bool on = clicked.checked();
    CheckBoxSearch.setChecked(on);
    CheckBoxFinder.setChecked(on);
}

// For the page-layout book on the Print page, it asks for a picture file and exports the sheets to
// it. Otherwise it asks for a .ucl file, starting in the Search location, and puts the chosen file
// name into all three locations.
void TPaletteForm::spLocateClick(bool printPage)
{
    if (printPage && LibraryKind == 6) {
        // Saves the page-layout sheets as one picture; the filter chosen
        // gives its format. Cancel does nothing.
        platform::FileDialogOptions options;
        options.filter = "Windows Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|Macintosh PICT (*.pct)|*.pct|"
                         "PCX (*.pcx)|*.pcx|PNG (*.png)|*.png|Photoshop (*.psd)|*.psd|Sun Raster (*.ras)|*.ras|"
                         "Targa (*.tga)|*.tga|TIFF (*.tif)|*.tif";
        options.defaultExt = "bmp";
        if (!platform::Dialogs::SaveFile(options) || !DTPColorLibraryForm)
            return;
        // The picture gets the format's extension: a name chosen with one
        // is saved under its stem.
        std::string name = options.fileName;
        // The extension is cut only when the last dot comes after every '/': "/a/pic.jpg" becomes
        // "/a/pic", while "/a.b/pic" stays whole.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && name.find('/', dot) == std::string::npos)
            name.erase(dot);
        // The dialog asked about the name it gave back; a picture saved
        // under another name (the format's extension in place of the one
        // typed) is asked about here, once.
        const std::string saved =
            name + "." + platform::Dialogs::DefaultExtensionFor(options.filter, options.filterIndex, options.defaultExt);
        if (saved != options.fileName && platform::FileExists(saved) && !platform::Dialogs::ConfirmReplace(saved))
            return;
        // The locations take the stem, without an extension.
        SetLocations(name);
        // Exports one copy with method 2; the stem and the filter index give the file and its
        // format.
        DTPColorLibraryForm->ExportLibraryPages(ComboBoxSize.itemIndex(), EditStart.text(), EditNumber.text(), 1, 2,
                                                name, options.filterIndex);
        return;
    }
    platform::FileDialogOptions options;
    options.filter = "UserColorLib File(*.ucl)|*.ucl";
    options.initialDir = EditLocateSearch.text();
    if (platform::Dialogs::OpenFile(options))
        SetLocations(options.fileName);
}

// ---- Search page --------------------------------------------------------------------------------

void TPaletteForm::EditLibrarySearchChange()
{
    // A search that finds nothing leaves the white swatch, shows "Not Found" and keeps OK
    // disabled.
    bool found = false;
    TColor swatch = kWhite;
    const std::string text = EditLibrarySearch.text();
    switch (LibraryKind) {
    // SearchPrinterColor gives a 1-based page, number and step, and the hits are kept 1-based for
    // OK. SetCode takes all three 0-based, while ShowPrinterHit takes only the page 0-based.
    // Example: 3, 2, 5 sets the code to 2, 1, 4 and shows 2, 2, 5.
    case 1: {
        int h = 0, l = 0, s = 0;
        if (PrinterColor && TPrinterColor::SearchPrinterColor(text, h, l, s)) {
            PrinterHitPage = h;
            PrinterHitNumber = l;
            PrinterHitStep = s;
            PrinterColor->SetCode(static_cast<std::uint16_t>(h - 1), static_cast<std::uint16_t>(l - 1),
                                  static_cast<std::uint16_t>(s - 1));
            if (ColorLibraryForm)
                ColorLibraryForm->ShowPrinterHit(h - 1, l, s);
            std::uint8_t r = 0, g = 0, b = 0;
            HLS2RGB(PrinterColor->Hue, PrinterColor->Lightness, PrinterColor->Saturation, r, g, b);
            swatch = RGB2TColor(r, g, b);
            found = true;
        }
        break;
    }
    case 2:
    case 3: {
        TColourBook* book = DVBook(LibraryKind);
        int page = -1, entry = -1;
        // A hit needs a page of 0 or more; a failed search clears BookHitPage so that OK writes
        // nothing.
        if (book && book->SearchCode(text, page, entry) && page >= 0) {
            BookHitPage = page;
            BookHitEntry = entry;
            if (ColorLibraryForm)
                ColorLibraryForm->ShowBookHit(page);
            // ToRGB packs the colour as 0xRRGGBB, and a negative value leaves the search not
            // found. Example: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
            const std::int32_t rgb = book->ToRGB(page, entry);
            if (rgb >= 0) {
                swatch = RGB2TColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                     static_cast<std::uint8_t>(rgb));
                found = true;
            }
        } else {
            BookHitPage = -1;
        }
        break;
    }
    case 4: {
        TUserColorHit hit;
        // An empty name is not searched; the search uses the Search page's location and subfolder
        // box.
        if (!text.empty() && FindUserColorByName(text, EditLocateSearch.text(), CheckBoxSearch.checked(), hit)) {
            // The entry and its file path are kept for OK, which writes them without searching
            // again.
            SearchUserEntry = hit.Entry;
            SearchUserPath = hit.Path;
            if (UserColorLibForm)
                UserColorLibForm->OpenHit(hit.Path, hit.Index);
            swatch = RGBToTColor(hit.Entry.Color);
            found = true;
        }
        break;
    }
    case 6:
        // FindColorByText fills SearchColorData. The Page Up and Page Down path in
        // EditLibrarySearchKeyDown calls it with its last two flags set.
        if (DTPColorLibraryForm && SearchColorData
            && DTPColorLibraryForm->FindColorByText(text, *SearchColorData, false, false)) {
            const RGBQUAD c = SearchColorData->Rgb;
            swatch = RGBToTColor(c);
            found = true;
        }
        break;
    // The colour guide (kind 0) returns before the label, OK and swatch are touched.
    default:
        return;
    }
    LabelLibrarySearch.setCaption(StringTableText(Strings, found ? 10 : 9, found ? "Found" : "Not Found"));
    ButtonLibrarySearchOK.setEnabled(found);
    ShapeLibrarySearch.setBrushColor(swatch);
    // The browser is redrawn after each search.
    if (ColorLibraryForm)
        ColorLibraryForm->RefreshView();
}

// Return with nothing found empties the label and the field and tells the user. With a hit, Return
// acts as OK, except for the user library, where nothing more happens. Page Up and Page Down
// search the page-layout book again from the search text, passing which key was pressed.
void TPaletteForm::EditLibrarySearchKeyDown(int& key)
{
    if (key == platform::vk::Return) {
        if (!ButtonLibrarySearchOK.enabled()) {
            LabelLibrarySearch.setCaption({});
            EditLibrarySearch.setText({});
            platform::Dialogs::Message(platform::MessageKind::Information,
                                       StringTableText(MessageStrings, 19, "No color matches the search text."));
        } else if (LibraryKind != 4) {
            ButtonLibrarySearchOKClick();
        }
        return;
    }
    if ((key == platform::vk::Prior || key == platform::vk::Next) && LibraryKind == 6 && DTPColorLibraryForm
        && SearchColorData) {
        const bool found = DTPColorLibraryForm->FindColorByText(EditLibrarySearch.text(), *SearchColorData, true,
                                                                key == platform::vk::Prior);
        const RGBQUAD c = SearchColorData->Rgb;
        LabelLibrarySearch.setCaption(StringTableText(Strings, found ? 10 : 9, found ? "Found" : "Not Found"));
        ButtonLibrarySearchOK.setEnabled(found);
        // A miss shows white instead of the colour SearchColorData holds.
        ShapeLibrarySearch.setBrushColor(found ? RGBToTColor(c) : kWhite);
    }
}

// Writes the last hit into the palette's choice entry. An undo record is taken first, even when
// the kind then writes nothing, and without a palette nothing happens at all.
void TPaletteForm::ButtonLibrarySearchOKClick()
{
    if (!DIB256Palette.Palette())
        return;
    const int target = DIB256Palette.ChoiceIndex;
    PushUndo();
    switch (LibraryKind) {
    case 1:
        // The printer code is set again from the kept 1-based hit because RunFinder moves
        // PrinterColor without touching the hit fields. OK therefore puts the Search page's
        // colour.
        if (PrinterColor && PrinterHitPage > 0) {
            PrinterColor->SetCode(static_cast<std::uint16_t>(PrinterHitPage - 1),
                                  static_cast<std::uint16_t>(PrinterHitNumber - 1),
                                  static_cast<std::uint16_t>(PrinterHitStep - 1));
            std::uint8_t r = 0, g = 0, b = 0;
            HLS2RGB(PrinterColor->Hue, PrinterColor->Lightness, PrinterColor->Saturation, r, g, b);
            DIB256Palette.SetPrinterColor(target, PrinterColor->GetPage(), PrinterColor->GetNumber(), r, g, b);
        }
        break;
    case 2:
    case 3: {
        TColourBook* book = DVBook(LibraryKind);
        std::uint16_t pageNumber = 0, number = 0;
        TBookColour c;
        if (book && BookHitPage >= 0 && book->EntryAt(BookHitPage, BookHitEntry, pageNumber, number, c)) {
            // The palette stores only the low byte of the entry number: 0x0123 is stored as 0x23.
            const auto n = static_cast<std::uint8_t>(number & 0xFF);
            if (LibraryKind == 2)
                DIB256Palette.SetDVStandardColor(target, pageNumber, n, c.Red, c.Green, c.Blue);
            else
                DIB256Palette.SetDVTextileColor(target, pageNumber, n, c.Red, c.Green, c.Blue);
        }
        break;
    }
    case 4: {
        // SearchUserEntry and SearchUserPath come from the last user-library hit, which
        // EditLibrarySearchChange sets only on success. The Pantone name and book go in only when
        // the entry has them.
        const TUserColorEntry& e = SearchUserEntry;
        const bool pantone = e.HasPantoneTexts();
        // The colour records the library it was found in.
        DIB256Palette.SetUserColor(target, static_cast<std::uint16_t>(e.Kind & 0xFFFF), e.Page, e.Number,
                                   e.Color.rgbRed, e.Color.rgbGreen, e.Color.rgbBlue, SearchUserPath, e.Name,
                                   pantone ? e.PantoneColorName : std::string(),
                                   pantone ? e.BookName : std::string());
        break;
    }
    case 6:
        if (SearchColorData)
            DIB256Palette.SetPantoneColor2(target, *SearchColorData);
        break;
    default:
        break;
    }
}

// ---- Finder page --------------------------------------------------------------------------------

void TPaletteForm::RunFinder(int paletteIndex)
{
    // An index outside the palette's entries does nothing; without a palette, a zeroed colour is
    // searched.
    if (paletteIndex < 0 || paletteIndex >= TPalette::kEntries)
        return;
    const RGBQUAD colour = DIB256Palette.Palette() ? DIB256Palette.Palette()->GetColorData(paletteIndex).Rgb
                                                   : RGBQUAD{};
    const std::uint8_t red = colour.rgbRed, green = colour.rgbGreen, blue = colour.rgbBlue;
    // The label starts as "Not Found" with a white swatch for kinds 1 to 4.
    const std::string notFound = StringTableText(Strings, 9, "Not Found");
    std::string label = notFound;
    TColor swatch = kWhite;
    switch (LibraryKind) {
    case 1: {
        int h = 0, l = 0, s = 0;
        // Unlike the Search page, SearchRGB gives a 0-based page, number and step. SetCode takes
        // them as they are, and ShowPrinterHit gets the number and step plus one. The hit fields
        // stay as the Search page left them.
        if (PrinterColor && PrinterColor->SearchRGB(red, green, blue, h, l, s)) {
            PrinterColor->SetCode(static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(l),
                                  static_cast<std::uint16_t>(s));
            if (ColorLibraryForm)
                ColorLibraryForm->ShowPrinterHit(h, l + 1, s + 1);
            std::uint8_t r = 0, g = 0, b = 0;
            HLS2RGB(PrinterColor->Hue, PrinterColor->Lightness, PrinterColor->Saturation, r, g, b);
            // The label shows 255 minus each channel: red 200, green 55, blue 0 reads "
            // 55-200-255".
            label = Formatted(" %d-%d-%d", 255 - r, 255 - g, 255 - b);
            swatch = RGB2TColor(r, g, b);
        }
        break;
    }
    case 2:
    case 3: {
        TColourBook* book = DVBook(LibraryKind);
        int page = -1, entry = -1;
        // The book hit fields are overwritten here, so OK after the Finder puts the Finder's book
        // colour.
        if (book && book->SearchRGB(red, green, blue, page, entry) && page >= 0) {
            BookHitPage = page;
            BookHitEntry = entry;
            if (ColorLibraryForm)
                ColorLibraryForm->ShowBookHit(page);
            label = book->CodeAt(page, entry);
            const std::int32_t rgb = book->ToRGB(page, entry);
            swatch = RGB2TColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                 static_cast<std::uint8_t>(rgb));
        }
        break;
    }
    case 4: {
        TUserColorHit hit;
        // Packs the colour as 0xRRGGBB: red 0x12, green 0x34, blue 0x56 give 0x123456. The search
        // uses the Finder page's location and subfolder box.
        const std::uint32_t packed = (static_cast<std::uint32_t>(red) << 16) | (green << 8) | blue;
        if (FindNearestUserColor(packed, EditLocateFinder.text(), CheckBoxFinder.checked(), hit)) {
            if (UserColorLibForm)
                UserColorLibForm->OpenHit(hit.Path, hit.Index);
            label = FinderLabel(hit.Entry);
            swatch = RGBToTColor(hit.Entry.Color);
        }
        break;
    }
    case 6: {
        // For the page-layout book, nothing found leaves an empty label rather than "Not Found".
        label.clear();
        std::string name;
        TColor found = kWhite;
        if (DTPColorLibraryForm && DTPColorLibraryForm->FindNearestColor(colour, found, nullptr, name)) {
            label = name;
            swatch = found;
        }
        break;
    }
    default:
        // The colour guide leaves the Finder page as it was.
        return;
    }
    LabelLibraryFinder.setCaption(label);
    ShapeLibraryFinder.setBrushColor(swatch);
    if (ColorLibraryForm)
        ColorLibraryForm->RefreshView();
}

// Builds "[name]  code", where the code depends on the entry's kind. Kind 16 with page 0 is a
// plain colour shown as CMY text, kind 16 otherwise is a printer code, 19 is a DV standard code
// and 20 is a DV textile code; any other kind leaves the code empty. Example: "Sky" of kind 19
// reads "[Sky]  (DV Standard) " followed by the book's code.
std::string TPaletteForm::FinderLabel(const TUserColorEntry& e)
{
    std::string code;
    // A missing book gives an empty code after the prefix, and output past 127 characters is cut.
    auto bookCode = [&](TColourBook* book, const char* format) {
        std::string text;
        if (book)
            book->PN2Code(e.Page, e.Number, text);
        char out[128];
        std::snprintf(out, sizeof out, format, text.c_str());
        code = out;
    };
    if (e.Kind == 16 && e.Page == 0) {
        code = "(Normal) " + CmyText(e.Color);
    } else if (e.Kind == 16) {
        std::string text;
        if (PrinterColor)
            PrinterColor->PN2Code(e.Page, e.Number, text);
        code = "(PrinterColor) " + text;
    } else if (e.Kind == 19) {
        bookCode(StandardColor, "(DV Standard) %s");
    } else if (e.Kind == 20) {
        bookCode(TextileColor, "(DV Textile) %s");
    }
    return "[" + e.Name + "]  " + code;
}

// ---- page change and "Display the library" -----------------------------------------------------

void TPaletteForm::PageControlLibraryChange()
{
    // Opening the Finder page searches at once for the palette's choice entry; the Search page
    // needs nothing here.
    if (PageControlLibrary.activePage() == &TabFinder) {
        RunFinder(DIB256Palette.ChoiceIndex);
        return;
    }
    if (PageControlLibrary.activePage() != &TabPrint)
        return;
    const std::vector<std::string> twoSizes{"Small", "Large"};
    // With the library shown, printing starts at the page the browser shows.
    const bool shown = CheckBoxLibrary.checked() && ColorLibraryForm;
    switch (LibraryKind) {
    case 1:
        ComboBoxSize.setEnabled(false);
        EditStart.setEnabled(true);
        EditNumber.setEnabled(true);
        // PrinterPage counts from 0 and the field from 1, so browser page 4 gives "5".
        EditStart.setText(std::to_string(shown ? ColorLibraryForm->PrinterPage + 1 : 1));
        EditNumber.setText("1");
        break;
    case 2:
    case 3: {
        ComboBoxSize.setEnabled(true);
        EditStart.setEnabled(true);
        EditNumber.setEnabled(true);
        // A three-item list left by the user library goes back to Small and Large, with Small
        // chosen; a two-item list keeps its choice.
        if (ComboBoxSize.items().size() == 3) {
            ComboBoxSize.setItems(twoSizes);
            ComboBoxSize.setItemIndex(0);
        }
        const TColourBook* book = DVBook(LibraryKind);
        // The scroll position is a page index, shown as that page's printed number; an index out
        // of range gives "1".
        const int page = shown ? ColorLibraryForm->ScrollBarPantone.position() : 0;
        EditStart.setText(book && page >= 0 && page < book->PageCount() ? std::to_string(book->PageNumberAt(page))
                                                                        : std::string("1"));
        EditNumber.setText("1");
        break;
    }
    // PrintLibrary takes no page range, so Start and Number are off and three sizes are offered.
    case 4:
        ComboBoxSize.setEnabled(true);
        EditStart.setEnabled(false);
        EditNumber.setEnabled(false);
        ComboBoxSize.setItems({"Small", "Medium", "Large"});
        ComboBoxSize.setItemIndex(0);
        break;
    // The page-layout book gets two sizes, and Start and Number are left as they were.
    case 6:
        ComboBoxSize.setEnabled(true);
        EditStart.setEnabled(true);
        EditNumber.setEnabled(true);
        if (ComboBoxSize.items().size() == 3) {
            ComboBoxSize.setItems(twoSizes);
            ComboBoxSize.setItemIndex(0);
        }
        break;
    default:
        break;
    }
}


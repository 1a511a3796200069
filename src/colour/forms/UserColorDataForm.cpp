/*
 * Lets the user define one colour: a name, a book chosen in cbColorBook, a code looked up in that
 * book as it is typed, and, for a normal colour, the colour itself in an HLS or CMY editor. The
 * constructor lays out the controls and wires their handlers. FormShow loads Entry, or white
 * defaults, and runs cbColorBookChange, which refills the search field and calls ArrangePanels to
 * size the window for the book. EditSearchChange stores a found colour in Colour, BookPage and
 * BookNumber, while the editors, spin edits and swatch update one another through callbacks.
 * sbOkDelClick checks the input, reports to the owner through DataFormAction, and Finish either
 * hides the window or ends the modal run; ResultEntry and EntryAsColorData build the output from
 * those same fields.
 */
#include "colour/forms/UserColorDataForm.h"

#include "colour/ColorConvert.h"
#include "common/Common.h"
#include "common/forms/GraphicControlHost.h"
#include "common/forms/WindowTexts.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace {

// All three channels are at 255, so the value is white in either byte order.
constexpr TColor kWhite = 0xFFFFFF;
// The item index of cbColorBook is used directly as BookIndex, so this order must match the ucb
// constants the code compares with (ucbNormal, ucbPantone, ucbPTTextile).
const char* const kBookNames[] = {"Normal Color",     "Printer Color", "DV Standard Color", "DV Textile Color",
                                  "PANTONE\xC2\xAE Color", "PT 1000 Color", "PT Textile Color"};

// The reserved byte is ignored, so white with any reserved value counts as white.
bool IsWhite(const RGBQUAD& c) { return c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255; }

// The spin value is cut toward zero to a whole number.
int Whole(const platform::SpinEdit& e) { return static_cast<int>(e.value()); }

} // namespace

// Copies the fields one to one; only the kind goes through GetKind.
TUserColorEntry EntryOfColorData(const TColorData& colour)
{
    TUserColorEntry e;
    e.Name = colour.ColorName;
    e.Kind = colour.GetKind();
    e.Page = colour.Page;
    e.Number = colour.Number;
    e.Color = colour.Rgb;
    e.PantoneColorName = colour.PantoneColorName;
    e.BookName = colour.BookName;
    return e;
}

// With an owner the window is a tool window that is hidden and shown again; without one it is a
// modal dialog ended by a modal result.
TUserColorDataForm::TUserColorDataForm(IUserColorDataOwner* owner, IPantoneBooks* books)
    : platform::Form(owner ? platform::FormKind::ToolWindow : platform::FormKind::Dialog), owner_(owner),
      books_(books)
{
    name = "UserColorDataForm";
    setClientSize(254, 312);
    setStayOnTop(true);

    PanelRegister.setBounds(0, 0, 254, 103);
    Label4.setBounds(8, 10, 70, 15);
    Label5.setBounds(8, 40, 70, 15);
    Label6.setBounds(8, 70, 70, 15);
    EditName.name = "EditName";
    EditName.setBounds(84, 6, 162, 21);
    EditName.setText("Undefined");
    cbColorBook.name = "cbColorBook";
    cbColorBook.setBounds(84, 36, 162, 21);
    cbColorBook.setItems(std::vector<std::string>(std::begin(kBookNames), std::end(kBookNames)));
    EditSearch.name = "EditSearch";
    EditSearch.setBounds(84, 66, 162, 21);

    PanelShape.setBounds(0, 103, 254, 55);
    UserShape.name = "UserShape";
    UserShape.setBounds(8, 9, 98, 36);
    LabelSearch.name = "LabelSearch";
    LabelSearch.setBounds(116, 8, 130, 15);
    stHlsCmy.name = "stHlsCmy";
    stHlsCmy.setAutoSize(false);
    stHlsCmy.setBounds(116, 30, 80, 17);
    stHlsCmy.setAlignment(platform::TextAlign::Center);
    stHlsCmy.setCaption("HLS");

    PanelHls.name = "PanelHls";
    PanelHls.setBounds(0, 159, 254, 112);
    HLSHost.setBounds(4, 4, 174, 80);
    HostGraphicControl(HLS, HLSHost);
    PanelCmy.name = "PanelCmy";
    // PanelCmy sits over PanelHls; stHlsCmyClick and ArrangePanels keep at most one of the two
    // visible.
    PanelCmy.setBounds(0, 158, 254, 112);
    PanelCmy.hide();
    CMYHost.setBounds(4, 4, 140, 90);
    HostGraphicControl(CMY, CMYHost);
    struct Spin {
        platform::SpinEdit& edit;
        const char* name;
        int max;
        int top;
    };
    // Hue runs 0 to 359 and lightness and saturation 0 to 100; HLSColorChange scales the last two
    // by 0.01, so they act as percentages. ApplySpinToHls holds typed values to these bounds.
    for (const Spin& s : {Spin{spEditHue, "spEditHue", 359, 8}, Spin{spEditLig, "spEditLig", 100, 38},
                          Spin{spEditSat, "spEditSat", 100, 68}}) {
        s.edit.name = s.name;
        s.edit.setBounds(186, s.top, 60, 21);
        s.edit.setMinValue(0);
        s.edit.setMaxValue(s.max);
    }
    // Each CMY channel runs 0 to 255.
    for (const Spin& s : {Spin{spEditCyan, "spEditCyan", 255, 8}, Spin{spEditMagenta, "spEditMagenta", 255, 38},
                          Spin{spEditYellow, "spEditYellow", 255, 68}}) {
        s.edit.name = s.name;
        s.edit.setBounds(176, s.top, 70, 21);
        s.edit.setMinValue(0);
        s.edit.setMaxValue(s.max);
    }
    const std::pair<platform::Label*, std::uint32_t> cmyLabels[] = {
        {&CyanLabel, 0xFFFF00}, {&MagentaLabel, 0xFF00FF}, {&YellowLabel, 0x00FFFF}};
    // The label tops step by 30 from 10 (10, 40, 70), one row for each CMY spin edit at 8, 38 and
    // 68.
    int top = 10;
    for (const auto& [label, colour] : cmyLabels) {
        label->setBounds(156, top, 14, 15);
        platform::Font f = label->font();
        f.color = colour;
        f.bold = true;
        label->setFont(f);
        top += 30;
    }

    PantonePanel.name = "PantonePanel";
    PantonePanel.setBounds(0, 160, 254, 41);
    PantoneComboBx.name = "PantoneComboBx";
    PantoneComboBx.setBounds(8, 10, 238, 21);
    ButtonPanel.name = "ButtonPanel";
    ButtonPanel.setBounds(0, 271, 254, 41);
    sbOK.name = "sbOK";
    sbOK.setBounds(8, 8, 75, 25);
    sbCancel.name = "sbCancel";
    sbCancel.setBounds(90, 8, 75, 25);
    sbDelete.name = "sbDelete";
    sbDelete.setBounds(172, 8, 75, 25);

    // Creation: texts, the first book, white.
    LoadWindowTexts(*this, Strings, "UserColorData", "User Color Data");
    Label4.setCaption(Text(1, "Name"));
    Label5.setCaption(Text(2, "Color Book"));
    Label6.setCaption(Text(3, "Search"));
    LabelSearch.setCaption(Text(4, "Not Found"));
    sbOK.setCaption(StringTableText(CommonStrings, 7, "OK"));
    sbCancel.setCaption(StringTableText(CommonStrings, 8, "Cancel"));
    sbDelete.setCaption(StringTableText(CommonStrings, 22, "Delete"));
    // These defaults hold only until FormShow, which sets the book and swatch again on every show.
    cbColorBook.setItemIndex(0);
    ShowSwatch(kWhite);

    EditName.onClick = [this] {
        EditName.selectAll();
        EditName.setFocus();
    };
    // Enter in any of these edits acts as OK. The key is zeroed after sbOkDelClick(0) runs.
    const auto enterIsOk = [this](int& key, platform::ShiftState) {
        if (key == platform::keys::Enter) {
            key = 0;
            sbOkDelClick(0);
        }
    };
    EditName.onKeyDown = enterIsOk;
    EditSearch.onKeyDown = enterIsOk;
    spEditHue.onKeyDown = enterIsOk;
    spEditLig.onKeyDown = enterIsOk;
    spEditSat.onKeyDown = enterIsOk;
    cbColorBook.onChange = [this] { cbColorBookChange(); };
    EditSearch.onChange = [this] { EditSearchChange(); };
    stHlsCmy.onClick = [this] { stHlsCmyClick(); };
    sbOK.onClick = [this] { sbOkDelClick(0); };
    sbDelete.onClick = [this] { sbOkDelClick(1); };
    sbCancel.onClick = [this] { sbCancelClick(); };
    PantoneComboBx.onChange = [this] { PantoneComboBxChange(); };
    // Each handler captures its own edit pointer, so one lambda body serves all six spin edits.
    for (platform::SpinEdit* e : {&spEditHue, &spEditLig, &spEditSat, &spEditCyan, &spEditMagenta, &spEditYellow})
        e->onClick = [e] {
            e->setFocus();
            e->selectAll();
        };
    spEditHue.onChange = [this] { ApplySpinToHls(spEditHue, &TVHLS::SetHue); };
    spEditLig.onChange = [this] { ApplySpinToHls(spEditLig, &TVHLS::SetLig); };
    spEditSat.onChange = [this] { ApplySpinToHls(spEditSat, &TVHLS::SetSat); };
    // An empty text is skipped, so clearing a field leaves the CMY editor unchanged rather than
    // setting it to 0.
    spEditCyan.onChange = [this] { if (!spEditCyan.text().empty()) CMY.SetCyan(Whole(spEditCyan)); };
    spEditMagenta.onChange = [this] { if (!spEditMagenta.text().empty()) CMY.SetMagenta(Whole(spEditMagenta)); };
    spEditYellow.onChange = [this] { if (!spEditYellow.text().empty()) CMY.SetYellow(Whole(spEditYellow)); };
    // The editor writes back into its spin edit. The spin edit's onChange then calls the matching
    // HLS or CMY setter with that value.
    HLS.OnHueChange = [this](TGraphicControl*) { spEditHue.setValue(HLS.Hue()); };
    HLS.OnLigChange = [this](TGraphicControl*) { spEditLig.setValue(HLS.Lig()); };
    HLS.OnSatChange = [this](TGraphicControl*) { spEditSat.setValue(HLS.Sat()); };
    HLS.OnColorChange = [this](TGraphicControl*) { HLSColorChange(); };
    CMY.OnCyanChange = [this](TGraphicControl*) { spEditCyan.setValue(CMY.Cyan()); };
    CMY.OnMagentaChange = [this](TGraphicControl*) { spEditMagenta.setValue(CMY.Magenta()); };
    CMY.OnYellowChange = [this](TGraphicControl*) { spEditYellow.setValue(CMY.Yellow()); };
    CMY.OnColorChange = [this](TGraphicControl*) { CMYColorChange(); };
    onShow = [this] { FormShow(); };

    // The book list is filled once at creation; only the selection changes later.
    FillPantoneBooks();
    ArrangePanels();
}

TUserColorDataForm::~TUserColorDataForm() = default;

std::string TUserColorDataForm::Text(int index, const char* fallback) const
{
    return StringTableText(Strings, index, fallback);
}

// Any caption other than the not-found text counts as found, so the answer follows whatever
// EditSearchChange or PantoneComboBxChange set last.
bool TUserColorDataForm::Found() const { return LabelSearch.caption() != Text(4, "Not Found"); }

void TUserColorDataForm::FillPantoneBooks()
{
    IPantoneBooks* books = Books();
    PantoneComboBx.setItems(books ? books->BookNames() : std::vector<std::string>());
    const int shown = books ? books->ShownBook() : -1;
    // Picks the shown book if there is one, otherwise the first item, and -1 when the list is
    // empty.
    PantoneComboBx.setItemIndex(shown >= 0 ? shown : (PantoneComboBx.items().empty() ? -1 : 0));
}

void TUserColorDataForm::ShowSwatch(TColor colour)
{
    UserShape.setBrushColor(colour);
    UserShape.repaint();
}

void TUserColorDataForm::ShowColorInHLS() { HLS.SetColor(RGBToTColor(Colour)); }
void TUserColorDataForm::ShowColorInCMY() { CMY.SetColor(RGBToTColor(Colour)); }

// Action is set to 2 before DataFormAction, so the owner can fill Entry and EditingEntry in that
// call; everything after reads them.
void TUserColorDataForm::FormShow()
{
    Action = 2;
    if (owner_)
        owner_->DataFormAction(*this);
    if (EditingEntry) {
        // When the kind maps to no book (-1), the previous book choice and ColorEditable are kept.
        const int book = BookIndexOfKind(Entry.Kind, Entry.Page);
        if (book >= 0) {
            cbColorBook.setItemIndex(book);
            ColorEditable = book == ucbNormal;
        }
        EditName.setText(Entry.Name);
        Colour = Entry.Color;
        // The reserved byte is cleared on every assignment to Colour in this class.
        Colour.rgbReserved = 0;
    } else {
        cbColorBook.setItemIndex(ucbNormal);
        ColorEditable = true;
        EditName.setText("Undefined");
        Colour = RGBQUAD{255, 255, 255, 0};
    }
    ShowSwatch(RGBToTColor(Colour));
    ShowColorInHLS();
    ShowColorInCMY();
    // Run directly so the search field and panel layout match the book just chosen.
    cbColorBookChange();
    EditName.selectAll();
    EditName.setFocus();
}

void TUserColorDataForm::cbColorBookChange()
{
    BookIndex = cbColorBook.itemIndex();
    // An index outside the books (for example -1 when nothing is selected) only rearranges the
    // panels.
    if (BookIndex < 0 || BookIndex > ucbPTTextile) {
        ArrangePanels();
        return;
    }
    // The mask is cleared before the text is set and reapplied at the end, so the text is not held
    // to the previous book's mask.
    EditSearch.setEditMask({});
    EditSearch.setText({});
    ColorEditable = BookIndex == ucbNormal;
    // A code is shown only for an existing entry whose colour is not white; a new entry or a white
    // one leaves the field blank.
    if (EditingEntry && !IsWhite(Colour)) {
        std::string code;
        if (BookIndex == ucbPantone) {
            // Only the owner's library switches the page-layout book; the
            // modal edit of that window never does.
            const auto items = PantoneComboBx.items();
            const auto at = std::find(items.begin(), items.end(), Entry.BookName);
            if (owner_ && at != items.end() && Books()) {
                PantoneComboBx.setItemIndex(static_cast<int>(at - items.begin()));
                Books()->SelectBook(PantoneComboBx.text(), PantoneComboBx.itemIndex());
            }
            // The code comes from the entry's stored name text, not from a new search.
            code = PantoneSearchCode(Entry.PantoneColorName);
        } else if (IColourCodeBook* book = CodeBook(BookIndex)) {
            code = SearchFieldCode(BookIndex, book->CodeOf(Entry.Page, Entry.Number));
        }
        EditSearch.setText(code);
    }
    EditSearch.setEditMask(SearchMaskOf(BookIndex));
    ArrangePanels();
}

void TUserColorDataForm::EditSearchChange()
{
    const std::string text = EditSearch.text();
    // An empty text or either of these two fixed texts returns at once, leaving the label, the
    // swatch and Colour as they were.
    if (text.empty() || text == "  -    " || text == "  -  :  ")
        return;
    bool found = false;
    if (BookIndex == ucbPantone) {
        // The hit is copied into SearchColor, from which ResultEntry later takes the name and book
        // texts.
        if (IPantoneBooks* books = Books(); books && books->FindBookColor(text, SearchColor)) {
            found = true;
            Colour = SearchColor.Rgb;
            Colour.rgbReserved = 0;
            BookPage = SearchColor.Page;
            BookNumber = SearchColor.Number;
        }
    } else if (BookIndex != ucbNormal) {
        const IColourCodeBook* book = CodeBook(BookIndex);
        if (const std::optional<TBookCodeHit> hit = book ? book->FindCode(text) : std::nullopt) {
            found = true;
            Colour = hit->Colour;
            Colour.rgbReserved = 0;
            BookPage = hit->Page;
            BookNumber = hit->Number;
            PrinterHuePage = hit->HuePage;
            PrinterNumber = hit->LightNumber;
            PrinterStep = hit->SatStep;
        }
    }
    // For a normal colour the search never changes the label or swatch.
    if (BookIndex != ucbNormal) {
        if (found) {
            LabelSearch.setCaption(Text(5, "Found"));
            ShowSwatch(RGBToTColor(Colour));
        } else {
            LabelSearch.setCaption(Text(4, "Not Found"));
            ShowSwatch(kWhite);
        }
    }
    // When nothing is found, Colour keeps its previous value. The visible editor is loaded from it
    // while the swatch shows white.
    if (CmyShown)
        ShowColorInCMY();
    else
        ShowColorInHLS();
}

// The base layout follows ColorEditable: 312 high with the editor, or 200 with the buttons at 159.
// The ucbPantone book then raises the window to 233 with the buttons at 191 and shows its book
// list.
void TUserColorDataForm::ArrangePanels()
{
    PantonePanel.hide();
    PanelCmy.hide();
    if (ColorEditable) {
        setClientHeight(312);
        ButtonPanel.setTop(271);
        // Leaving a non-editable book always returns to the HLS editor.
        CmyShown = false;
        stHlsCmy.setCaption("HLS");
        PanelHls.show();
    } else {
        setClientHeight(200);
        ButtonPanel.setTop(159);
        stHlsCmy.setCaption("No Change");
        PanelHls.hide();
    }
    // This reads the combo box itself rather than BookIndex.
    if (cbColorBook.itemIndex() == ucbPantone) {
        PantonePanel.show();
        PantonePanel.bringToFront();
        setClientHeight(233);
        ButtonPanel.setTop(191);
    }
}

void TUserColorDataForm::stHlsCmyClick()
{
    // A book colour cannot be edited, so the caption stays "No Change".
    if (!ColorEditable)
        return;
    CmyShown = !CmyShown;
    stHlsCmy.setCaption(CmyShown ? "CMY" : "HLS");
    PanelHls.setVisible(!CmyShown);
    PanelCmy.setVisible(CmyShown);
    if (CmyShown)
        ShowColorInCMY();
    else
        ShowColorInHLS();
}

// A typed value out of range is held to the bound first. For example, hue 400 becomes 359,
// setValue runs this handler again, and SetHue then receives 359.
void TUserColorDataForm::ApplySpinToHls(platform::SpinEdit& edit, void (TVHLS::*set)(int))
{
    if (edit.text().empty())
        return;
    const int value = Whole(edit);
    const int held = std::clamp(value, static_cast<int>(edit.minValue()), static_cast<int>(edit.maxValue()));
    if (held != value) {
        edit.setValue(held); // runs this handler again with the held value
        return;
    }
    (HLS.*set)(held);
}

// Hue stays in degrees; lightness 50 and saturation 100 are passed as 0.5 and 1.0.
void TUserColorDataForm::HLSColorChange()
{
    // A colour found in a book keeps the book's exact red, green and blue;
    // only a normal colour takes the editor's whole-number values.
    if (ColorEditable)
        Colour = HLS2RGBQUAD(HLS.Hue(), HLS.Lig() * 0.01, HLS.Sat() * 0.01);
    // The swatch always follows the editor, even when Colour keeps a book colour.
    ShowSwatch(HLS.Color());
}

void TUserColorDataForm::CMYColorChange()
{
    const TColor c = CMY.Color();
    // Bits 16 to 23 of c go to the first RGBQUAD field and bits 0 to 7 to the third. For example,
    // 0x0000FF gives 255 in the third field.
    Colour = RGBQUAD{static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                     static_cast<std::uint8_t>(c & 0xFF), 0};
    ShowSwatch(c);
}

// Tag 0 is OK and tag 1 is Delete; Action takes the tag only after all checks pass.
void TUserColorDataForm::sbOkDelClick(int tag)
{
    const auto refuse = [](const std::string& message) {
        platform::Dialogs::Beep();
        platform::Dialogs::Message(platform::MessageKind::Warning, message, platform::Buttons::Ok, "Warning");
    };
    if (tag == 1) {
        // Delete needs only a current entry.
        if (!EditingEntry) {
            platform::Dialogs::Beep();
            return;
        }
    } else {
        const std::string name = EditName.text();
        // "Undefined" is the placeholder set for a new entry, so it is refused like an empty name.
        if (name.empty() || name == "Undefined") {
            refuse(StringTableText(MessageStrings, 0, "Please enter a name."));
            EditName.setText({});
            EditName.setFocus();
            return;
        }
        // Only an owned window checks for duplicate names; the modal use has no one to ask.
        if (owner_ && owner_->NameExists(name)) {
            refuse(StringTableText(MessageStrings, 4, "This name already exists."));
            EditName.setText({});
            EditName.setFocus();
            return;
        }
        // A book colour needs a found code before it can be stored.
        if (BookIndex != ucbNormal && !Found()) {
            refuse(Text(6, "The color code was not found."));
            EditSearch.setFocus();
            return;
        }
    }
    Action = tag;
    if (owner_)
        owner_->DataFormAction(*this);
    // The owner has already acted on the entry before the window is hidden or the modal run ends.
    Finish(platform::ModalResult::Ok);
}

void TUserColorDataForm::sbCancelClick() { Finish(platform::ModalResult::Cancel); }

// The modal window ends its run with the result. An owned window is only hidden, so the same
// instance serves the next show.
void TUserColorDataForm::Finish(platform::ModalResult result)
{
    if (!owner_) {
        setModalResult(result);
        return;
    }
    hideForm();
    owner_->DataFormHidden();
}

// A new book makes any earlier hit meaningless, so the search text, the label and the swatch are
// reset before the book is switched.
void TUserColorDataForm::PantoneComboBxChange()
{
    EditSearch.setEditMask({});
    EditSearch.setText({});
    EditSearch.setEditMask(SearchMaskOf(ucbPantone));
    LabelSearch.setCaption(Text(4, "Not Found"));
    ShowSwatch(kWhite);
    EditSearch.setFocus();
    if (IPantoneBooks* books = Books())
        books->SwitchToBook(PantoneComboBx.text(), PantoneComboBx.itemIndex());
}

TUserColorEntry TUserColorDataForm::ResultEntry() const
{
    TUserColorEntry e;
    // The name is cut to one less than kNameField.
    e.Name = CutTextToField(EditName.text(), TUserColorEntry::kNameField - 1);
    e.Kind = KindOfBookIndex(BookIndex);
    e.Color = Colour;
    // Page and number are set only for a book colour; a normal colour keeps the entry's defaults.
    if (BookIndex != ucbNormal) {
        e.Page = static_cast<std::uint16_t>(BookPage);
        e.Number = static_cast<std::uint8_t>(BookNumber);
    }
    // The texts come from SearchColor, which holds the last hit of a ucbPantone search.
    if (e.HasPantoneTexts()) {
        e.PantoneColorName = CutTextToField(SearchColor.PantoneColorName, TUserColorEntry::kTextField - 1);
        e.BookName = CutTextToField(SearchColor.BookName, TUserColorEntry::kTextField - 1);
    }
    return e;
}

TColorData TUserColorDataForm::EntryAsColorData() const
{
    const TUserColorEntry e = ResultEntry();
    TColorData c;
    // Only the low 16 bits of the kind are passed to SetKind.
    c.SetKind(static_cast<std::uint16_t>(e.Kind & 0xFFFF));
    c.Page = e.Page;
    c.Number = e.Number;
    c.Rgb = e.Color;
    c.ColorName = e.Name;
    if (c.HasPantoneTexts()) {
        c.PantoneColorName = e.PantoneColorName;
        c.BookName = e.BookName;
    }
    return c;
}

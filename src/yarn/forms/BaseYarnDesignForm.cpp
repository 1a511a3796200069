/*
 * A modal dialog that edits one ply of a designed yarn: its fill type, colour list, per-colour
 * density or length, count and unit, twist direction and amount, and hair effect. The constructor
 * builds and lays out every control, loads the language texts and binds each event to a member
 * handler. FormShow copies the ply from Infor into Model and the controls, the handlers change
 * Model as the user works, and btnOKClick writes Model back into Infor only when the colour shares
 * are complete. The flags Updating and showingCell_ keep changes the window makes itself from
 * being taken as user input.
 */
#include "yarn/forms/BaseYarnDesignForm.h"

#include "common/Common.h"
#include "common/forms/GraphicControlHost.h"
#include "common/Helpers.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YarnData.h"

#include <optional>
#include <string>

namespace {

// Key code of Enter: it moves focus to O.K from the count and hair-effect boxes and stores the
// typed value in edDenLen.
constexpr int kEnter = 13;

// The list position is the unit index kept in Model.UnitIndex and passed to CountUnitCode, and
// CountNotation tests positions 3 and 4, so reordering the items changes what each index means.
const std::vector<std::string> kUnitItems = {"Common [Tex]",   "Chemical Fibers [Denier]", "Cotton [Cotton]",
                                             "Worsted, Silk [Worsted]", "Woolen [Woolen]", "Linen [Linen]"};

// Worked example: count 30 with unit index 3 gives "1/30"; with unit index 0 it gives "30/1".
std::string CountNotation(int count, int unitIndex)
{
    // Worsted and Y.S.W. write the count as 1/n.
    return (unitIndex == 3 || unitIndex == 4 ? "1/" : "") + std::to_string(count) +
           (unitIndex == 3 || unitIndex == 4 ? "" : "/1");
}

} // namespace

// Members are constructed in their header order, not this list's, so a parent such as gbColor,
// pcColor or a tab sheet must stay declared before the controls that take its address.
TBaseYarnDesignForm::TBaseYarnDesignForm()
    : platform::Form(platform::FormKind::Dialog), lnType(this, "Type :"), IbUnit(this, "Unit :"),
      cbUnit(this, platform::ComboBox::Style::DropDownList), cbType(this, platform::ComboBox::Style::DropDownList),
      gbColor(this, " Color "), Label1(&gbColor, "Number of Color :"), seColors(&gbColor),
      Label2(&gbColor, "Color Table :"), cgTableHost(&gbColor), sbTable(&gbColor), pcColor(&gbColor),
      tsPalette(&pcColor, "Palette"), tsCMY(&pcColor, "CMY"), tsHLS(&pcColor, "HLS"),
      tsDensityLength(&pcColor, "None"), DIB256PaletteHost(&tsPalette), CMYHost(&tsCMY), HLSHost(&tsHLS),
      shChoiceColor(&tsDensityLength), Label4(&tsDensityLength, "ChoiceIndex"), lbChoiceIndex(&tsDensityLength, "1"),
      edDenLen(&tsDensityLength), lbDenLen(&tsDensityLength), GroupBox1(this, "Data"), Label6(&GroupBox1, "Method :"),
      stTwist(&GroupBox1, "S Direction"), lbTPI(&GroupBox1, "TPI :"), seTPI(&GroupBox1), Label5(&GroupBox1, "Count :"),
      lbCount(&GroupBox1, "5/1"), lbUnit(&GroupBox1, "Tex"), seCount(&GroupBox1),
      cbHairEffect(&GroupBox1, "Hair Effect"), btnOK(this, "O.K"), btnCancel(this, "Cancel")
{
    name = "BaseYarnDesignForm";
    setCaption("BaseYarnDesignForm");
    setClientSize(452, 436);
    // Gives the window a palette of its own, so palette_ points at a usable palette even if
    // SetPalette is never called.
    ownPalette_.SetKivPalette({});

    lnType.setBounds(12, 14, 60, 16);
    cbType.name = "cbType";
    cbType.setBounds(76, 10, 130, 22);
    cbType.setItems({"Normal", "Melange", "Rainbow"});
    IbUnit.setBounds(220, 14, 50, 16);
    cbUnit.name = "cbUnit";
    cbUnit.setBounds(272, 10, 170, 22);
    cbUnit.setItems(kUnitItems);

    gbColor.setBounds(8, 40, 436, 250);
    Label1.setBounds(10, 22, 120, 16);
    seColors.name = "seColors";
    seColors.setBounds(132, 18, 60, 22);
    seColors.setMinValue(1);
    seColors.setMaxValue(32);
    seColors.setValue(1);
    // Only the Melange and Rainbow types take several colours; cbTypeChange enables the box for
    // them.
    seColors.setEnabled(false);
    Label2.setBounds(10, 50, 120, 16);
    cgTableHost.name = "cgTable";
    cgTableHost.setBounds(10, 70, 180, 150);
    HostGraphicControl(cgTable, cgTableHost);
    // The table starts with one cell; showCells resizes it to the model's colour count.
    cgTable.SetColorCount(1);
    cgTable.SetOutline(true);
    sbTable.name = "sbTable";
    sbTable.setBounds(10, 222, 180, 16);
    sbTable.setEnabled(false);
    pcColor.name = "pcColor";
    pcColor.setBounds(200, 16, 228, 226);
    DIB256PaletteHost.name = "DIB256Palette";
    DIB256PaletteHost.setBounds(4, 4, 214, 186);
    HostGraphicControl(DIB256Palette, DIB256PaletteHost);
    DIB256Palette.SetNumXSquares(7);
    DIB256Palette.SetNumYSquares(4);
    CMYHost.name = "CMY";
    CMYHost.setBounds(4, 4, 214, 186);
    HostGraphicControl(CMY, CMYHost);
    HLSHost.name = "HLS";
    HLSHost.setBounds(4, 4, 214, 186);
    HostGraphicControl(HLS, HLSHost);
    shChoiceColor.setShape(platform::Shape::Kind::Ellipse);
    shChoiceColor.setBounds(10, 10, 40, 40);
    Label4.setBounds(60, 12, 80, 16);
    lbChoiceIndex.name = "lbChoiceIndex";
    lbChoiceIndex.setBounds(150, 12, 40, 16);
    edDenLen.name = "edDenLen";
    edDenLen.setBounds(60, 40, 80, 22);
    edDenLen.setText("0");
    lbDenLen.name = "lbDenLen";
    lbDenLen.setBounds(146, 44, 50, 16);
    // The density/length page stays disabled for the Normal type; cbTypeChange renames and enables
    // it for Melange or Rainbow.
    tsDensityLength.setTabEnabled(false);

    GroupBox1.setBounds(8, 296, 436, 96);
    Label6.setBounds(10, 24, 70, 16);
    stTwist.name = "stTwist";
    stTwist.setBounds(84, 22, 110, 18);
    // The twist direction is a label switched by clicking it (stTwistClick), so it takes no focus.
    stTwist.setFocusable(false);
    lbTPI.name = "lbTPI";
    lbTPI.setBounds(10, 58, 60, 16);
    seTPI.name = "seTPI";
    seTPI.setBounds(84, 54, 80, 22);
    seTPI.setMinValue(1);
    seTPI.setMaxValue(10000);
    seTPI.setValue(5);
    Label5.setBounds(220, 24, 60, 16);
    lbCount.name = "lbCount";
    lbCount.setBounds(282, 24, 60, 16);
    lbUnit.name = "lbUnit";
    lbUnit.setBounds(350, 24, 70, 16);
    seCount.name = "seCount";
    seCount.setBounds(282, 54, 80, 22);
    seCount.setMinValue(1);
    seCount.setMaxValue(2000);
    seCount.setValue(5);
    cbHairEffect.name = "cbHairEffect";
    cbHairEffect.setBounds(220, 80, 160, 16);

    btnOK.name = "btnOK";
    btnOK.setBounds(250, 400, 90, 28);
    btnCancel.name = "btnCancel";
    btnCancel.setBounds(350, 400, 90, 28);
    // Cancel closes with a Cancel result and leaves Infor untouched, since only btnOKClick writes
    // the ply.
    btnCancel.setCancel(true);
    btnCancel.setModalResult(platform::ModalResult::Cancel);

    // The captions below and the handlers' texts are read from this table by index, each with an
    // English text passed alongside.
    LoadLanguageTable(Texts, "BaseYarnDesign");
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    // The values stand out from their captions: the count and the chosen
    // colour's number in blue, the twist direction sunken in purple, the
    // twist unit in red; the four show in the language's font.
    const auto languageFont = [](platform::Label& label, std::optional<platform::Color> colour) {
        // The label's own font gets the language face; a null colour keeps the colour the label
        // already has.
        platform::Font lf = label.font();
        ApplyLanguageFont(lf);
        if (colour)
            lf.color = *colour;
        label.setFont(lf);
    };
    languageFont(lbCount, platform::colors::Blue);
    languageFont(lbChoiceIndex, platform::colors::Blue);
    languageFont(stTwist, platform::colors::Purple);
    languageFont(lbUnit, std::nullopt);
    stTwist.setBevel(platform::Bevel::Lowered);
    // lbTPI keeps the form font and is only turned red; clicking it switches between TPI and TPM.
    platform::Font red = lbTPI.font();
    red.color = platform::colors::Red;
    lbTPI.setFont(red);
    lnType.setCaption(StringTableText(Texts, 0, "Type :"));
    gbColor.setCaption(StringTableText(Texts, 1, " Color "));
    Label1.setCaption(StringTableText(Texts, 2, "Number of Color :"));
    Label2.setCaption(StringTableText(Texts, 3, "Color Table :"));
    tsPalette.setCaption(StringTableText(Texts, 4, "Palette"));
    GroupBox1.setCaption(StringTableText(Texts, 5, "Data"));
    Label6.setCaption(StringTableText(Texts, 6, "Method :"));
    Label5.setCaption(StringTableText(Texts, 7, "Count :"));
    cbHairEffect.setCaption(StringTableText(Texts, 9, "Hair Effect"));
    btnOK.setCaption(StringTableText(Texts, 10, "O.K"));
    btnCancel.setCaption(StringTableText(Texts, 11, "Cancel"));
    stTwist.setCaption(StringTableText(Texts, 12, "S Direction"));

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    cbUnit.onChange = [this] { cbUnitChange(); };
    cbType.onChange = [this] { cbTypeChange(); };
    seColors.onChange = [this] { seColorsChange(); };
    cgTable.OnMouseDown = [this](TGraphicControl*, TMouseButton, TShiftState, int x, int y) {
        cgTableMouseDown(x, y);
    };
    // The scroll position is the first cell the grid shows.
    sbTable.onChange = [this] { cgTable.SetPos(sbTable.position()); };
    pcColor.onChange = [this] { pcColorChange(); };
    DIB256Palette.OnDblClick = [this](TGraphicControl*) { DIB256PaletteDblClick(); };
    CMY.OnColorChange = [this](TGraphicControl*) { CMYColorChange(); };
    HLS.OnColorChange = [this](TGraphicControl*) { HLSColorChange(); };
    edDenLen.onKeyDown = [this](int& key, platform::ShiftState) { edDenLenKeyDown(key); };
    seCount.onChange = [this] { seCountChange(); };
    // Enter only moves focus to O.K; the user still has to press it to close.
    seCount.onKeyDown = [this](int& key, platform::ShiftState) {
        if (key == kEnter)
            btnOK.setFocus();
    };
    cbHairEffect.onKeyDown = [this](int& key, platform::ShiftState) {
        if (key == kEnter)
            btnOK.setFocus();
    };
    stTwist.onClick = [this] { stTwistClick(); };
    lbTPI.onClick = [this] { lbTPIClick(); };
    btnOK.onClick = [this] { btnOKClick(); };
}

TBaseYarnDesignForm::~TBaseYarnDesignForm() = default;

void TBaseYarnDesignForm::SetPalette(TPalette* palette)
{
    // A null palette falls back to ownPalette_, so palette() never dereferences null.
    palette_ = palette ? palette : &ownPalette_;
    DIB256Palette.SetPalette(palette_);
}

// Bit 7 of unitCode is the indirect flag and the low seven bits are the unit, so 0x83 sets an
// indirect unit 3. The unit reaches the ply only when Infor is already set, so Infor must be
// assigned first; the inch flag goes to Model either way and picks Inch or Cm for Rainbow lengths.
void TBaseYarnDesignForm::SetCountUnit(bool inch, std::uint8_t unitCode)
{
    if (Infor) {
        Infor->CountUnit.SetIndirect((unitCode & 0x80) != 0);
        Infor->CountUnit.SetUnit(unitCode & 0x7F);
    }
    Model.LengthInInch = inch;
}

// Resets the choice and type, starts new colours at the first free palette entry, binds the
// palette chooser to palette_ again and preselects its entry 2.
void TBaseYarnDesignForm::FormCreate()
{
    Model.ChoiceIndex = 0;
    Model.CurrentType = 0;
    Model.NextPaletteIndex = kFirstNewColorEntry;
    DIB256Palette.SetPalette(palette_);
    DIB256Palette.SetChoiceIndex(2);
    TwistDirection = 0;
    Updating = false;
}

void TBaseYarnDesignForm::FormShow()
{
    // Does nothing without Infor. Order matters below: the unit index is set before seCountChange
    // builds the count text, Updating is raised around seColors.setValue so seColorsChange does
    // not act before LoadFromInfor fills the model, and cbTypeChange runs after the load because
    // it reads the model's lists.
    if (!Infor)
        return;
    Model.UnitIndex = CountUnitIndex(Infor->CountUnit);
    cbUnit.setItemIndex(Model.UnitIndex);
    // A stored type above 2 has no entry in the type list and shows as Normal.
    cbType.setItemIndex(Infor->YarnType <= 2 ? Infor->YarnType : 0);
    Model.CurrentType = cbType.itemIndex();
    Updating = true;
    seColors.setValue(Infor->ColorCount);
    Updating = false;
    Model.LoadFromInfor(*Infor, palette());
    cbTypeChange();
    TwistDirection = Infor->TwistDirection ? 1 : 0;
    stTwist.setCaption(StringTableText(Texts, TwistDirection ? 13 : 12, TwistDirection ? "Z Direction" : "S Direction"));
    TwistInTPI = Infor->IsTwistInTPI();
    // The box shows whichever twist unit the ply stores, TPI or TPM, and the caption below names
    // it.
    seTPI.setValue(TwistInTPI ? Infor->GetTPI() : Infor->GetTPM());
    lbTPI.setCaption(TwistInTPI ? "TPI :" : "TPM :");
    cbHairEffect.setChecked(Infor->Hair != 0);
    seCount.setValue(Infor->Count);
    // Called directly so lbCount shows the loaded count in the loaded unit's notation.
    seCountChange();
    lbUnit.setCaption(CountUnitName(Infor->CountUnit));
    btnOK.setFocus();
}

// Repaints every cell from the current colour list, or all cells in NormalColor when the type has
// no list. 17 cells fit without scrolling; with 20 colours the scroll bar runs from 0 to 3.
void TBaseYarnDesignForm::showCells()
{
    const int n = Model.ColorCount();
    cgTable.SetColorCount(n);
    const auto* list = Model.CurrentList();
    for (int i = 0; i < n; ++i)
        cgTable.ReDrawCell(i, list ? (*list)[static_cast<std::size_t>(i)].Color.GetColor() : Model.NormalColor.GetColor());
    const bool scroll = n > 17;
    sbTable.setEnabled(scroll);
    if (scroll)
        sbTable.setRange(0, n - 17);
}

// Updating is held for the whole method so setting seColors here is not taken as the user changing
// the count. Model.ShowType switches the model to the chosen type and returns its colour count;
// the choice then goes back to the first colour and the table scrolls to its start.
void TBaseYarnDesignForm::cbTypeChange()
{
    Updating = true;
    const int n = Model.ShowType(cbType.itemIndex(), palette());
    seColors.setValue(n);
    showCells();
    switch (Model.CurrentType) {
    case yarnfill::Melange:
        seColors.setEnabled(true);
        tsDensityLength.setCaption("Density");
        tsDensityLength.setTabEnabled(true);
        lbDenLen.setCaption("%");
        break;
    case yarnfill::Rainbow:
        seColors.setEnabled(true);
        tsDensityLength.setCaption("Length");
        tsDensityLength.setTabEnabled(true);
        // The length unit follows the inch flag given by SetCountUnit.
        lbDenLen.setCaption(Model.LengthInInch ? "Inch" : "Cm");
        break;
    default:
        seColors.setEnabled(false);
        tsDensityLength.setCaption("None");
        tsDensityLength.setTabEnabled(false);
        lbDenLen.setCaption("");
        break;
    }
    edDenLen.setText(Model.ValueText(0));
    sbTable.setPosition(0);
    Model.ChoiceIndex = 0;
    lbChoiceIndex.setCaption("1");
    Updating = false;
}

void TBaseYarnDesignForm::seColorsChange()
{
    // Skipped while the window itself sets the box, while the box is empty during typing, and for
    // a type with no colour list. The model may settle on a count other than the one typed, and
    // the box is then set to it.
    if (Updating || seColors.text().empty() || !Model.CurrentList())
        return;
    Updating = true;
    const int n = Model.SetColorCount(static_cast<int>(seColors.value()), palette());
    if (seColors.value() != n)
        seColors.setValue(n);
    showCells();
    lbChoiceIndex.setCaption(std::to_string(Model.ChoiceIndex + 1));
    edDenLen.setText(Model.ValueText(0));
    Updating = false;
}

void TBaseYarnDesignForm::cgTableMouseDown(int x, int y)
{
    const int cell = cgTable.GetColorIndex(x, y);
    // A click that maps to no cell of the model's colours, negative or past the count, changes
    // nothing.
    if (cell < 0 || cell >= Model.ColorCount())
        return;
    Model.ChoiceIndex = cell;
    lbChoiceIndex.setCaption(std::to_string(cell + 1));
    showChoice();
}

void TBaseYarnDesignForm::pcColorChange() { showChoice(); }

// Shows the chosen colour on the open page: CMY and HLS get it with showingCell_ raised so their
// change events do not store it back, and the density/length page shows its swatch and value. The
// palette page shows nothing here.
void TBaseYarnDesignForm::showChoice()
{
    const TColorData* c = Model.ChoiceColor();
    if (!c)
        return;
    const TColor colour = c->GetColor();
    showingCell_ = true;
    if (pcColor.activePage() == &tsCMY)
        CMY.SetColor(colour);
    else if (pcColor.activePage() == &tsHLS)
        HLS.SetColor(colour);
    showingCell_ = false;
    if (pcColor.activePage() == &tsDensityLength) {
        shChoiceColor.setBrushColor(colour);
        edDenLen.setText(Model.ValueText(Model.ChoiceIndex));
    }
}

// Stores a colour picked in the CMY or HLS control into the chosen cell. The colour's low byte is
// passed first, then the next two, so 0x00336699 splits into 0x99, 0x66, 0x33.
void TBaseYarnDesignForm::storeChoiceColor(TColor colour)
{
    if (showingCell_)
        return;
    TColorData* c = Model.ChoiceColor();
    if (!c)
        return;
    c->SetNormal(static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                 static_cast<std::uint8_t>(colour >> 16));
    cgTable.ReDrawCell(Model.ChoiceIndex, colour);
}

// Double-clicking a palette square copies that palette entry's colour data into the chosen cell
// and repaints it.
void TBaseYarnDesignForm::DIB256PaletteDblClick()
{
    TColorData* c = Model.ChoiceColor();
    if (!c)
        return;
    c->Copy(palette().GetColorData(DIB256Palette.ChoiceIndex));
    cgTable.ReDrawCell(Model.ChoiceIndex, c->GetColor());
}

void TBaseYarnDesignForm::CMYColorChange() { storeChoiceColor(CMY.Color()); }

void TBaseYarnDesignForm::HLSColorChange() { storeChoiceColor(HLS.Color()); }

void TBaseYarnDesignForm::edDenLenKeyDown(int& key)
{
    // Only Enter with text present stores the value for the chosen colour.
    if (key != kEnter || edDenLen.text().empty())
        return;
    // A text that is not a number raises the conversion error, which the
    // handler's guard shows; nothing is stored and the box keeps the text.
    const double value = platform::StrToFloat(edDenLen.text());
    // A number above the limit is refused without a word: the stored value
    // comes back.
    if (!Model.SetChoiceValue(value))
        edDenLen.setText(Model.ValueText(Model.ChoiceIndex));
}

void TBaseYarnDesignForm::cbUnitChange()
{
    // lbUnit is named from the unit code of the newly chosen index.
    Model.UnitIndex = cbUnit.itemIndex();
    lbUnit.setCaption(CountUnitName(CountUnitCode(Model.UnitIndex)));
}

void TBaseYarnDesignForm::seCountChange()
{
    if (seCount.text().empty())
        return;
    lbCount.setCaption(CountNotation(static_cast<int>(seCount.value()), Model.UnitIndex));
}

void TBaseYarnDesignForm::stTwistClick()
{
    // Toggles between 0 (S, text 12) and 1 (Z, text 13); the ply gets the value only on O.K.
    TwistDirection = TwistDirection ? 0 : 1;
    stTwist.setCaption(StringTableText(Texts, TwistDirection ? 13 : 12, TwistDirection ? "Z Direction" : "S Direction"));
}

void TBaseYarnDesignForm::lbTPIClick()
{
    // Only the flag and caption change; the number in seTPI stays as typed and is written back
    // with the new unit flag.
    TwistInTPI = !TwistInTPI;
    lbTPI.setCaption(TwistInTPI ? "TPI :" : "TPM :");
}

void TBaseYarnDesignForm::btnOKClick()
{
    // Without Infor nothing happens and the window stays open.
    if (!Infor)
        return;
    if (!Model.SharesComplete()) {
        // Shares that do not total 100 would be cut or left short by the
        // picture: the window stays open and the ply as it was.
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   StringTableText(Texts, 14, "The shares of the colours must total 100 %."));
        return;
    }
    // WriteBack takes the count, hair effect, twist direction, twist unit flag and twist value
    // from the controls; the Ok result then closes the window.
    Model.WriteBack(*Infor, static_cast<std::int32_t>(seCount.value()), cbHairEffect.checked(), TwistDirection,
                    TwistInTPI, static_cast<std::int32_t>(seTPI.value()));
    setModalResult(platform::ModalResult::Ok);
}

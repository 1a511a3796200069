#pragma once
// The user colour data window: the small dialog in which the user defines one
// user colour — its name, the colour book it comes from, its code in that
// book (looked up while it is typed) and, for a normal colour, the colour
// itself with an HLS or a CMY editor.
//
// Two uses:
// - As a tool window of the user colour library window, which owns one
//   instance for its whole life and implements IUserColorDataOwner: the
//   window calls DataFormAction when it is shown (Action 2: hand over Entry
//   for an existing entry) and at OK (Action 0) or Delete (Action 1), and asks
//   the owner whether a name is taken. The owner reads EditName's text,
//   BookIndex, the colour bytes, the printer numbers, BookPage, BookNumber
//   and SearchColor's PANTONE texts, or simply ResultEntry().
// - Modally, by the page-layout colour library window for one colour: no
//   owner; the window edits the entry handed over in Entry and
//   EntryAsColorData gives the edited colour.
//
// It never switches the book of the page-layout colour library window when it
// is created: its PANTONE list only shows which book that window holds.

#include "colour/ColorData.h"
#include "colour/UserColorCodes.h"
#include "colour/UserColorLibrary.h"
#include "colour/VCMY.h"
#include "colour/VHLS.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"

#include <functional>
#include <string>
#include <vector>

class TUserColorDataForm;

// A colour record as the entry the data window edits: its colour name, kind,
// page, number, colour and PANTONE texts.
TUserColorEntry EntryOfColorData(const TColorData& colour);

// What the data window asks of the page-layout colour books: the names in
// the page-layout window's book list and the one it shows, the choice of a
// book, and the search of a tag text in the book shown.
class IPantoneBooks {
public:
    virtual ~IPantoneBooks() = default;
    virtual std::vector<std::string> BookNames() const = 0;
    // The index of the book shown in BookNames, -1 for none.
    virtual int ShownBook() const = 0;
    // Chooses the book of that name and list index.
    virtual void SelectBook(const std::string& name, int index) = 0;
    // The same, made the current book and shown as the book list shows it.
    virtual void SwitchToBook(const std::string& name, int index) = 0;
    // The first colour of the shown book one of whose tag texts holds the
    // text (case ignored), copied into `record`; false when none does.
    virtual bool FindBookColor(const std::string& text, TColorData& record) = 0;
};

// What the user colour library window gives the data window it owns.
class IUserColorDataOwner {
public:
    virtual ~IUserColorDataOwner() = default;
    // Action 2: the window is being shown (hand over Entry when editing);
    // 0: store the entry described by the window; 1: delete the current entry.
    virtual void DataFormAction(TUserColorDataForm& form) = 0;
    // True when an entry other than the current one has the name.
    virtual bool NameExists(const std::string& name) const = 0;
    // The window was hidden: take the focus back.
    virtual void DataFormHidden() {}
    // The page-layout colour books (asked for at every use, so the window
    // keeps no pointer to books that may go).
    virtual IPantoneBooks* PantoneBooks() = 0;
};

class TUserColorDataForm : public platform::Form {
public:
    // An owned window takes its books from the owner; the modal one (no
    // owner) is given the books of the window that shows it.
    explicit TUserColorDataForm(IUserColorDataOwner* owner = nullptr, IPantoneBooks* books = nullptr);
    ~TUserColorDataForm() override;

    TStringTable Strings; // section UserColorData

    platform::Panel PanelRegister{this};
    platform::Label Label4{&PanelRegister}, Label5{&PanelRegister}, Label6{&PanelRegister};
    platform::Edit EditName{&PanelRegister};
    platform::ComboBox cbColorBook{&PanelRegister, platform::ComboBox::Style::DropDownList};
    platform::MaskEdit EditSearch{&PanelRegister};

    platform::Panel PanelShape{this};
    platform::Shape UserShape{&PanelShape};
    platform::Label LabelSearch{&PanelShape};
    platform::Label stHlsCmy{&PanelShape};

    platform::Panel PanelHls{this};
    platform::Panel HLSHost{&PanelHls};
    TVHLS HLS;
    platform::SpinEdit spEditHue{&PanelHls}, spEditLig{&PanelHls}, spEditSat{&PanelHls};

    platform::Panel PanelCmy{this};
    platform::Panel CMYHost{&PanelCmy};
    TVCMY CMY;
    platform::SpinEdit spEditCyan{&PanelCmy}, spEditMagenta{&PanelCmy}, spEditYellow{&PanelCmy};
    platform::Label CyanLabel{&PanelCmy, "C"}, MagentaLabel{&PanelCmy, "M"}, YellowLabel{&PanelCmy, "Y"};

    platform::Panel PantonePanel{this};
    platform::ComboBox PantoneComboBx{&PantonePanel, platform::ComboBox::Style::DropDownList};

    platform::Panel ButtonPanel{this};
    platform::Button sbOK{&ButtonPanel}, sbCancel{&ButtonPanel}, sbDelete{&ButtonPanel};

    int BookIndex = ucbNormal;
    bool ColorEditable = true;
    bool CmyShown = false;
    // The colour in the entry's byte order: blue, green, red, reserved.
    RGBQUAD Colour{255, 255, 255, 0};
    int PrinterHuePage = 0, PrinterNumber = 0, PrinterStep = 0;
    int BookPage = 0;
    int BookNumber = 0;
    int Action = 2;
    bool EditingEntry = false;
    // The entry being edited: set by the owner's hand-over (Action 2) or,
    // for the modal use, before showing.
    TUserColorEntry Entry;
    TColorData SearchColor;

    // The colour edited, as the page-layout library's rewrite takes it: the
    // entry the window now describes (its kind, name, page, number, colour
    // and, for kind 6 or 22, the PANTONE texts).
    TColorData EntryAsColorData() const;
    // The entry the window describes, as the user colour library stores it.
    TUserColorEntry ResultEntry() const;

    void FormShow();
    void cbColorBookChange();
    void EditSearchChange();
    void stHlsCmyClick();
    void sbOkDelClick(int tag);
    void sbCancelClick();
    void PantoneComboBxChange();
    void ShowColorInHLS();
    void ShowColorInCMY();
    void ArrangePanels();
    // Fills the PANTONE list from the page-layout window's book list and
    // selects the book that window holds, without switching it.
    void FillPantoneBooks();

private:
    void ApplySpinToHls(platform::SpinEdit& edit, void (TVHLS::*set)(int));
    void HLSColorChange();
    void CMYColorChange();
    void ShowSwatch(TColor colour);
    void Finish(platform::ModalResult result);
    std::string Text(int index, const char* fallback) const;
    bool Found() const;

    IPantoneBooks* Books() const { return owner_ ? owner_->PantoneBooks() : books_; }

    IUserColorDataOwner* owner_;
    IPantoneBooks* books_;
    bool updating_ = false;
};

#pragma once
// The base yarn window: the modal editor of one ply of the designed yarn.
// The designer points `Infor` at the ply, gives it the working palette and
// the unit (SetCountUnit) and shows it; only O.K writes the ply, Cancel
// leaves it as it was. What the window edits lives in `Model`
// (yarn/BaseYarnModel.h); the window shows it and passes the user's input on.

#include "colour/DIB256Palette.h"
#include "colour/Palette.h"
#include "colour/VCMY.h"
#include "colour/VColorGrid.h"
#include "colour/VHLS.h"
#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StdControls.h"
#include "yarn/BaseYarnModel.h"

class TInfor;

class TBaseYarnDesignForm : public platform::Form {
public:
    TBaseYarnDesignForm();
    ~TBaseYarnDesignForm() override;

    // The palette the colours come from (the working palette); null keeps
    // the window's own grey palette.
    void SetPalette(TPalette* palette);
    void SetCountUnit(bool inch, std::uint8_t unitCode);

    void FormCreate();
    void FormShow();
    void cbUnitChange();
    void cbTypeChange();
    void seColorsChange();
    void cgTableMouseDown(int x, int y);
    void pcColorChange();
    void DIB256PaletteDblClick();
    void CMYColorChange();
    void HLSColorChange();
    void edDenLenKeyDown(int& key);
    void seCountChange();
    void stTwistClick();
    void lbTPIClick();
    void btnOKClick();

    platform::Label lnType, IbUnit;
    platform::ComboBox cbUnit, cbType;
    platform::GroupBox gbColor;
    platform::Label Label1;
    platform::SpinEdit seColors;
    platform::Label Label2;
    platform::Panel cgTableHost;
    TVColorGrid cgTable;
    platform::ScrollBar sbTable;
    platform::PageControl pcColor;
    platform::TabSheet tsPalette, tsCMY, tsHLS, tsDensityLength;
    platform::Panel DIB256PaletteHost, CMYHost, HLSHost;
    TDIB256Palette DIB256Palette;
    TVCMY CMY;
    TVHLS HLS;
    platform::Shape shChoiceColor;
    platform::Label Label4, lbChoiceIndex;
    platform::Edit edDenLen;
    platform::Label lbDenLen;
    platform::GroupBox GroupBox1;
    platform::Label Label6, stTwist, lbTPI;
    platform::SpinEdit seTPI;
    platform::Label Label5, lbCount, lbUnit;
    platform::SpinEdit seCount;
    platform::CheckBox cbHairEffect;
    platform::Button btnOK, btnCancel;

    TStringTable Texts;
    TInfor* Infor = nullptr;
    BaseYarnModel Model;
    bool Updating = false;
    std::uint8_t TwistDirection = 0;
    bool TwistInTPI = true;

private:
    const TPalette& palette() const { return *palette_; }
    void showCells();
    void showChoice();
    void storeChoiceColor(TColor colour);

    TPalette ownPalette_;
    TPalette* palette_ = &ownPalette_;
    // Set while the window puts a cell's colour into the CMY or HLS control:
    // the control's echo must not replace the exact colour.
    bool showingCell_ = false;
};

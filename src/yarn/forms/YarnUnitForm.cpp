/*
 * Builds the modal count unit dialog: six radio buttons stacked in a group box, OK and Cancel
 * buttons carrying their modal results, and captions from the "YarnUnit" language table. FormShow
 * must run after the caller has set Unit and Allowed; it enables the buttons and checks the one
 * for Unit. After OK, btnOKClick writes the checked button's index back to Unit.
 */
#include "yarn/forms/YarnUnitForm.h"

#include "common/Common.h"

TYarnUnitForm::TYarnUnitForm()
    : platform::Form(platform::FormKind::Dialog), btnOK(this, "O.K"), btnCancel(this, "Cancel"), gbUnit(this)
{
    name = "YarnUnitForm";
    setCaption("Yarn Unit");
    setClientSize(237, 264);
    gbUnit.name = "gbUnit";
    gbUnit.setBounds(12, 8, 213, 206);
    for (std::size_t i = 0; i < rb.size(); ++i) {
        rb[i] = std::make_unique<platform::RadioButton>(&gbUnit);
        rb[i]->name = "rb" + std::to_string(i);
        // Rows are 29 pixels apart from y 24, so the sixth button (i = 5) starts at 169 and ends
        // at 191, inside the 206-high group box.
        rb[i]->setBounds(20, 24 + static_cast<int>(i) * 29, 180, 22);
    }
    btnOK.name = "btnOK";
    btnOK.setBounds(24, 226, 85, 28);
    btnOK.setDefault(true);
    btnOK.setModalResult(platform::ModalResult::Ok);
    btnCancel.name = "btnCancel";
    btnCancel.setBounds(128, 226, 85, 28);
    btnCancel.setCancel(true);
    btnCancel.setModalResult(platform::ModalResult::Cancel);

    LoadLanguageTable(Texts, "YarnUnit");
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    setCaption(StringTableText(Texts, 17, "Yarn Unit"));
    gbUnit.setCaption(StringTableText(Texts, 17));
    btnOK.setCaption(StringTableText(Texts, 9, "O.K"));
    btnCancel.setCaption(StringTableText(Texts, 10, "Cancel"));
    // Button captions come from entries 11 to 16, while entry 17 is the title shared by the window
    // and the group box.
    for (std::size_t i = 0; i < rb.size(); ++i)
        rb[i]->setCaption(StringTableText(Texts, 11 + static_cast<int>(i)));

    onShow = [this] { FormShow(); };
    btnOK.onClick = [this] { btnOKClick(); };
}

void TYarnUnitForm::FormShow()
{
    const int i0 = CountUnitIndex(Unit);
    for (std::size_t i = 0; i < rb.size(); ++i) {
        // Button 0 is enabled whatever Allowed holds. A Unit whose index falls on a disabled
        // button leaves every button unchecked.
        const bool allowed = i == 0 || Allowed[i] == 1;
        rb[i]->setEnabled(allowed);
        if (allowed && static_cast<int>(i) == i0)
            rb[i]->setChecked(true);
    }
}

void TYarnUnitForm::btnOKClick()
{
    // With no unit checked (the incoming unit is not offered) the incoming
    // unit stays.
    for (std::size_t i = 0; i < rb.size(); ++i)
        if (rb[i]->checked()) {
            // The first checked button wins, and its index is turned back into a unit code.
            Unit = CountUnitCode(static_cast<int>(i));
            return;
        }
}

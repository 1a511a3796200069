// The count units of the designer: the total count from the plies, the unit
// window, the ply and unit labels, and the limits of the twist and hair
// fields.

#include "yarn/forms/YarnDesignForm.h"

#include "platform/ui/Application.h"
#include "yarn/forms/YarnUnitForm.h"

#include <algorithm>

// ComputeTotalCount does the arithmetic, and its results go into the form's fields.
// ChooseCountField then picks the value the count edit shows from the edit's current value,
// CountValue and the computed total. It is told whether the call came from the count edit and
// whether a unit was just chosen. CountLock is 1 only while seCount is being set, and UnitChanged
// is read once here and then cleared.
void TYarnDesignForm::ComputeTotalCount(bool fromCountEdit)
{
    const TotalCount total = ::ComputeTotalCount(PlyInfor, PlyCount, CountUnit, LoadedVersion);
    SameUnit = total.SameUnit ? 1 : 0;
    UnitInUse = total.UnitInUse;
    PlyCountValue = total.PlyCountValue;
    CountLock = 1;
    const double shown = ChooseCountField(fromCountEdit, seCount.value(), CountValue, total.Total, UnitChanged != 0);
    seCount.setValue(shown);
    UnitChanged = 0;
    CountLock = 0;
}

bool TYarnDesignForm::PlyUnitDiffers() const { return ::PlyUnitDiffers(PlyInfor, PlyCount, CountUnit); }

std::string TYarnDesignForm::PlyLabel(const TInfor& ply, int k, YarnCountUnit unit) const
{
    return ::PlyLabel(ply, k, unit);
}

std::string TYarnDesignForm::PlyUnitLabel(const TInfor& ply, YarnCountUnit unit) const
{
    return ::PlyUnitLabel(ply, unit, LoadedVersion);
}

void TYarnDesignForm::UpdateUnitLabels()
{
    lbUnit.setCaption(CountUnitName(CountUnit));
    lbSameUnit.setCaption(CountUnitName(CountUnit));
    // A LengthUnit of 2 shows centimetres; any other value shows inches.
    lbLengthUnit.setCaption(LengthUnit == 2 ? "Cm" : "Inch");
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const TInfor* ply = PlyInfor[i].get();
        if (!ply)
            continue;
        lbYarn[i]->setCaption(PlyLabel(*ply, k, CountUnit));
        lbYarnUnit[i]->setCaption(PlyUnitLabel(*ply, CountUnit));
        if (!cbSameUnit.checked())
            lbYarnUnit[i]->show();
        // EqualPlies is only ever cleared here, never set. Once one neighbouring pair differs, it
        // stays 0; for plies of 20, 20 and 30 in one unit it drops at k = 3.
        if (k > 1 && EqualPlies && PlyInfor[i - 1]) {
            const TInfor& before = *PlyInfor[i - 1];
            // Units are compared by their names, not their values, so two units with the same name
            // count as equal.
            if (CountUnitName(ply->CountUnit) != CountUnitName(before.CountUnit) || ply->Count != before.Count)
                EqualPlies = 0;
        }
    }
    // With one unit over every ply, the per-ply unit button goes away. The shared unit label
    // appears only while the same-unit box is ticked.
    if (SameUnit) {
        sbCountUnit.hide();
        if (cbSameUnit.checked())
            lbSameUnit.show();
    } else {
        sbCountUnit.show();
    }
}

// With allUnits, every unit is offered and the choice is written into each existing ply. Otherwise
// only the units in UnitInUse are offered, and the choice clears UnitInUse and marks UnitChanged.
// The window is freed and the count and labels are redone whether the user confirms or cancels.
void TYarnDesignForm::openUnitWindow(platform::Button& button, int dx, bool allUnits)
{
    auto* window = platform::CreateForm<TYarnUnitForm>();
    for (std::size_t i = 0; i < window->Allowed.size(); ++i)
        window->Allowed[i] = allUnits ? 1 : UnitInUse[i];
    // The window opens dx pixels right of the button's right edge, level with its top, in screen
    // coordinates.
    const platform::Point at = button.parent()->clientToScreen({button.left() + button.width() + dx, button.top()});
    window->setLeft(at.x);
    window->setTop(at.y);
    window->Unit = CountUnit;
    if (window->showModal() == platform::ModalResult::Ok) {
        CountUnit = window->Unit;
        if (allUnits) {
            SameUnit = 1;
            lbSameUnit.show();
            for (int i = 0; i < PlyCount; ++i)
                if (PlyInfor[static_cast<std::size_t>(i)])
                    PlyInfor[static_cast<std::size_t>(i)]->CountUnit = CountUnit;
        } else {
            UnitInUse.fill(0);
            UnitChanged = 1;
        }
    }
    platform::Form::Free(window);
    ComputeTotalCount(false);
    UpdateUnitLabels();
}

void TYarnDesignForm::sbCountUnitClick() { openUnitWindow(sbCountUnit, 20, false); }

void TYarnDesignForm::sbSameUnitClick() { openUnitWindow(sbSameUnit, 25, true); }

void TYarnDesignForm::cbSameUnitClick()
{
    const bool same = cbSameUnit.checked();
    sbSameUnit.setVisible(same);
    if (!same)
        lbSameUnit.hide();
    // The clamp keeps k inside the four unit labels even when PlyCount is out of range.
    for (int k = 1; k <= std::clamp(PlyCount, 0, 4); ++k)
        lbYarnUnit[static_cast<std::size_t>(k - 1)]->setVisible(!same);
    UpdateUnitLabels();
}

void TYarnDesignForm::lbTPIClick()
{
    TwistInTPI = TwistInTPI ? 0 : 1;
    lbTPI.setCaption(TwistInTPI ? "TPI" : "TPM");
}

void TYarnDesignForm::seTPIChange()
{
    // Only TPI is capped at 99; TPM has no limit here. An empty edit is left alone.
    if (!seTPI.text().empty() && TwistInTPI && seTPI.value() > 99)
        seTPI.setValue(99);
}

void TYarnDesignForm::seHairChange(platform::SpinEdit& edit)
{
    if (edit.text().empty())
        return;
    // Hair values are held between 0 and 100.
    if (edit.value() > 100)
        edit.setValue(100);
    else if (edit.value() < 0)
        edit.setValue(0);
}

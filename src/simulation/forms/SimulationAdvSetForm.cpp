/*
 * Edits the open design's simulation record directly from a tool window kept on top. The
 * constructor lays out three group boxes and binds every handler. FormCreate loads the captions
 * from the string table and then copies the record into the controls. ShowSettings runs again on
 * show, activate and paint. While it runs, the showing_ flag stops the handlers, which the control
 * setters may fire, from writing back. Outside it, each handler writes its one field as soon as
 * the user changes a control.
 */
#include "simulation/forms/SimulationAdvSetForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"

#include <algorithm>

// Set by code outside this file; the destructor clears it only when it still points at the
// instance being destroyed.
TSimulationAdvSetForm* SimulationAdvSetForm = nullptr;

TSimulationAdvSetForm::TSimulationAdvSetForm()
    : platform::Form(platform::FormKind::ToolWindow), Data(CurrentDesign().simulation), gbOptimize(this),
      cbNoOptimize(&gbOptimize), gbDraw(this), cbColorOnColor(&gbDraw), cbrandomness(&gbDraw), gbSpandexSet(this),
      rgEffect(&gbSpandexSet), lbPower(&gbSpandexSet), tbPower(&gbSpandexSet), cbInvert(&gbSpandexSet)
{
    name = "SimulationAdvSetForm";
    setClientSize(320, 262);
    setStayOnTop(true);

    gbOptimize.name = "gbOptimize";
    gbOptimize.setBounds(8, 4, 304, 46);
    cbNoOptimize.name = "cbNoOptimize";
    cbNoOptimize.setBounds(12, 18, 280, 20);

    gbDraw.name = "gbDraw";
    gbDraw.setBounds(8, 54, 304, 70);
    cbColorOnColor.name = "cbColorOnColor";
    cbColorOnColor.setBounds(12, 18, 280, 20);
    cbrandomness.name = "cbrandomness";
    cbrandomness.setBounds(12, 42, 280, 20);

    gbSpandexSet.name = "gbSpandexSet";
    gbSpandexSet.setBounds(8, 128, 304, 128);
    rgEffect.name = "rgEffect";
    rgEffect.setBounds(8, 16, 288, 42);
    // Three columns hold the three effect items that FormCreate sets, side by side.
    rgEffect.setColumns(3);
    lbPower.name = "lbPower";
    lbPower.setBounds(10, 68, 60, 16);
    tbPower.name = "tbPower";
    tbPower.setBounds(72, 62, 224, 32);
    // The track bar's 0..10 range is the range of values tbPowerChange can write into Intensity.
    tbPower.setRange(0, 10);
    tbPower.setFrequency(1);
    cbInvert.name = "cbInvert";
    cbInvert.setBounds(12, 100, 280, 20);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { ShowSettings(); };
    onActivate = [this] { ShowSettings(); };
    // Re-showing on paint keeps the controls in step with a record changed by other windows, such
    // as the simulation window's Reset.
    onPaint = [this] { ShowSettings(); };
    cbNoOptimize.onClick = [this] { cbNoOptimizeClick(); };
    cbColorOnColor.onClick = [this] { cbColorOnColorClick(); };
    rgEffect.onClick = [this] { rgEffectClick(); };
    tbPower.onChange = [this] { tbPowerChange(); };
    cbInvert.onClick = [this] { cbInvertClick(); };
    cbrandomness.onClick = [this] { cbrandomnessClick(); };
}

TSimulationAdvSetForm::~TSimulationAdvSetForm()
{
    // Another window registered meanwhile keeps its pointer; only a pointer to this instance is
    // cleared.
    if (SimulationAdvSetForm == this)
        SimulationAdvSetForm = nullptr;
}

void TSimulationAdvSetForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Simulation Adv", "Advanced Settings");
    ApplyFonts();
    const auto text = [this](int index) { return StringTableText(Strings, index); };
    gbOptimize.setCaption(text(1));
    cbNoOptimize.setCaption(text(2));
    gbSpandexSet.setCaption(text(3));
    rgEffect.setCaption(text(4));
    // The item order decides the stored value: text(5) is Effect 0, text(6) is 1 and text(7) is 2.
    rgEffect.setItems({text(5), text(6), text(7)});
    lbPower.setCaption(text(8));
    cbInvert.setCaption(text(9));
    cbColorOnColor.setCaption(text(10));
    gbDraw.setCaption(text(11));
    cbrandomness.setCaption(text(12));
    ShowSettings();
}

void TSimulationAdvSetForm::ApplyFonts()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
}

void TSimulationAdvSetForm::ShowSettings()
{
    // A setter below that triggers a paint, and with it ShowSettings, returns here at once instead
    // of re-entering.
    if (showing_)
        return;
    showing_ = true;
    // The box shows the opposite of the field: checked means Optimize is 0, and unchecked means
    // any other value.
    cbNoOptimize.setChecked(Data.Optimize == 0);
    cbColorOnColor.setChecked(Data.ColorOnColor != 0);
    // An effect the window does not offer (from a damaged file) selects none
    // of the items and stays in the record as it is.
    rgEffect.setItemIndex(Data.Effect >= 0 && Data.Effect < rgEffect.count() ? Data.Effect : -1);
    tbPower.setPosition(Data.Intensity);
    cbInvert.setChecked(Data.Invert != 0);
    cbrandomness.setChecked(Data.Randomness != 0);
    showing_ = false;
}

void TSimulationAdvSetForm::cbNoOptimizeClick()
{
    // Inverse mapping, as in ShowSettings: checked stores 0 and unchecked stores 1.
    if (!showing_)
        Data.Optimize = cbNoOptimize.checked() ? 0 : 1;
}

void TSimulationAdvSetForm::cbColorOnColorClick()
{
    if (!showing_)
        Data.ColorOnColor = cbColorOnColor.checked() ? 1 : 0;
}

void TSimulationAdvSetForm::rgEffectClick()
{
    // Index -1 (no item selected) is never stored, so an effect outside 0..2 read from a file
    // stays untouched until the user picks an item.
    if (!showing_ && rgEffect.itemIndex() >= 0)
        Data.Effect = rgEffect.itemIndex();
}

void TSimulationAdvSetForm::tbPowerChange()
{
    if (!showing_)
        Data.Intensity = tbPower.position();
}

void TSimulationAdvSetForm::cbInvertClick()
{
    if (!showing_)
        Data.Invert = cbInvert.checked() ? 1 : 0;
}

void TSimulationAdvSetForm::cbrandomnessClick()
{
    if (!showing_)
        Data.Randomness = cbrandomness.checked() ? 1 : 0;
}

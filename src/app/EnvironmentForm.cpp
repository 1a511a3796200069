/*
 * A dialog that edits Environment.ini under DataDir: the interface language, the global font, the
 * needle number kept as KivMaxWidth, and the layer mode. FormCreate applies the language font and
 * sets captions from the Environment string table. FormShow loads the layer mode and needle number
 * from the file. Each change handler checks its value and writes it through store. store reports a
 * failed write and, for every setting except the layer mode, says a restart is needed.
 */
#include "app/EnvironmentForm.h"

#include "app/EnvironmentSettings.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"

TEnvironment* Environment = nullptr;

namespace {

// kRestartNote and kWriteFailed index MessageStrings, while kNotListed indexes this form's own
// Environment table.
constexpr int kRestartNote = 74;     // Message: the setting takes effect after a restart
constexpr int kWriteFailed = 69;     // Message: an error occurred while writing the file
constexpr int kNotListed = 6;        // Environment: choose one of the listed values

void placeLabel(platform::Label& label, int left, int top)
{
    label.setBounds(left, top, label.width(), label.height());
}

} // namespace

TEnvironment::TEnvironment()
    : platform::Form(platform::FormKind::Dialog), pnBack(this), lbLanguage(&pnBack),
      LanguageComboBox(&pnBack, platform::ComboBox::Style::DropDownList),
      lbFont(&pnBack), sbFont(&pnBack), lbMaxWidth(&pnBack), cbMaxWidth(&pnBack), LayerMode(&pnBack)
{
    name = "Environment";
    setClientSize(196, 287);
    setStayOnTop(true);

    pnBack.setAlign(platform::Align::Client);
    placeLabel(lbLanguage, 20, 11);
    LanguageComboBox.name = "LanguageComboBox";
    LanguageComboBox.setBounds(20, 32, 150, 21);
    LanguageComboBox.setItems(environment::Languages());
    placeLabel(lbFont, 20, 64);
    sbFont.name = "sbFont";
    sbFont.setBounds(20, 86, 150, 25);
    placeLabel(lbMaxWidth, 20, 125);
    cbMaxWidth.name = "cbMaxWidth";
    cbMaxWidth.setBounds(20, 146, 150, 21);
    cbMaxWidth.setItems(environment::NeedleNumbers());
    LayerMode.name = "LayerMode";
    LayerMode.setBounds(20, 185, 151, 76);
    LayerMode.setItems({"Layer", "GB"});

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    LanguageComboBox.onSelect = [this] { LanguageComboBoxChange(); };
    sbFont.onClick = [this] { sbFontClick(); };
    cbMaxWidth.onSelect = [this] { cbMaxWidthChange(); };
    cbMaxWidth.onKeyPress = [this](char& key) { cbMaxWidthKeyPress(key); };
    LayerMode.onClick = [this] { LayerModeClick(); };
}

TEnvironment::~TEnvironment() = default;

void TEnvironment::FormCreate()
{
    // The form and its four fixed captions get the language font; the two combo boxes and
    // LayerMode keep their own.
    for (platform::Control* c : std::initializer_list<platform::Control*>{this, &lbFont, &sbFont, &lbLanguage,
                                                                          &lbMaxWidth}) {
        platform::Font f = c->font();
        ApplyLanguageFont(f);
        c->setFont(f);
    }
    setBounds(100, 100, width(), height());
    LanguageComboBox.setText(LanguageName);

    // Captions come from indices 0 to 5 of the table loaded here. Index 6 is the not-listed
    // warning used by the change handlers.
    LoadLanguageTable(strings_, "Environment");
    setCaption(StringTableText(strings_, 0));
    lbLanguage.setCaption(StringTableText(strings_, 1));
    lbFont.setCaption(StringTableText(strings_, 2));
    sbFont.setCaption(StringTableText(strings_, 3));
    lbMaxWidth.setCaption(StringTableText(strings_, 4));
    LayerMode.setCaption(StringTableText(strings_, 5));
}

void TEnvironment::FormShow()
{
    const platform::IniFile ini(settingsPath());
    // Any nonzero stored LayerMode shows as the second item. The flag makes LayerModeClick ignore
    // any click raised while the stored value is shown, so loading does not write it back.
    loadingLayerMode_ = true;
    LayerMode.setItemIndex(ini.readInteger("Environment", "LayerMode", 0) != 0 ? 1 : 0);
    loadingLayerMode_ = false;
    // The needle number the next start will read.
    cbMaxWidth.setText(std::to_string(ini.readInteger("Environment", "KivMaxWidth", 150)));
}

std::string TEnvironment::settingsPath() const { return JoinPath(DataDir, "Environment.ini"); }

// Opens the settings file and lets write do the work. A false return counts as a failed write,
// which shows an error and returns false. The restart note appears only after a successful write
// and only when announce is set.
bool TEnvironment::store(const std::function<bool(platform::IniFile&)>& write, bool announce)
{
    platform::IniFile ini(settingsPath());
    if (!write(ini)) {
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, kWriteFailed));
        return false;
    }
    if (announce)
        platform::Dialogs::ShowMessage(StringTableText(MessageStrings, kRestartNote));
    return true;
}

void TEnvironment::LanguageComboBoxChange()
{
    // Blank or whitespace-only text is ignored without a warning.
    if (LanguageComboBox.text().find_first_not_of(" \t") == std::string::npos)
        return;
    // Text that is not among the listed languages warns and writes nothing. A listed one is
    // replaced by the form ListedLanguage returns before it is stored.
    const std::optional<std::string> language = environment::ListedLanguage(LanguageComboBox.text());
    if (!language) {
        platform::Dialogs::Message(platform::MessageKind::Warning, StringTableText(strings_, kNotListed));
        return;
    }
    LanguageComboBox.setText(*language);
    store([&](platform::IniFile& ini) { return ini.writeString("Environment", "Language", *language); }, true);
}

void TEnvironment::sbFontClick()
{
    // Works on a copy, so cancelling the font dialog leaves GlobalFont untouched; GlobalFont is
    // created only when a font is confirmed.
    platform::Font chosen = GlobalFont ? *GlobalFont : platform::Font{};
    if (!platform::Dialogs::ChooseFont(chosen))
        return;
    if (!GlobalFont)
        GlobalFont = std::make_unique<platform::Font>();
    *GlobalFont = chosen;
    store(
        [&](platform::IniFile& ini) {
            SaveFontSetting(ini, *GlobalFont, "Font");
            // The face is only stored when the settings file could be written.
            return ini.readString("Font", "Name", "") == GlobalFont->name;
        },
        true);
}

void TEnvironment::cbMaxWidthChange()
{
    if (cbMaxWidth.text().find_first_not_of(" \t") == std::string::npos)
        return;
    const std::optional<std::int32_t> needles = environment::ListedNeedleNumber(cbMaxWidth.text());
    if (!needles) {
        platform::Dialogs::Message(platform::MessageKind::Warning, StringTableText(strings_, kNotListed));
        return;
    }
    store([&](platform::IniFile& ini) { return ini.writeInteger("Environment", "KivMaxWidth", *needles); }, true);
}

void TEnvironment::cbMaxWidthKeyPress(char& key)
{
    // Only Enter, key 13, commits the typed needle number. The key is cleared before the same
    // check the selection handler runs.
    if (key != 13)
        return;
    key = 0;
    cbMaxWidthChange();
}

void TEnvironment::LayerModeClick()
{
    // A negative itemIndex means nothing is selected, so nothing is written. The layer mode is
    // stored without the restart note.
    if (loadingLayerMode_ || LayerMode.itemIndex() < 0)
        return;
    const int index = LayerMode.itemIndex();
    store([&](platform::IniFile& ini) { return ini.writeInteger("Environment", "LayerMode", index); }, false);
}

#pragma once
// The environment settings window: language, program font face, the needle
// number the design chart draws across, and the bar numbering. Each value is
// written to Environment.ini as soon as it is chosen; language, needle number
// and numbering take effect at the next start, the font face at once for
// windows created later.
//
// The language is chosen from its list only. The needle-number list shows the
// stored value and stores a new one only when it is complete and one of the
// list's own, chosen from the list or confirmed with Enter; typing alone
// stores nothing, so a half-typed needle number never reaches the file.

#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <functional>
#include <string>

namespace platform { class IniFile; }

class TEnvironment : public platform::Form {
public:
    TEnvironment();
    ~TEnvironment() override;

    platform::Panel pnBack;
    platform::Label lbLanguage;
    platform::ComboBox LanguageComboBox;
    platform::Label lbFont;
    platform::Button sbFont;
    platform::Label lbMaxWidth;
    platform::ComboBox cbMaxWidth;
    platform::RadioGroup LayerMode;

    void FormCreate();
    void FormShow();
    // Store the chosen language.
    void LanguageComboBoxChange();
    void sbFontClick();
    // Store the list's text when it names a listed value (after a choice from
    // the list or Enter).
    void cbMaxWidthChange();
    void cbMaxWidthKeyPress(char& key);
    void LayerModeClick();

private:
    // Writes one value to Environment.ini; a failed write is reported and
    // false. `announce` shows the restart note after a successful write.
    bool store(const std::function<bool(platform::IniFile&)>& write, bool announce);
    std::string settingsPath() const;

    TStringTable strings_;
    // While the window selects the stored numbering, its click writes nothing.
    bool loadingLayerMode_ = false;
};

extern TEnvironment* Environment;

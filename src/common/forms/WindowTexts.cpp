/*
 * Gives a window the language font and its section's texts, taking table entry 0 as its caption.
 */
#include "common/forms/WindowTexts.h"

#include "common/Common.h"
#include "platform/ui/Form.h"

void LoadWindowTexts(platform::Form& form, TStringTable& table, const std::string& section,
                     const std::string& fallbackCaption)
{
    // Works on a copy of the form's font and sets it back, so what ApplyLanguageFont leaves alone
    // stays as it was.
    platform::Font font = form.font();
    ApplyLanguageFont(font);
    form.setFont(font);
    LoadLanguageTable(table, section);
    const std::string caption = StringTableText(table, 0);
    // An empty entry 0 counts as no caption text.
    form.setCaption(caption.empty() ? fallbackCaption : caption);
}

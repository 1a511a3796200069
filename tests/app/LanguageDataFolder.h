#pragma once
// A data folder for window tests: a scratch folder holding copies of the
// shipped language files, made the program's data folder in the chosen
// language with the shared tables loaded, as start-up leaves it. The program-
// wide state is put back when the object goes.

#include "common/Common.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <string>

namespace testenv {

class LanguageDataFolder {
public:
    explicit LanguageDataFolder(const std::string& language = "English")
        : savedDataDir_(DataDir), savedLanguage_(LanguageName), savedMessages_(MessageStrings),
          savedCommon_(CommonStrings)
    {
        for (const char* name : {"English.kdw", "Korean.kdw", "Chinese.kdw"})
            std::filesystem::copy_file(SourceDataFolder() + "/" + name, folder_.file(name));
        DataDir = folder_.path();
        LanguageName = language;
        MessageStrings.Load(DataDir, LanguageName, "Message");
        CommonStrings.Load(DataDir, LanguageName, "Common");
        if (GlobalFont)
            savedFont_ = *GlobalFont;
        hadFont_ = GlobalFont != nullptr;
    }

    ~LanguageDataFolder()
    {
        DataDir = savedDataDir_;
        LanguageName = savedLanguage_;
        MessageStrings = savedMessages_;
        CommonStrings = savedCommon_;
        if (hadFont_)
            GlobalFont = std::make_unique<platform::Font>(savedFont_);
        else
            GlobalFont.reset();
    }

    LanguageDataFolder(const LanguageDataFolder&) = delete;
    LanguageDataFolder& operator=(const LanguageDataFolder&) = delete;

    const ScratchFolder& folder() const { return folder_; }
    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    ScratchFolder folder_;
    std::string savedDataDir_, savedLanguage_;
    TStringTable savedMessages_, savedCommon_;
    platform::Font savedFont_;
    bool hadFont_ = false;
};

} // namespace testenv

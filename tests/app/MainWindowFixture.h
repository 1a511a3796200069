#pragma once
// Starts the program's windows headless on a data folder of the test's own,
// found through the registry value Defaultdir, with the program's language
// files in it.

#include "app/MainForm.h"
#include "app/StartupWindows.h"
#include "common/Common.h"
#include "common/Edition.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* f : {"English.kdw", "Korean.kdw", "Chinese.kdw"})
            std::filesystem::copy_file(testenv::SourceDataFolder() + "/" + f, data.file(f),
                                       std::filesystem::copy_options::overwrite_existing);
        platform::RegistryIni reg(RegistryKeyPath + "\\");
        reg.writeString("Common", "Defaultdir", data.path());
        reg.writeString("Common", "DefaultFontName", "");
        for (int i = 0; i <= 9; ++i)
            reg.writeString("Recent Files", std::to_string(i), "");
        SetEditionForTests(false);
        LanguageName = "English";
    }

    void TearDown() override
    {
        platform::Application::Instance()->destroyForms();
        ResetEditionQuery();
        // A start in Korean or Chinese left the toolkit's texts in that language.
        platform::Application::UseToolkitTranslation("");
        platform::Dialogs::SetPrinterSetupTexts("", "");
    }

    void start() { CreateStartupWindows(*platform::Application::Instance()); }
    void stop() { platform::Application::Instance()->destroyForms(); }

    void writeEnvironment(const std::string& section, const std::string& key, const std::string& value)
    {
        platform::IniFile(data.file("Environment.ini")).writeString(section, key, value);
    }

    // Types a text into an entry field and presses Enter.
    static void enter(platform::Edit& edit, const std::string& text)
    {
        edit.setText(text);
        edit.typeKey(13);
    }

    testenv::ScratchFolder data;
};

// The main window's design-file commands: Open/Save, saving and opening.

#include "app/MainForm.h"

#include "common/Common.h"
#include "platform/ui/Dialogs.h"

std::string TMain::DefaultExtensionFor(const std::string& name, std::uint8_t fileType)
{
    if (name.find('.') != std::string::npos)
        return name;
    static const char* const extensions[] = {".trc", ".kiv", ".dfc", ".k3d"};
    if (fileType > 3)
        return {};
    return name + extensions[fileType];
}

bool TMain::RunOpenSave()
{
    platform::FileDialogOptions options;
    options.filter = "Tricot Files(*.trc)|*.trc";
    options.defaultExt = "trc";
    options.initialDir = DataDir;
    if (!platform::Dialogs::SaveFile(options))
        return false;
    return SaveDesignFile(DefaultExtensionFor(options.fileName, 0), 0);
}

bool TMain::SaveDesignFile(const std::string&, std::uint8_t)
{
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 69));
    return false;
}

bool TMain::ReadDesignPreview(const std::string&, TDravinaBitmap*, MainData&) { return false; }

bool TMain::OpenDesignFile(const std::string&)
{
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 71));
    return false;
}

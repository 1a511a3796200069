#include "app/SplashForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Dialogs.h"

Tsplash* splash = nullptr;

Tsplash::Tsplash() : platform::Form(platform::FormKind::Captionless)
{
    name = "splash";
    setCaption("splash");
    setClientSize(434, 294);
    imgSplash.setAlign(platform::Align::Client);
    imgSplash.setStretch(true);
    onCreate = [this] { FormCreate(); };
}

Tsplash::~Tsplash()
{
    if (splash == this)
        splash = nullptr;
}

void Tsplash::FormCreate()
{
    // The main window has not fixed the data folder yet: find it the same way.
    std::string folder = platform::ExecutableFolder();
    const platform::RegistryIni reg(RegistryKeyPath + "\\");
    if (reg.valueExists("Common", "Defaultdir"))
        folder = reg.readString("Common", "Defaultdir", "");
    const std::string path = JoinPath(folder, "splash.bmp");
    if (imgSplash.loadFromFile(path))
        setClientSize(imgSplash.pictureWidth(), imgSplash.pictureHeight());
    else
        platform::Dialogs::Message(platform::MessageKind::Error, "Cannot open file \"" + path + "\".");
    centerOnScreen();
}

#include "app/SplashForm.h"

#include "common/Common.h"
#include "platform/ui/Dialogs.h"
#include "platform/sys/UserText.h"

Tsplash* splash = nullptr;

Tsplash::Tsplash() : platform::Form(platform::FormKind::Captionless)
{
    name = "splash";
    setCaption("splash");
    setClientSize(434, 294);
    imgSplash.setAlign(platform::Align::Client);
    imgSplash.setStretch(true);
    onCreate = [this] { FormCreate(); };
    onClose = [this](platform::CloseAction& action) { FormClose(action); };
}

void Tsplash::FormClose(platform::CloseAction& action)
{
    action = platform::CloseAction::Free;
}

Tsplash::~Tsplash()
{
    if (splash == this)
        splash = nullptr;
}

void Tsplash::FormCreate()
{
    // Before start-up has read the settings the program font is the default.
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    // The main window has not fixed the data folders yet: find them the same way.
    const std::string path = DataFile(FindDataFolders(), "splash.bmp");
    if (imgSplash.loadFromFile(path))
        setClientSize(imgSplash.pictureWidth(), imgSplash.pictureHeight());
    else
        platform::Dialogs::Message(platform::MessageKind::Error, "Cannot open file \"" + platform::IsolateUserText(path) + "\".");
    centerOnScreen();
}

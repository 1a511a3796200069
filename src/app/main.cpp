// Program entry: the splash, the application's windows in their order, the
// message loop.

#include "app/SplashForm.h"
#include "common/Common.h"
#include "common/Edition.h"
#include "platform/ui/Application.h"

#include "app/StartupWindows.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    splash = platform::CreateForm<Tsplash>();
    splash->showForm();
    splash->repaint();
    app.setTitle(kApplicationName);
    CreateStartupWindows(app);
    app.setTitle(FullTitle());
    return app.run();
}

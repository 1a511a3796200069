// Program entry: the application object, the windows in their order, the
// message loop.

#include "app/MainForm.h"
#include "common/Common.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(kApplicationName);
    app.createForm(Main);
    app.setTitle(std::string(kProductTitle) + " " + kVersionText);
    return app.run();
}

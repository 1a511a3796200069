// Program entry: the splash, the application's windows in their order, the
// message loop.

#include "app/SplashForm.h"
#include "common/Common.h"
#include "common/Edition.h"
#include "pictures/PictureClipboard.h"
#include "pictures/Printer.h"
#include "pictures/TextGlyphs.h"
#include "platform/sys/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ToolkitClipboard.h"
#include "platform/ui/ToolkitGlyphs.h"

#include "app/StartupWindows.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    platform::IgnoreFileSizeSignal();
    platform::DefaultChildSignal();
    try {
        platform::Application app(argc, argv);
        // Pictures draw text and reach the clipboard through the toolkit.
        platform::ToolkitTextGlyphs glyphs;
        SetTextGlyphs(&glyphs);
        platform::ToolkitPictureClipboard clipboard;
        SetPictureClipboard(&clipboard);
        // Printing goes to the system's print queues or to PDF files.
        platform::ToolkitPrinter printer;
        SetPrinter(&printer);
        splash = platform::CreateForm<Tsplash>();
        splash->showForm();
        splash->repaint();
        app.setTitle(kApplicationName);
        CreateStartupWindows(app);
        printer.SetPdfFolder(DataDir);
        app.setTitle(FullTitle());
        return app.run();
    } catch (const std::exception& e) {
        // What escapes start-up or the message loop is shown, and the program
        // ends normally; the standard error keeps it too.
        std::fprintf(stderr, "Lorvane: %s\n", e.what());
        platform::Dialogs::Message(platform::MessageKind::Error, e.what());
    } catch (...) {
        platform::ShowUnknownError("Lorvane", platform::CurrentExceptionCause());
    }
    return 0;
}

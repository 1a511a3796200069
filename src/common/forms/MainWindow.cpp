/*
 * Keeps the registered main window in a file-level pointer. CurrentDesign throws without one,
 * while RaiseDesignChange silently does nothing.
 */
#include "common/forms/MainWindow.h"

#include "document/DesignDocument.h"

#include <stdexcept>

namespace {
IMainWindow* mainWindow = nullptr;
}

IMainWindow* MainWindow() { return mainWindow; }
void SetMainWindow(IMainWindow* window) { mainWindow = window; }

DesignDocument& CurrentDesign()
{
    if (!mainWindow)
        throw std::logic_error("A window that shows the design was made before the main window");
    return mainWindow->document();
}

void RaiseDesignChange(DesignChange change, std::int32_t bar, const void* from)
{
    // The notice goes to the document's channel, not to any window directly.
    if (mainWindow)
        mainWindow->document().notices.Raise(change, bar, from);
}

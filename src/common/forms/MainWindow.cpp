#include "common/forms/MainWindow.h"

namespace {
IMainWindow* mainWindow = nullptr;
}

IMainWindow* MainWindow() { return mainWindow; }
void SetMainWindow(IMainWindow* window) { mainWindow = window; }

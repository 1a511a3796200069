#pragma once
// A scratch folder per test, removed afterwards, and the process-wide pinning
// that every test main does.

#include "support/ScratchFolder.h"

#include <string>

namespace testenv {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR into a fresh
// temporary folder, removed when the process ends; pins the C locale, seeds
// the program's random generator and sets the signals as the program does.
void PinProcess();

// The size of the screen that window tests run on, whatever the machine's.
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// The source copy of the data folder (language files, pictures).
std::string SourceDataFolder();

} // namespace testenv

#pragma once
// The windows the program creates at start-up, in their fixed order: later
// windows may use earlier ones while they are created. The stitch model of
// the run-in optimisation is installed first; the folders windows remember
// from an earlier run are looked at together once the main window has found
// the data folder.

namespace platform { class Application; }

void CreateStartupWindows(platform::Application& app);

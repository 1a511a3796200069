#pragma once
// The windows the program creates at start-up, in their fixed order: later
// windows may use earlier ones while they are created. The stitch model of
// the run-in optimisation is installed first.

namespace platform { class Application; }

void CreateStartupWindows(platform::Application& app);

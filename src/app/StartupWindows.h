#pragma once
// The windows the program creates at start-up, in their fixed order: later
// windows may use earlier ones while they are created.

namespace platform { class Application; }

void CreateStartupWindows(platform::Application& app);

#pragma once
// Sends a file or a folder to the desktop's trash (the freedesktop trash in
// the user's data folder), from where the user can restore it.

#include <string>

namespace platform {

// False when the path does not exist or could not be moved.
bool MoveToTrash(const std::string& path);

} // namespace platform

#pragma once
// The mount points of the system's mount table, read as text alone. Reading
// the table asks no mounted file system anything, so a share that stopped
// answering does not hold whoever lists the mounts; asking each mount its
// size or kind (statfs) would.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The mount points below /media, /mnt and /run/media named in a mount table
// in the format of /proc/self/mountinfo, in the table's order, each once,
// with the table's octal escapes (\040 for a blank) decoded. Lines that do
// not have the format are passed over.
std::vector<std::string> UserMountPoints(std::string_view mountinfo);
// The same from this process's own table; none when it cannot be read.
std::vector<std::string> UserMountPoints();

} // namespace platform

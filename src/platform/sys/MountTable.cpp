#include "platform/sys/MountTable.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// The fifth field of a mountinfo line ("36 35 98:0 / /mnt/usb rw ..."), or
// empty where the line has fewer.
std::string_view MountPointField(std::string_view line)
{
    for (int field = 0; field < 4; ++field) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return {};
        line.remove_prefix(blank + 1);
    }
    return line.substr(0, line.find(' '));
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes a blank, a tab, a line break and a backslash in a path
// as a backslash and three octal digits.
std::string Unescaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2])
            && IsOctal(field[i + 3])) {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

} // namespace

std::vector<std::string> UserMountPoints(std::string_view mountinfo)
{
    // Removable and network volumes are mounted below these folders; the
    // system's own mounts (/proc, /run, /boot ...) are no place for designs.
    static constexpr std::string_view userFolders[] = {"/media/", "/mnt/", "/run/media/"};
    std::vector<std::string> points;
    while (!mountinfo.empty()) {
        const std::size_t end = mountinfo.find('\n');
        const std::string_view line = mountinfo.substr(0, end);
        mountinfo.remove_prefix(end == std::string_view::npos ? mountinfo.size() : end + 1);
        const std::string point = Unescaped(MountPointField(line));
        const bool below = std::any_of(std::begin(userFolders), std::end(userFolders), [&](std::string_view f) {
            return point.size() > f.size() && point.compare(0, f.size(), f) == 0;
        });
        if (below && std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

std::vector<std::string> UserMountPoints()
{
    std::ifstream table("/proc/self/mountinfo");
    const std::string text((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    return UserMountPoints(text);
}

} // namespace platform

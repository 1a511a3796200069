#pragma once
// What a folder's listing read in another process sends back (a share may
// hold that process without end, never the program): the names found, then
// each file's bytes by name. A message that is not whole and sound decodes
// to nothing; decoding never reads past the message and makes nothing
// larger than it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FolderMessage {
    enum class Kind : std::uint8_t { Names = 1, File = 2 };
    Kind kind = Kind::Names;
    std::vector<std::string> names;
    // A file's name and bytes.
    std::string name;
    std::string bytes;
};

std::string EncodeFolderNames(const std::vector<std::string>& names);
std::string EncodeFolderFile(const std::string& name, const std::string& bytes);
// Nothing where the message is empty, cut short, longer than its fields or
// of an unknown kind.
std::optional<FolderMessage> DecodeFolderMessage(const std::string& message);

} // namespace platform

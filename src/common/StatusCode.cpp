/*
 * Turns status codes into their class and their text. The class comes from the top two bits. The
 * text comes from a fixed code-to-index table looked up in StatusStrings, which stays empty until
 * LoadStatusTexts fills it. SaveErrorStatus maps the platform's save failures onto the file codes.
 */
#include "common/StatusCode.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>

TStringTable StatusStrings;

namespace {

const std::unordered_map<StatusCode, int>& indexTable()
{
    // The table is built once, on first use. A code missing from it has no index, so
    // StatusCodeText gives an empty string for it.
    static const std::unordered_map<StatusCode, int> table = {
        // errors
        {0x40000010, 21}, {0x40000011, 22}, {0x40000012, 23}, {0x40000020, 24}, {0x40000100, 34},
        {0x40000101, 25}, {0x40000102, 40}, {0x40000103, 26}, {0x40000104, 29}, {0x40000105, 30},
        {0x40000106, 93}, {0x40000107, 94}, {0x40000108, 95}, {0x40000110, 91}, {0x40000111, 96}, {0x40000180, 50}, {0x40000181, 51}, {0x40000200, 31}, {0x40000300, 32},
        {0x40000400, 35}, {0x40000401, 36}, {0x40000402, 37}, {0x40000500, 53}, {0x40000600, 52},
        {0x40000601, 61},
        // warnings
        {0x80000001, 27}, {0x80000002, 41}, {0x80000003, 42}, {0x80000004, 4}, {0x80000005, 43},
        {0x80000006, 44}, {0x80000007, 46}, {0x80000008, 47}, {0x80000009, 49}, {0x80000010, 54},
        {0x80000011, 55}, {0x80000012, 57}, {0x80000013, 59}, {0x80000014, 62}, {0x80000015, 63},
        {0x80000016, 64}, {0x80000017, 66}, {0x80000018, 83}, {0x80000019, 84}, {0x80000020, 85},
        {0x80000030, 90},
        // information
        {0xC0000001, 28}, {0xC0000002, 9}, {0xC0000003, 65}, {0xC0000010, 33}, {0xC0000011, 45},
        {0xC0000012, 56}, {0xC0000013, 60}, {0xC0000014, 71}, {0xC0000016, 92},
    };
    return table;
}

} // namespace

StatusClass StatusClassOf(StatusCode code)
{
    // Shifting a 32-bit code right by 30 leaves only the two class bits, 0 to 3.
    switch (code >> 30) {
    case 1: return StatusClass::Error;
    case 2: return StatusClass::Warning;
    case 3: return StatusClass::Information;
    default: return StatusClass::None;
    }
}

int StatusTextIndex(StatusCode code)
{
    const auto& table = indexTable();
    const auto it = table.find(code);
    return it == table.end() ? -1 : it->second;
}

std::string StatusCodeText(StatusCode code)
{
    // Both the run-time library's error number and the system's last error
    // are errno here.
    if (code == 0x40000001 || code == 0x40000700)
        return std::strerror(errno);
    // A code without an index gives an empty string. So does an index whose text the loaded table
    // lacks, including before any load.
    const int index = StatusTextIndex(code);
    return index < 0 ? std::string() : StringTableText(StatusStrings, index);
}

bool LoadStatusTexts(const std::string& folder, const std::string& language)
{
    // Replaces the whole table. A false result leaves the table empty, when the language file has
    // no count for Status.
    return StatusStrings.Load(folder, language, "Status");
}

StatusCode SaveErrorStatus(platform::SaveError error)
{
    switch (error) {
    case platform::SaveError::None: return 0;
    case platform::SaveError::CannotCreate: return kStatusCannotOpen;
    case platform::SaveError::FolderNotWritable: return kStatusFolderNotWritable;
    case platform::SaveError::LinkLoop: return kStatusLinkLoop;
    case platform::SaveError::TooManyLinks: return kStatusTooManyLinks;
    // A read-only file and a failed write both give the write error.
    case platform::SaveError::ReadOnly:
    case platform::SaveError::WriteFailed: return kStatusWriteError;
    }
    // Reached only for a value outside the listed enumerators.
    return kStatusWriteError;
}

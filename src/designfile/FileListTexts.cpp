/*
 * Writes and orders the file list's texts. Sizes and dates are written here and read back by the
 * comparers, so both sides must keep the same form. The other helpers parse the filter text, check
 * and look up names, and format the progress, disk and version texts.
 */
#include "designfile/FileListTexts.h"

#include "platform/sys/AsciiText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

std::string FileSizeText(std::int64_t bytes) { return std::to_string(bytes >> 10) + "KB"; }

std::string FileDateText(std::time_t time)
{
    std::tm local{};
    // A time the system cannot turn into local time gives an empty date, which the date comparison
    // counts as all zeros.
    if (!localtime_r(&time, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d  %d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

namespace {

int Sign(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

long long SizeKiB(const std::string& text)
{
    // The number before the "K"; strtoll stops there by itself.
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::array<int, 5> DateFields(const std::string& text)
{
    std::array<int, 5> f{};
    // The blank in the format matches any run of whitespace, so the two blanks written by
    // FileDateText read back. A text that does not fill all five fields compares as zero.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &f[0], &f[1], &f[2], &f[3], &f[4]) != 5)
        f = {};
    return f;
}

int CompareBytes(const std::string& a, const std::string& b)
{
    // By character code, as unsigned bytes, whatever the locale.
    const int c = a.compare(b);
    return Sign(c);
}

} // namespace

int CompareFileListTexts(int column, const std::string& a, const std::string& b)
{
    switch (column) {
    case kColumnSize:
        return Sign(SizeKiB(a) - SizeKiB(b));
    case kColumnDate: {
        const auto fa = DateFields(a);
        const auto fb = DateFields(b);
        // Year, month, day, hour and minute compare in that order, lexicographically.
        return fa < fb ? -1 : fb < fa ? 1 : 0;
    }
    default:
        return CompareBytes(a, b);
    }
}

int CompareFileListTexts(int column, const std::string& a, const std::string& b, bool ascending)
{
    return ascending ? CompareFileListTexts(column, a, b) : CompareFileListTexts(column, b, a);
}

std::int32_t ListBuildProgress(std::int64_t k, std::int64_t count)
{
    if (count <= 0)
        return 0;
    // Example: k = 0 of 3 gives 33, and k = 2 of 3 gives 100.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((k + 1) * 100 / count, 0, 100));
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= filter.size() && !filter.empty()) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<FileFilterEntry> entries;
    // Parts pair up as description and mask, and an odd last part is dropped: "Tricot
    // Files(*.trc)|*.trc" gives one entry, and an empty filter gives none.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

bool IsPlainEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

int FindNameIgnoringCase(const std::vector<std::string>& names, const std::string& name)
{
    // The first match wins, and only ASCII letters compare without regard to case.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (platform::EqualIgnoringAsciiCase(names[i], name))
            return static_cast<int>(i);
    return -1;
}

std::string DiskSpaceText(std::uint64_t freeBytes, std::uint64_t totalBytes)
{
    char text[160];
    std::snprintf(text, sizeof text, "Current Free Spaces :  %llu M Bytes, Total Disk Spaces :  %llu M Bytes",
                  static_cast<unsigned long long>(freeBytes >> 20), static_cast<unsigned long long>(totalBytes >> 20));
    return text;
}

std::string VersionHintText(std::int32_t version)
{
    char text[64];
    std::snprintf(text, sizeof text, " Version %.15g", version / 100.0);
    return text;
}

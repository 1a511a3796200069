/*
 * Finds user colour libraries on disk and searches them by name or by nearest colour.
 * UserColorLibrariesInTree walks a folder tree through Walk and hands each `.ucl` file to a
 * visitor as it is met; both searches pass a lambda as that visitor, or call it once on a single
 * file. The name search stops the walk at its first hit, while the nearest search visits every
 * file and keeps its running best in one TUserColorLibrary.
 */
#include "colour/UserColorSearch.h"

#include "common/Helpers.h"
#include "platform/sys/AsciiText.h"
#include "platform/sys/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool IsRealFolder(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a link is neither a real folder nor a real file
    // here; on an error the type matches neither.
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::directory;
}

bool IsRealFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

// Walks the tree; false when `visit` stopped it.
bool Walk(const std::string& folder, const std::function<bool(const std::string&)>& visit,
          std::vector<std::string>& found)
{
    std::error_code error;
    std::vector<std::string> names;
    // A folder that cannot be listed, or an error part way, ends the listing with the names
    // gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Sorted by bytes, so the walk order, and so which library a name search finds first, does not
    // depend on the order the system lists them in.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.')
            continue;
        const std::string path = JoinPath(folder, name);
        if (IsRealFolder(path)) {
            // A stop from deeper down is passed up, so the whole walk ends at once.
            if (!Walk(path, visit, found))
                return false;
        } else if (IsUclFileName(name) && IsRealFile(path)) {
            found.push_back(path);
            // The path is recorded before the visitor is asked, so the returned list includes the
            // file that stopped the walk.
            if (visit && !visit(path))
                return false;
        }
    }
    return true;
}

bool IsLibraryFile(const std::string& location)
{
    return IsUclFileName(location) && platform::FileExists(location);
}

} // namespace

std::vector<std::string> UserColorLibrariesInTree(const std::string& folder,
                                                  const std::function<bool(const std::string&)>& visit)
{
    std::vector<std::string> found;
    if (IsRealFolder(folder))
        Walk(folder, visit, found);
    return found;
}

bool FindUserColorByName(const std::string& name, const std::string& location, bool subfolders,
                         TUserColorHit& hit)
{
    const std::string lower = platform::AsciiLowerCase(name);
    bool found = false;
    auto look = [&](const std::string& path) {
        TUserColorLibrary library;
        library.ReadLibrary(path); // an unreadable library holds nothing
        // Returning true keeps the walk going; the false below stops it at this library.
        if (!library.SelectEntryByName(lower))
            return true;
        hit.Path = path;
        // CurrentEntry is 1-based, so the hit's 0-based index is one less.
        hit.Index = library.CurrentEntry - 1;
        hit.Entry = library.Entries[static_cast<std::size_t>(hit.Index)];
        found = true;
        return false;
    };
    if (subfolders)
        UserColorLibrariesInTree(location, look);
    else if (IsLibraryFile(location))
        look(location);
    return found;
}

bool FindNearestUserColor(std::uint32_t color, const std::string& location, bool subfolders, TUserColorHit& hit)
{
    // One library object carries the nearest entry met so far from file to
    // file; each read replaces its entries, so the hit is copied out as soon
    // as it is met.
    TUserColorLibrary scan;
    scan.StartNearestSearch(location);
    auto look = [&](const std::string& path) {
        scan.ReadLibrary(path);
        // The best from before this file is kept, so a change shows that this file holds a nearer
        // entry, which must be copied now, as the next ReadLibrary replaces Entries.
        const int before = scan.BestIndex;
        const std::string beforeFile = scan.BestFile;
        scan.UpdateNearest(color, path);
        // The file is compared as well because a nearer entry here can have the same index as the
        // earlier best in another file.
        if (scan.BestIndex != before || scan.BestFile != beforeFile) {
            hit.Path = path;
            hit.Index = scan.BestIndex;
            hit.Entry = scan.Entries[static_cast<std::size_t>(scan.BestIndex)];
        }
        return true;
    };
    if (subfolders)
        UserColorLibrariesInTree(location, look);
    else if (IsLibraryFile(location))
        look(location);
    // BestIndex stays -1 only when no library visited held an entry.
    return scan.BestIndex >= 0;
}

/*
 * Holds the chosen language's file and English.kdw with a stamp of size and write time. Load
 * refreshes both, drops every cached section table when either was read anew, builds a missing
 * section from both files and hands back a copy.
 */
#include "common/LanguageTables.h"

#include "common/Helpers.h"
#include "platform/sys/IniFile.h"

LanguageTables::Stamp LanguageTables::StampOf(const std::string& path)
{
    Stamp stamp;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing or unreadable file gives a stamp with exists false, so its later appearance
    // differs from the held stamp.
    if (ec)
        return stamp;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.time = time;
    return stamp;
}

bool LanguageTables::Refresh(ReadFile& held, const std::string& path)
{
    const Stamp stamp = StampOf(path);
    if (held.ini && held.path == path && held.stamp == stamp)
        return false;
    held.path = path;
    held.stamp = stamp;
    held.ini = std::make_shared<const platform::IniFile>(path);
    return true;
}

bool LanguageTables::Load(TStringTable& table, const std::string& folder, const std::string& language,
                          const std::string& section)
{
    const bool ownRead = Refresh(own_, LanguageFilePath(folder, language));
    const bool englishRead = Refresh(english_, JoinPath(folder, "English.kdw"));
    // Each cached table mixes both files, so a new read of either empties them all.
    if (ownRead || englishRead)
        tables_.clear();
    auto found = tables_.find(section);
    if (found == tables_.end()) {
        TStringTable read;
        const bool ok = read.Load(*own_.ini, *english_.ini, section);
        // The success flag is cached with the table, so a failed section is not retried until a
        // file changes.
        found = tables_.emplace(section, std::make_pair(ok, std::move(read))).first;
    }
    table = found->second.second;
    return found->second.first;
}

LanguageTables& ProgramLanguageTables()
{
    static LanguageTables tables;
    return tables;
}

#pragma once
// The language files of the running program, read once. Every window loads
// its tables while it is made, most of them at start-up; reading the chosen
// language's file and English again for each table parsed both files dozens
// of times. Here each file is read once, and each section's table once: the
// windows get copies that share its texts.
//
// A file that changed on disk since it was read (its size or its time of last
// change differs, or it appeared or went) is read again at the next load, so a
// user's own language file dropped into the data folder still takes effect.

#include "common/StringTable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform { class IniFile; }

class LanguageTables {
public:
    // The table of `section` in `language`, as TStringTable::Load reads it
    // from `folder`.
    bool Load(TStringTable& table, const std::string& folder, const std::string& language,
              const std::string& section);

private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };
    struct ReadFile {
        std::string path;
        Stamp stamp;
        std::shared_ptr<const platform::IniFile> ini;
    };
    static Stamp StampOf(const std::string& path);
    // The file at `path`, read again only when it is another one or changed.
    // True when `held` was read anew.
    static bool Refresh(ReadFile& held, const std::string& path);

    ReadFile own_;
    ReadFile english_;
    // The tables read from own_ and english_, by section; emptied when
    // either file is read again. A section without a count is held as such.
    std::map<std::string, std::pair<bool, TStringTable>> tables_;
};

// The program's one set, behind LoadLanguageTable (Common.h).
LanguageTables& ProgramLanguageTables();

#pragma once
// The texts of one window or message group in the chosen language.
//
// A language file is an INI file named after the language ("Korean.kdw") in
// the data folder; a section holds `Length` and the numbered texts 0 to
// Length - 1. An empty text of the chosen language falls back to English.kdw;
// the two characters backslash and n become a line break (CR LF).
//
// Only the numbered keys that the two files hold are kept, and the count ends
// after the last of them: a `Length` far beyond the keys present (a damaged
// or hostile file) costs no more than the keys themselves.

//
// A table's texts are never changed once read, so copies of a table share
// them: the windows' tables come from one read of the files (LanguageTables.h).

#include <map>
#include <memory>
#include <string>

namespace platform { class IniFile; }

class TStringTable {
public:
    TStringTable() = default;

    // Fills the table from `section` of the language file; false (and an empty
    // table) when the chosen language's file has no count for the section. A
    // language name that is not a bare name (a "/", a backslash or "..") is
    // treated as "English", as it becomes part of a file name.
    bool Load(const std::string& folder, const std::string& language, const std::string& section);
    // The same from the two files read already: the chosen language's and English.
    bool Load(const platform::IniFile& own, const platform::IniFile& english, const std::string& section);

    int Count() const { return texts_ ? texts_->count : 0; }
    const std::string& Text(int index) const;

private:
    struct Texts {
        int count = 0;
        std::map<int, std::string> byIndex; // the texts that are not empty
    };
    std::shared_ptr<const Texts> texts_;
};

// The chosen language's file name in `folder`: "<language>.kdw", English for a
// name that is not a bare name.
std::string LanguageFilePath(const std::string& folder, const std::string& language);

// The text at `index`, or an empty text when the index is at or beyond the
// count (also for an empty table).
std::string StringTableText(const TStringTable& table, int index);
// The same, with `fallback` for a text the table does not have: the window's
// own text while the language files lack it.
std::string StringTableText(const TStringTable& table, int index, const std::string& fallback);

// A language name that may become part of a file name: a bare name.
bool IsBareLanguageName(const std::string& language);

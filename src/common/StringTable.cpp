/*
 * Reads a numbered section of the chosen language's file, with English filling empty texts, into a
 * shared map that is never changed. The count comes from the highest valid numbered key. Text
 * returns a static empty string for missing entries, and StringTableText copies the text out, with
 * an optional fallback.
 */
#include "common/StringTable.h"

#include "common/Helpers.h"
#include "platform/sys/IniFile.h"

#include <algorithm>
#include <cstdint>

namespace {

const std::string kEmpty;

void expandLineBreaks(std::string& text)
{
    // The search resumes after the inserted CR LF, which has the same two-character length, so
    // each "\n" is replaced exactly once.
    for (std::size_t pos = text.find("\\n"); pos != std::string::npos; pos = text.find("\\n", pos + 2))
        text.replace(pos, 2, "\r\n");
}

// The index a key names: a decimal number without leading zeros below
// `count`; -1 for any other key.
int TextIndex(const std::string& key, int count)
{
    // At most 10 digits fit the 64-bit sum without overflow. Leading zeros are refused, so "01"
    // cannot stand for key 1 as well.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return -1;
    std::int64_t index = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return -1;
        index = index * 10 + (c - '0');
    }
    return index < count ? static_cast<int>(index) : -1;
}

} // namespace

bool IsBareLanguageName(const std::string& language)
{
    return !language.empty() && language.find('/') == std::string::npos
        && language.find('\\') == std::string::npos && language.find("..") == std::string::npos;
}

std::string LanguageFilePath(const std::string& folder, const std::string& language)
{
    return JoinPath(folder, (IsBareLanguageName(language) ? language : std::string("English")) + ".kdw");
}

bool TStringTable::Load(const std::string& folder, const std::string& language, const std::string& section)
{
    const platform::IniFile own(LanguageFilePath(folder, language));
    const platform::IniFile english(JoinPath(folder, "English.kdw"));
    return Load(own, english, section);
}

bool TStringTable::Load(const platform::IniFile& own, const platform::IniFile& english, const std::string& section)
{
    // Reset first, so a failed load leaves an empty table rather than the previous texts.
    texts_.reset();
    // Only the chosen language's file sets Length; English cannot supply it.
    const int length = own.readInteger(section, "Length", 0);
    if (length <= 0)
        return false;
    auto texts = std::make_shared<Texts>();
    // Text i is key i of the chosen language, or of English when that is
    // empty; only the keys either file holds can give one.
    for (const platform::IniFile* file : {&own, &english}) {
        for (const std::string& key : file->keyNames(section)) {
            const int index = TextIndex(key, length);
            if (index < 0)
                continue;
            // The count grows even for a key whose text is empty in both files. With Length 100
            // and keys 0 to 4 and 7, the count is 8.
            texts->count = std::max(texts->count, index + 1);
            // An index already filled from the chosen file is not read again from English's keys.
            if (texts->byIndex.count(index))
                continue;
            std::string text = own.readString(section, key, "");
            if (text.empty())
                text = english.readString(section, key, "");
            if (text.empty())
                continue;
            expandLineBreaks(text);
            texts->byIndex.emplace(index, std::move(text));
        }
    }
    texts_ = std::move(texts);
    return true;
}

const std::string& TStringTable::Text(int index) const
{
    if (!texts_)
        return kEmpty;
    const auto it = texts_->byIndex.find(index);
    return it == texts_->byIndex.end() ? kEmpty : it->second;
}

std::string StringTableText(const TStringTable& table, int index)
{
    return table.Text(index);
}

std::string StringTableText(const TStringTable& table, int index, const std::string& fallback)
{
    const std::string& text = table.Text(index);
    return text.empty() ? fallback : text;
}

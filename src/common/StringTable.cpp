#include "common/StringTable.h"

#include "common/Helpers.h"
#include "platform/sys/IniFile.h"

namespace {

const std::string kEmpty;

void expandLineBreaks(std::string& text)
{
    for (std::size_t pos = text.find("\\n"); pos != std::string::npos; pos = text.find("\\n", pos + 2))
        text.replace(pos, 2, "\r\n");
}

} // namespace

bool IsBareLanguageName(const std::string& language)
{
    return !language.empty() && language.find('/') == std::string::npos
        && language.find('\\') == std::string::npos && language.find("..") == std::string::npos;
}

bool TStringTable::Load(const std::string& folder, const std::string& language, const std::string& section)
{
    texts_.clear();
    const std::string chosen = IsBareLanguageName(language) ? language : "English";
    const platform::IniFile own(JoinPath(folder, chosen + ".kdw"));
    const int count = own.readInteger(section, "Length", 0);
    if (count <= 0)
        return false;
    const platform::IniFile english(JoinPath(folder, "English.kdw"));
    texts_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string key = std::to_string(i);
        std::string text = own.readString(section, key, "");
        if (text.empty())
            text = english.readString(section, key, "");
        expandLineBreaks(text);
        texts_.push_back(std::move(text));
    }
    return true;
}

const std::string& TStringTable::Text(int index) const
{
    if (index < 0 || index >= Count())
        return kEmpty;
    return texts_[static_cast<std::size_t>(index)];
}

std::string StringTableText(const TStringTable& table, int index)
{
    return table.Text(index);
}

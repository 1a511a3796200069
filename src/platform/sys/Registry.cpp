/*
 * Maps a backslash key path to a registry.ini file below ConfigHome(): the constructor opens it
 * only when storeFolder gives a folder that exists or could be made, and each accessor then
 * forwards to the IniFile or returns the fallback or false.
 */
#include "platform/sys/Registry.h"

#include "platform/sys/AsciiText.h"
#include "platform/sys/FileSystem.h"

#include <algorithm>

namespace platform {

std::string RegistryIni::storeFolder(const std::string& keyPath)
{
    std::vector<std::string> parts;
    std::string part;
    // The appended separator ends the last part; both slash kinds split, and empty parts are
    // skipped, so "\Software\A\\B\" gives "A", "B" and ConfigHome()/A/B.
    for (char c : keyPath + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!parts.empty() && EqualIgnoringAsciiCase(parts.front(), "Software"))
        parts.erase(parts.begin());
    if (parts.empty())
        return "";
    std::string folder = ConfigHome();
    for (const auto& p : parts) {
        // A "." or ".." part could lead out of the configuration folder, so the whole path is
        // refused.
        if (p == "." || p == "..")
            return "";
        folder += "/" + p;
    }
    return folder;
}

RegistryIni::RegistryIni(const std::string& keyPath, bool create)
{
    const std::string folder = storeFolder(keyPath);
    if (folder.empty())
        return;
    if (create ? !CreateFolders(folder) : !FolderExists(folder))
        return;
    ini_ = std::make_unique<IniFile>(folder + "/registry.ini");
}

std::string RegistryIni::readString(const std::string& subkey, const std::string& name,
                                    const std::string& fallback) const
{
    return ini_ ? ini_->readString(subkey, name, fallback) : fallback;
}

bool RegistryIni::writeString(const std::string& subkey, const std::string& name, const std::string& value)
{
    return ini_ && ini_->writeString(subkey, name, value);
}

bool RegistryIni::valueExists(const std::string& subkey, const std::string& name) const
{
    return ini_ && ini_->valueExists(subkey, name);
}

std::vector<std::string> RegistryIni::subkeyNames() const
{
    std::vector<std::string> names;
    if (!ini_)
        return names;
    for (const auto& section : ini_->sectionNames()) {
        // A section "3.0\Directory" gives "3.0"; a section starting with a backslash gives an
        // empty name, which is skipped, and a repeated name keeps its first place.
        std::string first = section.substr(0, section.find('\\'));
        if (!first.empty() && std::find(names.begin(), names.end(), first) == names.end())
            names.push_back(first);
    }
    return names;
}

} // namespace platform

#pragma once
// The program's registry values, kept per user in an INI file.
//
// A registry key path such as "\Software\Harnick\Lorvane\3.2.1\" maps to the
// folder $XDG_CONFIG_HOME/Harnick/Lorvane/3.2.1 and its file registry.ini; a
// subkey below the key is a section of that file and a value is a key. Open one
// accessor around each use and let it go again, as the program always did.
// A store that cannot be opened or created reads as defaults and ignores writes.

#include "platform/sys/IniFile.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class RegistryIni {
public:
    // `keyPath` uses backslashes; a leading "Software" is dropped.
    explicit RegistryIni(const std::string& keyPath, bool create = true);

    bool opened() const { return ini_ != nullptr; }
    // The file behind the key (empty when it could not be opened).
    std::string storePath() const { return ini_ ? ini_->path() : std::string(); }

    std::string readString(const std::string& subkey, const std::string& name, const std::string& fallback) const;
    bool writeString(const std::string& subkey, const std::string& name, const std::string& value);
    // An existing empty value differs from a missing one.
    bool valueExists(const std::string& subkey, const std::string& name) const;
    // Names of the direct subkeys of the key ("3.0" for a section "3.0\Directory").
    std::vector<std::string> subkeyNames() const;

    // The folder that holds the store of `keyPath`; empty for a path that leaves
    // the configuration folder.
    static std::string storeFolder(const std::string& keyPath);

private:
    std::unique_ptr<IniFile> ini_;
};

} // namespace platform

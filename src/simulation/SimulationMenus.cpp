/*
 * Turns the current zoom into the popup menu step it checks, and lists, locates and starts the
 * installed 3D mapping programs through the registry store.
 */
#include "simulation/SimulationMenus.h"

#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Process.h"
#include "platform/sys/Registry.h"

#include <algorithm>

int CheckedZoomStep(std::int32_t zoom, std::int32_t tenths)
{
    switch (zoom) {
    case 1:
        // For zoom 1, tenths of 5, 7 or any value other than 0 and 2 check X 1.5.
        return tenths == 0 ? 0 : tenths == 2 ? 1 : 2;
    case 2:
        return 3;
    case 4:
        return 4;
    case 8:
        return 5;
    case 16:
        return 6;
    default:
        return -1;
    }
}

std::vector<std::string> Kiv3DMenuVersions(const std::vector<std::string>& subkeyNames)
{
    std::vector<std::string> versions;
    // Walks the names backwards, so the last listed subkey is the first menu version.
    for (auto name = subkeyNames.rbegin(); name != subkeyNames.rend(); ++name) {
        const bool digitsAndPoints = std::all_of(name->begin(), name->end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.';
        });
        // A name such as "10.2.1" has six characters and is left out.
        if (!name->empty() && name->size() < 6 && digitsAndPoints)
            versions.push_back(*name);
    }
    return versions;
}

std::vector<std::string> InstalledKiv3DVersions()
{
    const platform::RegistryIni registry(kKiv3DKey, false);
    return Kiv3DMenuVersions(registry.subkeyNames());
}

std::string Kiv3DProgramPath(const std::string& version)
{
    // Only a version the menu could list names a subkey of its own.
    if (Kiv3DMenuVersions({version}).empty())
        return {};
    const platform::RegistryIni registry(kKiv3DKey, false);
    // Reads the value bin of the version's Directory subkey; an empty default means no folder is
    // named.
    const std::string folder = registry.readString(version + "\\Directory", "bin", "");
    return folder.empty() ? std::string() : JoinPath(folder, kKiv3DProgram);
}

bool StartKiv3D(const std::string& version, const std::string& picturePath)
{
    const std::string program = Kiv3DProgramPath(version);
    return !program.empty() && platform::StartProgram(program, {picturePath}, platform::FolderOf(program));
}

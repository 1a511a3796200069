#pragma once
// The simulation window's popup menu as rules: the seven zoom steps and which
// one the current zoom checks, and the external 3D mapping programs.
//
// The 3D programs are listed in the registry store under
// SOFTWARE\Harnick\Kiv3D\: one subkey per installed version, named by its
// version number, whose subkey Directory holds the program's folder as the
// value `bin`. A program is started only from an existing executable file
// in that folder, directly (no shell), with the picture's file as its one
// argument.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ZoomStep {
    const char* Name;    // of the menu item
    const char* Caption;
    std::int32_t Whole;
    std::int32_t Tenths;
    const char* Text;    // what the zoom edit shows
};
inline constexpr std::array<ZoomStep, 7> kZoomSteps{{
    {"pmsmx1", "X 1", 1, 0, "1.0"},
    {"pmsmx1_2", "X 1.2", 1, 2, "1.2"},
    {"pmsmx1_5", "X 1.5", 1, 5, "1.5"},
    {"pmsmx2", "X 2", 2, 0, "2.0"},
    {"pmsmx4", "X 4", 4, 0, "4.0"},
    {"pmsmx8", "X 8", 8, 0, "8.0"},
    {"pmsmx16", "X 16", 16, 0, "16.0"},
}};

// The step the zoom checks, or -1: zoom 1 checks X 1 for 0 tenths, X 1.2 for
// 2 and X 1.5 for any other; 2, 4, 8 and 16 check their step whatever the
// tenths; other zooms check none.
int CheckedZoomStep(std::int32_t zoom, std::int32_t tenths);

// The registry key of the 3D programs.
inline constexpr const char* kKiv3DKey = "SOFTWARE\\Harnick\\Kiv3D\\";
// The program's file in its folder.
inline constexpr const char* kKiv3DProgram = "kiv3d.exe";

// The menu's versions from the subkey names as listed: last to first, only
// names of digits and points shorter than 6 characters.
std::vector<std::string> Kiv3DMenuVersions(const std::vector<std::string>& subkeyNames);
// The same from the registry store (nothing when the key is missing; the key
// is not made).
std::vector<std::string> InstalledKiv3DVersions();
// The program of one version: its folder's kiv3d.exe; empty when the version
// names no folder.
std::string Kiv3DProgramPath(const std::string& version);
// Starts the program of the version with the picture file; false when it is
// not an executable file or could not be started.
bool StartKiv3D(const std::string& version, const std::string& picturePath);

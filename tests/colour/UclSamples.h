#pragma once
// Small invented user colour libraries for tests.

#include "colour/UserColorLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace uclsamples {

inline TUserColorEntry Entry(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    TUserColorEntry e;
    e.Name = name;
    e.Color = {b, g, r, 0};
    return e;
}

// Writes a library, making its folder first.
inline void WriteLib(const std::string& path, std::vector<TUserColorEntry> entries)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TUserColorLibrary lib;
    lib.Entries = std::move(entries);
    ASSERT_EQ(lib.WriteLibrary(path, {}), TUserColorLibrary::WriteResult::Written);
}

} // namespace uclsamples

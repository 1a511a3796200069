#pragma once
// One section of a language file written for the test, so that texts taken
// from a table do not depend on the shipped translations.

#include "common/StringTable.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

// `entries` are the section's lines, "Length=..." included.
inline TStringTable LanguageTable(const std::string& section, const std::string& entries)
{
    testenv::ScratchFolder dir;
    dir.write("English.kdw", "[" + section + "]\n" + entries);
    TStringTable table;
    EXPECT_TRUE(table.Load(dir.path(), "English", section));
    return table;
}

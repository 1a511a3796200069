// The messages a folder's listing read in another process sends back (the
// names found, a file's bytes): what goes in comes out, and a message cut
// short, overlong or malformed decodes to nothing, never read past its end.

#include "platform/sys/FolderMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DecodeFolderMessage;
using platform::EncodeFolderFile;
using platform::EncodeFolderNames;
using platform::FolderMessage;

TEST(FolderMessages, WhatIsSentIsWhatComes)
{
    const std::vector<std::vector<std::string>> nameLists = {
        {}, {"a.yan"}, {"", "b c.pcl", std::string(300, 'x'), "\xEC\x95\x88.yan"}};
    for (const auto& names : nameLists) {
        const auto m = DecodeFolderMessage(EncodeFolderNames(names));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, FolderMessage::Kind::Names);
        EXPECT_EQ(m->names, names);
    }
    const struct {
        std::string name;
        std::string bytes;
    } files[] = {{"a.yan", ""}, {"", std::string("K\0H\x9B", 4)}, {"twill.yan", std::string(100000, '\xFF')}};
    for (const auto& f : files) {
        const auto m = DecodeFolderMessage(EncodeFolderFile(f.name, f.bytes));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, FolderMessage::Kind::File);
        EXPECT_EQ(m->name, f.name);
        EXPECT_EQ(m->bytes, f.bytes);
    }
}

TEST(FolderMessages, AMessageThatIsNotWholeAndSoundGivesNothing)
{
    const std::string names = EncodeFolderNames({"a.yan", "b.yan"});
    const std::string file = EncodeFolderFile("a.yan", "KH\x9B\x01 and more");
    // Every cut of each kind of message, each a read past its end if not refused.
    for (const std::string* whole : {&names, &file})
        for (std::size_t cut = 0; cut < whole->size(); ++cut)
            EXPECT_FALSE(DecodeFolderMessage(whole->substr(0, cut))) << cut << " of " << whole->size();
    auto withLength = [](std::string message, std::size_t at, std::uint32_t length) {
        for (int i = 0; i < 4; ++i)
            message[at + std::size_t(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
        return message;
    };
    const struct {
        const char* what;
        std::string message;
    } cases[] = {
        {"no kind", ""},
        {"an unknown kind", std::string(1, '\x09') + names.substr(1)},
        {"the kind of none", std::string(1, '\0') + names.substr(1)},
        {"names with bytes after the end", names + "x"},
        {"a file with bytes after the end", file + "x"},
        // A count the message cannot hold would make that many names first.
        {"more names than the message holds", withLength(names, 1, 0x7FFFFFFF)},
        {"one name more than sent", withLength(names, 1, 3)},
        {"a name longer than the message", withLength(names, 5, 0xFFFFFFFF)},
        {"a name one byte longer than sent", withLength(names, 5, 6)},
        {"a file's name longer than the message", withLength(file, 1, 0x80000000)},
        {"a file's bytes longer than the message", withLength(file, 10, 0xFFFFFFFF)},
        {"a file's bytes one longer than sent", withLength(file, 10, 14)},
        {"a file's bytes one shorter than sent", withLength(file, 10, 12)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeFolderMessage(c.message)) << c.what;
}

} // namespace

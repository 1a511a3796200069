// The messages a folder's listing read in another process sends back: what
// goes in comes out, and a message cut short, overlong or malformed decodes
// to nothing, never read past its end.

#include "designfile/DesignFolderReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field is set, the remark holds bytes above 127 and the version is negative, so a round
// trip checks each one. The optional thumbnail is exactly kThumbnailWidth * kThumbnailHeight * 3
// bytes, varied by i * 7 (wrapping past 255) so that misplaced bytes show.
DesignFileFacts SampleFacts(bool withThumbnail)
{
    DesignFileFacts f;
    f.name = "satin.trc";
    f.opened = true;
    f.remark = "stripe \xEC\x95\x88";
    f.sizeText = "24KB";
    f.dateText = "2026-12-17  9:05";
    f.version = -102;
    if (withThumbnail)
        for (int i = 0; i < kThumbnailWidth * kThumbnailHeight * 3; ++i)
            f.thumbnail.push_back(static_cast<std::uint8_t>(i * 7));
    return f;
}

TEST(ListingMessages, WhatIsSentIsWhatComes)
{
    // An empty list, an empty name and a 300-character name must all come back with their exact
    // count.
    const std::vector<std::vector<std::string>> nameLists = {{}, {"a.trc"}, {"", "b c.trc", std::string(300, 'x')}};
    for (const auto& names : nameLists) {
        const auto m = DecodeListingMessage(EncodeListedNames(names));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, ListingMessage::Kind::Names);
        EXPECT_EQ(m->names, names);
    }
    for (const bool withThumbnail : {false, true}) {
        const DesignFileFacts sent = SampleFacts(withThumbnail);
        const auto m = DecodeListingMessage(EncodeListedFile(sent));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, ListingMessage::Kind::File);
        EXPECT_EQ(m->facts.name, sent.name);
        EXPECT_EQ(m->facts.opened, sent.opened);
        EXPECT_EQ(m->facts.remark, sent.remark);
        EXPECT_EQ(m->facts.sizeText, sent.sizeText);
        EXPECT_EQ(m->facts.dateText, sent.dateText);
        EXPECT_EQ(m->facts.version, sent.version);
        EXPECT_EQ(m->facts.thumbnail, sent.thumbnail);
    }
    const struct {
        bool known;
        std::uint64_t free, total;
    } spaces[] = {{false, 0, 0}, {true, 1, 2}, {true, ~0ULL, ~0ULL - 1}};
    for (const auto& s : spaces) {
        const auto m = DecodeListingMessage(EncodeListedSpace(s.known, s.free, s.total));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->kind, ListingMessage::Kind::Space);
        EXPECT_EQ(m->spaceKnown, s.known);
        EXPECT_EQ(m->freeForUser, s.free);
        EXPECT_EQ(m->total, s.total);
    }
}

TEST(ListingMessages, AMessageThatIsNotWholeAndSoundGivesNothing)
{
    const std::string names = EncodeListedNames({"a.trc", "b.trc"});
    const std::string file = EncodeListedFile(SampleFacts(true));
    const std::string space = EncodeListedSpace(true, 5, 6);
    // Every cut of every kind of message, each a read past its end if not refused.
    for (const std::string* whole : {&names, &file, &space})
        for (std::size_t cut = 0; cut < whole->size(); ++cut)
            EXPECT_FALSE(DecodeListingMessage(whole->substr(0, cut))) << cut << " of " << whole->size();
    // A thumbnail of another size would be drawn from past its end.
    DesignFileFacts small = SampleFacts(true);
    // One byte fewer than a full thumbnail makes its size wrong.
    small.thumbnail.pop_back();
    std::string countTooLarge = names;
    // Bytes 1 to 4 of the names message are overwritten with a value far above the two names it
    // holds, for the case labelled as too many names.
    countTooLarge[1] = '\xFF';
    countTooLarge[2] = '\xFF';
    countTooLarge[3] = '\xFF';
    countTooLarge[4] = '\x7F';
    std::string textTooLong = names;
    // Byte 5 is raised for the case labelled as a name longer than the message.
    textTooLong[5] = '\xFF';
    const struct {
        const char* what;
        std::string message;
    } cases[] = {
        {"no kind", ""},
        {"an unknown kind", std::string(1, '\x09') + names.substr(1)},
        {"bytes after the end", names + "x"},
        {"a thumbnail of another size", EncodeListedFile(small)},
        {"more names than the message holds", countTooLarge},
        {"a name longer than the message", textTooLong},
    };
    // Each malformed message, including one whose leading byte is 9 and one with an extra byte
    // after its end, must decode to an empty result.
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeListingMessage(c.message)) << c.what;
}

} // namespace

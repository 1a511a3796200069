/*
 * Checks ReadVersionedRecord with a two-version record: the stream holds a version number, then
 * that version's fields, and the cases expect the record to change only when the whole section
 * reads, its version is at most 2 and the body accepts it.
 */
#include "platform/sys/MemoryStream.h"
#include "platform/sys/VersionedRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MemoryStream;

// A record of two versions: version 1 holds A, version 2 also B.
struct Sample {
    std::int32_t A = -1;
    std::int32_t B = -1;
    std::string Note = "kept";
};

bool ReadSample(MemoryStream& file, Sample& sample)
{
    // The body fills `read`, not `sample`; version 1 stops after A, so B keeps what the record
    // held.
    return platform::ReadVersionedRecord(file, sample, 2, [&file](Sample& read, std::int32_t version) {
        if (version < 1)
            return false;
        return file.readI32(read.A) && (version < 2 || file.readI32(read.B));
    });
}

std::vector<std::uint8_t> Ints(std::initializer_list<std::int32_t> values)
{
    MemoryStream out;
    for (std::int32_t v : values)
        out.writeI32(v);
    return out.bytes();
}

TEST(VersionedRecord, CommitsOnlyAWholeSectionOfAKnownVersion)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::int32_t a, b;
    } cases[] = {
        {"version 2", Ints({2, 7, 8}), true, 7, 8},
        {"version 1 keeps B", Ints({1, 7}), true, 7, 5},
        {"newer version", Ints({3, 7, 8}), false, 4, 5},
        {"refused by the body", Ints({0, 7, 8}), false, 4, 5},
        {"cut in the fields", Ints({2, 7}), false, 4, 5},
        {"cut in the version", {2, 0}, false, 4, 5},
        {"empty", {}, false, 4, 5},
    };
    for (const auto& c : cases) {
        // A and B start at 4 and 5 rather than -1, so a failed case shows the record untouched and
        // "version 1 keeps B" shows B carried over.
        Sample sample;
        sample.A = 4;
        sample.B = 5;
        MemoryStream in(c.bytes);
        EXPECT_EQ(ReadSample(in, sample), c.ok) << c.name;
        EXPECT_EQ(sample.A, c.a) << c.name;
        EXPECT_EQ(sample.B, c.b) << c.name;
        EXPECT_EQ(sample.Note, "kept") << c.name;
    }
}

} // namespace

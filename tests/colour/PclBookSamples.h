#pragma once
// Small invented page-layout books for the tests and the benchmark: records
// of kind 6 whose colour, texts and tags follow from their index, so a test
// can say what record i holds without reading it.

#include "colour/PageLayoutLibrary.h"
#include "platform/sys/MemoryStream.h"

#include <string>
#include <vector>

namespace pclsamples {

// Record i: page i / 7, number i % 7, red i, green 2i, blue 255 - i (mod 256),
// PANTONE text "PT-i"; with tags the book order 1000 + i, the designation
// "PT-i", the name "Colour i", not modifiable; record 0 also the book name.
inline TPclRecord Record(int i, bool tags, const std::string& bookName = "PANTONE\xC2\xAE sample")
{
    TPclRecord r;
    r.Color.KindWord = 6;
    r.Color.Page = static_cast<std::uint16_t>(i / 7);
    r.Color.Number = static_cast<std::uint8_t>(i % 7);
    r.Color.Rgb = RGBQUAD{static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(2 * i),
                          static_cast<std::uint8_t>(i), 0};
    r.Color.PantoneColorName = "PT-" + std::to_string(i);
    if (!tags)
        return r;
    const std::int32_t order = 1000 + i;
    const std::string designation = "PT-" + std::to_string(i);
    const std::string name = "Colour " + std::to_string(i);
    const std::uint8_t no = 0;
    r.Tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &order);
    r.Tags.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, static_cast<std::int32_t>(designation.size() + 1),
                  designation.c_str());
    r.Tags.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, static_cast<std::int32_t>(name.size() + 1), name.c_str());
    r.Tags.AddTag(TAG_IS_MODIFYABLE, TAG_BYTE_TYPE, 1, &no);
    if (i == 0)
        r.Tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, static_cast<std::int32_t>(bookName.size() + 1), bookName.c_str());
    return r;
}

inline TPclBook Book(int count, bool tags)
{
    TPclBook b;
    b.Version = tags ? kPclTaggedVersion : count;
    b.Count = count;
    for (int i = 0; i < count; ++i)
        b.Records.push_back(Record(i, tags));
    return b;
}

// A book a hostile file can make, each record repeating one tag number
// `tags` times: record 0 repeats tag 21, the first holding "PT-0" and the
// rest empty (8 bytes each), so its tag list names "PANTONE® Color" `tags`
// times; the others repeat the unlisted tag 23 with no data, so no lookup of
// tag 21 in them finds it.
inline TPclBook RepeatedTagsBook(int records, int tags)
{
    TPclBook b = Book(records, false);
    b.Version = kPclTaggedVersion;
    for (int i = 0; i < records; ++i) {
        TAdditionalColorData& t = b.Records[static_cast<std::size_t>(i)].Tags;
        for (int k = 0; k < tags; ++k) {
            if (i > 0)
                t.AddTag(TAG_PANTONE_PEARL_COLOR_WARNING_MSG, TAG_BYTE_TYPE, 0, nullptr);
            else
                t.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, k == 0 ? 5 : 0, "PT-0");
        }
    }
    return b;
}

// A tagged book of `records` records of 9 bytes each: plain colours with no
// texts and no tag blocks, the smallest records a file can hold.
inline TPclBook SmallestRecordsBook(int records)
{
    TPclBook b;
    b.Version = kPclTaggedVersion;
    b.Count = records;
    b.Records.resize(static_cast<std::size_t>(records));
    for (int i = 0; i < records; ++i)
        b.Records[static_cast<std::size_t>(i)].Color.Rgb = RGBQUAD{static_cast<std::uint8_t>(i),
                                                                   static_cast<std::uint8_t>(i >> 8), 0, 0};
    return b;
}

inline std::vector<std::uint8_t> BookBytes(const TPclBook& book)
{
    platform::MemoryStream out;
    WritePclBook(out, book);
    return out.bytes();
}

inline std::string BookText(const TPclBook& book)
{
    const auto bytes = BookBytes(book);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace pclsamples

#pragma once
// The tag list of one colour record: extra typed values that the page-layout
// colour library keeps beside a colour (book order, PANTONE texts, the book's
// name, whether the colour may be edited).
//
// Tag block, as it follows a full colour record (little-endian):
//   u8 0x32 marker, i32 tag count n, then n times:
//   u8 tag number, u8 type, u8 type again (readers take this copy), u8 0,
//   u32 element count c, c elements of the type's size.
// A record's first byte is never 0x32, so one byte tells a tag block from the
// next record. An empty list writes no block at all.
//
// Only the types with an element size can be held; a tag holds at most
// kMaxTagBytes bytes of data. Both limits hold for AddTag and for the reader,
// so whatever is written can be read back.
//
// A list may hold many tags of one number (a file can repeat them); lookups
// take the first, through an index kept as tags are added, so that a lookup
// costs the same whatever the length of the list.

#include "platform/sys/BinaryStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum TUCLTagNum : std::uint8_t {
    TAG_DEFAULT = 0,
    TAG_IS_MODIFYABLE = 1,
    TAG_PANTONE_BOOK_ORDER = 20,
    TAG_PANTONE_COLOR = 21,
    TAG_PANTONE_COLOR_NAME = 22,
    TAG_PANTONE_PEARL_COLOR_WARNING_MSG = 23,
    TAG_BOOK_NAME = 40,
    TAG_MAX = 50,
};

// A text tag of TAG_CHAR_TYPE counts its terminating zero.
enum TUCLTagType : std::uint8_t {
    TAG_NULL_TYPE = 0,
    TAG_BYTE_TYPE = 1,
    TAG_CHAR_TYPE = 2,
    TAG_SHORT_TYPE = 3,
    TAG_INT_TYPE = 4,
    TAG_FLOAT_TYPE = 5,
    TAG_MAX_TYPE = 50,
};

enum TColorMode : std::uint8_t {
    TCM_RGB = 0,
    TCM_CMY = 1,
    TCM_HLS = 2,
    TCM_LAB = 3,
    TCM_NAME = 4,
    TCM_MORE_TAGS_ADDED = 50,
};

class TAdditionalColorData {
public:
    static constexpr std::uint8_t kMarker = 0x32;
    static constexpr std::size_t kMaxTagBytes = 10000;

    struct Tag {
        TUCLTagNum Number = TAG_DEFAULT;
        TUCLTagType Type = TAG_NULL_TYPE;
        std::int32_t Count = 0;
        std::vector<std::uint8_t> Data; // Count x the type's element size
        bool operator==(const Tag&) const = default;
    };

    // Appends a tag holding a copy of count x element-size bytes of data.
    // False, and nothing added, for a type without an element size, a negative
    // count or more than kMaxTagBytes bytes.
    bool AddTag(TUCLTagNum tag, TUCLTagType type, std::int32_t count, const void* data);
    // The data of the first tag with that number, or none.
    const std::vector<std::uint8_t>* GetData(TUCLTagNum tag) const;
    // The type of the first tag with that number, or TAG_NULL_TYPE.
    TUCLTagType GetType(TUCLTagNum tag) const;
    // The element size of a type; -1 for a type without one.
    static int HowManyBytesOccupy(TUCLTagType type);
    void Reset()
    {
        tags_.clear();
        firsts_.clear();
    }

    const std::vector<Tag>& Tags() const { return tags_; }
    bool Empty() const { return tags_.empty(); }

    // Reads a tag block at the stream's position and appends its tags to `out`
    // (or only moves past it when `out` is none). No marker byte (or the end of
    // the stream): the position goes back and the result is true with nothing
    // read. A block cut short, a count beyond what the rest of the stream can
    // hold or a tag the list cannot hold fails: `out` is left as it was and the
    // position is undefined. A count of 0 or less is a block without tags.
    static bool ReadBlock(platform::BinaryStream& file, TAdditionalColorData* out);
    // Writes the block; nothing for an empty list.
    bool WriteBlock(platform::BinaryStream& file) const;

private:
    // Where the first tag of a number stands in tags_.
    struct First {
        std::uint8_t Number = 0;
        std::uint32_t Index = 0;
    };
    const Tag* Find(TUCLTagNum tag) const;
    // Indexes the tags from `from` on; numbers already indexed keep their first.
    void IndexFrom(std::size_t from);

    std::vector<Tag> tags_;
    std::vector<First> firsts_;  // ordered by number, one entry a number
};

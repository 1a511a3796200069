/*
 * Builds, looks up, reads and writes the typed tag list of one colour record. AddTag and ReadBlock
 * both append to tags_ and then call IndexFrom on the new tail, which keeps firsts_ sorted by tag
 * number with one entry a number, pointing at that number's earliest tag. Find binary-searches
 * firsts_, and GetData and GetType go through it. HowManyBytesOccupy decides which types are
 * accepted on both paths.
 */
#include "colour/AdditionalColorData.h"

#include <algorithm>
#include <cstring>

namespace {

// Tag number, type, type again, unused byte, element count.
constexpr std::int64_t kTagHeadBytes = 8;

} // namespace

bool TAdditionalColorData::AddTag(TUCLTagNum tag, TUCLTagType type, std::int32_t count, const void* data)
{
    const int size = HowManyBytesOccupy(type);
    // The product is taken in 64 bits so a huge count cannot wrap; with TAG_INT_TYPE (4 bytes) a
    // count of 2500 fills exactly 10000 bytes and is accepted, while 2501 gives 10004 and is
    // refused.
    if (size < 0 || count < 0 || static_cast<std::int64_t>(count) * size > static_cast<std::int64_t>(kMaxTagBytes))
        return false;
    Tag t{tag, type, count, std::vector<std::uint8_t>(static_cast<std::size_t>(count) * size)};
    // For a count of 0 the vector is empty and data is never read.
    if (!t.Data.empty())
        std::memcpy(t.Data.data(), data, t.Data.size());
    tags_.push_back(std::move(t));
    // Only the new tag needs indexing; if its number is already in firsts_, the earlier tag stays
    // the one lookups return.
    IndexFrom(tags_.size() - 1);
    return true;
}

void TAdditionalColorData::IndexFrom(std::size_t from)
{
    for (std::size_t i = from; i < tags_.size(); ++i) {
        const std::uint8_t number = tags_[i].Number;
        const auto at = std::lower_bound(firsts_.begin(), firsts_.end(), number,
                                         [](const First& f, std::uint8_t n) { return f.Number < n; });
        // A number is inserted only when absent, at the place that keeps firsts_ ordered. Tags
        // numbered 21, 20, 21 give firsts_ {20 at 1, 21 at 0}, so the tag at index 2 is never
        // returned by a lookup.
        if (at == firsts_.end() || at->Number != number)
            firsts_.insert(at, First{number, static_cast<std::uint32_t>(i)});
    }
}

const TAdditionalColorData::Tag* TAdditionalColorData::Find(TUCLTagNum tag) const
{
    const auto at = std::lower_bound(firsts_.begin(), firsts_.end(), static_cast<std::uint8_t>(tag),
                                     [](const First& f, std::uint8_t n) { return f.Number < n; });
    // The pointer is into tags_, so it, and the pointer GetData passes on, stays valid only until
    // tags_ grows or is cleared.
    return at != firsts_.end() && at->Number == tag ? &tags_[at->Index] : nullptr;
}

const std::vector<std::uint8_t>* TAdditionalColorData::GetData(TUCLTagNum tag) const
{
    const Tag* t = Find(tag);
    return t ? &t->Data : nullptr;
}

TUCLTagType TAdditionalColorData::GetType(TUCLTagNum tag) const
{
    const Tag* t = Find(tag);
    return t ? t->Type : TAG_NULL_TYPE;
}

int TAdditionalColorData::HowManyBytesOccupy(TUCLTagType type)
{
    switch (type) {
    case TAG_BYTE_TYPE:
    case TAG_CHAR_TYPE:
        return 1;
    case TAG_SHORT_TYPE:
        return 2;
    case TAG_INT_TYPE:
    case TAG_FLOAT_TYPE:
        return 4;
    default:
        return -1;
    }
}

bool TAdditionalColorData::ReadBlock(platform::BinaryStream& file, TAdditionalColorData* out)
{
    const std::int64_t start = file.position();
    std::uint8_t marker = 0;
    // The seek's own result is returned, so a stream without a marker reports success with nothing
    // consumed.
    if (!file.readU8(marker) || marker != kMarker)
        return file.seek(start);

    std::int32_t count = 0;
    if (!file.readI32(count))
        return false;
    if (count <= 0)
        return true;
    // Each tag takes at least its 8-byte head, so with 80 bytes left at most 10 tags fit; a larger
    // count is refused before anything is allocated.
    if (count > file.remaining() / kTagHeadBytes)
        return false;

    // Read into a list of our own so that a failure leaves `out` as it was.
    // The count is bounded by the bytes left, 8 a tag at least.
    TAdditionalColorData read;
    if (out)
        read.tags_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t head[4] = {};
        std::uint32_t elements = 0;
        if (!file.readBytes(head, sizeof head) || !file.readU32(elements))
            return false;
        // The second type byte is the one that counts.
        const auto type = static_cast<TUCLTagType>(head[2]);
        const int size = HowManyBytesOccupy(type);
        // Widened to 64 bits so an element count near the u32 maximum cannot wrap below the limit.
        if (size < 0 || static_cast<std::uint64_t>(elements) * size > kMaxTagBytes)
            return false;
        Tag t{static_cast<TUCLTagNum>(head[0]), type, static_cast<std::int32_t>(elements),
              std::vector<std::uint8_t>(static_cast<std::size_t>(elements) * size)};
        // The data is read even when out is none, which is how a skipped block moves the position
        // past its tags.
        if (!file.readBytes(t.Data.data(), t.Data.size()))
            return false;
        if (out)
            read.tags_.push_back(std::move(t));
    }
    if (out) {
        // Appended after the existing tags and indexed from the old end, so a number already in
        // out keeps its earlier tag as the one found.
        const std::size_t from = out->tags_.size();
        out->tags_.insert(out->tags_.end(), std::make_move_iterator(read.tags_.begin()),
                          std::make_move_iterator(read.tags_.end()));
        out->IndexFrom(from);
    }
    return true;
}

bool TAdditionalColorData::WriteBlock(platform::BinaryStream& file) const
{
    if (tags_.empty())
        return true;
    if (!(file.writeU8(kMarker) && file.writeU32(static_cast<std::uint32_t>(tags_.size()))))
        return false;
    for (const Tag& t : tags_) {
        // The type is written twice and the fourth byte is zero, the head layout ReadBlock
        // expects.
        const std::uint8_t head[4] = {t.Number, t.Type, t.Type, 0};
        if (!(file.writeBytes(head, sizeof head) && file.writeU32(static_cast<std::uint32_t>(t.Count))
              && file.writeBytes(t.Data.data(), t.Data.size())))
            return false;
    }
    return true;
}

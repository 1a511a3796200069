#include "ColorRecordFuzz.h"

#include "colour/ColorData.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Whatever was accepted must write and read back as the same entry and tags.
void CheckWritesBack(const TColorData& entry, const TAdditionalColorData* tags)
{
    platform::MemoryStream out;
    if (!entry.SaveToFile(out, tags))
        std::abort();
    out.seek(0);
    TColorData again;
    TAdditionalColorData againTags;
    if (!again.LoadFromFile(out, true, tags ? &againTags : nullptr) || !again.Compare(entry)
        || out.remaining() != 0 || (tags && againTags.Tags() != tags->Tags()))
        std::abort();
}

} // namespace

void RunColorRecordInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const bool full = (data[0] & 1) != 0;
    const bool withTags = (data[0] & 2) != 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);

    platform::MemoryStream in(bytes);
    std::int32_t records = 0;
    for (;;) {
        const std::int64_t before = in.position();
        TColorData entry;
        entry.SetUserColor(3, 1, 2, 3, 4, 5, "scratch", "entry");
        const TColorData kept = entry;
        TAdditionalColorData tags;
        if (!entry.LoadFromFile(in, full, withTags ? &tags : nullptr)) {
            // A failed read leaves the entry and the position as they were.
            if (in.position() != before || !entry.Compare(kept) || !tags.Empty())
                std::abort();
            break;
        }
        if (in.position() <= before)
            std::abort();
        CheckWritesBack(entry, full && withTags ? &tags : nullptr);
        ++records;
    }

    // Skipping walks the records the same way reading them did, wherever the
    // reader took the tag blocks too.
    if (!full || withTags) {
        const std::int64_t end = in.position();
        platform::MemoryStream again(bytes);
        const TColorData scratch;
        if (!scratch.PassColorsFromFile(again, full, records) || again.position() != end)
            std::abort();
        if (scratch.PassColorsFromFile(again, full, 1))
            std::abort();
    }

    // The same bytes as legacy palette colours.
    for (std::size_t at = 0; at + sizeof(TKivColor) <= bytes.size(); at += sizeof(TKivColor)) {
        TKivColor kiv;
        std::memcpy(&kiv, bytes.data() + at, sizeof kiv);
        TColorData entry;
        entry.SetKivColor(kiv);
        if (entry.Rgb.rgbReserved != 0 || entry.GetKind() > 4)
            std::abort();
    }
}

/*
 * Runs one input through the colour list's reader on a list that already holds two codes. A
 * refused read must leave the list and the stream position as they were. An accepted one must be
 * consistent, save, load back in full form as the same list, and stay consistent while every code
 * is deleted.
 */
#include "ChoiceColorFuzz.h"

#include "colour/ChoiceColor.h"
#include "colour/Palette.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Lists match when their counts and both code tables agree and each of the first ChosenCount
// colours compares equal; colours past that count are not looked at.
bool SameList(const TChoiceColor& a, const TChoiceColor& b)
{
    if (a.ChosenCount != b.ChosenCount || a.Codes != b.Codes || a.Numbers != b.Numbers)
        return false;
    for (std::int32_t i = 0; i < a.ChosenCount; ++i)
        if (!a.Colors[static_cast<std::size_t>(i)].Compare(b.Colors[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

// Every position's code points back at it, and nothing else is chosen.
bool Consistent(const TChoiceColor& list)
{
    int chosen = 0;
    for (int code = 0; code < TChoiceColor::kMaxColors; ++code) {
        const int n = list.Numbers[static_cast<std::size_t>(code)];
        if (n == TChoiceColor::kNone)
            continue;
        ++chosen;
        // For example, code 9 chosen at position 0 needs Numbers[9] == 0 and Codes[0] == 9. A
        // number at or past ChosenCount, or a position pointing at another code, breaks the
        // mapping.
        if (n >= list.ChosenCount || list.Codes[static_cast<std::size_t>(n)] != code)
            return false;
    }
    return chosen == list.ChosenCount;
}

} // namespace

void RunChoiceColorInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const bool full = (data[0] & 1) != 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);

    TPalette palette;
    palette.SetNormal(9, 1, 2, 3);
    auto list = std::make_unique<TChoiceColor>();
    list->Add(palette, 9);
    list->Add(palette, 4);
    auto kept = std::make_unique<TChoiceColor>(*list);

    platform::MemoryStream in(bytes);
    if (!list->LoadFromFile(in, full)) {
        if (in.position() != 0 || !SameList(*list, *kept))
            std::abort();
        return;
    }
    if (!Consistent(*list) || list->ChosenCount < 0 || list->ChosenCount > TChoiceColor::kMaxColors)
        std::abort();
    platform::MemoryStream out;
    if (!list->SaveToFile(out))
        std::abort();
    out.seek(0);
    auto again = std::make_unique<TChoiceColor>();
    // The saved list is read back as full records, whatever form the input used, and must use up
    // the whole stream.
    if (!again->LoadFromFile(out, true) || out.remaining() != 0 || !SameList(*again, *list))
        std::abort();
    // Deleting every code empties the list and keeps it consistent.
    while (list->ChosenCount > 0)
        if (!list->Delete(list->Codes[0]) || !Consistent(*list))
            std::abort();
}

/*
 * Reads an input with ReadYarnRecord into a yarn preset by Held. A refused record must leave that
 * yarn writing exactly its earlier bytes. An accepted record must keep its picture to whole
 * columns and its name, code and maker within kFixedTextLength. Its written bytes must read back
 * with nothing left in the stream and rewrite identically.
 */
#include "YarnRecordFuzz.h"

#include "document/YarnFile.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <vector>

namespace {

// Aborts if WriteYarnRecord fails, because every check below compares written bytes.
std::vector<std::uint8_t> Written(const Yarn& yarn)
{
    platform::MemoryStream out;
    if (!WriteYarnRecord(yarn, out))
        std::abort();
    return out.bytes();
}

// A designed yarn with every field set, so that the record written holds all
// of them and any change shows in its bytes.
Yarn Held()
{
    Yarn yarn;
    yarn.Name = "held";
    yarn.Code = "H-1";
    yarn.Text3 = "third";
    yarn.Maker = "maker";
    yarn.DateText = "2024-01-02";
    yarn.Reserved = 7;
    yarn.UnitPrice = 3.5;
    yarn.Count = 150;
    yarn.Filaments = 48;
    yarn.Material = 2;
    yarn.Lustre = 1;
    yarn.Ratio = 0.25;
    yarn.Refl = 0.4;
    yarn.Trans = 0.1;
    yarn.Colour = 0x00204060;
    yarn.Solid = 1;
    yarn.Designed = 1;
    // Two whole columns, so the preset picture itself meets the column rule checked after a read.
    yarn.Picture.assign(2 * Yarn::kPictureBytesPerColumn, 0x33);
    yarn.Diameter = 0.2;
    yarn.Resolution = 160;
    yarn.MaterialName = "nylon";
    yarn.LustreName = "bright";
    return yarn;
}

} // namespace

void RunYarnRecordInput(const std::uint8_t* data, std::size_t size)
{
    Yarn yarn = Held();
    const std::vector<std::uint8_t> before = Written(yarn);

    platform::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    if (!ReadYarnRecord(yarn, in)) {
        if (Written(yarn) != before)
            std::abort();
        return;
    }
    if (yarn.PictureSize() % Yarn::kPictureBytesPerColumn != 0 || yarn.Name.size() > Yarn::kFixedTextLength
        || yarn.Code.size() > Yarn::kFixedTextLength || yarn.Maker.size() > Yarn::kFixedTextLength)
        std::abort();
    const std::vector<std::uint8_t> first = Written(yarn);
    Yarn again;
    platform::MemoryStream back(first);
    if (!ReadYarnRecord(again, back) || back.remaining() != 0 || Written(again) != first)
        std::abort();
}

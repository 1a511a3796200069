/*
 * Reads an input into a yarn record preloaded by Held. It reads again into a second copy through a
 * YanBlockStore seeded with filler blocks of kThumbnailBytes and of the input's size. Both reads
 * must give the same status, written bytes and FancyPicture. A failed read must leave the first
 * record writing its old bytes, name and version. A successful read must have ply and picture
 * counts that match their containers, and bytes that reread and rewrite unchanged.
 */
#include "YanFileFuzz.h"

#include "platform/sys/MemoryStream.h"
#include "yarn/YanFile.h"

#include <cstdlib>
#include <vector>

namespace {

// Takes the yarn by value and aborts on any nonzero WriteYarnData status, so every comparison
// below is between bytes that were really written.
std::vector<std::uint8_t> Written(TYarnData yarn)
{
    platform::MemoryStream out;
    if (WriteYarnData(yarn, out) != 0)
        std::abort();
    return out.bytes();
}

// A two-ply melange yarn with a thumbnail, as the designer keeps one.
TYarnData Held()
{
    TYarnData yarn;
    yarn.Name = "held.yan";
    yarn.Version = 411;
    yarn.PlyCount = 2;
    yarn.Count = 150;
    yarn.Plies.resize(2);
    yarn.Plies[1].YarnType = 1;
    yarn.Plies[1].ColorCount = 2;
    yarn.Plies[1].Colors = {0x102030, 0x405060};
    yarn.Plies[1].ValueCount = 2;
    yarn.Plies[1].Values = {{0, 40}, {1, 60}};
    yarn.ColorTotal = 3;
    yarn.PictureWidth = 800;
    yarn.PictureHeight = 100;
    yarn.PictureSize = kThumbnailBytes;
    yarn.Picture.assign(kThumbnailBytes, 7);
    return yarn;
}

} // namespace

void RunYanFileInput(const std::uint8_t* data, std::size_t size)
{
    TYarnData yarn = Held();
    const std::vector<std::uint8_t> before = Written(yarn);

    platform::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    const StatusCode code = ReadYarnData(yarn, in);

    // Read again into blocks that records dropped before left, holding other
    // bytes: the same outcome, the same record.
    YanBlockStore kept;
    kept.Keep(std::vector<std::uint8_t>(kThumbnailBytes, 0xEE));
    kept.Keep(std::vector<std::uint8_t>(size, 0xEE));
    TYarnData reused = Held();
    platform::MemoryStream inKept(std::vector<std::uint8_t>(data, data + size));
    if (ReadYarnData(reused, inKept, &kept) != code || Written(reused) != Written(yarn)
        || reused.FancyPicture != yarn.FancyPicture)
        std::abort();

    if (code != 0) {
        if (Written(yarn) != before || yarn.Name != "held.yan" || yarn.Version != 411)
            std::abort();
        return;
    }
    // The PlyCount and PictureSize read from the file must match the containers the reader
    // actually filled.
    if (yarn.Plies.size() != yarn.PlyCount || yarn.Picture.size() != static_cast<std::size_t>(yarn.PictureSize))
        std::abort();
    const std::vector<std::uint8_t> first = Written(yarn);
    TYarnData again;
    platform::MemoryStream back(first);
    if (ReadYarnData(again, back) != 0 || Written(again) != first)
        std::abort();
}

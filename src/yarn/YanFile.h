#pragma once
// Designed-yarn files (.yan): one TYarnData, little-endian, packed.
//
//   0  'K' 'H', then the version as u16 (411 written, above 411 refused)
//   4  unit u8, resolution i16, length i16, height i16, thickness i16, dyed u8,
//      ply count u8, TPI i32, TPM i32 (410 on), count i32, twist direction u8,
//      hair u8, fancy u8
//  30  the ply records: unit u8, type u8, twist direction u8, hair u8, count
//      i32, TPI i32, TPM i32 (410 on), colour count i32, 8 colours of 4 bytes,
//      value count i32 and that many {i16 index, i16 value}
//      then: diameter in pixels f64, picture width i32, picture height i32,
//      diameter in mm f64, fancy thickness f64, fancy width f64 (411 only),
//      fancy top, fancy bottom, hair density, hair length, picture size and
//      fancy size i32, block 1, and block 2 only when fancy is exactly 1.
// Files before 410 hold only TPI; TPM is derived from it. Bytes after the
// last block are never read.
//
// A read goes into a fresh record that replaces the caller's only when the
// whole file was read and holds a yarn the designer can make: 1 to 4 plies,
// 1 to 8 colours a ply, a value count of 0 or the colour count, counts of 1
// to 2,000, a TPI of 0 to 10,000 in a file before 410, a resolution above 0, a picture 100 rows high and 1 to 400,000
// pixels wide, and blocks of the size their readers take (a 100-pixel
// thumbnail, or the whole picture for a dyed yarn and for the fancy layer).
// Anything else leaves the caller's record exactly as it was.

#include "common/StatusCode.h"
#include "platform/sys/BinaryStream.h"
#include "yarn/YarnData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr std::int32_t kYanVersion = 411;
inline constexpr std::int32_t kMaxYarnCount = 2000;
inline constexpr std::int32_t kMaxYarnPictureWidth = 400000;
inline constexpr std::int32_t kYarnPictureRows = 100;
// A generated yarn keeps a 100 x 100 thumbnail in block 1.
inline constexpr std::int32_t kThumbnailBytes = 100 * kYarnPictureRows * 3;

// Picture blocks of records dropped before, for later reads to fill again:
// memory written once costs far less to write again than fresh memory costs
// to touch the first time. A read takes a kept block only when it holds the
// bytes and is at most twice their size, so that a record never keeps much
// more memory than its bytes; it writes every byte it keeps.
class YanBlockStore {
public:
    void Keep(std::vector<std::uint8_t>&& block);
    // An empty block with room for `size` bytes, or an empty one without
    // room when none kept fits.
    std::vector<std::uint8_t> Take(std::size_t size);

private:
    std::multimap<std::size_t, std::vector<std::uint8_t>> blocks_;  // by capacity
};

// Reads the file at `path`; on success the record holds it, with Name the
// file's name without its folder. Picture blocks come from `blocks` when it
// holds ones that fit.
StatusCode LoadYarnFile(TYarnData& yarn, const std::string& path, YanBlockStore* blocks = nullptr);
StatusCode ReadYarnData(TYarnData& yarn, platform::BinaryStream& file, YanBlockStore* blocks = nullptr);
bool ReadInfor(TInfor& ply, platform::BinaryStream& file, std::int32_t version);

// Saves through a temporary file that replaces `path` only when complete
// (the codes of SaveErrorStatus when it cannot start). A dyed record gets
// DiameterPx = Thickness and the matching DiameterMm first.
StatusCode SaveYarnFile(TYarnData& yarn, const std::string& path);
StatusCode WriteYarnData(TYarnData& yarn, platform::BinaryStream& file);
StatusCode WriteInfor(const TInfor& ply, platform::BinaryStream& file);

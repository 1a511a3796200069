/*
 * Builds designed-yarn file images byte by byte for the tests. A YanSpec, with its list of PlySpec
 * records, holds every field. YanBytes walks the spec in file order through the chaining Bytes
 * writer. DyedSpec changes the default spec into a one-ply dyed yarn. The version field decides
 * which optional fields are written, so one spec can also give the older layouts.
 */
#pragma once
// Hand-built designed-yarn files, field by field from the file layout, for
// the reader's tests and the fuzzer's seed corpus.

#include <cstdint>
#include <string>
#include <vector>

namespace yansamples {

// An append-only byte buffer whose writers return itself, so fields chain in file order. Each
// number is copied from its own memory, so multi-byte values come out in the machine's byte order.
class Bytes {
public:
    Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
    Bytes& i16(std::int16_t v) { return raw(&v, 2); }
    Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& fill(std::size_t n, std::uint8_t v) { data.insert(data.end(), n, v); return *this; }
    Bytes& raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t k = 0; k < n; ++k)
            data.push_back(b[k]);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

// The fields of one ply record. The defaults give a 75-count ply with one colour and no value
// list.
struct PlySpec {
    std::uint8_t unit = 0x01;
    std::uint8_t type = 0;
    std::uint8_t direction = 0;
    std::uint8_t hair = 0;
    std::int32_t count = 75;
    std::int32_t tpi = 12;
    std::int32_t tpm = -472;  // 12 TPI entered: -(12 x 39.37) = -472.4
    std::int32_t colorCount = 1;
    std::vector<std::uint32_t> colors = {0x00336699};
    std::vector<std::int16_t> values;  // written with Index 0, 1, ...
};

// A version-411 two-ply yarn of 150 denier, 800 pixels long, with a thumbnail.
struct YanSpec {
    std::uint16_t version = 411;
    std::uint8_t unit = 0x01;
    std::int16_t resolution = 160;
    std::int16_t length = 800;
    std::int16_t height = 10;
    std::int16_t thickness = 10;
    std::uint8_t dyed = 0;
    std::int32_t tpi = 6;
    std::int32_t tpm = -236;
    std::int32_t count = 150;
    std::uint8_t direction = 1;
    std::uint8_t hair = 0;
    std::uint8_t fancy = 0;
    // The second ply has two colours and two values, so YanBytes writes its value list as the
    // pairs (0, 30) and (1, 70).
    std::vector<PlySpec> plies = {PlySpec{}, PlySpec{.type = 1, .colorCount = 2,
                                                     .colors = {0x000000FF, 0x0000FF00}, .values = {30, 70}}};
    double diameterPx = 0.96866;
    std::int32_t pictureWidth = 800;
    std::int32_t pictureHeight = 100;
    double diameterMm = 0.15377;
    double fancyThickness = 1.5;
    double fancyWidth = 2.5;
    std::int32_t fancyTop = 40, fancyBottom = 60, hairDensity = 30, hairLength = 50;
    std::int32_t pictureSize = 30000;
    std::int32_t fancySize = 0;
    std::int32_t pictureBytes = -1;  // the bytes of block 1 written; -1: pictureSize
    std::uint8_t pictureByte = 0x5A;
    std::uint8_t fancyByte = 0x11;
};

inline std::vector<std::uint8_t> YanBytes(const YanSpec& s)
{
    // From version 410 on, a TPM field follows each TPI, for the yarn and for every ply; older
    // versions are written without it.
    const bool withTPM = s.version >= 410;
    Bytes b;
    // The ply count is the size of plies, stored in a single byte.
    b.u8('K').u8('H').u16(s.version).u8(s.unit).i16(s.resolution).i16(s.length).i16(s.height).i16(s.thickness)
        .u8(s.dyed).u8(static_cast<std::uint8_t>(s.plies.size())).i32(s.tpi);
    if (withTPM)
        b.i32(s.tpm);
    b.i32(s.count).u8(s.direction).u8(s.hair).u8(s.fancy);
    for (const PlySpec& p : s.plies) {
        b.u8(p.unit).u8(p.type).u8(p.direction).u8(p.hair).i32(p.count).i32(p.tpi);
        if (withTPM)
            b.i32(p.tpm);
        b.i32(p.colorCount);
        // Eight colour slots are always written. Slots past the given colours are 0, and colours
        // past the eighth are left out, whatever colorCount says.
        for (std::size_t c = 0; c < 8; ++c)
            b.u32(c < p.colors.size() ? p.colors[c] : 0);
        b.i32(static_cast<std::int32_t>(p.values.size()));
        for (std::size_t i = 0; i < p.values.size(); ++i)
            b.i16(static_cast<std::int16_t>(i)).i16(p.values[i]);
    }
    b.f64(s.diameterPx).i32(s.pictureWidth).i32(s.pictureHeight).f64(s.diameterMm).f64(s.fancyThickness);
    // The fancyWidth field exists only from version 411 on.
    if (s.version >= 411)
        b.f64(s.fancyWidth);
    b.i32(s.fancyTop).i32(s.fancyBottom).i32(s.hairDensity).i32(s.hairLength).i32(s.pictureSize).i32(s.fancySize);
    // pictureBytes lets a test write a block of another length than the pictureSize it declares,
    // such as a file cut short. A negative length writes nothing.
    const std::int32_t block = s.pictureBytes >= 0 ? s.pictureBytes : s.pictureSize;
    b.fill(static_cast<std::size_t>(block > 0 ? block : 0), s.pictureByte);
    // The fancy block follows only when fancy is 1: fancySize bytes of fancyByte, or none when
    // fancySize is not positive.
    if (s.fancy == 1)
        b.fill(static_cast<std::size_t>(s.fancySize > 0 ? s.fancySize : 0), s.fancyByte);
    return b.data;
}

// A one-ply dyed yarn `length` pixels long whose whole stored picture is one
// grey (0x40).
inline YanSpec DyedSpec(std::int16_t length)
{
    // Starts from the version-411 defaults and keeps every field that is not set below. The
    // picture is length x 300 bytes, so a length of 800 gives 240000.
    YanSpec s;
    s.dyed = 1;
    s.length = length;
    s.pictureWidth = length;
    s.pictureSize = length * 300;
    s.pictureByte = 0x40;
    s.plies = {PlySpec{}};
    return s;
}

} // namespace yansamples

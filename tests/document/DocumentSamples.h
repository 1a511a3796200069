#pragma once
// Hand-built byte images of stored records and sample designs for the tests.

#include "document/KivLayer.h"
#include "platform/sys/MemoryStream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace samples {

// Builds a little-endian byte image field by field.
class Bytes {
public:
    Bytes& i32(std::int32_t v) { return raw(&v, sizeof v); }
    Bytes& u16(std::uint16_t v) { return raw(&v, sizeof v); }
    Bytes& u8(std::uint8_t v) { return raw(&v, sizeof v); }
    Bytes& f64(double v) { return raw(&v, sizeof v); }
    Bytes& text(const std::string& s) { i32(static_cast<std::int32_t>(s.size())); return raw(s.data(), s.size()); }
    Bytes& zeros(std::size_t n) { data.insert(data.end(), n, 0); return *this; }
    Bytes& raw(const void* p, std::size_t n)
    {
        // Grown and then copied into: a range insert from a small local
        // trips the optimiser's overflow warnings at -O3.
        const std::size_t at = data.size();
        data.resize(at + n);
        if (n != 0)
            std::memcpy(data.data() + at, p, n);
        return *this;
    }
    Bytes& append(const std::vector<std::uint8_t>& more) { return raw(more.data(), more.size()); }
    platform::MemoryStream stream() const { return platform::MemoryStream(data); }

    std::vector<std::uint8_t> data;
};

// A designed yarn whose picture is `width` columns of 100 rows.
Yarn DesignedYarn(int width);
// A design with every stored member away from its defaults: `bars` bars of
// `courses` courses, three yarns (one designed) and two yarn uses.
void FillLayer(KivLayer& layer, int bars, int courses, int seed = 0);
// The layer section of a layer, as WriteLayerSection writes it.
std::vector<std::uint8_t> LayerBytes(const KivLayer& layer);

} // namespace samples

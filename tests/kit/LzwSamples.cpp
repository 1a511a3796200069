/*
 * Builds LZW streams for the decoder tests. Pack packs codes of given widths into bytes, lowest
 * bit first, then splits those bytes into blocks, each led by its length byte, with an optional
 * trailing zero byte. Encode runs LZW over the data: it sends 256 to clear the table and 257 to
 * end, and new table entries start at 258. DecoderWidth predicts the width the decoder will use
 * for each code, and Noise makes repeatable input data.
 */
#include "LzwSamples.h"

#include <algorithm>
#include <map>

namespace lzwsamples {

Bytes Pack(const std::vector<Code>& codes, int blockSize, bool terminator)
{
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const Code& c : codes) {
        // Fewer than 8 bits are left over from the previous code, so adding a code of up to 12
        // bits fits in the 32-bit accumulator. For example, 256 then 65 at 9 bits each emit 0x00,
        // then 131, with 2 bits still pending.
        bits |= std::uint32_t(c.code) << count;
        count += c.width;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    // The last partial byte is sent with its high bits as zero.
    if (count > 0)
        data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    Bytes stream;
    for (std::size_t at = 0; at < data.size(); at += static_cast<std::size_t>(blockSize)) {
        const std::size_t n = std::min(data.size() - at, static_cast<std::size_t>(blockSize));
        stream.push_back(static_cast<std::uint8_t>(n));
        stream.insert(stream.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    if (terminator)
        stream.push_back(0);
    return stream;
}

Bytes Pack9(std::initializer_list<int> codes)
{
    std::vector<Code> packed;
    for (int c : codes)
        packed.push_back({c, 9});
    return Pack(packed);
}

namespace {

// The decoder's side of the table: one entry per code after the first since
// a clear code, and the width that the next code is read with.
class DecoderWidth {
public:
    // The decoder adds a table entry only when it reads the code after a string's code. So the
    // first code after a clear adds nothing, and every later one adds entry next_. After 254 such
    // codes next_ reaches 512 and the width grows to 10, stopping at 12. Once next_ reaches 4096,
    // no more entries are counted.
    int width() const { return width_; }
    void clear() { next_ = 258; limit_ = 512; width_ = 9; fresh_ = true; }
    void read()
    {
        if (!fresh_ && next_ < 4096) {
            ++next_;
            if (next_ == limit_ && width_ < 12) {
                ++width_;
                limit_ *= 2;
            }
        }
        fresh_ = false;
    }

private:
    int next_ = 258;
    int limit_ = 512;
    int width_ = 9;
    bool fresh_ = true;
};

} // namespace

Bytes Encode(const Bytes& data, bool clearWhenFull, int blockSize)
{
    std::vector<Code> codes;
    DecoderWidth decoder;
    std::map<std::pair<int, std::uint8_t>, int> table;
    int next = 258;
    // Each code is recorded at the width the decoder expects before this code changes that width.
    // A clear resets the width to 9, and the end code leaves it as it is.
    auto emit = [&](int code) {
        codes.push_back({code, decoder.width()});
        if (code == 256)
            decoder.clear();
        else if (code != 257)
            decoder.read();
    };
    emit(256);
    if (!data.empty()) {
        int w = data[0];
        for (std::size_t i = 1; i < data.size(); ++i) {
            // The table maps a prefix code and the next byte to the entry for that longer string.
            // A match extends the current string instead of sending a code.
            const auto key = std::make_pair(w, data[i]);
            const auto found = table.find(key);
            if (found != table.end()) {
                w = found->second;
                continue;
            }
            emit(w);
            if (next < 4096)
                table[key] = next++;
            // When the table is full, it is cleared and restarted at 258 only if clearWhenFull is
            // set. Otherwise the table stays full and later strings are sent with the entries it
            // already has.
            if (next == 4096 && clearWhenFull) {
                emit(256);
                table.clear();
                next = 258;
            }
            w = data[i];
        }
        // The string still pending at the end is sent. Empty data gives only a clear code and an
        // end code.
        emit(w);
    }
    emit(257);
    return Pack(codes, blockSize);
}

Bytes Noise(std::size_t size, int symbols, std::uint32_t seed)
{
    Bytes out(size);
    std::uint32_t x = seed;
    for (auto& b : out) {
        // Each step of a linear congruential generator is reduced modulo symbols. With symbols set
        // to 2 the data repeats a lot, which builds long table strings.
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>((x >> 16) % static_cast<std::uint32_t>(symbols));
    }
    return out;
}

} // namespace lzwsamples

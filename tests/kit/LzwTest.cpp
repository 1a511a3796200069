/*
 * Checks the LZW decoder's two forms against streams built by lzwsamples. The first form reads
 * sub-blocks up to the terminator and returns how many input bytes it used. The second takes an
 * allowance of input bytes and returns how many output bytes it wrote. Each helper wraps the
 * stream in a MemoryStream, decodes into a preset buffer and keeps the LzwStop reason. The tests
 * cover hand-packed 9-bit streams, widening to 10 bits, encoder round trips, input cut by the
 * allowance and output cut by capacity.
 */
#include "kit/Lzw.h"

#include "LzwSamples.h"
#include "platform/sys/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using lzwsamples::Bytes;
using lzwsamples::Code;

// One decode's result: used keeps the first form's return, which the tests match against stream
// lengths, and stop starts at EndCode and is handed to the decoder by pointer.
struct Decoded {
    Bytes out;
    std::int64_t used = 0;
    LzwStop stop = LzwStop::EndCode;
};

// The first form, with room for `capacity` bytes.
Decoded DecodeWhole(const Bytes& stream, std::size_t capacity = 1 << 20)
{
    platform::MemoryStream in(stream);
    Decoded d;
    d.out.resize(capacity);
    // The first form returns bytes consumed, not bytes written, so out keeps its full capacity and
    // the zeros from resize follow the decoded bytes, as the check that out[1] is 0 relies on.
    d.used = LZWdecoder(in, d.out, &d.stop);
    return d;
}

// The second form; `out` holds exactly the bytes written.
Decoded DecodeLimited(const Bytes& stream, int size, std::size_t capacity = 1 << 20)
{
    platform::MemoryStream in(stream);
    Decoded d;
    d.out.resize(capacity);
    const std::int64_t written = LZWdecoder(in, d.out, size, &d.stop);
    // Trimming to the written count lets tests compare out with the expected bytes directly.
    d.out.resize(static_cast<std::size_t>(written));
    return d;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A sub-block announced as 5 bytes of which 3 arrive: enough for 256 and 65.
Bytes CutShort()
{
    // Four 9-bit codes take 36 bits, 5 data bytes after the length byte; keeping 4 bytes leaves 24
    // bits, of which the first 18 are the two whole codes.
    Bytes s = lzwsamples::Pack9({256, 65, 66, 257});
    s.resize(4);
    return s;
}

TEST(Lzw, StreamsOfNineBitCodes)
{
    struct Case {
        const char* name;
        Bytes stream;
        Bytes expected;
        LzwStop stop;
    };
    // 256 is the clear code, 257 the end code and 258 the first entry the decoder defines: after
    // 65 and 66 it holds 65 66. A code above the next free entry stops with BadCode and keeps only
    // what was written before it.
    const Case cases[] = {
        {"entries 258 and 259 on the way", lzwsamples::Pack9({256, 65, 66, 258, 257}), {65, 66, 65, 66},
         LzwStop::EndCode},
        {"a code used in the step that defines it", lzwsamples::Pack9({256, 65, 258, 257}), {65, 65, 65},
         LzwStop::EndCode},
        {"one byte", lzwsamples::Pack9({256, 65, 257}), {65}, LzwStop::EndCode},
        {"no clear code first", lzwsamples::Pack9({65, 66, 258, 257}), {65, 66, 65, 66}, LzwStop::EndCode},
        {"a clear code starts the table again", lzwsamples::Pack9({256, 65, 66, 256, 67, 68, 258, 257}),
         {65, 66, 67, 68, 67, 68}, LzwStop::EndCode},
        {"nothing but the end code", lzwsamples::Pack9({256, 257}), {}, LzwStop::EndCode},
        {"terminator before the end code", lzwsamples::Pack9({256, 65, 66}), {65, 66}, LzwStop::EndOfInput},
        {"a code beyond the next free one", lzwsamples::Pack9({256, 65, 300, 66, 257}), {65},
         LzwStop::BadCode},
        {"one beyond the next free code", lzwsamples::Pack9({256, 65, 66, 260, 257}), {65, 66},
         LzwStop::BadCode},
        {"the next free code with none before it", lzwsamples::Pack9({256, 258, 257}), {}, LzwStop::BadCode},
        {"the next free code right after a clear", lzwsamples::Pack9({256, 65, 256, 258, 257}), {65},
         LzwStop::BadCode},
        {"the largest code at nine bits", lzwsamples::Pack9({256, 65, 511, 257}), {65}, LzwStop::BadCode},
        {"empty input", {}, {}, LzwStop::EndOfInput},
        {"only a terminator", {0}, {}, LzwStop::EndOfInput},
        {"a sub-block cut short", CutShort(), {65}, LzwStop::EndOfInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An allowance equal to the stream's size lets the second form read the whole stream.
        const Decoded d = DecodeLimited(c.stream, static_cast<int>(c.stream.size()));
        EXPECT_EQ(d.out, c.expected);
        EXPECT_EQ(d.stop, c.stop);
    }
}

TEST(Lzw, FirstFormCountsTheBytesUpToTheTerminator)
{
    // Codes 256, 65, 257 fill one sub-block of 4 bytes.
    const Bytes stream = lzwsamples::Pack9({256, 65, 257});
    ASSERT_EQ(stream.size(), 6u);
    Bytes withTrailer = stream;
    // A byte after the terminator must stay unread: used still counts only the 6.
    withTrailer.push_back(0x3B);
    const Decoded d = DecodeWhole(withTrailer);
    EXPECT_EQ(d.stop, LzwStop::EndCode);
    EXPECT_EQ(d.used, 6);
    EXPECT_EQ(d.out[0], 65);
    EXPECT_EQ(d.out[1], 0);

    // After the end code the rest of its sub-block and every further
    // sub-block up to the terminator are skipped.
    Bytes padded = {6};
    // The padded stream counts 1 + 6 for the first sub-block, 1 + 3 for the next and 1 for the
    // terminator, 12 in all; the trailing byte stays unread.
    padded.insert(padded.end(), stream.begin() + 1, stream.begin() + 5);
    padded.insert(padded.end(), {0xEE, 0xEE, 3, 1, 2, 3, 0, 0x3B});
    const Decoded p = DecodeWhole(padded);
    EXPECT_EQ(p.stop, LzwStop::EndCode);
    EXPECT_EQ(p.used, 12);

    // Without an end code the zero-length terminator ends the data: what
    // follows it is never read as codes.
    Bytes early = lzwsamples::Pack9({256, 65, 66});
    const std::int64_t upToTerminator = static_cast<std::int64_t>(early.size());
    early.insert(early.end(), {0x3B, 0x21, 0xF9, 0x04});
    const Decoded e = DecodeWhole(early);
    EXPECT_EQ(e.stop, LzwStop::EndOfInput);
    EXPECT_EQ(e.used, upToTerminator);
    // Only 65 and 66 are written; the zero at index 2 shows no byte after the terminator became
    // output.
    EXPECT_EQ(Bytes(e.out.begin(), e.out.begin() + 3), (Bytes{65, 66, 0}));
}

TEST(Lzw, CodesWidenAtEntry512AndNarrowAfterAClear)
{
    // 255 codes at 9 bits define 254 entries, which brings the next code to
    // 512: from then on codes are 10 bits wide, until a clear code.
    std::vector<Code> codes = {{256, 9}};
    Bytes expected;
    for (int i = 0; i < 255; ++i) {
        codes.push_back({i % 200, 9});
        expected.push_back(static_cast<std::uint8_t>(i % 200));
    }
    // The last 9-bit code was 254 % 200 = 54 after 53, so the entry it defined, the 254th, is code
    // 258 + 253 = 511 and must be sent at 10 bits.
    codes.push_back({511, 10});  // the entry defined by the last code: 53 then 54
    expected.insert(expected.end(), {53, 54});
    // The clear code itself still goes out at 10 bits; the codes after it are 9 bits again.
    codes.push_back({256, 10});
    codes.push_back({66, 9});
    codes.push_back({257, 9});
    expected.push_back(66);
    const Bytes stream = lzwsamples::Pack(codes);
    const Decoded d = DecodeLimited(stream, static_cast<int>(stream.size()));
    EXPECT_EQ(d.stop, LzwStop::EndCode);
    EXPECT_EQ(d.out, expected);
}

TEST(Lzw, EncodedDataDecodesBack)
{
    struct Case {
        const char* name;
        Bytes data;
        bool clearWhenFull;
        int blockSize;
    };
    const Case cases[] = {
        {"text", Text("TOBEORNOTTOBEORTOBEORNOT#TOBEORNOTTOBEORTOBEORNOT"), true, 255},
        {"one repeated byte", Bytes(40000, 7), true, 255},
        {"few symbols, table clears", lzwsamples::Noise(60000, 4, 1), true, 255},
        {"all symbols, table clears", lzwsamples::Noise(60000, 256, 2), true, 255},
        {"all symbols, table stays full", lzwsamples::Noise(60000, 256, 3), false, 255},
        {"few symbols, table stays full", lzwsamples::Noise(60000, 3, 4), false, 255},
        {"one-byte sub-blocks", lzwsamples::Noise(5000, 16, 5), true, 1},
        {"seven-byte sub-blocks", lzwsamples::Noise(5000, 256, 6), true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sub-blocks of 1 and 7 bytes split codes across length bytes, and clearWhenFull false
        // keeps decoding with a full table.
        const Bytes stream = lzwsamples::Encode(c.data, c.clearWhenFull, c.blockSize);
        const Decoded limited = DecodeLimited(stream, static_cast<int>(stream.size()));
        EXPECT_EQ(limited.stop, LzwStop::EndCode);
        EXPECT_EQ(limited.out, c.data);
        const Decoded whole = DecodeWhole(stream);
        EXPECT_EQ(whole.stop, LzwStop::EndCode);
        // The first form must use exactly the encoded bytes, terminator included.
        EXPECT_EQ(whole.used, static_cast<std::int64_t>(stream.size()));
    }
}

TEST(Lzw, TheAllowanceActsAsTheEndOfTheInput)
{
    const Bytes data = lzwsamples::Noise(3000, 5, 7);
    const Bytes stream = lzwsamples::Encode(data, true, 40);
    // Every cut up to 60 bytes is tried, then every 97th, so an allowance of n must end the data
    // just as a stream cut to n bytes does.
    for (std::size_t n = 0; n <= stream.size(); n += n < 60 ? 1 : 97) {
        SCOPED_TRACE(n);
        const Decoded limited = DecodeLimited(stream, static_cast<int>(n));
        const Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
        const Decoded cut = DecodeLimited(prefix, static_cast<int>(stream.size()));
        EXPECT_EQ(limited.out, cut.out);
        EXPECT_EQ(limited.stop, cut.stop);
        // Whatever stops the decode, the bytes written are a prefix of the original data.
        EXPECT_EQ(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(limited.out.size())),
                  limited.out);
    }
    // A negative allowance gives no output; one far beyond the stream decodes all of it.
    EXPECT_TRUE(DecodeLimited(stream, -5).out.empty());
    EXPECT_EQ(DecodeLimited(stream, 1 << 30).out, data);
}

TEST(Lzw, OutputStopsAtItsCapacity)
{
    const Bytes data = lzwsamples::Noise(1000, 3, 8);
    const Bytes stream = lzwsamples::Encode(data);
    constexpr std::uint8_t kGuard = 0xA5;
    // Capacities below, at and above the 1000 data bytes; only those below end with OutputFull.
    for (std::size_t capacity : {0u, 1u, 2u, 3u, 17u, 999u, 1000u, 1001u}) {
        SCOPED_TRACE(capacity);
        // Eight guard bytes past the span show that nothing is written beyond its capacity.
        Bytes out(capacity + 8, kGuard);
        platform::MemoryStream in(stream);
        LzwStop stop = LzwStop::EndCode;
        const std::int64_t written =
            LZWdecoder(in, std::span(out.data(), capacity), static_cast<int>(stream.size()), &stop);
        const std::size_t expected = std::min<std::size_t>(capacity, data.size());
        EXPECT_EQ(written, static_cast<std::int64_t>(expected));
        EXPECT_EQ(stop, capacity < data.size() ? LzwStop::OutputFull : LzwStop::EndCode);
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(expected), out.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(capacity), out.end(),
                                [](std::uint8_t b) { return b == kGuard; }));
    }
}

} // namespace

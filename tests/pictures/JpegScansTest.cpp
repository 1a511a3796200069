// The check of a JPEG file's markers and scans before it is decoded, called
// directly: libjpeg's own checks and the callers' bounds refuse many of the
// same files later, and would hide a rule of the check that no longer
// holds. Each rule has a file here that only it refuses.

#include "pictures/JpegCodec.h"
#include "pictures/JpegScans.h"
#include "pictures/JpegTestFiles.h"
#include "support/FuzzReplay.h"
#include "../../fuzz/JpegScanFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace testpictures;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A JPEG file written marker by marker, never decoded: its scans hold a few
// bytes of data each and it has no tables, which the check does not read.
struct Markers {
    Bytes f{0xFF, 0xD8};

    Markers& raw(std::initializer_list<std::uint8_t> bytes)
    {
        f.insert(f.end(), bytes);
        return *this;
    }
    // A segment whose length field counts itself and the body.
    Markers& segment(std::uint8_t marker, const Bytes& body)
    {
        const std::size_t n = body.size() + 2;
        raw({0xFF, marker, std::uint8_t(n >> 8), std::uint8_t(n)});
        f.insert(f.end(), body.begin(), body.end());
        return *this;
    }
    // A frame header of 8 bits a sample; each component its identifier
    // and sampling factors (horizontal in the high nibble).
    Markers& frame(std::uint16_t width, std::uint16_t height,
                   std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> components, std::uint8_t marker = 0xC0)
    {
        Bytes body{8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8), std::uint8_t(width),
                   std::uint8_t(components.size())};
        for (const auto& [id, sampling] : components)
            body.insert(body.end(), {id, sampling, 0});
        return segment(marker, body);
    }
    Markers& progressiveFrame(std::uint16_t width, std::uint16_t height,
                              std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> components)
    {
        return frame(width, height, components, 0xC2);
    }
    // A scan header of the components named, then its coded data.
    Markers& scan(std::initializer_list<std::uint8_t> ids, std::uint8_t ss, std::uint8_t se, std::uint8_t ah,
                  std::uint8_t al, const Bytes& data = {0x12, 0x34, 0x56})
    {
        Bytes body{std::uint8_t(ids.size())};
        for (const std::uint8_t id : ids)
            body.insert(body.end(), {id, 0x00});
        body.insert(body.end(), {ss, se, std::uint8_t(ah << 4 | al)});
        segment(0xDA, body);
        f.insert(f.end(), data.begin(), data.end());
        return *this;
    }
    Markers& sequentialScan(std::initializer_list<std::uint8_t> ids, const Bytes& data = {0x12, 0x34, 0x56})
    {
        return scan(ids, 0, 63, 0, 0, data);
    }
    Bytes end()
    {
        raw({0xFF, 0xD9});
        return f;
    }
};

// 64 x 48 in colour at half colour resolution, one interleaved scan.
Markers colourFrame() { return Markers{}.frame(64, 48, {{1, 0x22}, {2, 0x11}, {3, 0x11}}); }
Bytes soundSequential() { return colourFrame().sequentialScan({1, 2, 3}).end(); }
Markers greyProgressive() { return Markers{}.progressiveFrame(64, 48, {{1, 0x11}}); }

// Read from a copy of exactly its size, so that a read past its end is one
// past the block the sanitizers watch.
bool layoutReads(const Bytes& f)
{
    const Bytes exact(f);
    jpeg::ScanLayout layout;
    return jpeg::readScanLayout(exact.data(), exact.size(), layout);
}

Bytes insertedAt(const Bytes& f, std::size_t at, const Bytes& bytes)
{
    Bytes out(f.begin(), f.begin() + std::ptrdiff_t(at));
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), f.begin() + std::ptrdiff_t(at), f.end());
    return out;
}

// Where the frame header's marker lies, found segment by segment; the size
// when there is none.
std::size_t frameMarkerAt(const Bytes& f)
{
    for (std::size_t at = 2; at + 3 < f.size(); at += 2 + (std::size_t(f[at + 2]) << 8 | f[at + 3]))
        if (f[at] == 0xFF && f[at + 1] >= 0xC0 && f[at + 1] <= 0xC2)
            return at;
    return f.size();
}

bool isRestartMarker(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

// Where the first scan's first restart marker lies, its first restart
// interval's data ending there; the size when it has none.
std::size_t firstRestartPoint(const Bytes& f)
{
    for (std::size_t i = jpegScanStart(f); i + 1 < f.size(); ++i)
        if (f[i] == 0xFF && isRestartMarker(f[i + 1]))
            return i;
    return f.size();
}

// Where the first scan's data end: at the first marker in them that is
// neither a stuffed byte nor a restart marker.
std::size_t firstScanEnd(const Bytes& f)
{
    for (std::size_t i = jpegScanStart(f); i + 1 < f.size(); ++i)
        if (f[i] == 0xFF && f[i + 1] != 0x00 && f[i + 1] != 0xFF && !isRestartMarker(f[i + 1]))
            return i;
    return f.size();
}

// `marker` put into the file at `at` with two bytes that, read as a
// segment's length, reach from there to the end marker: a walk that takes
// it for a segment passes over every scan after it.
Bytes withMarkerSpanningTheRest(const Bytes& f, std::size_t at, std::uint8_t marker)
{
    const std::size_t length = f.size() - at;
    return insertedAt(f, at, {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)});
}

// A colour progressive JPEG of ten scans, restart markers after every row
// of blocks (with none: `restartRows` 0).
Bytes progressiveJpeg(int restartRows)
{
    JpegCoding coding;
    coding.progressive = true;
    coding.restartRows = restartRows;
    return encodedJpeg(photoLikePicture(48, 32), coding);
}

// A grey progressive JPEG of six scans with restart markers, a reserved
// marker at its first restart point whose "length" spans the five scans
// after it: under 1 KB.
Bytes greyJpegWithAReservedMarkerAtARestartPoint()
{
    JpegCoding coding;
    coding.progressive = true;
    coding.grey = true;
    coding.restartRows = 1;
    const Bytes f = encodedJpeg(photoLikePicture(32, 16), coding);
    return withMarkerSpanningTheRest(f, firstRestartPoint(f), 0x3F);
}

} // namespace

TEST(JpegScans, EachRuleOfTheMarkerWalkRefusesItsFile)
{
    Bytes noEnd = soundSequential();
    noEnd.resize(noEnd.size() - 2);
    const Bytes sound = soundSequential();
    Bytes commentFirst = sound;
    commentFirst[1] = 0xFE;
    Bytes cutSegment = colourFrame().f;
    cutSegment.resize(cutSegment.size() - 3);
    const struct {
        const char* name;
        Bytes bytes;
        bool reads;
    } cases[] = {
        {"a sound sequential file", sound, true},
        {"fill bytes before markers and standalone markers between them",
         colourFrame().raw({0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xD3}).sequentialScan({1, 2, 3}).raw({0xFF}).end(), true},
        {"no start marker", Bytes(sound.begin() + 2, sound.end()), false},
        {"a comment marker in place of the start marker", commentFirst, false},
        {"a second start marker, then what reads as a segment",
         colourFrame().raw({0xFF, 0xD8, 0x00, 0x04, 0x00, 0x00}).sequentialScan({1, 2, 3}).end(), false},
        {"no end marker", noEnd, false},
        // Read past its end only without the check (which a sanitizer sees).
        {"a segment cut short by the end of the data", cutSegment, false},
        {"a segment length of 1", colourFrame().raw({0xFF, 0xFE, 0, 1}).sequentialScan({1, 2, 3}).end(), false},
        // Markers libjpeg fails on between segments, each with a length
        // that would pass over it.
        {"a reserved marker between segments", colourFrame().segment(0x3F, {}).sequentialScan({1, 2, 3}).end(), false},
        {"a JPG extension marker between segments", colourFrame().segment(0xF0, {}).sequentialScan({1, 2, 3}).end(),
         false},
        {"a lossless frame", Markers{}.frame(64, 48, {{1, 0x11}}, 0xC3).sequentialScan({1}).end(), false},
        {"an extended sequential frame", Markers{}.frame(64, 48, {{1, 0x11}}, 0xC1).sequentialScan({1}).end(), true},
        // In a scan's coded data such a marker is passed over, with what
        // would be its length, as libjpeg passes over it at a restart point.
        {"a reserved marker in a scan's data, its length past the end",
         colourFrame().sequentialScan({1, 2, 3}, {0x11, 0xFF, 0x3F, 0x7F, 0xFF, 0x22}).end(), true},
        // The frame header.
        {"a second frame header, the same as the first",
         colourFrame().frame(64, 48, {{1, 0x22}, {2, 0x11}, {3, 0x11}}).sequentialScan({1, 2, 3}).end(), false},
        {"a frame header of 5 bytes at the end of the data", Markers{}.segment(0xC0, {8, 0, 48, 0, 64}).f, false},
        {"a height of 0 (to come in a DNL marker)", Markers{}.frame(64, 0, {{1, 0x11}}).sequentialScan({1}).end(),
         false},
        {"a width of 0", Markers{}.frame(0, 48, {{1, 0x11}}).sequentialScan({1}).end(), false},
        {"no component", Markers{}.segment(0xC0, {8, 0, 48, 0, 64, 0}).end(), false},
        {"five components",
         Markers{}.frame(64, 48, {{1, 0x11}, {2, 0x11}, {3, 0x11}, {4, 0x11}, {5, 0x11}}).sequentialScan({1}).end(),
         false},
        {"a frame header longer than its components",
         Markers{}.segment(0xC0, {8, 0, 48, 0, 64, 1, 1, 0x11, 0, 0}).sequentialScan({1}).end(), false},
        {"a horizontal sampling factor of 0", Markers{}.frame(64, 48, {{1, 0x01}}).sequentialScan({1}).end(), false},
        {"a vertical sampling factor of 5", Markers{}.frame(64, 48, {{1, 0x15}}).sequentialScan({1}).end(), false},
        {"sampling factors of 4", Markers{}.frame(64, 48, {{1, 0x44}}).sequentialScan({1}).end(), true},
        // The scan header.
        {"a scan before the frame", Markers{}.sequentialScan({1}).frame(64, 48, {{1, 0x11}}).end(), false},
        {"a scan of no component", colourFrame().segment(0xDA, {0, 0, 63, 0}).end(), false},
        {"a scan header longer than its components",
         colourFrame().segment(0xDA, {1, 1, 0, 0, 63, 0, 0}).end(), false},
        {"a scan of a component the frame lacks", colourFrame().sequentialScan({1, 2, 4}).end(), false},
        {"a scan of the one component a grey frame lacks",
         Markers{}.frame(64, 48, {{1, 0x11}}).sequentialScan({2}).end(), false},
        {"a scan naming one component twice", colourFrame().sequentialScan({1, 1, 2}).end(), false},
        {"a frame repeating an identifier, each scanned once",
         Markers{}.frame(64, 48, {{1, 0x11}, {1, 0x11}}).sequentialScan({1, 1}).end(), true},
        {"an interleaved unit of 12 blocks",
         Markers{}.frame(64, 48, {{1, 0x22}, {2, 0x22}, {3, 0x22}}).sequentialScan({1, 2, 3}).end(), false},
        {"an interleaved unit of 10 blocks",
         Markers{}.frame(64, 48, {{1, 0x22}, {2, 0x22}, {3, 0x21}}).sequentialScan({1, 2, 3}).end(), true},
        {"one component of 16 blocks a unit", Markers{}.frame(64, 48, {{1, 0x44}, {2, 0x11}})
                                                  .sequentialScan({1}).sequentialScan({2}).end(), true},
        {"no scan", colourFrame().end(), false},
        // A sequential scan gives every coefficient of its components.
        {"a component in two sequential scans",
         colourFrame().sequentialScan({1}).sequentialScan({2, 3}).sequentialScan({2}).end(), false},
        {"components in scans of their own", colourFrame().sequentialScan({1}).sequentialScan({2, 3}).end(), true},
        // A progressive scan gives what no scan gave before it.
        {"a progression", greyProgressive().scan({1}, 0, 0, 0, 1).scan({1}, 1, 63, 0, 1).scan({1}, 0, 0, 1, 0)
                               .scan({1}, 1, 63, 1, 0).end(), true},
        {"a DC scan with AC coefficients", greyProgressive().scan({1}, 0, 5, 0, 0).end(), false},
        {"an AC band that ends before it begins",
         greyProgressive().scan({1}, 0, 0, 0, 0).scan({1}, 6, 5, 0, 0).end(), false},
        {"an AC band past coefficient 63", greyProgressive().scan({1}, 0, 0, 0, 0).scan({1}, 1, 64, 0, 0).end(),
         false},
        {"an AC scan of two components", Markers{}.progressiveFrame(64, 48, {{1, 0x11}, {2, 0x11}})
                                             .scan({1, 2}, 0, 0, 0, 0).scan({1, 2}, 1, 63, 0, 0).end(), false},
        {"a refinement of two bits at once",
         greyProgressive().scan({1}, 0, 0, 0, 2).scan({1}, 0, 0, 2, 0).end(), false},
        {"bits down from bit 14", greyProgressive().scan({1}, 0, 0, 0, 14).end(), false},
        {"bits down from bit 13, then refined to the last",
         greyProgressive().scan({1}, 0, 0, 0, 13).scan({1}, 0, 0, 13, 12).end(), true},
        {"an AC scan before the DC scan", greyProgressive().scan({1}, 1, 63, 0, 0).scan({1}, 0, 0, 0, 0).end(),
         false},
        {"the DC coefficients given twice", greyProgressive().scan({1}, 0, 0, 0, 0).scan({1}, 0, 0, 0, 0).end(),
         false},
        {"AC bands that overlap",
         greyProgressive().scan({1}, 0, 0, 0, 0).scan({1}, 1, 9, 0, 0).scan({1}, 9, 63, 0, 0).end(), false},
        {"a refinement of bits no scan gave",
         greyProgressive().scan({1}, 0, 0, 0, 0).scan({1}, 1, 63, 2, 1).end(), false},
        {"a refinement given twice", greyProgressive().scan({1}, 0, 0, 0, 1).scan({1}, 0, 0, 1, 0)
                                         .scan({1}, 0, 0, 1, 0).end(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutReads(c.bytes), c.reads);
    }
}

const Bytes kScanMarker = {0xFF, 0xDA};

TEST(JpegScans, TheLayoutCountsWalksDataAndTheCoefficientsADecoderKeeps)
{
    // 64 x 48 at half colour resolution: units of 2 x 2 brightness blocks
    // and one of each colour, 4 x 3 of them; 48 + 12 + 12 blocks in all,
    // 72 x 128 bytes of coefficients.
    constexpr std::int64_t kAllCoefficients = 72 * 128;
    const Bytes data = {0x11, 0xFF, 0x00, 0x22, 0xFF, 0xD0, 0x33, 0xFF, 0xFF, 0xD7, 0x44};
    const struct {
        const char* name;
        Bytes bytes;
        int scans;
        bool progressive;
        std::int64_t walks, coefficients;
    } cases[] = {
        // Decoded row by row: nothing kept.
        {"one interleaved sequential scan", colourFrame().sequentialScan({1, 2, 3}).end(), 1, false, 72, 0},
        // A first scan that leaves out components tells the decoder more
        // are to come: it keeps the whole picture.
        {"a sequential scan of each component",
         colourFrame().sequentialScan({1}).sequentialScan({2}).sequentialScan({3}).end(), 3, false, 72,
         kAllCoefficients},
        {"one sequential scan of the brightness alone", colourFrame().sequentialScan({1}).end(), 1, false, 48,
         kAllCoefficients},
        // A progressive file is kept whole, however few its scans.
        {"one progressive DC scan",
         Markers{}.progressiveFrame(64, 48, {{1, 0x22}, {2, 0x11}, {3, 0x11}}).scan({1, 2, 3}, 0, 0, 0, 0).end(), 1,
         true, 72, kAllCoefficients},
        {"two progressive scans",
         Markers{}.progressiveFrame(64, 48, {{1, 0x22}, {2, 0x11}, {3, 0x11}}).scan({1, 2, 3}, 0, 0, 0, 0)
             .scan({1}, 1, 63, 0, 0).end(), 2, true, 120, kAllCoefficients},
        // 63 x 47 in grey: 8 x 6 blocks.
        {"a grey sequential scan", Markers{}.frame(63, 47, {{1, 0x11}}).sequentialScan({1}).end(), 1, false, 48, 0},
        // Whole units: 4 x 3 units of 2 x 2 blocks kept, 7 x 5 walked.
        {"a grey progressive scan, 2 x 2 sampled", Markers{}.progressiveFrame(50, 40, {{1, 0x22}})
                                                       .scan({1}, 0, 0, 0, 0).end(), 1, true, 35, 48 * 128},
        // Stuffed bytes and restart markers are the scan's data.
        {"restart markers and stuffed bytes", colourFrame().sequentialScan({1, 2, 3}, data).end(), 1, false, 72, 0},
        // The first scan's data hold a reserved marker whose length would
        // pass over the second scan (12 bytes of header, 3 of data).
        {"a reserved marker in a scan's data, its length spanning the next scan",
         colourFrame().sequentialScan({1}, {0x11, 0xFF, 0x3F, 0x00, 17}).sequentialScan({2, 3}).end(), 2, false, 72,
         kAllCoefficients},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jpeg::ScanLayout layout;
        ASSERT_TRUE(jpeg::readScanLayout(c.bytes.data(), c.bytes.size(), layout));
        EXPECT_EQ(layout.scans, c.scans);
        EXPECT_EQ(layout.progressive, c.progressive);
        EXPECT_EQ(layout.blockWalks, c.walks);
        EXPECT_EQ(layout.coefficientBytes, c.coefficients);
        EXPECT_EQ(layout.data.size(), std::size_t(c.scans));
        // The frame's and the first scan's headers alone tell as much.
        jpeg::FrameFacts fromHeaders;
        EXPECT_TRUE(jpeg::readFrameFacts(c.bytes.data(), c.bytes.size(), fromHeaders));
        EXPECT_EQ(fromHeaders.coefficientBytes, c.coefficients);
        EXPECT_EQ(fromHeaders.progressive, c.progressive);
    }
    // Cut before its first scan's header, a sequential file may leave a
    // component out of that scan: counted kept whole. Cut before its frame
    // header, nothing is known.
    const Bytes rowByRow = colourFrame().sequentialScan({1, 2, 3}).end();
    const auto scanAt = std::size_t(std::search(rowByRow.begin(), rowByRow.end(), kScanMarker.begin(), kScanMarker.end())
                                    - rowByRow.begin());
    jpeg::FrameFacts cut;
    EXPECT_TRUE(jpeg::readFrameFacts(rowByRow.data(), scanAt, cut));
    EXPECT_EQ(cut.coefficientBytes, kAllCoefficients);
    EXPECT_FALSE(jpeg::readFrameFacts(rowByRow.data(), 6, cut));
    const Bytes f = colourFrame().sequentialScan({1, 2, 3}, data).end();
    jpeg::ScanLayout layout;
    ASSERT_TRUE(jpeg::readScanLayout(f.data(), f.size(), layout));
    ASSERT_EQ(layout.data.size(), 1u);
    EXPECT_EQ(layout.data[0].at, f.size() - 2 - data.size());
    EXPECT_EQ(layout.data[0].length, data.size());
    EXPECT_EQ(layout.width, 64);
    EXPECT_EQ(layout.height, 48);
}

TEST(JpegScans, TheFrameHeaderTellsHowTheCoefficientsAreCoded)
{
    // The frame marker names the coding: C0 baseline and C1 extended
    // sequential Huffman, C2 progressive Huffman, C9 sequential and CA
    // progressive arithmetic. 100 x 60 in four components at full
    // resolution.
    const struct {
        std::uint8_t marker;
        bool progressive, arithmetic;
    } cases[] = {{0xC0, false, false}, {0xC1, false, false}, {0xC2, true, false}, {0xC9, false, true},
                 {0xCA, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.marker));
        const Bytes f = Markers{}.frame(100, 60, {{1, 0x11}, {2, 0x11}, {3, 0x11}, {4, 0x11}}, c.marker).end();
        jpeg::FrameFacts facts;
        ASSERT_TRUE(jpeg::readFrameFacts(f.data(), f.size(), facts));
        EXPECT_EQ(facts.progressive, c.progressive);
        EXPECT_EQ(facts.arithmetic, c.arithmetic);
        EXPECT_EQ(facts.components, 4);
        EXPECT_EQ(facts.width, 100);
        EXPECT_EQ(facts.height, 60);
    }
}

TEST(JpegScans, TheCheckBeforeDecodingHoldsTheScansAndTheBound)
{
    // 4,096 x 4,096 in grey: 262,144 blocks. Its scans may walk 4,718,592
    // blocks (18 times each) and 16 more for each byte they carry; these
    // carry next to nothing (zero bits and end-of-band runs).
    // The DC scan and coefficient 1 bit by bit (15 scans), then 3 or 4
    // scans of the rest: 18 and 19 walks.
    std::vector<JpegScan> eighteen = scanByScanGreyScans(1);
    std::vector<JpegScan> nineteen = eighteen;
    eighteen.insert(eighteen.end(), {{2, 2, 0, 0}, {3, 3, 0, 0}, {4, 63, 0, 0}});
    nineteen.insert(nineteen.end(), {{2, 2, 0, 0}, {3, 3, 0, 0}, {4, 4, 0, 0}, {5, 63, 0, 0}});
    // The capture window's bound: beyond 16 Mi pixels one byte carried for
    // every thousand, up to 64 Mi.
    const imaging::FileBound capture{16384, imaging::kPhotoRunLengthSparsest, std::int64_t(1) << 24, 0,
                                     std::int64_t(1) << 26};
    // The production logo's: decoded at 1/8 where that keeps 200 rows,
    // beyond 16 Mi pixels in the file one byte carried for every thousand.
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    const imaging::FileBound any;
    // A bound that takes any picture at 1/8 from any file: only the most
    // pixels any file may hold is left to refuse one.
    imaging::FileBound eighth;
    eighth.reducedRows = 1;
    eighth.uncarriedPixels = INT64_MAX;
    const ImageRecord photo = photoLikePicture(64, 48);
    const Bytes photoJpeg = encodedJpeg(photo, {});
    JpegCoding grey;
    grey.grey = true;
    const auto greyClaiming = [&](std::uint16_t w, std::uint16_t h) {
        Bytes b = encodedJpeg(photo, grey);
        claimJpegSize(b, w, h);
        return b;
    };
    const struct {
        const char* name;
        Bytes bytes;
        imaging::FileBound bound;
        bool passes;
    } cases[] = {
        {"100 scans, each giving new bits", greyProgressiveJpeg(64, 64, hundredGreyScans()), any, true},
        {"101 scans, each giving new bits", greyProgressiveJpeg(64, 64, hundredGreyScans(true)), any, false},
        {"a scan that gives nothing new", greyProgressiveJpeg(64, 64, {{0, 0, 0, 0}, {0, 0, 0, 0}}), any, false},
        {"18 scans of 4,096 x 4,096", greyProgressiveJpeg(4096, 4096, eighteen), any, true},
        {"19 scans of 4,096 x 4,096", greyProgressiveJpeg(4096, 4096, nineteen), any, false},
        // 8,192 x 4,096 at full colour resolution: the same DC scan of
        // zero bits, and of a few bits of detail a block, over every block.
        {"a flat DC scan over 8,192 x 4,096, more than any file may hold without its bytes",
         endOfBandRunJpeg(8192, 4096, true), capture, false},
        {"a DC scan of detail over 8,192 x 4,096", endOfBandRunJpeg(8192, 4096, true, true), capture, true},
        {"a flat DC scan over 6,000 x 4,000 for a logo at 1/8", endOfBandRunJpeg(6000, 4000, true), logo, false},
        {"a DC scan of detail over 6,000 x 4,000 for a logo at 1/8", endOfBandRunJpeg(6000, 4000, true, true), logo,
         true},
        {"a photo", photoJpeg, any, true},
        {"the photo, 63 pixels on a side allowed", photoJpeg, imaging::FileBound{63}, false},
        {"the photo, 64 pixels on a side allowed", photoJpeg, imaging::FileBound{64}, true},
        // 128 Mi pixels at most in the file, whatever size it decodes at:
        // a grey photo claiming 65,500 x 2,100 (137.6 M) and x 2,000.
        {"a grey photo claiming 65,500 x 2,100", greyClaiming(65500, 2100), eighth, false},
        {"a grey photo claiming 65,500 x 2,000", greyClaiming(65500, 2000), eighth, true},
        {"a bitmap", bitmapFile(2, 2, 24, 0, 0, Bytes(16)), any, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpeg::passesScanCheck(c.bytes.data(), c.bytes.size(), c.bound), c.passes);
    }
}

TEST(JpegScans, NoScanLibjpegDecodesIsLeftOutBehindAMarkerItPassesOver)
{
    // libjpeg stops decoding a scan's data at any marker; at the next
    // restart boundary it goes on from the restart marker it expects,
    // passing over a marker below the frame markers to the next one, and
    // fails on such a marker where no restart boundary follows. A walk that
    // read a length after it would leave out every scan that "length" spans.
    const Bytes clean = progressiveJpeg(1);
    const Bytes noRestarts = progressiveJpeg(0);
    const std::size_t restartPoint = firstRestartPoint(clean);
    const std::size_t inInterval = jpegScanStart(clean) + 2;
    ASSERT_LT(restartPoint, firstScanEnd(clean));
    ASSERT_NE(clean[inInterval - 1], 0xFF);
    jpeg::ScanLayout cleanLayout;
    ASSERT_TRUE(jpeg::readScanLayout(clean.data(), clean.size(), cleanLayout));
    ASSERT_EQ(cleanLayout.scans, 10);
    const struct {
        const char* name;
        Bytes file;
        bool libjpegDecodesIt; // to its end marker
    } cases[] = {
        {"no marker", clean, true},
        {"a reserved marker at a restart point", withMarkerSpanningTheRest(clean, restartPoint, 0x3F), true},
        {"the last reserved marker at a restart point", withMarkerSpanningTheRest(clean, restartPoint, 0xBF), true},
        {"the first reserved marker at a restart point", withMarkerSpanningTheRest(clean, restartPoint, 0x02), true},
        {"TEM at a restart point", withMarkerSpanningTheRest(clean, restartPoint, 0x01), true},
        {"a reserved marker within a restart interval", withMarkerSpanningTheRest(clean, inInterval, 0x3F), true},
        {"two reserved markers at a restart point",
         withMarkerSpanningTheRest(withMarkerSpanningTheRest(clean, restartPoint, 0x3F), restartPoint, 0x40), true},
        {"a restart marker out of turn at a restart point", insertedAt(clean, restartPoint, {0xFF, 0xD7}), true},
        // No restart boundary after it: libjpeg fails, having decoded no
        // more than the walk counts.
        {"a reserved marker at the end of the first scan", withMarkerSpanningTheRest(clean, firstScanEnd(clean), 0x3F),
         false},
        {"a reserved marker in a file without restart markers",
         withMarkerSpanningTheRest(noRestarts, jpegScanStart(noRestarts) + 2, 0x3F), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jpeg::ScanLayout layout;
        ASSERT_TRUE(jpeg::readScanLayout(c.file.data(), c.file.size(), layout));
        EXPECT_EQ(layout.scans, cleanLayout.scans);
        EXPECT_EQ(layout.blockWalks, cleanLayout.blockWalks);
        const LibjpegScans seen = ScansLibjpegDecodes(c.file.data(), c.file.size());
        EXPECT_EQ(seen.whole, c.libjpegDecodesIt);
        EXPECT_LE(seen.scans, layout.scans);
        EXPECT_LE(seen.walks, layout.blockWalks);
        if (c.libjpegDecodesIt) {
            EXPECT_EQ(seen.scans, layout.scans);
            EXPECT_EQ(seen.walks, layout.blockWalks);
        }
    }
    // Between segments libjpeg fails on the reserved markers and on frames
    // of a process it does not decode: the walk refuses them.
    std::vector<std::pair<int, Bytes>> failing;
    for (const std::uint8_t m : {0x02, 0x3F, 0xBF, 0xC8, 0xDE, 0xDF, 0xF0, 0xFD})
        failing.emplace_back(m, insertedAt(clean, 2, {0xFF, m, 0x00, 0x04, 0x00, 0x00}));
    const std::size_t frame = frameMarkerAt(clean);
    ASSERT_LT(frame, clean.size());
    for (const std::uint8_t m : {0xC3, 0xC5, 0xC6, 0xC7, 0xCB, 0xCD, 0xCE, 0xCF}) {
        Bytes other = clean;
        other[frame + 1] = m;
        failing.emplace_back(m, other);
    }
    for (const auto& [marker, file] : failing) {
        SCOPED_TRACE(testing::Message() << "marker 0x" << std::hex << marker);
        EXPECT_FALSE(layoutReads(file));
        const LibjpegScans seen = ScansLibjpegDecodes(file.data(), file.size());
        EXPECT_FALSE(seen.whole);
        EXPECT_EQ(seen.scans, 0);
    }
}

const std::string kFuzzFolder = LV_JPEG_SCAN_FUZZ_DIR;

TEST(JpegScanCorpus, SeedsAndFoundCrashesPassWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunJpegScanInput), 8);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew.
TEST(JpegScanCorpus, DISABLED_WriteSeedCorpus)
{
    const ImageRecord photo = photoLikePicture(40, 24);
    const auto seed = [&photo](const std::string& name, const JpegCoding& coding) {
        testenv::WriteFileBytes(kFuzzFolder + "/corpus/" + name, encodedJpeg(photo, coding));
    };
    JpegCoding coding;
    seed("seed-baseline", coding);
    coding.progressive = true;
    seed("seed-progressive", coding);
    coding.scans = {{3, {0, 1, 2}, 0, 0, 0, 0}};
    seed("seed-progressive-one-scan", coding);
    coding = {};
    coding.arithmetic = true;
    seed("seed-arithmetic", coding);
    coding.progressive = true;
    seed("seed-arithmetic-progressive", coding);
    coding = {};
    coding.restartRows = 1;
    seed("seed-restart-markers", coding);
    coding.progressive = true;
    seed("seed-progressive-restart-markers", coding);
    coding = {};
    coding.inks = JpegCoding::Inks::Cmyk;
    seed("seed-cmyk", coding);
    coding.progressive = true;
    seed("seed-cmyk-progressive", coding);
    coding = {};
    coding.inks = JpegCoding::Inks::Ycck;
    seed("seed-ycck", coding);
    coding = {};
    coding.grey = true;
    seed("seed-grey", coding);
    coding = {};
    coding.fullColour = true;
    seed("seed-full-colour", coding);
    testenv::WriteFileBytes(kFuzzFolder + "/corpus/seed-small", encodedJpeg(photoLikePicture(8, 8), {}));
    testenv::WriteFileBytes(kFuzzFolder + "/corpus/seed-grey-100-scans", greyProgressiveJpeg(16, 16, hundredGreyScans()));
    testenv::WriteFileBytes(kFuzzFolder + "/corpus/seed-end-of-band-runs", endOfBandRunJpeg(64, 48, true));
    testenv::WriteFileBytes(kFuzzFolder + "/corpus/seed-reserved-marker-at-restart-point",
                            greyJpegWithAReservedMarkerAtARestartPoint());
}

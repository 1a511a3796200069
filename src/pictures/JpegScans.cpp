#include "pictures/JpegScans.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace jpeg {

namespace {

constexpr int kMaxComponents = 4;
// A decoder takes at most ten blocks in one unit of an interleaved scan.
constexpr int kMaxBlocksInUnit = 10;

struct Component {
    int id = 0;
    int h = 1, v = 1;
    std::int64_t widthInBlocks = 0, heightInBlocks = 0;
    // Whole units of blocks, as a decoder keeps them.
    std::int64_t keptBlocks = 0;
    // The bits each coefficient has been given down to (-1: none yet).
    std::array<int, 64> givenTo{};
    bool scanned = false;
};

struct Frame {
    bool seen = false;
    bool progressive = false;
    bool arithmetic = false;
    // The components of the first scan (0 before it).
    int firstScanCount = 0;
    std::int64_t width = 0, height = 0;
    int maxH = 1, maxV = 1;
    int count = 0;
    std::array<Component, kMaxComponents> components{};
};

std::uint32_t bigEndian16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }

std::int64_t divideUp(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The frames libjpeg decodes: sequential and progressive, Huffman or
// arithmetic coded.
bool isFrameMarker(std::uint8_t m) { return m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC9 || m == 0xCA; }

bool readFrame(std::uint8_t marker, const std::uint8_t* s, std::size_t length, Frame& frame)
{
    if (frame.seen || length < 6)
        return false;
    frame.seen = true;
    frame.progressive = marker == 0xC2 || marker == 0xCA;
    frame.arithmetic = marker == 0xC9 || marker == 0xCA;
    frame.height = bigEndian16(s + 1);
    frame.width = bigEndian16(s + 3);
    frame.count = s[5];
    // A height of 0 would come later in a DNL marker, which is not taken. (A
    // frame of no components is refused by its scans, which name one.)
    if (frame.width == 0 || frame.height == 0 || frame.count > kMaxComponents
        || length != 6 + 3 * std::size_t(frame.count))
        return false;
    for (int i = 0; i < frame.count; ++i) {
        Component& c = frame.components[std::size_t(i)];
        const std::uint8_t* p = s + 6 + 3 * i;
        c.id = p[0];
        c.h = p[1] >> 4;
        c.v = p[1] & 15;
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
            return false;
        c.givenTo.fill(-1);
        frame.maxH = std::max(frame.maxH, c.h);
        frame.maxV = std::max(frame.maxV, c.v);
    }
    for (int i = 0; i < frame.count; ++i) {
        Component& c = frame.components[std::size_t(i)];
        c.widthInBlocks = divideUp(frame.width * c.h, std::int64_t(frame.maxH) * 8);
        c.heightInBlocks = divideUp(frame.height * c.v, std::int64_t(frame.maxV) * 8);
        c.keptBlocks = divideUp(c.widthInBlocks, c.h) * c.h * divideUp(c.heightInBlocks, c.v) * c.v;
    }
    return true;
}

// Whether a progressive scan of coefficients ss..se, bits ah to al, gives
// each of its components bits that no earlier scan gave, in the order a
// progression gives them; records what it gives.
bool givesNewBits(Component* const* inScan, int count, int ss, int se, int ah, int al)
{
    if (ss == 0 ? se != 0 : (ss > se || se > 63 || count != 1))
        return false;
    if ((ah != 0 && al != ah - 1) || al > 13)
        return false;
    for (int i = 0; i < count; ++i) {
        Component& c = *inScan[i];
        if (ss > 0 && c.givenTo[0] < 0)
            return false;
        for (int k = ss; k <= se && k < 64; ++k) {
            const int given = c.givenTo[std::size_t(k)];
            if (ah == 0 ? given >= 0 : given != ah)
                return false;
            c.givenTo[std::size_t(k)] = al;
        }
    }
    return true;
}

// A scan before the frame header names components the frame does not have
// yet.
bool readScanHeader(const std::uint8_t* s, std::size_t length, Frame& frame, ScanLayout& layout)
{
    if (length < 1)
        return false;
    const int count = s[0];
    if (count < 1 || count > kMaxComponents || length != 4 + 2 * std::size_t(count))
        return false;
    std::array<Component*, kMaxComponents> inScan{};
    int unitBlocks = 0;
    for (int i = 0; i < count; ++i) {
        // As a decoder does, a frame that repeats an identifier gives its
        // components to a scan in order.
        Component* found = nullptr;
        for (int k = 0; k < frame.count && !found; ++k) {
            Component* c = &frame.components[std::size_t(k)];
            if (c->id == s[1 + 2 * i] && std::find(inScan.begin(), inScan.begin() + i, c) == inScan.begin() + i)
                found = c;
        }
        if (!found)
            return false;
        inScan[std::size_t(i)] = found;
        unitBlocks += found->h * found->v;
    }
    if (count > 1 && unitBlocks > kMaxBlocksInUnit)
        return false;
    const std::uint8_t* p = s + 1 + 2 * count;
    if (frame.progressive) {
        if (!givesNewBits(inScan.data(), count, p[0], p[1], p[2] >> 4, p[2] & 15))
            return false;
    } else {
        for (int i = 0; i < count; ++i) {
            if (inScan[std::size_t(i)]->scanned)
                return false;
            inScan[std::size_t(i)]->scanned = true;
        }
    }
    if (frame.firstScanCount == 0)
        frame.firstScanCount = count;
    if (count == 1)
        layout.blockWalks += inScan[0]->widthInBlocks * inScan[0]->heightInBlocks;
    else
        layout.blockWalks += divideUp(frame.width, std::int64_t(frame.maxH) * 8)
                           * divideUp(frame.height, std::int64_t(frame.maxV) * 8) * unitBlocks;
    ++layout.scans;
    return true;
}

// Whether libjpeg, meeting the marker inside a scan's coded data, goes on
// with the scan past it. It stops decoding at any marker but a stuffed
// byte; at the next restart boundary it goes on at the restart marker it
// expects, and takes a marker below the frame markers (none is valid there)
// for noise, passed over to the next marker with no length read. Where no
// restart boundary follows, it fails on such a marker instead: passing over
// it then counts scans libjpeg never gets to, never fewer than it decodes.
bool passedInCodedData(std::uint8_t marker) { return marker < 0xC0 || (marker >= 0xD0 && marker <= 0xD7); }

// The end of a scan's coded data from `at`: the first marker libjpeg does
// not go on past; `size` when there is none.
std::size_t endOfCodedData(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    while (at < size) {
        const auto* ff = static_cast<const std::uint8_t*>(std::memchr(data + at, 0xFF, size - at));
        if (!ff)
            return size;
        std::size_t next = std::size_t(ff - data) + 1;
        while (next < size && data[next] == 0xFF)
            ++next;
        if (next >= size)
            return size;
        if (!passedInCodedData(data[next]))
            return std::size_t(ff - data);
        at = next + 1;
    }
    return size;
}

// Between segments libjpeg takes these markers without parameters: a
// stuffed byte (it looks on for a marker), TEM and the restart markers.
bool standsAlone(std::uint8_t marker) { return marker <= 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// The markers libjpeg fails on between segments: the reserved ones and
// frames of a process it does not decode (lossless, differential, the JPG
// extension).
bool failsBetweenSegments(std::uint8_t marker)
{
    const bool otherFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC && !isFrameMarker(marker);
    return marker < 0xC0 || otherFrame || marker == 0xDE || marker == 0xDF || (marker >= 0xF0 && marker <= 0xFD);
}

// How the step to a file's next segment ended: at a segment with its
// parameters, at a marker that stands alone, at the end of the picture, or
// short of a segment (the bytes end, or a marker libjpeg fails on).
enum class Step { Segment, Alone, End, Stopped };

struct Segment {
    std::uint8_t marker = 0;
    const std::uint8_t* parameters = nullptr;
    std::size_t length = 0; // of the parameters
};

// Steps from `at` to the next segment as a decoder does, passing over the
// bytes before a marker, and past it.
Step nextSegment(const std::uint8_t* data, std::size_t size, std::size_t& at, Segment& segment)
{
    while (at < size && data[at] != 0xFF)
        ++at;
    while (at < size && data[at] == 0xFF)
        ++at;
    if (at >= size)
        return Step::Stopped;
    segment.marker = data[at++];
    if (segment.marker == 0xD9)
        return Step::End;
    if (segment.marker == 0xD8)
        return Step::Stopped;
    if (standsAlone(segment.marker))
        return Step::Alone;
    if (failsBetweenSegments(segment.marker) || size - at < 2)
        return Step::Stopped;
    const std::size_t length = bigEndian16(data + at);
    if (length < 2 || length > size - at)
        return Step::Stopped;
    segment.parameters = data + at + 2;
    segment.length = length - 2;
    at += length;
    return Step::Segment;
}

// The bytes libjpeg keeps for every coefficient of the frame's components.
std::int64_t everyCoefficientBytes(const Frame& frame)
{
    std::int64_t bytes = 0;
    for (int i = 0; i < frame.count; ++i)
        bytes += frame.components[std::size_t(i)].keptBlocks * 128;
    return bytes;
}

} // namespace

bool readScanLayout(const std::uint8_t* data, std::size_t size, ScanLayout& layout)
{
    layout = {};
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    Frame frame;
    std::size_t at = 2;
    for (;;) {
        Segment segment;
        const Step step = nextSegment(data, size, at, segment);
        if (step == Step::End)
            break;
        if (step == Step::Alone)
            continue;
        if (step == Step::Stopped)
            return false;
        if (isFrameMarker(segment.marker)) {
            if (!readFrame(segment.marker, segment.parameters, segment.length, frame))
                return false;
        } else if (segment.marker == 0xDA) {
            if (!readScanHeader(segment.parameters, segment.length, frame, layout))
                return false;
            const std::size_t end = endOfCodedData(data, size, at);
            layout.data.push_back({at, end - at});
            at = end;
        }
    }
    if (layout.scans == 0)
        return false;
    layout.width = static_cast<std::int32_t>(frame.width);
    layout.height = static_cast<std::int32_t>(frame.height);
    layout.progressive = frame.progressive;
    if (frame.progressive || frame.firstScanCount < frame.count)
        layout.coefficientBytes = everyCoefficientBytes(frame);
    return true;
}

bool readFrameFacts(const std::uint8_t* data, std::size_t size, FrameFacts& facts)
{
    facts = {};
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    Frame frame;
    std::size_t at = 2;
    // The segments up to the first scan's header, as readScanLayout walks
    // them; the walk stops short where the bytes end or a marker fails.
    for (;;) {
        Segment segment;
        const Step step = nextSegment(data, size, at, segment);
        if (step == Step::Alone)
            continue;
        if (step != Step::Segment)
            break;
        if (isFrameMarker(segment.marker) && !readFrame(segment.marker, segment.parameters, segment.length, frame))
            return false;
        if (segment.marker == 0xDA) {
            if (segment.length > 0)
                frame.firstScanCount = segment.parameters[0];
            break;
        }
    }
    if (!frame.seen)
        return false;
    facts.progressive = frame.progressive;
    facts.arithmetic = frame.arithmetic;
    facts.components = frame.count;
    facts.width = frame.width;
    facts.height = frame.height;
    // A sequential file whose first scan is not told may leave a component
    // out of it.
    if (frame.progressive || frame.firstScanCount == 0 || frame.firstScanCount < frame.count)
        facts.coefficientBytes = everyCoefficientBytes(frame);
    return true;
}

std::int64_t carriedBytes(const std::uint8_t* data, const ScanLayout& layout, std::int64_t enough)
{
    z_stream z{};
    // Raw deflate: no header or check sum counted with the data.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return 0;
    std::array<std::uint8_t, 16384> out{};
    std::int64_t packed = 0;
    const auto pack = [&](int flush) {
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            packed += std::int64_t(out.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
    };
    constexpr std::size_t kSlice = 1 << 16;
    for (const ScanLayout::Span& span : layout.data)
        for (std::size_t done = 0; done < span.length && packed < enough; done += kSlice) {
            z.next_in = const_cast<Bytef*>(data + span.at + done);
            z.avail_in = static_cast<uInt>(std::min(kSlice, span.length - done));
            pack(Z_NO_FLUSH);
        }
    if (packed < enough)
        pack(Z_FINISH);
    deflateEnd(&z);
    return packed;
}

} // namespace jpeg

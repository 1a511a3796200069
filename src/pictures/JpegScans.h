#pragma once
// The scans of a JPEG file as its markers lay them out, read before anything
// is decoded: how often they walk the picture's blocks and which bytes hold
// their coded data, so that a file is judged on all its scans before a
// decoder allocates the picture's coefficients for the first of them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpeg {

struct ScanLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool progressive = false;
    int scans = 0;
    // What a decoder keeps of the whole picture while it reads it: every
    // coefficient of every block (128 bytes a block) of a progressive file,
    // however few scans it has, and of a sequential one whose first scan
    // leaves out a component (more scans are to come); 0 for a sequential
    // file whose first scan has every component, which is decoded row by row.
    std::int64_t coefficientBytes = 0;
    // The blocks the scans walk in all, counted as a decoder walks them: a
    // scan of one component walks that component's blocks, an interleaved
    // scan whole units of its components' blocks.
    std::int64_t blockWalks = 0;
    // Where each scan's coded data lie in the file (restart markers,
    // stuffed bytes and the markers a decoder passes over within them).
    struct Span {
        std::size_t at, length;
    };
    std::vector<Span> data;
};

// Follows the markers of a whole JPEG file from its start to its end marker
// as libjpeg does: within a scan's coded data any marker below the frame
// markers is passed over, no length read, as libjpeg passes over it at a
// restart boundary, so that no scan libjpeg decodes is left out. False when
// they do not lead there (data that stop first, a second frame header, a
// scan before the frame or of a component the frame lacks, a marker libjpeg
// fails on between segments) and when a scan gives nothing new: a
// progressive scan whose coefficient bits an earlier scan already gave or
// that refines bits no scan gave, an AC scan before its component's DC scan,
// a sequential scan of a component already scanned. Bytes after the end
// marker are not looked at.
bool readScanLayout(const std::uint8_t* data, std::size_t size, ScanLayout& layout);

// What a frame header and its first scan's header tell of a file's decode:
// how its coefficients are coded, its components and size, and what a
// decoder keeps of the whole picture (ScanLayout's coefficientBytes).
struct FrameFacts {
    bool progressive = false;
    bool arithmetic = false;
    int components = 0;
    std::int64_t width = 0, height = 0;
    std::int64_t coefficientBytes = 0;
};

// The FrameFacts of a file whose first `size` bytes are `data` (the whole
// file or its head), from its frame header and its first scan's header
// alone: where the first scan's header does not lie in those bytes, a
// sequential file is counted as one whose first scan leaves out a
// component. False when the frame header does not lie there, or is one a
// decoder refuses.
bool readFrameFacts(const std::uint8_t* data, std::size_t size, FrameFacts& facts);

// What the scans' coded data carry: their bytes as deflate packs them, so
// that filler (a run of zero bytes, a pattern repeated) counts for little
// and coded detail for what it is. Counted until at least `enough` is
// reached; the count may then stop short of the whole.
std::int64_t carriedBytes(const std::uint8_t* data, const ScanLayout& layout, std::int64_t enough);

} // namespace jpeg

#include "JpegScanFuzz.h"

#include "pictures/Imaging.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegScans.h"

#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// The pictures libjpeg decodes beside the check: small enough to keep each
// input quick.
constexpr std::int64_t kComparedPixels = std::int64_t(1) << 18;

struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool ranOut = false;
};

void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }

// Corrupt data leave the scans as they are; data that run out make libjpeg
// end the file where they do.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<Errors*>(info->err)->ranOut = true;
}

// What libjpeg saw of the file: its scans and the blocks they walk,
// counted as the program's progress monitor counts them.
struct Seen {
    jpeg_progress_mgr base;
    int scans = 0;
    std::int64_t walks = 0;
};

void onProgress(j_common_ptr common)
{
    auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    auto& seen = *reinterpret_cast<Seen*>(info.progress);
    if (info.input_scan_number != seen.scans) {
        seen.scans = info.input_scan_number;
        seen.walks += std::int64_t(info.MCUs_per_row) * info.MCU_rows_in_scan * info.blocks_in_MCU;
    }
}

struct Decoded {
    bool whole = false; // decoded to its end marker without an error
    bool header = false;
    JDIMENSION width = 0, height = 0;
    bool progressive = false, keptWhole = false;
    Seen seen{};
};

// Decodes the file with libjpeg alone, into one row at a time. No object
// with a destructor lives between setjmp and the library calls.
void decodeAlone(const std::uint8_t* data, std::size_t size, JSAMPLE* row, Decoded& out)
{
    jpeg_decompress_struct info;
    Errors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK
        || std::int64_t(info.image_width) * info.image_height > kComparedPixels) {
        jpeg_destroy_decompress(&info);
        return;
    }
    out.header = true;
    out.width = info.image_width;
    out.height = info.image_height;
    out.progressive = info.progressive_mode;
    out.keptWhole = jpeg_has_multiple_scans(&info);
    out.seen.base.progress_monitor = onProgress;
    info.progress = &out.seen.base;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    out.whole = !errors.ranOut;
    jpeg_destroy_decompress(&info);
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

LibjpegScans ScansLibjpegDecodes(const std::uint8_t* data, std::size_t size)
{
    static JSAMPLE row[10 * 65536];
    Decoded decoded;
    decodeAlone(data, size, row, decoded);
    return {decoded.whole, decoded.seen.scans, decoded.seen.walks};
}

void RunJpegScanInput(const std::uint8_t* data, std::size_t size)
{
    jpeg::ScanLayout layout;
    const bool reads = jpeg::readScanLayout(data, size, layout);
    // The bounds of the program's readers: any file, the capture window's
    // and the production logo's.
    const imaging::FileBound any;
    const imaging::FileBound capture{16384, imaging::kPhotoRunLengthSparsest, std::int64_t(1) << 24, 0,
                                     std::int64_t(1) << 26};
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    for (const imaging::FileBound& bound : {any, capture, logo})
        check(!jpeg::passesScanCheck(data, size, bound) || reads);
    const std::int64_t carried = jpeg::carriedByScans(data, size);
    check(reads || carried == 0);
    if (!reads)
        return;

    check(layout.width >= 1 && layout.width <= 65535 && layout.height >= 1 && layout.height <= 65535);
    check(layout.scans >= 1 && std::size_t(layout.scans) == layout.data.size());
    check(layout.blockWalks >= layout.scans && layout.coefficientBytes >= 0);
    // The coefficients counted from the headers alone: of the whole file,
    // those of its layout; of its first 1,024 bytes, which are all the
    // program sees before its reader reads on, never fewer.
    jpeg::FrameFacts fromHeaders;
    check(jpeg::readFrameFacts(data, size, fromHeaders) && fromHeaders.coefficientBytes == layout.coefficientBytes
          && fromHeaders.progressive == layout.progressive);
    if (jpeg::readFrameFacts(data, std::min<std::size_t>(size, 1024), fromHeaders))
        check(fromHeaders.coefficientBytes >= layout.coefficientBytes);
    // The decode's time from the head is never more than the most any file
    // of its size and pixels is given.
    const std::int64_t pixels = std::int64_t(layout.width) * layout.height;
    const std::int64_t seconds = jpeg::decodeSeconds(data, std::min<std::size_t>(size, 1024), size, pixels);
    check(seconds >= 0 && seconds <= jpeg::mostDecodeSeconds(pixels, size));
    std::size_t next = 0, spanned = 0;
    for (const jpeg::ScanLayout::Span& span : layout.data) {
        check(span.at >= next && span.at <= size && span.length <= size - span.at);
        next = span.at + span.length;
        spanned += span.length;
    }
    // What deflate makes of the scans' data: no more than it makes of any
    // bytes of that length, and counted at least as far as asked.
    const std::int64_t whole = jpeg::carriedBytes(data, layout, INT64_MAX);
    check(whole >= 0 && std::uint64_t(whole) <= compressBound(uLong(spanned)));
    const std::int64_t part = jpeg::carriedBytes(data, layout, 100);
    check(part <= whole && part >= std::min<std::int64_t>(whole, 100));

    if (std::int64_t(layout.width) * layout.height > kComparedPixels)
        return;
    // A row of as many samples a pixel as libjpeg gives (up to ten).
    static JSAMPLE row[10 * 65536];
    Decoded decoded;
    decodeAlone(data, size, row, decoded);
    if (decoded.header) {
        check(decoded.width == JDIMENSION(layout.width) && decoded.height == JDIMENSION(layout.height));
        check(bool(decoded.progressive) == layout.progressive);
        check(decoded.keptWhole == (layout.coefficientBytes > 0));
    }
    // The layout is the bound of what libjpeg walks, whether or not it gets
    // to the end; where it does, the two agree.
    check(decoded.seen.scans <= layout.scans && decoded.seen.walks <= layout.blockWalks);
    if (decoded.whole)
        check(decoded.seen.scans == layout.scans && decoded.seen.walks == layout.blockWalks);
}

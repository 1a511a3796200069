#include "pictures/JpegCodec.h"

#include "pictures/Imaging.h"
#include "pictures/JpegScans.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace jpeg {

namespace {

// libjpeg reports fatal errors through this hook; we leave the call by
// longjmp, so no object with a destructor may live between setjmp and the
// library calls.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {}

void onExtraneousData(j_common_ptr info);

// While decoding, data that end before the picture does fail the decode like
// an error: libjpeg would pad the missing data with grey and report success,
// and a few hundred bytes could then stand for a picture of gigabytes. The
// data run out either at the end of the buffer or at a marker (the end of
// the image among them) that comes before the scan's data does. A scan that
// takes coefficient bits again that earlier scans already gave (libjpeg's
// bogus progression) and arithmetic-coded data that do not decode fail as
// well. Other warnings stay silent.
void onDecodeMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_ARITH_BAD_CODE: onError(info); break;
    case JWRN_EXTRANEOUS_DATA: onExtraneousData(info); break;
    default: break;
    }
}

// 8 and 1-bit rows as blue-green-red bytes through the palette.
void rowToBgr(const ImageRecord& record, std::int32_t y, std::uint8_t* out)
{
    if (record.bitsPerPixel == 24) {
        std::memcpy(out, record.row(y), std::size_t(record.width) * 3);
        return;
    }
    for (std::int32_t x = 0; x < record.width; ++x) {
        const RGBQUAD& q = record.palette[imaging::pixelValue(record, x, y) & 0xFF];
        out[x * 3] = q.rgbBlue;
        out[x * 3 + 1] = q.rgbGreen;
        out[x * 3 + 2] = q.rgbRed;
    }
}

bool compressRows(const ImageRecord& record, int quality, unsigned char** buffer, unsigned long* size, std::uint8_t* row)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(record.width);
    info.image_height = static_cast<JDIMENSION>(record.height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        rowToBgr(record, static_cast<std::int32_t>(info.next_scanline), row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Every limit below counts the bytes a file's scans carry (carriedBytes):
// their coded data as deflate packs them, not the comments, profiles and
// other segments around them, nor bytes after the end of the picture, nor
// the runs of zero bytes that an arithmetic decoder reads as a flat
// picture of any size.
//
// What libjpeg may allocate for one picture. A progressive picture, of one
// scan or many, and a sequential one whose first scan leaves out a component
// keep every coefficient of the whole picture (128 bytes for each 8 x 8
// block of each component, so 6 bytes a pixel at full colour resolution, 3
// at the usual half and 8 for inks at full resolution) from
// jpeg_start_decompress to its last scan, allocated from the frame header
// alone; a few hundred bytes of end-of-band runs reach every block of a
// picture of 16,384 x 8,192. So any file may take kMaxJpegWorkBytes, which
// holds a 16-megapixel progressive picture at full colour resolution (96
// MiB) and a 40-megapixel one at half (115 MiB), and beyond that the
// coefficients of a thousand pixels at full colour resolution for each byte
// the scans carry: a 24-megapixel progressive photo of a few megabytes
// takes its 144 MiB, a few kilobytes claiming as much do not. Every picture
// within imaging::kMaxFilePixels whose scans carry it gets what it keeps: at
// most kMostCoefficientBytes, 8 bytes a pixel of four components at full
// resolution (1 GiB at 16,384 x 8,192) and the blocks that round each
// component up to whole units of up to 4 x 4 blocks (at most 256 bytes for
// each pixel of the picture's width and of its height, and 8 KiB: 32 MiB
// for sides of libjpeg's 65,500), and its rows. Beyond the limit libjpeg
// fails the picture with its own error (it has no backing store to spill
// to) before it allocates the coefficients; a baseline picture needs only a
// few rows and is not held by it.
constexpr long kMaxJpegWorkBytes = 128L << 20;
constexpr long kJpegWorkBytesPerFileByte = 6 * imaging::kPixelsPerFileByte;
constexpr std::int64_t kMostUnitPadding = 256 * (2 * std::int64_t(JPEG_MAX_DIMENSION)) + 8192;
constexpr std::int64_t kMostCoefficientBytes = 8 * imaging::kMaxFilePixels + kMostUnitPadding;

// What libjpeg allocates besides the coefficients (rows of samples and of
// output) stays within this.
constexpr std::int64_t kJpegRowsSlack = 8L << 20;
constexpr long kMaxJpegWorkBytesInAll = kMostCoefficientBytes + kJpegRowsSlack;

long jpegWorkBytes(std::int64_t carried)
{
    const auto counted = static_cast<long>(std::clamp<std::int64_t>(carried, 0, kMaxJpegWorkBytesInAll / kJpegWorkBytesPerFileByte));
    return std::min(kMaxJpegWorkBytes + counted * kJpegWorkBytesPerFileByte, kMaxJpegWorkBytesInAll);
}

// A progressive picture's scans each walk every block of their components
// again, however few bytes they hold: thousands of scans of a few bytes each
// keep the decoder busy for many seconds. Real encoders write about ten
// scans that walk each block four to six times. A picture may have at most
// kMaxJpegScans scans, and its scans may walk blocks at most
// kScanBlocksFloor times (six walks over a 16-megapixel picture at full
// colour resolution) plus kScanBlocksPerFileByte times for each byte they
// carry. All scans are counted from the markers before libjpeg allocates
// anything for them, and counted again as libjpeg begins each one.
constexpr int kMaxJpegScans = 100;
constexpr std::int64_t kScanBlocksFloor = 6 * 3 * ((std::int64_t(1) << 24) / 64);
constexpr std::int64_t kScanBlocksPerFileByte = 16;

std::int64_t blockBudget(std::int64_t carried)
{
    return kScanBlocksFloor + std::clamp<std::int64_t>(carried, 0, INT32_MAX) * kScanBlocksPerFileByte;
}

// More carried bytes than the memory limit and the pixels a file may give
// ask for; counting stops beyond them and what the walk asks.
constexpr std::int64_t kCarriedForEveryLimit = 200'000;
static_assert(kCarriedForEveryLimit > kMaxJpegWorkBytesInAll / kJpegWorkBytesPerFileByte
              && kCarriedForEveryLimit > imaging::kMaxFilePixels / imaging::kPixelsPerFileByte);

// The carried bytes the scans' walk asks for.
std::int64_t carriedForWalk(const ScanLayout& layout)
{
    return layout.blockWalks > kScanBlocksFloor ? (layout.blockWalks - kScanBlocksFloor) / kScanBlocksPerFileByte + 1
                                                : 0;
}

std::int64_t carriedFor(const std::uint8_t* data, const ScanLayout& layout)
{
    return carriedBytes(data, layout, std::max(kCarriedForEveryLimit, carriedForWalk(layout)));
}

// Counted beyond what the limits ask, for the bytes judge() lets a decoder
// pass over.
constexpr std::int64_t kPassedOverSlack = 1 << 16;

// What a picture is judged by: its scans, the bytes they carry, its size in
// the file and as it is decoded, and the caller's bound.
struct Judged {
    imaging::FileBound bound;
    int scans = 0;
    std::int64_t blockWalks = 0;
    std::int64_t carried = 0;
    std::int64_t filePixels = 0;
    std::int64_t width = 0, height = 0;

    bool withinLimits() const
    {
        return scans <= kMaxJpegScans && blockWalks <= blockBudget(carried) && bound.carries(filePixels, carried)
            && bound.takes(width, height, carried);
    }
};

// libjpeg's progress monitor, called before each row of compressed data is
// taken in and before each row is put out.
struct ScanWatch {
    jpeg_progress_mgr base;
    Judged judged;
    int scan = 0;
    std::int64_t blocks = 0;
};

// Bytes that a decoder passes over before a marker carry nothing: they no
// longer count, and what is still to come is judged again without them.
void onExtraneousData(j_common_ptr info)
{
    if (!info->is_decompressor || !info->progress)
        return;
    auto& watch = *reinterpret_cast<ScanWatch*>(info->progress);
    watch.judged.carried -= info->err->msg_parm.i[0];
    if (!watch.judged.withinLimits())
        onError(info);
}

// Arithmetic-coded data may end before their scan does: the decoder then
// takes zero bits up to the scan's end, which is how an encoder leaves out
// the zero bytes of its last codes. Data that end, at a marker, before the
// last row of blocks stand for pixels the file does not hold (a real
// picture's last row of blocks is more than a few bytes), so the decoder
// may meet the marker only in the last row of blocks of its scan, or of its
// restart interval where the interval is at most one row long. A picture
// whose last rows are all of one colour may end early too; it cannot be
// told from a file that claims more than it holds, and is refused with it.
// Only the scans that first give the picture's blocks are held to this: a
// progressive scan of AC coefficients or of refinement bits ends early
// wherever the last rows hold no more of them, and its walk is bounded
// with the others'.
bool arithmeticDataEndedEarly(const jpeg_decompress_struct& info)
{
    if (!info.arith_code || info.unread_marker == 0 || info.input_iMCU_row >= info.total_iMCU_rows)
        return false;
    if (info.progressive_mode && (info.Ss > 0 || info.Ah > 0))
        return false;
    const bool restart = info.unread_marker >= JPEG_RST0 && info.unread_marker <= JPEG_RST0 + 7;
    const long rowMCUs = long(info.MCUs_per_row) * (info.comps_in_scan == 1 ? info.cur_comp_info[0]->v_samp_factor : 1);
    return !(restart && info.restart_interval > 0 && long(info.restart_interval) <= rowMCUs);
}

void onProgress(j_common_ptr common)
{
    auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    auto& watch = *reinterpret_cast<ScanWatch*>(info.progress);
    if (info.input_scan_number != watch.scan) {
        watch.scan = info.input_scan_number;
        watch.blocks += std::int64_t(info.MCUs_per_row) * info.MCU_rows_in_scan * info.blocks_in_MCU;
        if (watch.scan > kMaxJpegScans || watch.blocks > blockBudget(watch.judged.carried))
            onError(common);
    }
    if (arithmeticDataEndedEarly(info))
        onError(common);
}

// A row of inks (cyan, magenta, yellow, black) as blue-green-red bytes,
// each colour the light its ink and the black leave. Adobe's programs, and
// ImageMagick and libjpeg after them, store inks inverted (255 for no ink)
// and say so with their marker; a file without it holds them as they are.
void inksToBgr(const JSAMPLE* inks, JDIMENSION width, bool inverted, std::uint8_t* out)
{
    const auto light = [inverted](unsigned ink, unsigned black) {
        if (!inverted) {
            ink = 255 - ink;
            black = 255 - black;
        }
        return std::uint8_t((ink * black + 127) / 255);
    };
    for (JDIMENSION x = 0; x < width; ++x, inks += 4, out += 3) {
        out[0] = light(inks[2], inks[3]);
        out[1] = light(inks[1], inks[3]);
        out[2] = light(inks[0], inks[3]);
    }
}

// Chooses the smallest scale of 1/8, 1/4, 1/2 and 1 that leaves the picture
// at least `rows` rows, and works out the size it decodes at.
void chooseScale(jpeg_decompress_struct& info, std::int32_t rows)
{
    info.scale_num = 1;
    info.scale_denom = 1;
    if (rows > 0)
        for (unsigned denom : {8u, 4u, 2u})
            if ((info.image_height + denom - 1) / denom >= JDIMENSION(rows)) {
                info.scale_denom = denom;
                break;
            }
    jpeg_calc_output_dimensions(&info);
}

// Judges the whole file by its scans before libjpeg allocates anything for
// them: false when its markers do not lead to its end, a scan gives nothing
// new, or the file is beyond a limit.
bool judge(const std::uint8_t* data, std::size_t size, const imaging::FileBound& bound,
           const jpeg_decompress_struct& info, Judged& judged)
{
    ScanLayout layout;
    if (!readScanLayout(data, size, layout))
        return false;
    judged.bound = bound;
    judged.scans = layout.scans;
    judged.blockWalks = layout.blockWalks;
    judged.filePixels = std::int64_t(info.image_width) * info.image_height;
    judged.width = info.output_width;
    judged.height = info.output_height;
    // Too many scans fail before their bytes are counted, and the bytes are
    // counted only as far as a limit asks: a photo within every floor (a
    // camera's frame, a picture of 16 Mi pixels) is not counted at all.
    if (layout.scans > kMaxJpegScans)
        return false;
    std::int64_t asked = carriedForWalk(layout);
    if (layout.coefficientBytes + kJpegRowsSlack > kMaxJpegWorkBytes)
        asked = std::max(asked, (layout.coefficientBytes + kJpegRowsSlack - kMaxJpegWorkBytes) / kJpegWorkBytesPerFileByte + 1);
    if (judged.filePixels > bound.uncarriedPixels || judged.width * judged.height > bound.maxPixels)
        asked = std::max(asked, std::max(judged.filePixels, judged.width * judged.height) / imaging::kPixelsPerFileByte + 1);
    // Counted beyond what is asked, so that the few bytes a decoder may
    // pass over in a real photo leave it within its limits.
    judged.carried = asked > 0 ? carriedBytes(data, layout, asked + kPassedOverSlack) : 0;
    return judged.withinLimits();
}

// How far decompress goes: the header, the check of the whole file before
// anything is allocated for its picture, or the picture.
enum class Stage { Header, Check, Picture };

// Reads the header into `width` and `height`, the size the picture decodes
// at under the bound; then, past the header stage, checks that the picture
// in the file holds at most imaging::kMaxFilePixels and judges the file;
// then, at the picture stage, makes `result` of the decoded size and
// decodes into it. False for data that do not begin as a JPEG picture, and
// past the header stage, for a file judged beyond a limit or data that fail.
bool decompress(const std::uint8_t* data, std::size_t size, const imaging::FileBound& bound, Stage stage,
                JDIMENSION* width, JDIMENSION* height, ImageRecord* result)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    ScanWatch watch{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onDecodeMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    const bool header = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    if (header)
        chooseScale(info, bound.reducedRows);
    *width = header ? info.output_width : 0;
    *height = header ? info.output_height : 0;
    // The sizes are checked before jpeg_start_decompress allocates its
    // buffers for them.
    const bool passed = header
                     && (stage == Stage::Header
                         || (std::int64_t(info.image_width) * info.image_height <= imaging::kMaxFilePixels
                             && judge(data, size, bound, info, watch.judged)));
    if (!passed || stage != Stage::Picture) {
        jpeg_destroy_decompress(&info);
        return passed;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    // libjpeg gives a picture of inks (YCCK ones made CMYK) only as inks.
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_EXT_BGR;
    // Set after the header, so that the JPEGMEM environment variable that
    // libjpeg reads cannot raise it.
    info.mem->max_memory_to_use = jpegWorkBytes(watch.judged.carried);
    watch.base.progress_monitor = onProgress;
    info.progress = &watch.base;
    jpeg_start_decompress(&info);
    if (info.output_width > 0x7FFFFFFF || info.output_height > 0x7FFFFFFF
        || !imaging::create(*result, static_cast<std::int32_t>(info.output_width),
                            static_cast<std::int32_t>(info.output_height), grey ? 8 : 24)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A row of inks is taken from libjpeg's pool, which goes with it, after
    // the coefficients are allocated within their limit.
    JSAMPARRAY inkRow = inks ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                         info.output_width * 4, 1)
                             : nullptr;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* row = result->row(info.output_scanline);
        JSAMPROW rows[1] = {inks ? inkRow[0] : row};
        jpeg_read_scanlines(&info, rows, 1);
        if (inks)
            inksToBgr(inkRow[0], info.output_width, info.saw_Adobe_marker, row);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The most bytes the scans of a file of `fileBytes` bytes may carry: all
// of them, as deflate packs what does not pack (its stored blocks).
std::int64_t carriedAtMost(std::uint64_t fileBytes)
{
    const auto bytes = static_cast<std::int64_t>(std::min<std::uint64_t>(fileBytes, std::uint64_t(1) << 40));
    return bytes + bytes / 1024 + 64;
}

// The processor time of a decode beyond what a picture of its decoded size
// takes. A decoder's work goes with the coded bytes it reads and with the
// coefficients it works out, and both cost it by how they are coded:
// libjpeg-turbo's arithmetic decoder takes a coefficient's every bit as a
// binary decision of its own (whether the block ends, whether it is zero,
// its sign, up to 15 decisions for its magnitude's category and up to 14
// for its bits), and a predictable decision costs a small fraction of a bit
// of the file, so that its bytes alone do not bound its work; a Huffman
// decoder reads a code of at least a bit for each coefficient it gives, and
// a progressive scan walks every block of its components again.
//
// The densest file of each coding the logo takes (noise in four inks at
// quality 100, full resolution, 16,384 x 8,192), read by the reader as the
// logo at a load of 12 to 20 on 8 cores, took of processor time: arithmetic
// progressive (583 MB) 111.7 s, arithmetic sequential (586 MB) 88.5 s,
// Huffman progressive (570 MB) 21.3 s, Huffman sequential (665 MB, its
// densest within the logo's bytes) 10.2 s. With three busy loops a core, at
// a load of 31 to 69, the reader took 111.2 s for the first,
// djpeg 166.4 s: the same work may cost half as much again on a busy
// machine. Files of the same pictures written from chosen coefficients
// (every AC coefficient of a magnitude whose every bit is decided, its sign
// at random; chosenCoefficientsInksJpeg in the tests) cost a decoder
// far more for their bytes: through the reader, a sequential
// arithmetic-coded one of 73 MB took 94.9 to 102.6 s and a progressive one
// of 75 MB 86.2 to 105.6 s at a load of 28 to 60 (BM_DenseJpeg/*_chosen;
// libjpeg alone took 47.9 s for a like file on a quiet machine). Decoded
// at 1/8 at a load of 25 to 28 on 8 cores
// (PictureReader.AJpegsProcessorTimeHoldsItsDearestCoefficients...), such
// files took for each Gi coefficients (4 for each pixel of inks) up to
// 290 s coded arithmetically (sequential or progressive, whatever their
// scans), 40 s progressive and 7.4 s sequential coded with Huffman codes.
//
// Beside the reader's time for the picture and for the file's bytes, a
// decode gets for each GiB of its file 640 s coded arithmetically, 96 s
// progressive and 16 s sequential coded with Huffman codes; for each Gi
// coefficients its header says it holds (its components' blocks, 64 to a
// block) 1,280 s coded arithmetically, 160 s progressive and 32 s
// sequential coded with Huffman codes; and 64 s for each Gi samples of a
// picture kept whole (its walk of 32 s at 2^27 pixels of four components).
//
// No term alone bounds a decode; their sum does. The coefficients' term is
// below what some files cost: sequential Huffman with the standard tables
// and coefficients of +-1,023 costs 39 to 51 s a Gi, 1.2 to 1.6 times its
// 32 s, and for progressive arithmetic coding of random magnitudes the
// term is only 2.4 times the cost (1,280 s against 513 to 530 s). A file
// dear for its coefficients is large for them too, and the file's bytes'
// term gives the rest: every JPEG within the bound gets 5.7 times its
// processor time and more. The densest noise of each coding gets 9 to 12
// times what it took, the files of chosen coefficients 7 to 8.7 times
// (715 s for the sequential one, 748 s for the progressive one), and the
// wall-clock backstop (ten times the limit) holds a read that gets a tenth
// of a processor or more.
//
// By coding: sequential Huffman, progressive Huffman, sequential
// arithmetic, progressive arithmetic.
constexpr std::int64_t kSecondsPerFileGiB[4] = {16, 96, 640, 640};
constexpr std::int64_t kSecondsPerGiCoefficients[4] = {32, 160, 1280, 1280};
// Seconds for each Gi samples of a picture kept whole, which each scan walks.
constexpr std::int64_t kSecondsPerKeptGiSamples = 64;
constexpr std::int64_t kGi = std::int64_t(1) << 30;
constexpr int kCodings = 4;

int codingOf(const FrameFacts& facts) { return (facts.arithmetic ? 2 : 0) + (facts.progressive ? 1 : 0); }

// Seconds for `amount` at `perGi` seconds a Gi of it, rounded up; `amount`
// is at most 2^40, so the product stays within its type.
std::int64_t secondsFor(std::int64_t amount, std::int64_t perGi) { return (amount * perGi + kGi - 1) / kGi; }

// The most pixels of a picture of up to `filePixels` pixels (of at most
// imaging::kMaxFilePixels) rounded up to whole blocks: 8 more for each
// pixel of its width and its height, and 64, within libjpeg's sides.
std::int64_t mostBlockPixels(std::int64_t filePixels)
{
    return std::clamp<std::int64_t>(filePixels, 0, imaging::kMaxFilePixels) + 8 * 2 * std::int64_t(JPEG_MAX_DIMENSION)
         + 64;
}

// The coefficients a decoder works out for a frame: 64 for each block of
// each of its components (at most four: a file of more is not decoded),
// counted as if each had every pixel, however it is sampled.
std::int64_t codedCoefficients(const FrameFacts& facts)
{
    const std::int64_t width = std::clamp<std::int64_t>(facts.width, 0, JPEG_MAX_DIMENSION);
    const std::int64_t height = std::clamp<std::int64_t>(facts.height, 0, JPEG_MAX_DIMENSION);
    const std::int64_t blockPixels = (width + 7) / 8 * ((height + 7) / 8) * 64;
    return std::min(blockPixels, mostBlockPixels(imaging::kMaxFilePixels)) * std::clamp(facts.components, 0, 4);
}

// The decode's seconds for a file of `fileBytes` of `coding` whose header
// claims `coefficients`, `keptSamples` samples kept whole. Far past any file
// a window takes, the bytes stop counting.
std::int64_t decodeSecondsFor(int coding, std::uint64_t fileBytes, std::int64_t coefficients,
                              std::int64_t keptSamples)
{
    const auto bytes = static_cast<std::int64_t>(std::min<std::uint64_t>(fileBytes, std::uint64_t(1) << 40));
    return secondsFor(bytes, kSecondsPerFileGiB[coding]) + secondsFor(coefficients, kSecondsPerGiCoefficients[coding])
         + secondsFor(keptSamples, kSecondsPerKeptGiSamples);
}

} // namespace

std::int64_t mostHeldCoefficientBytes(std::int64_t filePixels)
{
    const std::int64_t pixels = std::clamp<std::int64_t>(filePixels, 0, imaging::kMaxFilePixels);
    return 8 * pixels + kMostUnitPadding;
}

std::int64_t heldCoefficientBytes(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes)
{
    // Never more than libjpeg lets a file of this size keep.
    const std::int64_t most = std::min<std::int64_t>(jpegWorkBytes(carriedAtMost(fileBytes)), kMostCoefficientBytes);
    FrameFacts facts;
    if (!readFrameFacts(head, headBytes, facts))
        return most;
    return std::min(facts.coefficientBytes, most);
}

std::int64_t decodeSeconds(const FrameFacts& facts, std::uint64_t fileBytes)
{
    const std::int64_t pixels = std::clamp<std::int64_t>(facts.width * facts.height, 0, imaging::kMaxFilePixels);
    const std::int64_t kept = facts.coefficientBytes > 0 ? pixels * std::clamp(facts.components, 0, 4) : 0;
    return decodeSecondsFor(codingOf(facts), fileBytes, codedCoefficients(facts), kept);
}

std::int64_t mostDecodeSeconds(std::int64_t filePixels, std::uint64_t fileBytes)
{
    const std::int64_t pixels = std::clamp<std::int64_t>(filePixels, 0, imaging::kMaxFilePixels);
    std::int64_t most = 0;
    for (int coding = 0; coding < kCodings; ++coding)
        most = std::max(most, decodeSecondsFor(coding, fileBytes, 4 * mostBlockPixels(pixels), 4 * pixels));
    return most;
}

std::int64_t decodeSeconds(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes,
                           std::int64_t filePixels)
{
    FrameFacts facts;
    if (!readFrameFacts(head, headBytes, facts))
        return mostDecodeSeconds(filePixels, fileBytes);
    return std::min(decodeSeconds(facts, fileBytes), mostDecodeSeconds(filePixels, fileBytes));
}

int qualityForFactor(int qualityFactor)
{
    if (qualityFactor <= 2)
        return 98;
    if (qualityFactor >= 255)
        return 1;
    return 98 - (qualityFactor - 2) * 97 / 253;
}

bool encode(const ImageRecord& record, int quality, std::vector<std::uint8_t>& out)
{
    if (!record.allocated || (record.bitsPerPixel != 1 && record.bitsPerPixel != 8 && record.bitsPerPixel != 24))
        return false;
    if (record.width > JPEG_MAX_DIMENSION || record.height > JPEG_MAX_DIMENSION)
        return false;
    std::vector<std::uint8_t> row(std::size_t(record.width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compressRows(record, std::clamp(quality, 1, 100), &buffer, &size, row.data());
    if (ok)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return ok;
}

bool decode(const std::uint8_t* data, std::size_t size, ImageRecord& record, const imaging::FileBound& bound)
{
    if (!isJpeg(data, size))
        return false;
    ImageRecord result;
    JDIMENSION width = 0, height = 0;
    if (!decompress(data, size, bound, Stage::Picture, &width, &height, &result))
        return false;
    imaging::takeOver(record, result);
    return true;
}

bool saveFile(const std::string& path, const ImageRecord& record, int quality)
{
    std::vector<std::uint8_t> bytes;
    return encode(record, quality, bytes) && platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool loadFile(const std::string& path, ImageRecord& record, const imaging::FileBound& bound)
{
    std::string contents;
    if (!platform::ReadWholeFile(path, contents))
        return false;
    return decode(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size(), record, bound);
}

bool readSize(const std::uint8_t* data, std::size_t size, std::int32_t& width, std::int32_t& height,
              const imaging::FileBound& bound)
{
    JDIMENSION w = 0, h = 0;
    if (!isJpeg(data, size) || !decompress(data, size, bound, Stage::Header, &w, &h, nullptr) || w > 0x7FFFFFFF
        || h > 0x7FFFFFFF)
        return false;
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    return true;
}

bool passesScanCheck(const std::uint8_t* data, std::size_t size, const imaging::FileBound& bound)
{
    JDIMENSION width = 0, height = 0;
    return isJpeg(data, size) && decompress(data, size, bound, Stage::Check, &width, &height, nullptr);
}

std::int64_t carriedByScans(const std::uint8_t* data, std::size_t size)
{
    ScanLayout layout;
    return readScanLayout(data, size, layout) ? carriedFor(data, layout) : 0;
}

bool isJpeg(const std::uint8_t* data, std::size_t size)
{
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

} // namespace jpeg

/*
 * Compares magick::checkTiff's verdict with what libtiff reads from the same bytes. libtiff opens
 * the input through TIFFClientOpen over a read-only cursor in memory. The compression tag is
 * checked against the verdict. For JPEG compression, each strip is run through
 * jpeg::readScanLayout and the strips' spans are checked for overlap. Inputs the check refuses, or
 * that libtiff cannot open, are skipped.
 */
#include "TiffCheckFuzz.h"

#include "pictures/JpegScans.h"
#include "pictures/MagickCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The file's bytes as libtiff reads them, mapped as ImageMagick's blob is.
struct Memory {
    const std::uint8_t* data;
    toff_t size;
    toff_t at;
};

// Copies at most the bytes left after the cursor. A negative request counts as zero, and a cursor
// at or past the end yields 0, so libtiff sees a short read.
tsize_t readMemory(thandle_t handle, tdata_t buffer, tsize_t n)
{
    auto* m = static_cast<Memory*>(handle);
    const toff_t left = m->at < m->size ? m->size - m->at : 0;
    const auto count = static_cast<toff_t>(std::max<tsize_t>(n, 0));
    const toff_t taken = std::min(left, count);
    if (taken > 0)
        std::memcpy(buffer, m->data + m->at, taken);
    m->at += taken;
    return static_cast<tsize_t>(taken);
}

// Returns -1, so any write libtiff attempts on this read-only handle fails.
tsize_t writeMemory(thandle_t, tdata_t, tsize_t) { return -1; }

// SEEK_SET takes the offset as it is, and the cursor is not clamped; readMemory returns 0 for a
// cursor past the end.
toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<Memory*>(handle);
    if (whence == SEEK_CUR)
        offset += m->at;
    else if (whence == SEEK_END)
        offset += m->size;
    m->at = offset;
    return offset;
}

int closeMemory(thandle_t) { return 0; }

toff_t sizeOfMemory(thandle_t handle) { return static_cast<Memory*>(handle)->size; }

// Gives libtiff the input itself as the mapping, so unmapMemory has nothing to release.
int mapMemory(thandle_t handle, tdata_t* base, toff_t* size)
{
    auto* m = static_cast<Memory*>(handle);
    *base = const_cast<std::uint8_t*>(m->data);
    *size = m->size;
    return 1;
}

void unmapMemory(thandle_t, tdata_t, toff_t) {}

// Code 34892 counts as JPEG here alongside COMPRESSION_JPEG.
bool isJpeg(std::uint16_t compression) { return compression == COMPRESSION_JPEG || compression == 34892; }

} // namespace

void RunTiffCheckInput(const std::uint8_t* data, std::size_t size)
{
    const magick::TiffCheck verdict = magick::checkTiff(data, size);
    if (verdict == magick::TiffCheck::Refused)
        return;
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    Memory memory{data, size, 0};
    TIFF* tiff = TIFFClientOpen("input", "r", &memory, readMemory, writeMemory, seekMemory, closeMemory,
                                sizeOfMemory, mapMemory, unmapMemory);
    if (!tiff)
        return;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // A NotJpeg verdict rules out old-style JPEG as well. A SequentialJpeg verdict needs a code
    // isJpeg accepts, so OJPEG aborts there too.
    if (verdict == magick::TiffCheck::NotJpeg && (isJpeg(compression) || compression == COMPRESSION_OJPEG))
        std::abort();
    if (verdict == magick::TiffCheck::SequentialJpeg && !isJpeg(compression))
        std::abort();
    if (compression == COMPRESSION_JPEG) {
        // Every strip libtiff would decode: of at least one byte, starting
        // within the file (past the end of the offsets the file holds, two
        // bytes each at least, they are 0), and as much of it as the file
        // holds.
        const std::uint64_t strips = std::min<std::uint64_t>(TIFFNumberOfStrips(tiff), size / 2 + 1);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
        for (std::uint32_t s = 0; s < strips; ++s) {
            int failed = 0;
            const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, s, &failed);
            const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tiff, s, &failed);
            if (failed || bytes == 0 || offset >= size)
                continue;
            spans.emplace_back(offset, std::min<std::uint64_t>(bytes, size - offset));
            jpeg::ScanLayout layout;
            if (!jpeg::readScanLayout(data + offset, static_cast<std::size_t>(spans.back().second), layout)
                || layout.progressive)
                std::abort();
        }
        // Nor does any byte go to libjpeg twice.
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            if (spans[i].first < spans[i - 1].first + spans[i - 1].second)
                std::abort();
    }
    TIFFClose(tiff);
}

/*
 * Splits the first eight bytes into a choice of answer kind, a FileBound and a claimed file
 * length. It then hands the rest to magick::takeFileAnswer or magick::takeAnswer, with a 2×3,
 * 24-bit record made beforehand. Each branch checks a taken picture against the bound and its
 * reported facts. When nothing was taken, it checks that the record kept its 2×3 shape.
 */
#include "ReaderAnswerFuzz.h"

#include "pictures/ImageFile.h"
#include "pictures/Imaging.h"
#include "pictures/PictureReader.h"

#include <cstdlib>

namespace {

// One byte for the kind, three for the bound, and four for the file length, read little-endian.
constexpr std::size_t kChoices = 1 + 3 + 4;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

void RunReaderAnswerInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kChoices)
        return;
    imaging::FileBound bound;
    bound.maxSide = 1 + data[1];
    // Bytes 2 and 3 form a big-endian count plus one, so maxPixels runs from 1 to 65536; for
    // example, 0x01 then 0x00 gives 257.
    bound.maxPixels = 1 + (std::int64_t{data[2]} << 8 | data[3]);
    const std::uint64_t fileBytes = std::uint64_t(data[4]) | std::uint64_t(data[5]) << 8
                                  | std::uint64_t(data[6]) << 16 | std::uint64_t(data[7]) << 24;
    const std::uint8_t* answer = data + kChoices;
    const std::size_t answerBytes = size - kChoices;

    // A record the caller holds, which only a whole picture replaces.
    ImageRecord record;
    // This must succeed, because the unchanged-record checks below compare against exactly these
    // values.
    check(imaging::create(record, 2, 3, 24));
    if (data[0] & 1) {
        imagefile::FileFacts facts;
        const imagefile::LoadResult read =
            magick::takeFileAnswer(answer, answerBytes, fileBytes, bound, record, facts);
        if (read == imagefile::LoadResult::Loaded) {
            check(record.bitsPerPixel == 1 || record.bitsPerPixel == 8 || record.bitsPerPixel == 24);
            check(bound.takes(record.width, record.height, static_cast<std::int64_t>(fileBytes)));
            check(facts.width >= record.width && facts.height >= record.height);
        } else {
            check(record.width == 2 && record.height == 3 && record.bitsPerPixel == 24);
            check(facts.bits == 0);
            // A picture too large names a limit the program knows.
            check((read == imagefile::LoadResult::TooLarge)
                  == (facts.beyond != imagefile::Beyond::None && facts.beyond <= imagefile::kLastBeyond));
        }
        return;
    }
    const magick::ReadResult read = magick::takeAnswer(answer, answerBytes, fileBytes, bound, record);
    if (read.decoded) {
        check(record.bitsPerPixel == 24 && record.width == read.width && record.height == read.height);
        check(bound.takes(record.width, record.height, static_cast<std::int64_t>(fileBytes)));
    } else {
        check(record.width == 2 && record.height == 3);
    }
}

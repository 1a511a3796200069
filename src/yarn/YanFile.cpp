/*
 * Reads and writes .yan files in the layout the header describes. Reader wraps a BinaryStream and
 * throws ReadFailure on a short read or an oversized block, and Require throws on values out of
 * range. ReadInfor and ReadYarnData catch that throw and turn it into false or a status code, and
 * only after a clean read do they move the fresh record into the caller's. Writer keeps one ok
 * flag across all its puts, so a sequence of writes can run to its end and be checked once.
 * YanBlockStore hands picture vectors from dropped records back to Reader::block, matched by
 * capacity.
 */
#include "yarn/YanFile.h"

#include "platform/sys/BinaryFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LargeMemory.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr std::uint8_t kMagic[2] = {'K', 'H'};
// The first version that stores TPM beside TPI, and the first with FancyWidth.
constexpr std::int32_t kFirstWithTPM = 410;
constexpr std::int32_t kFirstWithFancyWidth = 411;
// Bytes in one {i16 index, i16 value} pair. ReadPly uses it to check that a ply's pairs fit in
// what is left of the file before any pair is read.
constexpr std::int64_t kValueBytes = 4;

// Failures inside the read: the code to return.
struct ReadFailure {
    StatusCode code;
};

class Reader {
public:
    explicit Reader(platform::BinaryStream& file, YanBlockStore* blocks = nullptr) : file_(file), blocks_(blocks) {}

    template <class T>
    T get()
    {
        // A short read throws at once, so no caller ever sees a partly read value.
        T value{};
        if (!file_.read(value))
            throw ReadFailure{kStatusReadError};
        return value;
    }

    // A block of `size` bytes, refused before allocating when the file does
    // not hold that many. The bytes come through a small buffer that stays
    // in the cache, so that the block's memory is written once, by the
    // bytes, and not cleared beforehand. The memory is a kept block's when
    // one fits; fresh memory is mapped in one go before it is filled.
    std::vector<std::uint8_t> block(std::int32_t size)
    {
        // Checking remaining() first means a corrupt size such as 2,000,000,000 is refused before
        // any memory is reserved.
        if (size < 0 || size > file_.remaining())
            throw ReadFailure{kStatusReadError};
        std::vector<std::uint8_t> bytes;
        if (blocks_ != nullptr)
            bytes = blocks_->Take(static_cast<std::size_t>(size));
        try {
            // A block from Take already has room and is used as it is; only a block without enough
            // room gets fresh memory reserved.
            if (bytes.capacity() < static_cast<std::size_t>(size)) {
                bytes.reserve(static_cast<std::size_t>(size));
                platform::PopulateForWriting(bytes.data(), bytes.capacity());
            }
        } catch (const std::bad_alloc&) {
            throw ReadFailure{kStatusOutOfMemory};
        }
        std::uint8_t chunk[16384];
        for (std::size_t left = static_cast<std::size_t>(size); left > 0;) {
            const std::size_t n = std::min(left, sizeof chunk);
            if (!file_.readBytes(chunk, n))
                throw ReadFailure{kStatusReadError};
            // The capacity already holds size bytes, so each insert appends without reallocating.
            // The vector ends with exactly size bytes.
            bytes.insert(bytes.end(), chunk, chunk + n);
            left -= n;
        }
        return bytes;
    }

    platform::BinaryStream& file_;
    YanBlockStore* blocks_;
};

void Require(bool condition)
{
    if (!condition)
        throw ReadFailure{kStatusReadError};
}

// TPI, and TPM from 410 on; before, TPM is derived from TPI, which must then
// be a twist the designer's field takes.
template <class Record>
void ReadTwist(Record& record, Reader& in, bool withTPM)
{
    const auto tpi = in.get<std::int32_t>();
    if (withTPM) {
        record.TPI = tpi;
        record.TPM = in.get<std::int32_t>();
    } else {
        // Files before 410 store no TPM, so TPI is range-checked here before SetTwistTPI works TPM
        // out from it. Newer files store both, and both are taken as they are.
        Require(tpi >= 0 && tpi <= kMaxTwist);
        record.SetTwistTPI(tpi);
    }
}

bool CountInRange(std::int32_t count) { return count >= 1 && count <= kMaxYarnCount; }

void ReadPly(TInfor& ply, Reader& in, std::int32_t version)
{
    ply.CountUnit.Value = in.get<std::uint8_t>();
    ply.YarnType = in.get<std::uint8_t>();
    ply.TwistDirection = in.get<std::uint8_t>();
    ply.Hair = in.get<std::uint8_t>();
    ply.Count = in.get<std::int32_t>();
    ReadTwist(ply, in, version >= kFirstWithTPM);
    ply.ColorCount = in.get<std::int32_t>();
    for (auto& colour : ply.Colors)
        colour = in.get<std::uint32_t>();
    const auto count = in.get<std::int32_t>();
    // The checks run only after every fixed field of the ply has been read. count must be 0 or
    // ColorCount, so a 3-colour ply carries either 0 or 3 pairs.
    Require(CountInRange(ply.Count) && ply.ColorCount >= 1 && ply.ColorCount <= kMaxPlyColors
            && (count == 0 || count == ply.ColorCount));
    // This refuses a file that is too short for its pairs before any pair is read; for example, 3
    // pairs need 12 bytes left.
    Require(count * kValueBytes <= in.file_.remaining());
    ply.Values.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const auto index = in.get<std::int16_t>();
        const auto value = in.get<std::int16_t>();
        ply.Values.push_back({index, value});
    }
    // ValueCount follows the file, so it may be 0 while ColorCount is not.
    ply.ValueCount = count;
}

// The whole file into `yarn`, a fresh record.
StatusCode ReadInto(TYarnData& yarn, platform::BinaryStream& file, YanBlockStore* blocks)
{
    Reader in(file, blocks);
    in.get<std::uint16_t>();  // the magic bytes, not checked
    yarn.Version = in.get<std::uint16_t>();
    // A newer version returns without throwing. Only the fresh record has been touched, so the
    // caller's record stays as it was.
    if (yarn.Version > kYanVersion)
        return kStatusNewerVersion;

    yarn.CountUnit.Value = in.get<std::uint8_t>();
    yarn.Resolution = in.get<std::int16_t>();
    yarn.Length = in.get<std::int16_t>();
    yarn.Height = in.get<std::int16_t>();
    yarn.Thickness = in.get<std::int16_t>();
    yarn.Dyed = in.get<std::uint8_t>();
    yarn.PlyCount = in.get<std::uint8_t>();
    ReadTwist(yarn, in, yarn.Version >= kFirstWithTPM);
    yarn.Count = in.get<std::int32_t>();
    yarn.TwistDirection = in.get<std::uint8_t>();
    yarn.Hair = in.get<std::uint8_t>();
    yarn.Fancy = in.get<std::uint8_t>();
    Require(yarn.PlyCount >= 1 && yarn.PlyCount <= kMaxPlies && yarn.Resolution > 0 && CountInRange(yarn.Count));

    yarn.ColorTotal = 0;
    // The plies are sized only after PlyCount has passed its check, so at most kMaxPlies records
    // are made. ColorTotal sums the ColorCount of each ply.
    yarn.Plies.assign(yarn.PlyCount, TInfor());
    for (auto& ply : yarn.Plies) {
        ReadPly(ply, in, yarn.Version);
        yarn.ColorTotal += ply.ColorCount;
    }

    yarn.DiameterPx = in.get<double>();
    // A stored diameter of 0 falls back to Thickness; for example, a thickness of 12 gives a
    // DiameterPx of 12.
    if (yarn.DiameterPx == 0)
        yarn.DiameterPx = yarn.Thickness;
    yarn.PictureWidth = in.get<std::int32_t>();
    yarn.PictureHeight = in.get<std::int32_t>();
    yarn.DiameterMm = in.get<double>();
    yarn.FancyThickness = in.get<double>();
    // Files before 411 have no FancyWidth field, so nothing is read for it and the value is 0.
    yarn.FancyWidth = yarn.Version >= kFirstWithFancyWidth ? in.get<double>() : 0.0;
    yarn.FancyTop = in.get<std::int32_t>();
    yarn.FancyBottom = in.get<std::int32_t>();
    yarn.HairDensity = in.get<std::int32_t>();
    yarn.HairLength = in.get<std::int32_t>();
    yarn.PictureSize = in.get<std::int32_t>();
    yarn.FancySize = in.get<std::int32_t>();

    Require(yarn.PictureHeight == kYarnPictureRows && yarn.PictureWidth >= 1
            && yarn.PictureWidth <= kMaxYarnPictureWidth);
    // The whole picture is width x 100 rows x 3 bytes, so a 500-pixel-wide picture takes 150,000
    // bytes. The width is checked first, which caps this at 120,000,000 and keeps it within int32.
    const std::int32_t wholePicture = yarn.PictureWidth * kYarnPictureRows * 3;
    // A dyed yarn stores the whole picture and any other yarn a 30,000-byte thumbnail. The stored
    // size must match one of these exactly.
    Require(yarn.PictureSize == (yarn.Dyed ? wholePicture : kThumbnailBytes));
    yarn.Picture = in.block(yarn.PictureSize);
    // The fancy block is present only when Fancy is exactly 1, which is the same test
    // WriteYarnData uses.
    if (yarn.Fancy == 1) {
        Require(yarn.FancySize == wholePicture);
        yarn.FancyPicture = in.block(yarn.FancySize);
    }
    return 0;
}

class Writer {
public:
    explicit Writer(platform::BinaryStream& file) : file_(file) {}

    template <class T>
    void put(T value)
    {
        // Once a write fails, ok_ stays false and the && skips every later write, so nothing more
        // is written after a failure.
        ok_ = ok_ && file_.write(value);
    }

    // `size` bytes: the held ones, and zeros for any the record lacks.
    void block(const std::vector<std::uint8_t>& bytes, std::int32_t size)
    {
        if (size <= 0)
            return;
        // Bytes beyond size are not written; a 20-byte record with size 30 writes its 20 bytes
        // followed by 10 zeros.
        const std::size_t held = std::min(bytes.size(), static_cast<std::size_t>(size));
        if (held > 0)
            ok_ = ok_ && file_.writeBytes(bytes.data(), held);
        static const std::uint8_t zeros[4096] = {};
        for (std::size_t left = static_cast<std::size_t>(size) - held; left > 0 && ok_;) {
            const std::size_t n = std::min(left, sizeof zeros);
            ok_ = file_.writeBytes(zeros, n);
            left -= n;
        }
    }

    bool ok() const { return ok_; }

private:
    platform::BinaryStream& file_;
    bool ok_ = true;
};

} // namespace

bool ReadInfor(TInfor& ply, platform::BinaryStream& file, std::int32_t version)
{
    // Reading into a fresh TInfor leaves the caller's ply as it was whenever any field fails.
    TInfor fresh;
    Reader in(file);
    try {
        ReadPly(fresh, in, version);
    } catch (const ReadFailure&) {
        return false;
    }
    ply = std::move(fresh);
    return true;
}

void YanBlockStore::Keep(std::vector<std::uint8_t>&& block)
{
    // A block without capacity has no memory to reuse, so it is not kept.
    if (block.capacity() > 0)
        blocks_.emplace(block.capacity(), std::move(block));
}

std::vector<std::uint8_t> YanBlockStore::Take(std::size_t size)
{
    std::vector<std::uint8_t> block;
    const auto fit = blocks_.lower_bound(size);
    // lower_bound finds the smallest kept capacity of at least size, which is taken only when it
    // is at most twice size. For 30,000 bytes, a 50,000-byte block is taken and a 70,000-byte one
    // is not.
    if (fit != blocks_.end() && fit->first / 2 <= size) {
        block = std::move(fit->second);
        blocks_.erase(fit);
        // clear empties the block but keeps its capacity, so block() can append into it.
        block.clear();
    }
    return block;
}

StatusCode ReadYarnData(TYarnData& yarn, platform::BinaryStream& file, YanBlockStore* blocks)
{
    TYarnData fresh;
    // The file holds no name, so the caller's name is carried into the fresh record.
    fresh.Name = yarn.Name;
    try {
        if (const StatusCode code = ReadInto(fresh, file, blocks); code != 0)
            return code;
    } catch (const ReadFailure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return kStatusOutOfMemory;
    }
    yarn = std::move(fresh);
    return 0;
}

StatusCode LoadYarnFile(TYarnData& yarn, const std::string& path, YanBlockStore* blocks)
{
    // Opening refuses a missing file and anything but a regular file.
    platform::BinaryFile file;
    if (!file.open(path, platform::BinaryFile::Mode::Read))
        return kStatusCannotOpen;
    TYarnData fresh;
    fresh.Name = platform::FileNameOf(path);
    const StatusCode code = ReadYarnData(fresh, file, blocks);
    if (code != 0)
        return code;
    yarn = std::move(fresh);
    return 0;
}

StatusCode WriteInfor(const TInfor& ply, platform::BinaryStream& file)
{
    Writer out(file);
    out.put(ply.CountUnit.Value);
    out.put(ply.YarnType);
    out.put(ply.TwistDirection);
    out.put(ply.Hair);
    out.put(ply.Count);
    out.put(ply.TPI);
    out.put(ply.TPM);
    out.put(ply.ColorCount);
    // Colours at and after the colour count are not in use and are written as 0.
    for (int c = 0; c < kMaxPlyColors; ++c)
        out.put(c < ply.ColorCount ? ply.Colors[static_cast<std::size_t>(c)] : std::uint32_t{0});
    // A negative ValueCount is written as it is, but no pairs follow it.
    const std::int32_t count = ply.ValueCount > 0 ? ply.ValueCount : 0;
    out.put(ply.ValueCount);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // A pair missing from Values is written with its position as the index; its value comes
        // from ValueAt.
        out.put(k < ply.Values.size() ? ply.Values[k].Index : static_cast<std::int16_t>(i));
        out.put(static_cast<std::int16_t>(ply.ValueAt(i)));
    }
    return out.ok() ? 0 : kStatusWriteError;
}

StatusCode WriteYarnData(TYarnData& yarn, platform::BinaryStream& file)
{
    Writer out(file);
    out.put(kMagic[0]);
    out.put(kMagic[1]);
    // The current version is always written, so TPM and FancyWidth are always present in a saved
    // file.
    out.put(static_cast<std::uint16_t>(kYanVersion));
    out.put(yarn.CountUnit.Value);
    out.put(yarn.Resolution);
    out.put(yarn.Length);
    out.put(yarn.Height);
    out.put(yarn.Thickness);
    out.put(yarn.Dyed);
    // The ply count is taken from Plies.size() rather than PlyCount, so it always matches the
    // number of ply records that follow.
    out.put(static_cast<std::uint8_t>(yarn.Plies.size()));
    out.put(yarn.TPI);
    out.put(yarn.TPM);
    out.put(yarn.Count);
    out.put(yarn.TwistDirection);
    out.put(yarn.Hair);
    out.put(yarn.Fancy);
    // The header fields are checked here because WriteInfor writes through a Writer of its own.
    if (!out.ok())
        return kStatusWriteError;
    for (const auto& ply : yarn.Plies)
        if (WriteInfor(ply, file) != 0)
            return kStatusWriteError;
    if (yarn.Dyed != 0) {
        yarn.DiameterPx = yarn.Thickness;
        // For example, resolution 160 and thickness 12 give 25.4 / 160 x 12 = 1.905 mm.
        yarn.DiameterMm = 25.4 / yarn.Resolution * yarn.Thickness;
    }
    out.put(yarn.DiameterPx);
    out.put(yarn.PictureWidth);
    out.put(yarn.PictureHeight);
    out.put(yarn.DiameterMm);
    out.put(yarn.FancyThickness);
    out.put(yarn.FancyWidth);
    out.put(yarn.FancyTop);
    out.put(yarn.FancyBottom);
    out.put(yarn.HairDensity);
    out.put(yarn.HairLength);
    out.put(yarn.PictureSize);
    out.put(yarn.FancySize);
    out.block(yarn.Picture, yarn.PictureSize);
    if (yarn.Fancy == 1)
        out.block(yarn.FancyPicture, yarn.FancySize);
    return out.ok() ? 0 : kStatusWriteError;
}

StatusCode SaveYarnFile(TYarnData& yarn, const std::string& path)
{
    platform::SafeSave save(path);
    if (!save.isOpen())
        return SaveErrorStatus(save.error());
    // An error returns before commit, so the file at path is not replaced.
    if (const StatusCode code = WriteYarnData(yarn, save.file()); code != 0)
        return code;
    return save.commit() ? 0 : kStatusWriteError;
}

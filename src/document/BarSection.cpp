/*
 * Writes and reads the bar section of a design file: the lapping part, the threading-run records,
 * the course-state records and the raise and force flag lists, in that order. The reader fills a
 * fresh Kiv part by part and copies it into the target only after every part succeeded, so a
 * failed read leaves the bar unchanged. Every stored count passes ReadListCount, which bounds it
 * by a limit and by the bytes left in the file. Course states are read as one block and decoded
 * from memory, and the stream is then set back to just past the bytes they used.
 */
#include "document/BarSection.h"

#include "document/DocumentLimits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Threading runs have no count limit of their own; only the bytes left in the file bound them.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

// Counts are stored as i32, the width ReadListCount reads back.
bool WriteCount(platform::BinaryStream& file, std::size_t count)
{
    return file.writeI32(static_cast<std::int32_t>(count));
}

// A flag takes one byte, so the minimum record size is 1: a count of 3 with 2 bytes left is
// refused, since 3 > 2 / 1.
bool ReadFlags(platform::BinaryStream& file, std::vector<std::uint8_t>& flags)
{
    std::size_t n = 0;
    if (!ReadListCount(file, kMaxCourseCount, 1, n))
        return false;
    flags.assign(n, 0);
    return file.readBytes(flags.data(), n);
}

// Fields taken from a block read in one go, as the stream would give them: a
// field beyond the block's end fails.
class BlockReader {
public:
    // start_ is kept so that used() can tell how far decoding went.
    BlockReader(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size), start_(data) {}

    bool readI32(std::int32_t& value)
    {
        // The bytes left are checked before copying, so a field cut at the block's end fails just
        // as a short stream read would.
        if (end_ - at_ < static_cast<std::ptrdiff_t>(sizeof value))
            return false;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    std::size_t used() const { return static_cast<std::size_t>(at_ - start_); }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    const std::uint8_t* start_;
};

// A template so the same decoding serves the stream (ReadCourseStateRecord) and the in-memory
// block. It decodes into a copy and assigns only on success. A version of 0 or less reads nothing
// more and keeps the defaults. Versions 1 and 2 read 12 bytes and leave RunInRatio as it was.
// Version 3 and above read 16 bytes.
template <class Source>
bool DecodeCourseState(CourseState2& state, Source& in)
{
    std::int32_t version = 0;
    if (!in.readI32(version))
        return false;
    CourseState2 s = state;
    if (version >= 1 && !(in.readI32(s.MmPerRack) && in.readI32(s.DefaultMmPerRack)))
        return false;
    // Version 1 stored a computed value that later versions do not trust.
    if (version == 1)
        s.DefaultMmPerRack = 0;
    if (version >= 3 && !in.readI32(s.RunInRatio))
        return false;
    state = s;
    return true;
}

// The bar's course states: the bytes they may take (what remains of the file
// at most) are read as one block and decoded from memory, and the stream goes
// on after the last record.
bool ReadCourseStates(std::vector<CourseState2>& states, platform::BinaryStream& file, std::int32_t version)
{
    // Before version 4 a course state was only the applied mm per rack.
    constexpr std::int64_t kLargestRecord = 16;
    // The block must hold every record at its largest. For 10 states at version 4 with 100 bytes
    // left, size = min(10 * 16, 100) = 100.
    const std::int64_t largest = version < 4 ? 4 : kLargestRecord;
    const auto size = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(states.size()) * largest, file.remaining()));
    const std::int64_t start = file.position();
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(size, 1));
    if (!file.readBytes(block.get(), size))
        return false;
    BlockReader in(block.get(), size);
    // Before version 4 each state is one i32 into MmPerRack; the other fields keep the defaults
    // they got from resize in ReadBarSection.
    for (CourseState2& state : states)
        if (!(version < 4 ? in.readI32(state.MmPerRack) : DecodeCourseState(state, in)))
            return false;
    // Records smaller than the largest leave part of the block unused. For 10 version-2 records of
    // 12 bytes, 160 bytes may be read but only 120 are used. The seek returns those unused bytes,
    // which belong to the flag lists, to the stream.
    return file.seek(start + static_cast<std::int64_t>(in.used()));
}

} // namespace

// Integer division bounds the count. With 100 bytes left and 12-byte records, at most 8 records
// pass.
bool ReadListCount(platform::BinaryStream& file, std::int64_t limit, std::int64_t minRecordSize,
                   std::size_t& count)
{
    std::int32_t n = 0;
    if (!file.readI32(n) || n < 0 || n > limit || n > file.remaining() / minRecordSize)
        return false;
    count = static_cast<std::size_t>(n);
    return true;
}

// Reads straight into `bar`, so a failure can leave it partly written; ReadBarSection passes its
// temporary. Chain links are copied as raw 12-byte records in one block.
bool ReadBarLapping(Kiv& bar, platform::BinaryStream& file)
{
    if (!(file.readI32(bar.Reserved) && file.readI32(bar.CourseCount) && file.readI32(bar.ThreadingShift)
          && file.readU8(bar.Shown)))
        return false;
    std::size_t n = 0;
    if (bar.CourseCount < 0 || bar.CourseCount > kMaxCourseCount
        || !ReadListCount(file, kMaxCourseCount, sizeof(ChainLink), n))
        return false;
    bar.ChainLinks.resize(n);
    return file.readBytes(bar.ChainLinks.data(), n * sizeof(ChainLink));
}

// 4 + 4 + 4 + 1 + 1 = 14 bytes, which is kMinWaleStateRecordSize.
bool WriteWaleStateRecord(const WaleState& run, platform::BinaryStream& file)
{
    return file.writeI32(kWaleStateRecordVersion) && file.writeI32(run.YarnIndex) && file.writeI32(run.Needles)
        && file.writeU8(run.Threaded) && file.writeU8(run.Mark);
}

// Reads into a copy, so `run` is unchanged on failure. A version of 0 or less keeps its values,
// and every version from 1 reads the version-1 fields.
bool ReadWaleStateRecord(WaleState& run, platform::BinaryStream& file)
{
    std::int32_t version = 0;
    if (!file.readI32(version))
        return false;
    WaleState r = run;
    if (version >= 1
        && !(file.readI32(r.YarnIndex) && file.readI32(r.Needles) && file.readU8(r.Threaded) && file.readU8(r.Mark)))
        return false;
    run = r;
    return true;
}

// 16 bytes, the largest course-state record that ReadCourseStates allows for.
bool WriteCourseStateRecord(const CourseState2& state, platform::BinaryStream& file)
{
    return file.writeI32(kCourseStateRecordVersion) && file.writeI32(state.MmPerRack)
        && file.writeI32(state.DefaultMmPerRack) && file.writeI32(state.RunInRatio);
}

bool ReadCourseStateRecord(CourseState2& state, platform::BinaryStream& file)
{
    return DecodeCourseState(state, file);
}

bool WriteBarSection(const Kiv& bar, platform::BinaryStream& file)
{
    // The write order matches ReadBarSection. Each step runs only while every earlier write has
    // succeeded.
    bool ok = file.writeI32(kBarSectionVersion) && file.writeI32(bar.Reserved) && file.writeI32(bar.CourseCount)
        && file.writeI32(bar.ThreadingShift) && file.writeU8(bar.Shown)
        && WriteCount(file, bar.ChainLinks.size())
        && file.writeBytes(bar.ChainLinks.data(), bar.ChainLinks.size() * sizeof(ChainLink))
        && WriteCount(file, bar.Threading.size());
    for (std::size_t i = 0; ok && i < bar.Threading.size(); ++i)
        ok = WriteWaleStateRecord(bar.Threading[i], file);
    ok = ok && WriteCount(file, bar.CourseStates.size());
    for (std::size_t i = 0; ok && i < bar.CourseStates.size(); ++i)
        ok = WriteCourseStateRecord(bar.CourseStates[i], file);
    return ok && WriteCount(file, bar.RaiseFlags.size())
        && file.writeBytes(bar.RaiseFlags.data(), bar.RaiseFlags.size())
        && WriteCount(file, bar.ForceFlags.size())
        && file.writeBytes(bar.ForceFlags.data(), bar.ForceFlags.size());
}

bool ReadBarSection(Kiv& bar, platform::BinaryStream& file, int fileVersion)
{
    // Older files are refused before anything is read, so the stream is left where it was.
    if (fileVersion < 100)
        return false;
    std::int32_t version = 0;
    Kiv k;
    // Cleared so that every run resized in below starts from WaleState's defaults.
    k.Threading.clear();
    if (!file.readI32(version) || !ReadBarLapping(k, file))
        return false;

    std::size_t n = 0;
    if (!ReadListCount(file, kNoLimit, kMinWaleStateRecordSize, n))
        return false;
    k.Threading.resize(n);
    for (WaleState& run : k.Threading)
        if (!ReadWaleStateRecord(run, file))
            return false;

    // Course states stored before version 4 take 4 bytes each; later ones take at least 12.
    if (!ReadListCount(file, kMaxCourseCount, version < 4 ? 4 : kMinCourseStateRecordSize, n))
        return false;
    k.CourseStates.resize(n);
    if (!ReadCourseStates(k.CourseStates, file, version))
        return false;
    if (version >= 2 && !ReadFlags(file, k.RaiseFlags))
        return false;
    if (version >= 3 && !ReadFlags(file, k.ForceFlags))
        return false;

    // The target is assigned only here, after every part has been read.
    bar.CourseCount = k.CourseCount;
    bar.Reserved = k.Reserved;
    bar.ChainLinks = std::move(k.ChainLinks);
    bar.Threading = std::move(k.Threading);
    bar.CourseStates = std::move(k.CourseStates);
    bar.RaiseFlags = std::move(k.RaiseFlags);
    bar.ForceFlags = std::move(k.ForceFlags);
    bar.Shown = k.Shown;
    bar.ThreadingShift = k.ThreadingShift;
    return true;
}

/*
 * Decodes GIF-style LZW with one LzwDecoder per call. run resets the table and reads codes through
 * readCode, readBits and readDataByte, which unpack length-prefixed sub-blocks fed from readByte's
 * chunks. Each code adds a table entry, and writeString emits its string by walking the prefix
 * chain. The two LZWdecoder forms differ in whether input is capped by an allowance and in
 * returning bytes consumed or bytes written.
 */
#include "kit/Lzw.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFree = 258;
constexpr int kTableSize = 4096;
constexpr int kMaxWidth = 12;
// kRoot ends a prefix chain at a single-byte root; kUndefined marks entries from 256 up that no
// code has defined.
constexpr std::int16_t kRoot = -1;
constexpr std::int16_t kUndefined = -2;
constexpr std::size_t kChunk = 4096;

class LzwDecoder {
public:
    LzwDecoder(platform::BinaryStream& in, bool limited, std::int64_t allowance, std::span<std::uint8_t> out)
        : in_(in), limited_(limited), allowance_(allowance), out_(out) {}

    LzwStop run();

    std::int64_t consumed() const { return consumed_; }
    std::int64_t written() const { return written_; }

private:
    bool readByte(std::uint8_t& b);
    bool readDataByte(std::uint8_t& b);
    bool readBits(int n, int& value);
    bool readCode(int& code);
    void resetTable();
    void addEntry(int prefix, std::uint8_t last);
    bool writeString(int code);
    void skipToTerminator();

    platform::BinaryStream& in_;
    const bool limited_;
    std::int64_t allowance_;
    std::span<std::uint8_t> out_;
    std::int64_t consumed_ = 0;
    std::int64_t written_ = 0;

    std::array<std::uint8_t, kChunk> buffer_{};
    std::size_t bufferPos_ = 0;
    std::size_t bufferEnd_ = 0;
    bool inputEnded_ = false;

    bool dataEnded_ = false;
    int blockRemaining_ = 0;
    unsigned bitBuffer_ = 0;
    int bitCount_ = 0;

    // Each entry is its prefix entry plus one suffix byte; first_ keeps the string's first byte,
    // so a new entry needs no chain walk.
    std::array<std::int16_t, kTableSize> prefix_{};
    std::array<std::uint8_t, kTableSize> suffix_{};
    std::array<std::uint8_t, kTableSize> first_{};
    int nextCode_ = kFirstFree;
    int widthLimit_ = 512;
    int width_ = 9;
    std::array<std::uint8_t, kTableSize> stack_{};
};

bool LzwDecoder::readByte(std::uint8_t& b)
{
    if (bufferPos_ == bufferEnd_) {
        if (inputEnded_)
            return false;
        // Each refill takes the smallest of the chunk, the remaining allowance when limited, and
        // what the stream holds. Example: an allowance of 5000 reads 4096, then 904, then nothing,
        // which ends the input for good.
        std::int64_t want = static_cast<std::int64_t>(kChunk);
        if (limited_)
            want = std::min(want, allowance_);
        want = std::min(want, in_.remaining());
        if (want <= 0 || !in_.readBytes(buffer_.data(), static_cast<std::size_t>(want))) {
            inputEnded_ = true;
            return false;
        }
        if (limited_)
            allowance_ -= want;
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(want);
    }
    b = buffer_[bufferPos_++];
    ++consumed_;
    return true;
}

bool LzwDecoder::readDataByte(std::uint8_t& b)
{
    if (dataEnded_)
        return false;
    if (blockRemaining_ == 0) {
        std::uint8_t length = 0;
        if (!readByte(length))
            return false;
        // A zero length is the terminator of the image data: the data ended
        // without an end code, and what follows belongs to the next block of
        // the file.
        if (length == 0) {
            dataEnded_ = true;
            return false;
        }
        blockRemaining_ = length;
    }
    if (!readByte(b))
        return false;
    --blockRemaining_;
    return true;
}

// n is at most 8 and at least one bit is held after the first refill, so one more byte always
// covers the request. Example: 3 held bits and an n of 8 take one byte, making 11 bits, and leave
// 3.
bool LzwDecoder::readBits(int n, int& value)
{
    static constexpr std::uint8_t kMask[9] = {0, 1, 3, 7, 15, 31, 63, 127, 255};
    std::uint8_t b = 0;
    if (bitCount_ == 0) {
        if (!readDataByte(b))
            return false;
        bitBuffer_ = b;
        bitCount_ = 8;
    }
    if (bitCount_ < n) {
        if (!readDataByte(b))
            return false;
        bitBuffer_ |= unsigned(b) << bitCount_;
        bitCount_ += 8;
    }
    value = static_cast<int>(bitBuffer_ & kMask[n]);
    bitBuffer_ >>= n;
    bitCount_ -= n;
    return true;
}

// Codes are wider than 8 bits, so each is read as a low byte and then 1 to 4 high bits. Example:
// at width 9, a low byte of 0x05 and a high bit of 1 give code 261.
bool LzwDecoder::readCode(int& code)
{
    int low = 0;
    int high = 0;
    if (!readBits(8, low) || !readBits(width_ - 8, high))
        return false;
    code = low | (high << 8);
    return true;
}

void LzwDecoder::resetTable()
{
    for (int i = 0; i < 256; ++i) {
        prefix_[i] = kRoot;
        suffix_[i] = static_cast<std::uint8_t>(i);
        first_[i] = static_cast<std::uint8_t>(i);
    }
    std::fill(prefix_.begin() + 256, prefix_.end(), kUndefined);
    nextCode_ = kFirstFree;
    widthLimit_ = 512;
    width_ = 9;
}

// Once 4096 entries exist the table stops growing, and the width stays at 12 bits until a clear
// code. The width grows when the next free code reaches 2^width, e.g. from 9 to 10 bits once code
// 511 is defined.
void LzwDecoder::addEntry(int prefix, std::uint8_t last)
{
    if (nextCode_ >= kTableSize)
        return;
    prefix_[nextCode_] = static_cast<std::int16_t>(prefix);
    suffix_[nextCode_] = last;
    first_[nextCode_] = first_[prefix];
    ++nextCode_;
    if (nextCode_ == widthLimit_ && width_ < kMaxWidth) {
        ++width_;
        widthLimit_ *= 2;
    }
}

// Suffixes are gathered from the code back to its root, then copied out in reverse. When the
// output lacks room, the part that fits is written and false reports it.
bool LzwDecoder::writeString(int code)
{
    // Every entry's prefix is an earlier entry, so the chain ends at a root
    // within the table's size.
    std::size_t depth = 0;
    for (int k = code; k >= 0 && depth < stack_.size(); k = prefix_[k])
        stack_[depth++] = suffix_[k];
    const std::int64_t room = static_cast<std::int64_t>(out_.size()) - written_;
    const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(depth)));
    std::uint8_t* dest = out_.data() + written_;
    for (std::size_t i = 0; i < count; ++i)
        dest[i] = stack_[depth - 1 - i];
    written_ += static_cast<std::int64_t>(count);
    return count == depth;
}

// Drains the rest of the current sub-block, then whole sub-blocks up to the zero length, so the
// bytes counted as consumed include the terminator.
void LzwDecoder::skipToTerminator()
{
    std::uint8_t b = 0;
    while (blockRemaining_ > 0 && readByte(b))
        --blockRemaining_;
    std::uint8_t length = 0;
    while (readByte(length) && length != 0) {
        for (int i = 0; i < length; ++i)
            if (!readByte(b))
                return;
    }
}

LzwStop LzwDecoder::run()
{
    resetTable();
    // previous is -1 after a clear, so the first code after it adds no entry.
    int previous = -1;
    for (;;) {
        int code = 0;
        if (!readCode(code))
            return LzwStop::EndOfInput;
        if (code == kClearCode) {
            resetTable();
            previous = -1;
            continue;
        }
        if (code == kEndCode) {
            skipToTerminator();
            return LzwStop::EndCode;
        }
        // A code may name the entry that this very step defines, but nothing
        // beyond it, and only when there is a code before it to build from.
        if (code > nextCode_ || (code == nextCode_ && previous < 0))
            return LzwStop::BadCode;
        // A code equal to the one being defined stands for the previous string plus that string's
        // own first byte; any other code makes the new entry the previous string plus the first
        // byte of this code's string.
        if (code == nextCode_)
            addEntry(previous, first_[previous]);
        else if (previous >= 0)
            addEntry(previous, first_[code]);
        if (!writeString(code))
            return LzwStop::OutputFull;
        previous = code;
    }
}

} // namespace

std::int64_t LZWdecoder(platform::BinaryStream& handle, std::span<std::uint8_t> out, LzwStop* stop)
{
    LzwDecoder decoder(handle, false, 0, out);
    const LzwStop why = decoder.run();
    if (stop)
        *stop = why;
    return decoder.consumed();
}

// A size of 0 or less leaves no allowance, so nothing is read and the call stops with EndOfInput.
std::int64_t LZWdecoder(platform::BinaryStream& handle, std::span<std::uint8_t> out, int size,
                        LzwStop* stop)
{
    LzwDecoder decoder(handle, true, size, out);
    const LzwStop why = decoder.run();
    if (stop)
        *stop = why;
    return decoder.written();
}

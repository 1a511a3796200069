/*
 * Runs one input through LZWdecoder three times, each over a fresh memory stream of the same
 * bytes. The first call takes no input allowance. The second takes the whole input as its
 * allowance and must match the first in bytes and in stop reason. The third decodes into the first
 * 16 bytes of a 32-byte buffer. It must write exactly the first min(written, 16) bytes of the
 * second result and leave the guard half untouched. Any mismatch aborts.
 */
#include "LzwFuzz.h"

#include "kit/Lzw.h"
#include "platform/sys/MemoryStream.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

void RunLzwInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kOutput = 1 << 16;
    constexpr std::size_t kSmall = 16;
    constexpr std::uint8_t kGuard = 0xA5;
    const std::vector<std::uint8_t> bytes(data, data + size);
    // Clamped so that a size past INT_MAX still gives a valid int allowance.
    const int allowance = static_cast<int>(std::min<std::size_t>(size, INT_MAX));

    std::vector<std::uint8_t> whole(kOutput);
    platform::MemoryStream first(bytes);
    LzwStop firstStop = LzwStop::EndCode;
    const std::int64_t used = LZWdecoder(first, whole, &firstStop);
    if (used < 0 || static_cast<std::uint64_t>(used) > size)
        std::abort();

    // Limited to the whole input, the second form decodes the same bytes.
    std::vector<std::uint8_t> limited(kOutput);
    platform::MemoryStream second(bytes);
    LzwStop secondStop = LzwStop::EndCode;
    const std::int64_t written = LZWdecoder(second, limited, allowance, &secondStop);
    if (written < 0 || static_cast<std::size_t>(written) > kOutput || firstStop != secondStop || whole != limited)
        std::abort();

    // A short output is filled no further than its end.
    std::vector<std::uint8_t> small(2 * kSmall, kGuard);
    platform::MemoryStream third(bytes);
    const std::int64_t shortWritten = LZWdecoder(third, std::span(small.data(), kSmall), allowance);
    if (shortWritten != std::min<std::int64_t>(written, kSmall)
        || !std::equal(small.begin(), small.begin() + shortWritten, limited.begin())
        || std::any_of(small.begin() + kSmall, small.end(), [](std::uint8_t b) { return b != kGuard; }))
        std::abort();
}

#pragma once
// A growable byte buffer behind the BinaryStream interface.

#include "platform/sys/BinaryStream.h"

#include <vector>

namespace platform {

class MemoryStream final : public BinaryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool readBytes(void* data, std::size_t count) override;
    bool writeBytes(const void* data, std::size_t count) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() const override { return static_cast<std::int64_t>(position_); }
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    void clear() { bytes_.clear(); position_ = 0; }

    // Makes every later write fail once `limit` bytes are reached, as a full disk does.
    void setWriteLimit(std::size_t limit) { writeLimit_ = limit; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t writeLimit_ = static_cast<std::size_t>(-1);
};

} // namespace platform

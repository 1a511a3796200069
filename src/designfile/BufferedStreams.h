#pragma once
// Buffers in front of a stream for the many small fields of a design file.
//
// A design of 6 bars and 5,000 courses has some 300,000 fields of 1 to 8
// bytes; one call into the file for each would cost more than writing the
// whole picture. These gather small reads and writes into 64 KiB pieces and
// pass large ones (the picture's rows, compressed pieces) straight through.

#include "platform/sys/BinaryStream.h"

#include <vector>

class BufferedReader final : public platform::BinaryStream {
public:
    explicit BufferedReader(platform::BinaryStream& inner);

    bool readBytes(void* data, std::size_t count) override;
    bool writeBytes(const void*, std::size_t) override { return false; }
    bool seek(std::int64_t position) override;
    std::int64_t position() const override { return start_ + static_cast<std::int64_t>(offset_); }
    std::int64_t size() const override { return inner_.size(); }

private:
    platform::BinaryStream& inner_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t start_;        // file position of buffer_[0]
    std::size_t filled_ = 0;
    std::size_t offset_ = 0;
};

class BufferedWriter final : public platform::BinaryStream {
public:
    explicit BufferedWriter(platform::BinaryStream& inner);
    // Unflushed data is lost: the caller flushes and checks the result.
    ~BufferedWriter() override = default;

    bool readBytes(void*, std::size_t) override { return false; }
    bool writeBytes(const void* data, std::size_t count) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() const override { return inner_.position() + static_cast<std::int64_t>(used_); }
    std::int64_t size() const override;
    // Writes what is buffered; false when that or an earlier write failed.
    bool flush();

private:
    platform::BinaryStream& inner_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

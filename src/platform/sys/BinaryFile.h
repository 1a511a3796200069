#pragma once
// A binary file on disk behind the BinaryStream interface.

#include "platform/sys/BinaryStream.h"

#include <cstdio>
#include <string>

namespace platform {

class BinaryFile final : public BinaryStream {
public:
    enum class Mode {
        Read,          // an existing file, reading only
        CreateAlways,  // a new or emptied file, reading and writing
        ReadWrite,     // an existing file, reading and writing
    };

    BinaryFile() = default;
    BinaryFile(const std::string& path, Mode mode) { open(path, mode); }
    ~BinaryFile() override;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool open(const std::string& path, Mode mode);
    // Takes over an already open descriptor (used for temporary files).
    bool adopt(int fd, const std::string& path);
    // Flushes and closes; false when buffered data could not be written.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    bool readBytes(void* data, std::size_t count) override;
    bool writeBytes(const void* data, std::size_t count) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() const override { return position_; }
    std::int64_t size() const override { return size_; }

    // Cuts the file at the current position.
    bool truncate();
    // Pushes written data to the disk.
    bool flush();
    bool sync();
    // Takes an exclusive advisory lock; false when another process holds one.
    bool tryLock();

private:
    bool prepareFor(bool writing);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    bool lastWasWrite_ = false;
    bool failed_ = false;
};

} // namespace platform

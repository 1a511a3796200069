#pragma once
// Saving that never leaves a half-written file in place of a good one.
//
// The data goes to a temporary file in the target's folder; commit() syncs it
// and renames it over the target. Destroying an uncommitted SafeSave removes
// the temporary file and leaves the target as it was.

#include "platform/sys/BinaryFile.h"

#include <string>
#include <vector>

namespace platform {

class SafeSave {
public:
    explicit SafeSave(std::string target);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    BinaryFile& file() { return file_; }
    const std::string& target() const { return target_; }
    // The temporary file, for a writer that opens the file by its name
    // itself (its writes are synced by commit() all the same).
    const std::string& tempPath() const { return temp_; }
    // Makes the written data the target file; false leaves the target untouched.
    bool commit();

private:
    std::string target_;
    std::string temp_;
    BinaryFile file_;
    bool committed_ = false;
};

// Writes a whole file through SafeSave.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
bool WriteFileAtomically(const std::string& path, const std::string& text);

} // namespace platform

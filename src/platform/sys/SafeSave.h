#pragma once
// Saving that never leaves a half-written file in place of a good one.
//
// The data goes through file() to a temporary file in the target's folder;
// commit() syncs it and renames it over the target, unless a write of it
// failed, however its writer took the failure. Destroying an uncommitted
// SafeSave removes the temporary file and leaves the target as it was.
//
// A new file gets the permissions every program gives one (0666 less the
// umask); a file that is replaced keeps its permissions and, as far as the
// process may give them, its owner and group: its set-user-id bit only with
// its owner, its set-group-id bit only with its group.
//
// A target that is a symbolic link (or a chain of them, relative or
// absolute) is saved where the links lead, as editors do: the file behind
// them gets the new data and the links stay. A link that leads nowhere yet
// has that file made. A file without write permission is refused and left
// as it was, even for a user whom the system would let write it.

#include "platform/sys/BinaryFile.h"

#include <cstdint>
#include <optional>
#include <sys/types.h>
#include <string>
#include <vector>

namespace platform {

enum class SaveError : std::uint8_t {
    None,
    CannotCreate,       // the temporary file could not be made
    FolderNotWritable,  // the target's folder takes no new file
    ReadOnly,           // the target may not be written
    LinkLoop,           // the target's symbolic links go round in a circle
    TooManyLinks,       // more symbolic links lead to the target than the system follows
    WriteFailed,        // the written file could not be put in place
};

class SafeSave {
public:
    explicit SafeSave(std::string target);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    BinaryFile& file() { return file_; }
    const std::string& target() const { return target_; }
    // Why the save could not start, or why commit() failed.
    SaveError error() const { return error_; }
    // Makes the written data the target file; false leaves the target untouched.
    bool commit();

private:
    std::string target_;
    std::string written_;  // the file behind the target's links
    std::string temp_;
    BinaryFile file_;
    int fd_ = -1;                 // file_'s descriptor while it is open
    std::optional<mode_t> mode_;  // the replaced file's mode, given at commit
    SaveError error_ = SaveError::None;
    bool committed_ = false;
};

// Writes a whole file through SafeSave.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
bool WriteFileAtomically(const std::string& path, const std::string& text);

} // namespace platform

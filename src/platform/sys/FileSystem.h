#pragma once
// Files and folders, by path. Paths use "/"; none of these throw.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

bool FileExists(const std::string& path);    // a regular file
bool FolderExists(const std::string& path);
// Whether `path` is a folder that can be entered and listed, asked on a
// thread of its own and waited for no longer than `bound`: false when it does
// not answer by then, as a share that stopped answering does not. A window
// asks this of a folder it remembers from an earlier run before it lists it.
// The thread of a folder that does not answer is left waiting; it ends when
// the folder answers or the program ends.
bool FolderAnswersWithin(const std::string& path, std::chrono::milliseconds bound);
struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The same question, asked at once on a thread of its own and answered when
// asked for: looks at several folders started together wait together, not
// one after another. Copies share one look. The look reads the folder's
// subfolders too, so that a folder list can show it without asking it again.
class FolderLook {
public:
    explicit FolderLook(const std::string& path);
    // The answer by `deadline`, waiting until then at most: whether the
    // folder can be entered and listed, or nothing when it did not answer by
    // then. An answer that came after the deadline is no answer, even where
    // it is there when asked: a folder that slow is not to be read on.
    std::optional<bool> answerBy(std::chrono::steady_clock::time_point deadline) const;
    // The folder's subfolders as ListFolder gives them, once answerBy said
    // it is a folder; empty before.
    std::vector<FolderEntry> subfolders() const;

private:
    struct Answer;
    std::shared_ptr<Answer> answer_;
};
std::optional<std::int64_t> FileSize(const std::string& path);
// Last modification time, seconds since the epoch.
std::optional<std::time_t> LastWriteTime(const std::string& path);

bool CreateFolder(const std::string& path);  // the last level only; true when it exists afterwards
bool CreateFolders(const std::string& path); // every missing level
bool RemoveFile(const std::string& path);
// Creates a new empty file named prefix + six random characters in `folder`
// (made with its missing levels), never one that exists already: the name is
// reserved by creating the file exclusively. Its path, or "" when it could not
// be made.
std::string CreateUniqueFile(const std::string& folder, const std::string& prefix);
bool RenameFile(const std::string& from, const std::string& to);

// Reads a regular file with one read into a buffer of its size (more if it
// grows meanwhile). False for anything but a regular file: a pipe or a device
// could block or never end.
bool ReadWholeFile(const std::string& path, std::string& contents);

// A regular file opened for reading, by pieces: its size is known before a
// byte is read, so that a caller can refuse a file larger than it takes.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when `path` is not a regular file that can be read. Anything
    // else (a pipe, a device, a folder, or a link to one) is refused without
    // being opened, since opening it may block or act by itself, even where
    // the name is swapped for it while it is looked at: the name is resolved
    // once, to a descriptor that opens nothing (O_PATH), and the file it
    // holds, looked at through it, is the one opened for reading, through
    // /proc/self/fd. So, where /proc is the process file system, nothing
    // but that regular file is ever opened. Without /proc every file is
    // refused; should /proc lead elsewhere, what it opens there is closed
    // unread unless it is the file that was looked at. A file another
    // process holds a lease on is refused rather than waited for.
    bool open(const std::string& path);
    // The size when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads exactly `bytes` bytes at the current place, or false (an error,
    // or the file ends first).
    bool read(void* data, std::size_t bytes);
    // Reads what there is up to `bytes`: 0 at the end, -1 on an error.
    long long readSome(void* data, std::size_t bytes);
    void close();

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The entries of a folder whose names match a mask of "*" and "?" (letter case
// ignored, as the design programs' masks were written for a case-blind system),
// sorted by name. Hidden entries (a leading ".") are left out.
std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& mask = "*");
bool MatchesMask(const std::string& name, const std::string& mask);

struct DiskSpace {
    std::uint64_t freeForUser = 0;
    std::uint64_t total = 0;
};
std::optional<DiskSpace> DiskSpaceOf(const std::string& path);

// Whether `inner` is the folder `outer` or lies below it, so that renaming or
// removing `outer` takes `inner` along: by the paths as written (a link
// named on the way to `inner` counts as the folder it names) and by the
// folders they are (the same folder reached under another name or through a
// link). A link `outer` holds nothing itself: moving it moves only the link.
bool FolderHolds(const std::string& outer, const std::string& inner);

// The folder of the running executable, without a trailing "/".
std::string ExecutableFolder();
// $XDG_CONFIG_HOME, or ~/.config when it is unset or empty.
std::string ConfigHome();
// $XDG_DATA_HOME, or ~/.local/share when it is unset or empty.
std::string DataHome();
std::string FileNameOf(const std::string& path);   // after the last "/"
std::string FolderOf(const std::string& path);     // before the last "/"
std::string ExtensionOf(const std::string& path);  // with the dot, or empty

} // namespace platform

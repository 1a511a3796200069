#include "platform/sys/FileSystem.h"

#include "platform/sys/AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace platform {

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Shared with the asking thread, which may outlive every look that holds it.
struct FolderLook::Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool done = false;
    bool folder = false;
    std::chrono::steady_clock::time_point at;
    std::vector<FolderEntry> subfolders;
};

namespace {
// The subfolders of a folder that can be entered, as ListFolder gives them
// (no hidden ones, by name; a link to a folder counts), or nothing when it
// cannot be read.
std::optional<std::vector<FolderEntry>> ReadSubfolders(const std::string& path)
{
    if (!FolderExists(path) || ::access(path.c_str(), X_OK) != 0)
        return std::nullopt;
    DIR* d = ::opendir(path.c_str());
    if (!d)
        return std::nullopt;
    std::vector<FolderEntry> found;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        bool isFolder = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder)
            found.push_back({e->d_name, true});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return found;
}
} // namespace

FolderLook::FolderLook(const std::string& path) : answer_(std::make_shared<Answer>())
{
    if (path.empty()) {
        answer_->done = true;
        return;
    }
    try {
        std::thread([answer = answer_, path] {
            // As the folder list will: entered, then its entries read.
            std::optional<std::vector<FolderEntry>> subfolders = ReadSubfolders(path);
            const std::lock_guard lock(answer->mutex);
            answer->done = true;
            answer->at = std::chrono::steady_clock::now();
            answer->folder = subfolders.has_value();
            if (subfolders)
                answer->subfolders = std::move(*subfolders);
            answer->given.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to ask on: the folder is not asked on this one.
        answer_->done = true;
    }
}

std::optional<bool> FolderLook::answerBy(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(answer_->mutex);
    if (!answer_->given.wait_until(lock, deadline, [&] { return answer_->done; }) || answer_->at > deadline)
        return std::nullopt;
    return answer_->folder;
}

std::vector<FolderEntry> FolderLook::subfolders() const
{
    const std::lock_guard lock(answer_->mutex);
    return answer_->done ? answer_->subfolders : std::vector<FolderEntry>();
}

bool FolderAnswersWithin(const std::string& path, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    return FolderLook(path).answerBy(deadline).value_or(false);
}

std::optional<std::int64_t> FileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::time_t> LastWriteTime(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_mtime;
}

bool CreateFolder(const std::string& path)
{
    if (FolderExists(path))
        return true;
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool CreateFolders(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    return FolderExists(path);
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::string CreateUniqueFile(const std::string& folder, const std::string& prefix)
{
    if (!CreateFolders(folder))
        return {};
    std::string pattern = (fs::path(folder) / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

RegularFile::~RegularFile() { close(); }

bool RegularFile::open(const std::string& path)
{
    close();
    // Opening a pipe or a device can act by itself (a FIFO's writer let go,
    // a tape rewound when it is closed, a terminal made the process's own),
    // so the name is first resolved to a file without opening it (O_PATH:
    // no device's open, no FIFO's meeting of reader and writer) and looked
    // at through that descriptor. A name swapped meanwhile changes nothing:
    // what is opened for reading is the file the descriptor holds, reopened
    // through the process's own /proc/self/fd (without /proc, nothing is).
    if (path.empty())
        return false;
    const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (found < 0)
        return false;
    struct stat looked {};
    int fd = -1;
    if (::fstat(found, &looked) == 0 && S_ISREG(looked.st_mode)) {
        // A regular file, so the open waits on no writer. It still could
        // wait on another process that holds a lease on the file, for as
        // long as the system gives it to let go (45 s by default): with
        // O_NONBLOCK such a file is refused at once instead, and the flag
        // is cleared once it is open.
        const std::string reopened = "/proc/self/fd/" + std::to_string(found);
        fd = ::open(reopened.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    ::close(found);
    if (fd < 0)
        return false;
    // The descriptor must be the file that was looked at (it is, where
    // /proc is the process file system), or it is closed unread.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != looked.st_dev || opened.st_ino != looked.st_ino
        || opened.st_size < 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(opened.st_size);
    return true;
}

long long RegularFile::readSome(void* data, std::size_t bytes)
{
    for (;;) {
        const ssize_t got = fd_ >= 0 ? ::read(fd_, data, bytes) : -1;
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

bool RegularFile::read(void* data, std::size_t bytes)
{
    auto* p = static_cast<char*>(data);
    while (bytes > 0) {
        const long long got = readSome(p, bytes);
        if (got <= 0)
            return false;
        p += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return fd_ >= 0;
}

void RegularFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    RegularFile file;
    if (!file.open(path) || file.size() > contents.max_size())
        return false;
    std::string read(static_cast<std::size_t>(file.size()), '\0');
    if (!file.read(read.data(), read.size()))
        return false;
    // What a file that grew since it was measured holds besides.
    char more[4096];
    for (long long got; (got = file.readSome(more, sizeof more)) != 0;) {
        if (got < 0)
            return false;
        read.append(more, static_cast<std::size_t>(got));
    }
    contents = std::move(read);
    return true;
}

bool MatchesMask(const std::string& name, const std::string& mask)
{
    // Iterative wildcard match with back-tracking to the last "*".
    std::size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
    auto same = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    // "*.*" also matches names without a dot, as it always did.
    if (m + 2 == mask.size() && mask.compare(m, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return true;
    return m == mask.size();
}

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& mask)
{
    std::vector<FolderEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        const bool isFolder = it->is_directory(ec);
        if (!isFolder && !MatchesMask(name, mask))
            continue;
        out.push_back({name, isFolder});
    }
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<DiskSpace> DiskSpaceOf(const std::string& path)
{
    struct statvfs sv {};
    if (::statvfs(path.c_str(), &sv) != 0)
        return std::nullopt;
    DiskSpace d;
    d.freeForUser = static_cast<std::uint64_t>(sv.f_bavail) * sv.f_frsize;
    d.total = static_cast<std::uint64_t>(sv.f_blocks) * sv.f_frsize;
    return d;
}

namespace {
// The absolute path with "." and ".." worked out and no "/" at its end.
std::string plainPath(const std::string& path)
{
    std::error_code ec;
    std::string plain = fs::absolute(fs::path(path), ec).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/')
        plain.pop_back();
    return plain;
}

bool pathHolds(const std::string& outer, const std::string& inner)
{
    return inner == outer || (inner.rfind(outer, 0) == 0 && (outer == "/" || inner[outer.size()] == '/'));
}
} // namespace

bool FolderHolds(const std::string& outer, const std::string& inner)
{
    if (outer.empty() || inner.empty())
        return false;
    const std::string out = plainPath(outer);
    const std::string in = plainPath(inner);
    if (pathHolds(out, in))
        return true;
    struct stat held {};
    if (::lstat(out.c_str(), &held) != 0 || !S_ISDIR(held.st_mode))
        return false;
    // The folders `inner` really lies in, from itself up to the root.
    std::error_code ec;
    fs::path at = fs::canonical(fs::path(in), ec);
    if (ec)
        return false;
    for (;;) {
        struct stat seen {};
        if (::stat(at.c_str(), &seen) == 0 && seen.st_dev == held.st_dev && seen.st_ino == held.st_ino)
            return true;
        if (!at.has_relative_path())
            return false;
        at = at.parent_path();
    }
}

std::string ExecutableFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

namespace {
std::string xdgFolder(const char* variable, const char* underHome)
{
    if (const char* xdg = std::getenv(variable); xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + underHome;
}
} // namespace

std::string ConfigHome() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }
std::string DataHome() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string FileNameOf(const std::string& path)
{
    const auto p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string FolderOf(const std::string& path)
{
    const auto p = path.find_last_of('/');
    if (p == std::string::npos)
        return "";
    return p == 0 ? "/" : path.substr(0, p);
}

std::string ExtensionOf(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const auto p = name.find_last_of('.');
    return p == std::string::npos ? "" : name.substr(p);
}

} // namespace platform

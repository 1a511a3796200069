#include "platform/sys/SafeSave.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links as the system follows in one path before it gives up.
constexpr int kMaxLinks = 40;

// A walk that has followed this many links without meeting one again grows
// its path at every step (a link that names a path through itself): it has
// no end either.
constexpr std::size_t kMaxWalk = 1024;

// Whether following the links of `path` would never end: a link is met
// again with the same rest of the path after it. A path the system gives up
// on otherwise merely leads through more links than it follows. The path is
// walked one name at a time from a folder already free of links, so ".."
// steps back within it.
bool LinksGoRound(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return false;
    std::deque<std::string> rest;
    for (const fs::path& name : absolute.relative_path())
        rest.push_back(name.string());
    fs::path walked = absolute.root_path();
    std::set<std::string> met;
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            walked = walked.parent_path();
            continue;
        }
        const fs::path next = walked / name;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0)
            return false;
        if (!S_ISLNK(st.st_mode)) {
            walked = next;
            continue;
        }
        std::string state = next.string();
        for (const std::string& after : rest)
            state += '/' + after;
        if (met.size() >= kMaxWalk || !met.insert(std::move(state)).second)
            return true;
        const fs::path text = fs::read_symlink(next, error);
        if (error)
            return false;
        if (text.is_absolute())
            walked = text.root_path();
        std::vector<std::string> names;
        for (const fs::path& part : text.relative_path())
            names.push_back(part.string());
        rest.insert(rest.begin(), names.begin(), names.end());
    }
    return false;
}

// The file a save to `path` writes: `path` itself, or where its symbolic
// links lead (a relative link from the link's own folder). Empty when the
// links go round in a circle or are more than the system follows.
std::string FileBehindLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file(path);
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0)
            return errno == ELOOP ? std::string() : file.string();
        if (!S_ISLNK(st.st_mode))
            return file.string();
        std::error_code error;
        const fs::path next = fs::read_symlink(file, error);
        if (error)
            return file.string();
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return {};
}

// Whether an existing file may be replaced. A file its owner made read-only
// stays so: its write bits count as well as the system's answer, which lets
// the superuser write any file. On a read-only file system it is the folder
// that cannot be written.
SaveError WriteCheck(const std::string& path, const struct stat& st)
{
    if ((st.st_mode & 0222) == 0)
        return SaveError::ReadOnly;
    if (::access(path.c_str(), W_OK) != 0)
        return errno == EROFS ? SaveError::FolderNotWritable : SaveError::ReadOnly;
    return SaveError::None;
}

SaveError CreateError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SaveError::FolderNotWritable;
    case ELOOP:
        return SaveError::LinkLoop;
    default:
        return SaveError::CannotCreate;
    }
}

// Makes the hidden file ".<name>.XXXXXX" beside `file`, the X's random
// letters and digits, opened for reading and writing with `mode` less the
// umask (and as a folder's default access list says), as any program makes
// a file. Its name, or empty with errno set when it cannot be made.
std::string MakeTemporary(const std::filesystem::path& file, mode_t mode, int& fd)
{
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kAttempts = 100;
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    const std::filesystem::path folder = file.parent_path();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string hidden = '.' + file.filename().string() + '.';
        for (int i = 0; i < 6; ++i)
            hidden += kLetters[pick(random)];
        std::string name = folder.empty() ? hidden : (folder / hidden).string();
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

// Gives the file that replaces one the old file's owner and group, so that
// whoever could write it before still can: as far as this process may. An
// ordinary user cannot give a file away; the group alone is kept where the
// user belongs to it.
void KeepOwner(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

} // namespace

SafeSave::SafeSave(std::string target) : target_(std::move(target)), written_(FileBehindLinks(target_))
{
    if (written_.empty()) {
        error_ = LinksGoRound(target_) ? SaveError::LinkLoop : SaveError::TooManyLinks;
        return;
    }
    struct stat st {};
    const bool exists = ::stat(written_.c_str(), &st) == 0;
    if (exists && (error_ = WriteCheck(written_, st)) != SaveError::None)
        return;
    // A new file is made as every program makes one. One that replaces a
    // file starts private and takes that file's owner, then its mode (a
    // change of owner drops the set-id bits).
    int fd = -1;
    temp_ = MakeTemporary(written_, exists ? 0600 : 0666, fd);
    if (temp_.empty()) {
        error_ = CreateError(errno);
        return;
    }
    if (exists) {
        KeepOwner(fd, st);
        ::fchmod(fd, st.st_mode & 07777);
    }
    if (!file_.adopt(fd, temp_)) {
        std::remove(temp_.c_str());
        error_ = SaveError::CannotCreate;
    }
}

SafeSave::~SafeSave()
{
    if (!committed_) {
        file_.close();
        if (!temp_.empty())
            std::remove(temp_.c_str());
    }
}

bool SafeSave::commit()
{
    if (committed_ || !file_.isOpen())
        return false;
    const bool written = file_.sync();
    const bool closed = file_.close();
    if (!written || !closed || std::rename(temp_.c_str(), written_.c_str()) != 0) {
        error_ = SaveError::WriteFailed;
        return false;
    }
    committed_ = true;
    return true;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    SafeSave save(path);
    return save.isOpen() && save.file().writeBytes(data, size) && save.commit();
}

bool WriteFileAtomically(const std::string& path, const std::string& text)
{
    return WriteFileAtomically(path, text.data(), text.size());
}

} // namespace platform

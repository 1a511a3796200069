#include "platform/sys/SafeSave.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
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
    std::filesystem::path t(written_);
    const std::string hidden = '.' + t.filename().string() + ".XXXXXX";
    std::string pattern = t.parent_path().empty() ? hidden : (t.parent_path() / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = CreateError(errno);
        return;
    }
    temp_ = name.data();
    // Keep the permissions of the file being replaced; new files get the usual 0644.
    ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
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

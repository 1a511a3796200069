#include "platform/sys/SafeSave.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links as the system follows in one path before it gives up.
constexpr int kMaxLinks = 40;

// Where a walk through a path stands: the folder (or, at the end, the file)
// reached, named by a path free of links, and what lstat says of it.
struct Place {
    std::filesystem::path path;
    struct stat st {};
};

// A link as met in a walk: the folder it lies in and the link itself. The
// same link from the same folder always leads to the same place.
struct LinkFrom {
    dev_t folderDevice;
    ino_t folderInode;
    dev_t linkDevice;
    ino_t linkInode;
    auto operator<=>(const LinkFrom&) const = default;
};

// Names still to walk: a link's text (or the path itself, at the bottom)
// and how far it has been walked.
struct Names {
    std::vector<std::string> names;
    std::size_t next = 0;
    LinkFrom link{};
};

std::vector<std::string> NamesOf(const std::filesystem::path& path)
{
    std::vector<std::string> names;
    for (const std::filesystem::path& name : path.relative_path())
        names.push_back(name.string());
    return names;
}

bool Look(Place& place, std::filesystem::path path)
{
    place.path = std::move(path);
    return ::lstat(place.path.c_str(), &place.st) == 0;
}

// Whether following the links of `path` would never end: resolving some
// link needs that same link, met from the same folder, resolved again (a
// link to itself, links that name each other, a link that names a path
// through itself and so grows at every step). A path the system gives up on
// otherwise merely leads through more links than it follows.
//
// The path is walked one name at a time from a folder already free of
// links, so ".." steps back within it. Each link's text is walked once from
// each folder it is met in: where it led is kept, and meeting it again goes
// there at once. So the walk costs one look at each name of the path and
// of the links' texts, however often the texts name each other.
bool LinksGoRound(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    Place here;
    if (error || !Look(here, absolute.root_path()))
        return false;
    std::vector<Names> walk{{NamesOf(absolute), 0, {}}};
    std::set<LinkFrom> walking;
    std::map<LinkFrom, Place> ledTo;
    for (;;) {
        Names& top = walk.back();
        if (top.next == top.names.size()) {
            if (walk.size() == 1)
                return false;
            walking.erase(top.link);
            ledTo.emplace(top.link, here);
            walk.pop_back();
            continue;
        }
        const std::string name = std::move(top.names[top.next++]);
        // The system goes no further than a file, not even to "." or "..".
        if (!S_ISDIR(here.st.st_mode))
            return false;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (!Look(here, here.path.parent_path()))
                return false;
            continue;
        }
        Place next;
        if (!Look(next, here.path / name))
            return false;
        if (!S_ISLNK(next.st.st_mode)) {
            here = std::move(next);
            continue;
        }
        const LinkFrom link{here.st.st_dev, here.st.st_ino, next.st.st_dev, next.st.st_ino};
        if (walking.count(link) != 0)
            return true;
        if (const auto led = ledTo.find(link); led != ledTo.end()) {
            here = led->second;
            continue;
        }
        const fs::path text = fs::read_symlink(next.path, error);
        if (error || (text.is_absolute() && !Look(here, text.root_path())))
            return false;
        walking.insert(link);
        walk.push_back({NamesOf(text), 0, link});
    }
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
// user belongs to it. The mode it is to have: the old file's, but as editors
// do, with its set-user-id bit only when the owner was kept and its
// set-group-id bit only when the group was, so that a file now the saver's
// does not run with the saver's rights because another's ran with theirs.
mode_t KeepOwner(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    struct stat now {};
    const bool known = ::fstat(fd, &now) == 0;
    mode_t mode = old.st_mode & 07777;
    if (!known || now.st_uid != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (!known || now.st_gid != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    return mode;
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
    // file starts private and takes that file's owner now, its mode once
    // written.
    int fd = -1;
    temp_ = MakeTemporary(written_, exists ? 0600 : 0666, fd);
    if (temp_.empty()) {
        error_ = CreateError(errno);
        return;
    }
    if (exists)
        mode_ = KeepOwner(fd, st);
    fd_ = fd;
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
    // The mode goes on after the last write: a write by a process that may
    // not keep set-id bits takes them off.
    const bool flushed = file_.flush();
    if (flushed && mode_)
        ::fchmod(fd_, *mode_);
    const bool written = flushed && file_.sync();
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

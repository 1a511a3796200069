#include "platform/sys/SafeSave.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SafeSave::SafeSave(std::string target) : target_(std::move(target))
{
    std::filesystem::path t(target_);
    const std::string hidden = '.' + t.filename().string() + ".XXXXXX";
    std::string pattern = t.parent_path().empty() ? hidden : (t.parent_path() / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return;
    temp_ = name.data();
    // Keep the permissions of the file being replaced; new files get the usual 0644.
    struct stat st {};
    ::fchmod(fd, ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    if (!file_.adopt(fd, temp_))
        std::remove(temp_.c_str());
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
    if (!written || !closed)
        return false;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        return false;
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

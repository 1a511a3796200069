#pragma once
// Saves where the system refuses them. Files that may not grow past a limit,
// as under `ulimit -f`: a write that would grow one past it fails with
// EFBIG, as on a full disk. The test main sets the file-size signal aside as
// the program's main does, so the write fails instead of the process ending.
// Folders and files without write permission, also for the superuser.

#include <cstdint>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

namespace testenv {

// Lowers this process's limit until the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// Runs `body` in a child process under the limit, so that the test process
// itself stays unlimited and lives on should the signal end the child. The
// child is a fork of the test: it has the signal dispositions the test main
// set. What `body` returned in the child; "ended by signal N (name)" or
// "exited with N" when the child ended before `body` returned.
std::string RunWithFileSizeLimit(std::uint64_t limit, const std::function<std::string()>& body);

// Runs `body` in a child process that the system holds to the permissions
// and owners of files and folders, as it holds an ordinary user, even when
// the tests run as the superuser (who may write a read-only folder and give
// a file away): the child gives up the capabilities that pass over them.
// Reports as RunWithFileSizeLimit.
std::string RunWithoutPermissionOverride(const std::function<std::string()>& body);

// Runs `body` in a child process as the user `uid` in the group `gid` and
// no other, as that user runs a program: without the superuser's rights to
// give files away and to keep set-id bits of a group not the user's. Reports
// as RunWithFileSizeLimit; "exited with 3" when the user cannot be taken on
// (a process that is not the superuser's).
std::string RunAsUser(uid_t uid, gid_t gid, const std::function<std::string()>& body);

// The hidden temporary files a save leaves beside its targets in `folder`
// (".name.XXXXXX"), by name.
std::string LeftoverSaveFiles(const std::string& folder);

} // namespace testenv

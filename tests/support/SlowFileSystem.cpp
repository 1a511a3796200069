// A file system of one file that gives its bytes slowly, as a share on a
// slow link does: each read the kernel asks of it is answered after the
// time its bytes take at the rate given. Stopped (SIGSTOP), it is a share
// that hangs: nothing it serves, an open, a measure or a read, returns until
// it goes on or ends.
//
//     slow-file-system MOUNT-POINT FILE BYTES-PER-SECOND
//                      [hang-opens | hold-opens | close-takes=SECONDS | answers-late=SECONDS] [copies=N]
//
// serves FILE's bytes, read once at the start, as MOUNT-POINT/<FILE's name>
// until it is ended (SIGTERM or SIGINT unmount it); with "copies=N" (N from
// 1 to 1000) as N files of those bytes, named <FILE's stem>-1<extension> to
// <FILE's stem>-N<extension>, as a share's folder of many designs, each read
// at the rate given. With "hang-opens" it
// takes an open of the file and never answers it, nor anything after it: a
// process waiting on such a request cannot end, even killed, until the
// server does. With "hold-opens" it holds each open of the file, answering
// everything else meanwhile (the folder, the file's measures, the disk), as
// a share whose client answers from what it keeps while an open waits on
// the server, until it gets SIGUSR1: then the opens held and every later
// one are answered, until SIGUSR2 makes it hold the later ones again. With "close-takes=SECONDS" it answers each close of the
// file (the flush the system asks of a file system when a descriptor is
// closed) that long after it is asked, as a share that writes its state
// back on a close. With "answers-late=SECONDS" it answers every request
// (a lookup, a measure, a folder's opening and reading, a file's opening,
// reading and close) that long after it is asked, one after another, as a
// share on a link that is slow at every turn. Mounting needs root (or fusermount3). Exits 2 on wrong
// arguments, 3 when it cannot mount.
//
// Where its standard input is a pipe or a socket, the one who started it
// holds the other end, and the server ends with them: at the end of that
// input (they closed it, or they ended, killed or crashed, perhaps with the
// server stopped) a watcher of its own kills the server (a stopped one
// cannot end itself) and detaches its mount (as root), so that nothing that
// asks the mount point anything waits on a server that no longer serves.
// The watcher is no descendant of the server: whatever ends the starter
// with every process below it (ctest's timeout kills a test's processes by
// their parent links, SIGKILL and all) leaves it to do that.

#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <csignal>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr fuse_ino_t kFile = 2;

struct Served {
    std::string name;
    // The files' names, the first at inode kFile.
    std::vector<std::string> names;
    std::vector<char> bytes;
    double bytesPerSecond = 0;
    bool hangsOpens = false;
    bool holdsOpens = false;
    double closeSeconds = 0;
    double lateSeconds = 0;
};
Served served;

// Set by SIGUSR1: the opens held are answered.
std::atomic<bool> opensLetGo{false};

void letOpensGo(int) { opensLetGo = true; }
void holdOpensAgain(int) { opensLetGo = false; }

bool isFile(fuse_ino_t ino) { return ino >= kFile && ino < kFile + served.names.size(); }

// Every request waits the share's lateness before it is answered.
void late()
{
    if (served.lateSeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(served.lateSeconds));
}

void describe(fuse_ino_t ino, struct stat& st)
{
    st = {};
    st.st_ino = ino;
    if (ino == FUSE_ROOT_ID) {
        st.st_mode = S_IFDIR | 0755;
        st.st_nlink = 2;
    } else {
        st.st_mode = S_IFREG | 0444;
        st.st_nlink = 1;
        st.st_size = static_cast<off_t>(served.bytes.size());
    }
}

void onLookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    late();
    const auto found = std::find(served.names.begin(), served.names.end(), name);
    if (parent != FUSE_ROOT_ID || found == served.names.end()) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    fuse_entry_param entry{};
    entry.ino = kFile + fuse_ino_t(found - served.names.begin());
    entry.attr_timeout = 1;
    entry.entry_timeout = 1;
    describe(entry.ino, entry.attr);
    fuse_reply_entry(req, &entry);
}

void onGetattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    late();
    if (ino != FUSE_ROOT_ID && !isFile(ino)) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    struct stat st;
    describe(ino, st);
    fuse_reply_attr(req, &st, 1);
}

void onOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    late();
    if (isFile(ino) && served.hangsOpens)
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    if (!isFile(ino))
        fuse_reply_err(req, EISDIR);
    else if ((fi->flags & O_ACCMODE) != O_RDONLY)
        fuse_reply_err(req, EACCES);
    else if (served.holdsOpens && !opensLetGo)
        // Answered from a thread of its own, so that the server goes on
        // answering the rest.
        std::thread([req, held = *fi] {
            while (!opensLetGo)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            fuse_reply_open(req, &held);
        }).detach();
    else
        fuse_reply_open(req, fi);
}

void onRead(fuse_req_t req, fuse_ino_t, size_t size, off_t offset, fuse_file_info*)
{
    late();
    const auto at = static_cast<std::size_t>(std::max<off_t>(offset, 0));
    const std::size_t bytes = at < served.bytes.size() ? std::min(size, served.bytes.size() - at) : 0;
    std::this_thread::sleep_for(std::chrono::duration<double>(double(bytes) / served.bytesPerSecond));
    fuse_reply_buf(req, served.bytes.data() + at, bytes);
}

void onFlush(fuse_req_t req, fuse_ino_t, fuse_file_info*)
{
    late();
    std::this_thread::sleep_for(std::chrono::duration<double>(served.closeSeconds));
    fuse_reply_err(req, 0);
}

void onOpendir(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    late();
    if (ino != FUSE_ROOT_ID)
        fuse_reply_err(req, ENOTDIR);
    else
        fuse_reply_open(req, fi);
}

void onReaddir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info*)
{
    late();
    if (ino != FUSE_ROOT_ID) {
        fuse_reply_err(req, ENOTDIR);
        return;
    }
    // ".", ".." and the files, each from its place on.
    std::vector<char> buffer(size);
    std::size_t used = 0;
    struct Entry {
        const char* name;
        fuse_ino_t ino;
    };
    std::vector<Entry> entries{{".", FUSE_ROOT_ID}, {"..", FUSE_ROOT_ID}};
    for (std::size_t k = 0; k < served.names.size(); ++k)
        entries.push_back({served.names[k].c_str(), kFile + k});
    for (off_t i = offset; i < off_t(entries.size()); ++i) {
        struct stat st;
        describe(entries[i].ino, st);
        const std::size_t need =
            fuse_add_direntry(req, buffer.data() + used, size - used, entries[i].name, &st, i + 1);
        if (need > size - used)
            break;
        used += need;
    }
    fuse_reply_buf(req, buffer.data(), used);
}

// Starts the watcher of the one who started the server, where the
// standard input is theirs (a pipe or a socket). It is made before the
// mount, so that it holds nothing of the file system that would keep the
// mount up once the server is gone.
void watchTheStarter(const char* mountPoint)
{
    struct stat input{};
    if (::fstat(STDIN_FILENO, &input) != 0 || !(S_ISFIFO(input.st_mode) || S_ISSOCK(input.st_mode)))
        return;
    // The server is named by a descriptor, which names no other process
    // once it has ended, whatever number the system gives out again.
    const int server = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    const pid_t between = ::fork();
    if (between < 0 || between > 0) {
        if (between > 0)
            ::waitpid(between, nullptr, 0);
        if (server >= 0)
            ::close(server);
        return;
    }
    // Whatever ends the test's whole process tree (ctest's timeout, which
    // finds the processes by their parent links), its process group or
    // session (the keyboard's interrupt, a hang-up) must leave this one to
    // detach the mount. So it is the child of a process that ends at once,
    // which hands it to the system's reaper, outside the tree; it goes into
    // a session of its own, out of the group's reach, and ignores the
    // signals that end a run politely. It still ends when the test's end of
    // its input closes.
    if (::fork() != 0)
        ::_exit(0);
    ::setsid();
    for (const int ending : {SIGINT, SIGHUP, SIGTERM, SIGQUIT})
        ::signal(ending, SIG_IGN);
    for (char ignored[64];;) {
        const ssize_t got = ::read(STDIN_FILENO, ignored, sizeof ignored);
        if (got == 0 || (got < 0 && errno != EINTR))
            break;
    }
    if (server >= 0)
        ::syscall(SYS_pidfd_send_signal, server, SIGKILL, nullptr, 0);
    ::umount2(mountPoint, MNT_DETACH);
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    const char* closeTakes = "close-takes=";
    const char* answersLate = "answers-late=";
    const char* copiesOption = "copies=";
    bool understood = argc >= 4 && argc <= 6;
    bool behaviour = false;
    long copies = 1;
    for (int i = 4; understood && i < argc; ++i) {
        const char* option = argv[i];
        if (std::strncmp(option, copiesOption, std::strlen(copiesOption)) == 0) {
            copies = std::strtol(option + std::strlen(copiesOption), nullptr, 10);
            understood = copies >= 1 && copies <= 1000;
            continue;
        }
        // One behaviour at most.
        understood = !behaviour;
        behaviour = true;
        if (std::strcmp(option, "hang-opens") == 0)
            served.hangsOpens = true;
        else if (std::strcmp(option, "hold-opens") == 0)
            served.holdsOpens = true;
        else if (std::strncmp(option, closeTakes, std::strlen(closeTakes)) == 0)
            served.closeSeconds = std::atof(option + std::strlen(closeTakes));
        else if (std::strncmp(option, answersLate, std::strlen(answersLate)) == 0)
            served.lateSeconds = std::atof(option + std::strlen(answersLate));
        if (!served.hangsOpens && !served.holdsOpens && served.closeSeconds <= 0 && served.lateSeconds <= 0)
            understood = false;
    }
    if (!understood) {
        std::fprintf(stderr,
                     "usage: %s MOUNT-POINT FILE BYTES-PER-SECOND"
                     " [hang-opens | hold-opens | close-takes=SECONDS | answers-late=SECONDS] [copies=N]\n",
                     argv[0]);
        return 2;
    }
    std::signal(SIGUSR1, letOpensGo);
    std::signal(SIGUSR2, holdOpensAgain);
    watchTheStarter(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    served.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string path = argv[2];
    served.name = path.substr(path.find_last_of('/') + 1);
    if (copies == 1) {
        served.names = {served.name};
    } else {
        const std::size_t dot = served.name.find_last_of('.');
        const std::string stem = served.name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : served.name.substr(dot);
        for (long k = 1; k <= copies; ++k)
            served.names.push_back(stem + "-" + std::to_string(k) + extension);
    }
    served.bytesPerSecond = std::atof(argv[3]);
    if (!in.is_open() || in.bad() || served.name.empty() || served.bytesPerSecond <= 0) {
        std::fprintf(stderr, "%s: cannot read %s, or no rate\n", argv[0], argv[2]);
        return 2;
    }

    fuse_lowlevel_ops operations{};
    operations.lookup = onLookup;
    operations.getattr = onGetattr;
    operations.open = onOpen;
    operations.read = onRead;
    operations.flush = onFlush;
    operations.opendir = onOpendir;
    operations.readdir = onReaddir;
    char program[] = "slow-file-system";
    char option[] = "-o";
    char name[] = "fsname=slow-file-system,default_permissions";
    char* arguments[] = {program, option, name};
    fuse_args args = FUSE_ARGS_INIT(3, arguments);
    fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, nullptr);
    if (!session)
        return 3;
    int status = 3;
    if (fuse_set_signal_handlers(session) == 0) {
        if (fuse_session_mount(session, argv[1]) == 0) {
            // One thread: a read that takes its time holds the others back,
            // as a slow link does.
            status = fuse_session_loop(session) == 0 ? 0 : 1;
            fuse_session_unmount(session);
        }
        fuse_remove_signal_handlers(session);
    }
    fuse_session_destroy(session);
    return status;
}

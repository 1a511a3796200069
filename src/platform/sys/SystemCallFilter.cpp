#include "platform/sys/SystemCallFilter.h"

#include "platform/sys/Sanitizers.h"

#include <seccomp.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <initializer_list>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <vector>

namespace platform {

namespace {

// What a thread's clone may ask besides CLONE_THREAD, and all glibc's
// pthread_create asks: to share the process's memory, descriptors, working
// directory and signal handlers and its System V semaphores' undo list, to
// set the thread's own storage (TLS) and to write the thread's id where the
// thread library looks, in the caller and when the thread ends.
constexpr scmp_datum_t kThreadMayAsk = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_SYSVSEM
                                     | CLONE_SETTLS | CLONE_PARENT_SETTID | CLONE_CHILD_CLEARTID;
// The kernel reads clone's flags from the lower half of the 64-bit
// argument alone: the filter looks at that half too, and lets the upper
// one be.
constexpr scmp_datum_t kLowerHalf = 0xFFFF'FFFF;

// Conditions on a call's argument, as libseccomp's SCMP_A0 ... SCMP_A5
// make them (in C's compound literals): the argument is `value`, or its
// bits under `mask` are.
scmp_arg_cmp argumentIs(unsigned index, scmp_datum_t value)
{
    return scmp_arg_cmp{index, SCMP_CMP_EQ, value, 0};
}
scmp_arg_cmp argumentBitsAre(unsigned index, scmp_datum_t mask, scmp_datum_t value)
{
    return scmp_arg_cmp{index, SCMP_CMP_MASKED_EQ, mask, value};
}

class Filter {
public:
    Filter() : context_(seccomp_init(SCMP_ACT_KILL_PROCESS)) {}
    ~Filter()
    {
        if (context_)
            seccomp_release(context_);
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool made() const { return context_ != nullptr && ok_; }

    // The call is let through where its arguments compare as given (each
    // argument compared once at most), always where nothing is given. A
    // call given several times is let through where any of them holds.
    void allow(int call, std::initializer_list<scmp_arg_cmp> conditions = {})
    {
        add(SCMP_ACT_ALLOW, call, conditions);
    }
    // Answered with the error, not made.
    void answer(int call, int error, std::initializer_list<scmp_arg_cmp> conditions = {})
    {
        add(SCMP_ACT_ERRNO(std::uint32_t(error)), call, conditions);
    }

    bool setAttribute(scmp_filter_attr attribute, std::uint32_t value)
    {
        ok_ = ok_ && context_ && seccomp_attr_set(context_, attribute, value) == 0;
        return ok_;
    }
    bool load() { return made() && seccomp_load(context_) == 0; }

private:
    void add(std::uint32_t action, int call, std::initializer_list<scmp_arg_cmp> conditions)
    {
        ok_ = ok_ && context_
           && seccomp_rule_add_array(context_, action, call, unsigned(conditions.size()), conditions.begin()) == 0;
    }

    scmp_filter_ctx context_;
    bool ok_ = true;
};

// The descriptors open in this process, in order. False where they cannot
// be listed.
bool listOpenDescriptors(std::vector<int>& open)
{
    DIR* listing = opendir("/proc/self/fd");
    if (!listing)
        return false;
    while (const dirent* entry = readdir(listing)) {
        const int descriptor = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && descriptor != dirfd(listing))
            open.push_back(descriptor);
    }
    closedir(listing);
    std::sort(open.begin(), open.end());
    return true;
}

// Conditions that together hold for the first argument of a call where it
// is a number in [first, end), end at most 2^32: aligned blocks of a power
// of two, each one comparison of the whole 64-bit argument under a mask,
// whose upper half must be zero. A descriptor is read from the lower half
// alone, so that a bound such as "at least first" would also let through
// 2^32 + 5, which is descriptor 5.
void addNumbersBetween(std::vector<scmp_arg_cmp>& conditions, std::uint64_t first, std::uint64_t end)
{
    while (first < end) {
        // The largest block that starts at `first`, aligned, within `end`.
        std::uint64_t size = first == 0 ? std::uint64_t(1) << 32 : first & (~first + 1);
        while (first + size > end)
            size /= 2;
        conditions.push_back(argumentBitsAre(0, ~(size - 1), first));
        first += size;
    }
}

// The descriptors not open now, as conditions on a call's first argument
// (one of them holds): those this process makes from now on. False where
// the open ones cannot be listed.
bool descriptorsNotOpenNow(std::vector<scmp_arg_cmp>& conditions)
{
    std::vector<int> open;
    if (!listOpenDescriptors(open))
        return false;
    std::uint64_t next = 0;
    for (const int descriptor : open) {
        addNumbersBetween(conditions, next, std::uint64_t(descriptor));
        next = std::uint64_t(descriptor) + 1;
    }
    addNumbersBetween(conditions, next, std::uint64_t(1) << 32);
    return true;
}

} // namespace

bool EnterSystemCallFilter(std::initializer_list<int> ownDescriptors)
{
    // Every call not let through or answered below ends the whole process
    // (all its threads) by SIGSYS (SCMP_ACT_KILL_PROCESS): among them open,
    // openat, creat (no file is opened), execve, execveat (no program
    // started), fork, vfork and clone of anything but a thread (no process
    // made), socket, socketpair, connect, bind, accept, sendmsg, recvmsg (no
    // socket, connection or descriptor passed), unlink, rename, chmod,
    // fchmod, chown, truncate, ftruncate, link, symlink, mkdir, rmdir,
    // utimensat (no file changed), ioctl, fcntl, dup, pipe (no descriptor
    // made or changed), kill of another process, ptrace, prctl, setsid,
    // mount, nanosleep, and the rest; and read, write, sendto, recvfrom,
    // close of a descriptor that is not its own, mmap of a file, madvise of
    // any other advice. (Under the sanitizers' run-times, the raw open call
    // and a terminal's ioctl are answered instead, and a few more let
    // through: below.)
    Filter filter;
    // Any other architecture's calls (32-bit ones made through int 0x80,
    // x32's) end the process too, as every thread's calls do.
    filter.setAttribute(SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS);
    // The filter holds for every thread the process already has.
    filter.setAttribute(SCMP_FLTATR_CTL_TSYNC, 1);
    // (libseccomp sets no_new_privs as it loads the filter: no program it
    // could start would gain privileges either.)

    // --- Its own descriptors (the reader's: its socket to the program, its
    // standard error), and those alone: a file or socket it held before the
    // filter and was not given as its own is out of reach. Reads and
    // writes, and send and recv, which glibc makes through sendto and
    // recvfrom (sendmsg and recvmsg, which can carry descriptors, are not
    // let through). Closing one only gives up what it had. The descriptor
    // is compared as the whole 64-bit argument, so that one with bits in
    // the upper half, which the kernel reads as the descriptor of its lower
    // half, ends the process.
    for (const int call : {SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(recvfrom), SCMP_SYS(sendto), SCMP_SYS(close)})
        for (const int descriptor : ownDescriptors)
            filter.allow(call, {argumentIs(0, scmp_datum_t(descriptor))});

    // --- Memory. malloc takes large blocks, and the pixel caches, as
    // anonymous maps (mmap, munmap, mremap to grow them), small ones from
    // the heap (brk); a thread's stack is an anonymous map with a guard page
    // (mprotect PROT_NONE), and a new thread's malloc arena is reserved then
    // opened (mprotect PROT_READ|PROT_WRITE). A map must be anonymous
    // (MAP_ANONYMOUS, where the kernel takes no descriptor), so that no file
    // is mapped, not even one the process holds (a shared map would write
    // it); no map or protection may be executable, so that no new code can
    // be made to run (every library was loaded before the filter).
    filter.allow(SCMP_SYS(mmap),
                 {argumentBitsAre(2, PROT_EXEC, 0), argumentBitsAre(3, MAP_ANONYMOUS, MAP_ANONYMOUS)});
    filter.allow(SCMP_SYS(mprotect), {argumentBitsAre(2, PROT_EXEC, 0)});
    filter.allow(SCMP_SYS(munmap));
    filter.allow(SCMP_SYS(mremap));
    filter.allow(SCMP_SYS(brk));
    // madvise with two kinds of advice alone. The reader, traced on every
    // format and on large pictures, gives only MADV_HUGEPAGE: glibc's
    // malloc asks for large pages for its heap and its large blocks
    // (glibc.malloc.hugetlb=1 in the reader's environment), as a picture's
    // pixels do (AdviseLargePages). Threads give pages back
    // (MADV_DONTNEED): glibc so frees the stack of a thread that ends and
    // trims a thread's malloc arena. No other advice: none that poisons a
    // page or takes it offline (MADV_HWPOISON, MADV_SOFT_OFFLINE) or punches
    // a hole in a file mapped before the filter (MADV_REMOVE).
    filter.allow(SCMP_SYS(madvise), {argumentIs(2, MADV_DONTNEED)});
    filter.allow(SCMP_SYS(madvise), {argumentIs(2, MADV_HUGEPAGE)});

    // --- Threads of its own. Locks and condition variables wait on futexes.
    // clone makes a thread (CLONE_THREAD: the same process, under the same
    // filter) and may ask nothing but what a thread needs (kThreadMayAsk),
    // with no exit signal: not a descriptor of the thread (CLONE_PIDFD,
    // which would be a descriptor made after all), a namespace
    // (CLONE_NEW...), another parent (CLONE_PARENT), tracing (CLONE_PTRACE,
    // CLONE_UNTRACED), CLONE_VFORK, CLONE_IO or any flag yet to come. glibc tries
    // clone3 first, whose flags lie in memory where the filter cannot look:
    // it is answered "not implemented" (ENOSYS), and glibc falls back to
    // clone. A new thread registers its robust futex list and its
    // restartable sequence (set_robust_list, rseq), a thread that waits
    // spinning yields (sched_yield), and a thread ends with exit.
    filter.allow(SCMP_SYS(futex));
    filter.allow(SCMP_SYS(clone), {argumentBitsAre(0, kLowerHalf & ~kThreadMayAsk, CLONE_THREAD)});
    filter.answer(SCMP_SYS(clone3), ENOSYS);
    filter.allow(SCMP_SYS(set_robust_list));
    filter.allow(SCMP_SYS(rseq));
    filter.allow(SCMP_SYS(sched_yield));
    filter.allow(SCMP_SYS(exit));
    // glibc's first new thread installs the handlers of the two signals
    // glibc keeps for itself (a thread's cancellation, and a change of
    // user or group made for all threads): those two alone may have their
    // handlers set.
    filter.allow(SCMP_SYS(rt_sigaction), {argumentIs(0, __SIGRTMIN)});
    filter.allow(SCMP_SYS(rt_sigaction), {argumentIs(0, __SIGRTMIN + 1)});

    // --- The clock: ImageMagick times each read (times); clock_gettime and
    // gettimeofday, which the vDSO answers without a call, where it does
    // not (a clock source it cannot read).
    filter.allow(SCMP_SYS(clock_gettime));
    filter.allow(SCMP_SYS(gettimeofday));
    filter.allow(SCMP_SYS(times));

    // --- The machine's memory: glibc's qsort asks for it (sysinfo, through
    // sysconf) the first time it sorts more than a kilobyte, as libtiff
    // does on every TIFF it opens. It tells the memory, load and uptime of
    // the machine, and nothing of the user's.
    filter.allow(SCMP_SYS(sysinfo));

    // --- Its end. exit_group ends the process; a signal handler returns
    // through rt_sigreturn; rt_sigprocmask blocks signals (abort, thread
    // creation). abort raises SIGABRT on the thread itself (getpid, gettid,
    // then tgkill on its own process alone: a thread of another process is
    // out of reach), so that a failed assertion or an uncaught exception ends
    // it by SIGABRT, told apart from a call outside the filter.
    filter.allow(SCMP_SYS(exit_group));
    filter.allow(SCMP_SYS(rt_sigreturn));
    filter.allow(SCMP_SYS(rt_sigprocmask));
    filter.allow(SCMP_SYS(getpid));
    filter.allow(SCMP_SYS(gettid));
    filter.allow(SCMP_SYS(tgkill), {argumentIs(0, scmp_datum_t(getpid()))});

    // --- Answered "permission denied" (EACCES), not let through, and not
    // ending the process: calls with which ImageMagick only looks whether a
    // path exists (on every read it asks whether the format's name, "PNG:",
    // is a file) or where a link leads. They give no descriptor and change
    // nothing; their answer is what a file that cannot be reached gives, and
    // ImageMagick takes it as no such file. (newfstatat is also glibc's
    // fstat of a descriptor it has, which nothing here needs.)
    filter.answer(SCMP_SYS(newfstatat), EACCES);
    filter.answer(SCMP_SYS(statx), EACCES);
    filter.answer(SCMP_SYS(stat), EACCES);
    filter.answer(SCMP_SYS(lstat), EACCES);
    filter.answer(SCMP_SYS(access), EACCES);
    filter.answer(SCMP_SYS(faccessat), EACCES);
    filter.answer(SCMP_SYS(faccessat2), EACCES);
    filter.answer(SCMP_SYS(readlink), EACCES);
    filter.answer(SCMP_SYS(readlinkat), EACCES);

    // --- Under the sanitizers' run-times (the sanitizer and the fuzz
    // builds, Sanitizers.h), whether or not this library was built with
    // them: UndefinedBehaviorSanitizer checks an object's
    // dynamic type by writing the memory of its vtable pointer into a pipe
    // it makes for that (pipe2, written, then both ends closed at once),
    // which tells whether the memory can be read without faulting. Refused,
    // it would report every such check as a wrong type. A pipe of the
    // process's own reaches nothing outside it. The pipe's descriptors are
    // made after the filter, so they are not among those open when it is
    // entered (madeAfterEntering below): write and close are let through on
    // those too, and a descriptor held before the filter stays out of reach.
    const bool sanitized = RunsUnderSanitizers();
    if (sanitized) {
        filter.allow(SCMP_SYS(pipe2));
        // AddressSanitizer unpoisons the stacks whenever a function does not
        // return (a C++ exception thrown, as ImageMagick's errors are), asking
        // where the signal stack lies (sigaltstack), and gives a thread a
        // signal stack of its own memory.
        filter.allow(SCMP_SYS(sigaltstack));
        // A new thread's stack is found through glibc's pthread_getattr_np,
        // which asks the thread's processors too (sched_getaffinity).
        filter.allow(SCMP_SYS(sched_getaffinity));
        // Its allocator and shadow memory keep the shadow of large blocks in
        // small pages (MADV_NOHUGEPAGE) and out of a core dump (MADV_DONTDUMP).
        filter.allow(SCMP_SYS(madvise), {argumentIs(2, MADV_NOHUGEPAGE)});
        filter.allow(SCMP_SYS(madvise), {argumentIs(2, MADV_DONTDUMP)});
        // A report first asks whether standard error is a terminal, to colour
        // it (ioctl TCGETS): answered "not a terminal" (ENOTTY).
        filter.answer(SCMP_SYS(ioctl), ENOTTY, {argumentIs(1, TCGETS)});
        // Its stack trace reads the process's maps again (/proc/self/maps,
        // through the raw open call, which glibc never makes: its open is
        // openat) and takes those it cached when it entered the filter where
        // the read fails: the raw open is answered "permission denied" (EACCES),
        // openat still ends the process.
        filter.answer(SCMP_SYS(open), EACCES);
    }

    if (!filter.made())
        return false;
    if (sanitized) {
        // LeakSanitizer's check at exit stops the threads through a clone of
        // its own and ptrace and reads /proc/self: it runs now, and not at
        // exit, where the filter would end the process in it.
        if (__lsan_do_leak_check)
            __lsan_do_leak_check();
        // A report reads the process's maps (/proc/self/maps) and its
        // program's path (/proc/self/exe) to name the modules of its stack
        // trace: the sanitizers read both now and keep them, as they do for
        // any sandbox, which is what this call tells them of.
        __sanitizer_sandbox_on_notify(nullptr);
        // The descriptors made after the filter is entered (Undefined-
        // BehaviorSanitizer's pipes, pipe2 being the one call left that makes
        // any): those not open now, listed as the last step before the filter
        // is loaded. A descriptor held now is never among them, since it cannot
        // be closed for its number to be made again.
        std::vector<scmp_arg_cmp> madeAfterEntering;
        if (!descriptorsNotOpenNow(madeAfterEntering))
            return false;
        for (const scmp_arg_cmp& made : madeAfterEntering) {
            filter.allow(SCMP_SYS(write), {made});
            filter.allow(SCMP_SYS(close), {made});
        }
    }
    return filter.load();
}

} // namespace platform

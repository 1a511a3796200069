#include "platform/sys/SystemCallFilter.h"

#include "platform/sys/Sanitizers.h"

#include <seccomp.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(LV_ADDRESS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {

// The namespaces a clone could make: a thread makes none.
constexpr scmp_datum_t kNewNamespaces =
    CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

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

    // The call is let through.
    void allow(int call) { add(SCMP_ACT_ALLOW, call, 0, nullptr); }
    // Let through where its argument compares as given.
    void allowWhere(int call, scmp_arg_cmp condition) { add(SCMP_ACT_ALLOW, call, 1, &condition); }
    // Answered with the error, not made.
    void answer(int call, int error) { add(SCMP_ACT_ERRNO(std::uint32_t(error)), call, 0, nullptr); }
    void answerWhere(int call, int error, scmp_arg_cmp condition)
    {
        add(SCMP_ACT_ERRNO(std::uint32_t(error)), call, 1, &condition);
    }

    bool setAttribute(scmp_filter_attr attribute, std::uint32_t value)
    {
        ok_ = ok_ && context_ && seccomp_attr_set(context_, attribute, value) == 0;
        return ok_;
    }
    bool load() { return made() && seccomp_load(context_) == 0; }

private:
    void add(std::uint32_t action, int call, unsigned count, const scmp_arg_cmp* conditions)
    {
        ok_ = ok_ && context_ && seccomp_rule_add_array(context_, action, call, count, conditions) == 0;
    }

    scmp_filter_ctx context_;
    bool ok_ = true;
};

} // namespace

bool EnterSystemCallFilter()
{
    // Every call not named below ends the whole process (all its threads)
    // by SIGSYS (SCMP_ACT_KILL_PROCESS): among them open, openat, creat (no
    // file is opened), execve, execveat (no program started), fork, vfork
    // and clone without CLONE_THREAD (no process made), socket, socketpair,
    // connect, bind, accept, sendmsg, recvmsg (no socket, connection or
    // descriptor passed), unlink, rename, chmod, fchmod, chown, truncate,
    // ftruncate, link, symlink, mkdir, rmdir, utimensat (no file changed),
    // ioctl, fcntl, dup (no descriptor made or changed), kill of another
    // process, ptrace, prctl, setsid, mount, nanosleep, and the rest. (Under
    // the sanitizers, the raw open call and a terminal's ioctl are answered
    // instead: below.)
    Filter filter;
    // Any other architecture's calls (32-bit ones made through int 0x80,
    // x32's) end the process too, as every thread's calls do.
    filter.setAttribute(SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS);
    // The filter holds for every thread the process already has.
    filter.setAttribute(SCMP_FLTATR_CTL_TSYNC, 1);
    // (libseccomp sets no_new_privs as it loads the filter: no program it
    // could start would gain privileges either.)

    // --- The descriptors it already has: its socket to the program, its
    // standard error. Reads and writes, and send and recv, which glibc
    // makes through sendto and recvfrom (sendmsg and recvmsg, which can
    // carry descriptors, are not let through). Closing one only gives up
    // what it had.
    filter.allow(SCMP_SYS(read));
    filter.allow(SCMP_SYS(write));
    filter.allow(SCMP_SYS(recvfrom));
    filter.allow(SCMP_SYS(sendto));
    filter.allow(SCMP_SYS(close));

    // --- Memory. malloc takes large blocks, and the pixel caches, as
    // anonymous maps (mmap, munmap, mremap to grow them), small ones from
    // the heap (brk), frees pages back (madvise MADV_DONTNEED) and asks for
    // large pages (madvise MADV_HUGEPAGE, glibc.malloc.hugetlb); a thread's
    // stack has a guard page (mprotect PROT_NONE), and a new thread's malloc
    // arena is reserved then opened (mprotect PROT_READ|PROT_WRITE). A map
    // of a file needs a descriptor of that file, which the process cannot
    // get; no map or protection may be executable, so that no new code can
    // be made to run (every library was loaded before the filter).
    filter.allowWhere(SCMP_SYS(mmap), argumentBitsAre(2, PROT_EXEC, 0));
    filter.allowWhere(SCMP_SYS(mprotect), argumentBitsAre(2, PROT_EXEC, 0));
    filter.allow(SCMP_SYS(munmap));
    filter.allow(SCMP_SYS(mremap));
    filter.allow(SCMP_SYS(brk));
    filter.allow(SCMP_SYS(madvise));

    // --- Threads of its own. Locks and condition variables wait on futexes.
    // clone makes a thread (CLONE_THREAD: the same process, memory and
    // descriptors) and nothing else: no process and no namespace. glibc
    // tries clone3 first, whose flags lie in memory where the filter cannot
    // look: it is answered "not implemented" (ENOSYS), and glibc falls back
    // to clone. A new thread registers its robust futex list and its
    // restartable sequence (set_robust_list, rseq), a thread that waits
    // spinning yields (sched_yield), and a thread ends with exit.
    filter.allow(SCMP_SYS(futex));
    filter.allowWhere(SCMP_SYS(clone), argumentBitsAre(0, CLONE_THREAD | kNewNamespaces, CLONE_THREAD));
    filter.answer(SCMP_SYS(clone3), ENOSYS);
    filter.allow(SCMP_SYS(set_robust_list));
    filter.allow(SCMP_SYS(rseq));
    filter.allow(SCMP_SYS(sched_yield));
    filter.allow(SCMP_SYS(exit));
    // glibc's first new thread installs the handlers of the two signals
    // glibc keeps for itself (a thread's cancellation, and a change of
    // user or group made for all threads): those two alone may have their
    // handlers set.
    filter.allowWhere(SCMP_SYS(rt_sigaction), argumentIs(0, __SIGRTMIN));
    filter.allowWhere(SCMP_SYS(rt_sigaction), argumentIs(0, __SIGRTMIN + 1));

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
    filter.allowWhere(SCMP_SYS(tgkill), argumentIs(0, scmp_datum_t(getpid())));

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

#if defined(LV_ADDRESS_SANITIZER)
    // --- Under the sanitizers (the sanitizer build, which always has
    // AddressSanitizer): UndefinedBehaviorSanitizer checks an object's
    // dynamic type by writing the memory of its vtable pointer into a pipe
    // it makes for that (pipe2, closed at once), which tells whether the
    // memory can be read without faulting. Refused, it would report every
    // such check as a wrong type. A pipe of the process's own reaches
    // nothing outside it.
    filter.allow(SCMP_SYS(pipe2));
    // AddressSanitizer unpoisons the stacks whenever a function does not
    // return (a C++ exception thrown, as ImageMagick's errors are), asking
    // where the signal stack lies (sigaltstack), and gives a thread a
    // signal stack of its own memory.
    filter.allow(SCMP_SYS(sigaltstack));
    // A new thread's stack is found through glibc's pthread_getattr_np,
    // which asks the thread's processors too (sched_getaffinity).
    filter.allow(SCMP_SYS(sched_getaffinity));
    // A report first asks whether standard error is a terminal, to colour
    // it (ioctl TCGETS): answered "not a terminal" (ENOTTY).
    filter.answerWhere(SCMP_SYS(ioctl), ENOTTY, argumentIs(1, TCGETS));
    // Its stack trace reads the process's maps again (/proc/self/maps,
    // through the raw open call, which glibc never makes: its open is
    // openat) and takes those it cached when it entered the filter where
    // the read fails: the raw open is answered "permission denied" (EACCES),
    // openat still ends the process.
    filter.answer(SCMP_SYS(open), EACCES);
#endif

    if (!filter.made())
        return false;
#if defined(LV_ADDRESS_SANITIZER)
    // LeakSanitizer's check at exit stops the threads through a clone of
    // its own and ptrace and reads /proc/self: it runs now, and not at
    // exit, where the filter would end the process in it.
    __lsan_do_leak_check();
    // A report reads the process's maps (/proc/self/maps) and its
    // program's path (/proc/self/exe) to name the modules of its stack
    // trace: the sanitizers read both now and keep them, as they do for
    // any sandbox, which is what this call tells them of.
    __sanitizer_sandbox_on_notify(nullptr);
#endif
    return filter.load();
}

} // namespace platform

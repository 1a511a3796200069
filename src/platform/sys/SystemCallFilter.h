#pragma once
// A system-call filter for a helper process that works on data the program
// does not trust (the picture reader, PictureReader.h): once entered, the
// process can only compute on what it already holds and talk through the
// descriptors it names as its own.
//
// What it keeps:
// - Its own descriptors, named as it enters: it reads and writes them (and
//   sends and receives on them, without passing descriptors) and closes
//   them. Any other descriptor it holds, a file or a socket left open
//   before the filter, cannot be read, written, sent or received on, mapped
//   or closed; no descriptor can be made, copied, changed (ioctl, fcntl) or
//   passed.
// - Its memory: it maps anonymous memory alone (never a file, not even one
//   it holds), unmaps, moves and protects memory, none of it ever
//   executable, and gives of madvise only the advice that malloc and the
//   threads' stacks give (pages given back, large pages asked for). Maps
//   made before it entered stay as they were.
// - Threads of its own: a clone makes only a thread of the same process
//   (its memory and signal handlers shared, its descriptors shared or
//   copied) and asks nothing more (no process, namespace, descriptor of the
//   thread, tracing); futexes.
// - The clock, and the calls that end it.
// It opens no file, starts no program, makes no process, socket or
// connection and changes no file. A call outside the filter, or any call of
// another architecture's (a 32-bit call through int 0x80), ends the whole
// process at once by SIGSYS. A few calls with which libraries only look
// around (whether a path exists, where a link leads) are answered
// "permission denied" instead (SystemCallFilter.cpp says which and why).
// The filter holds for every thread and for the rest of the process's life;
// it cannot be left or loosened, and the process cannot gain privileges
// (no_new_privs).
//
// So everything the process will need from outside (files, libraries and
// modules loaded lazily, configuration) has to be loaded before it enters.
//
// Where the process runs under the sanitizers' run-times (Sanitizers.h),
// whichever of its libraries brought them, their own calls are let through
// too (SystemCallFilter.cpp): among them a pipe, and writing and closing
// the descriptors made after the filter was entered, none of which reaches
// a descriptor held before it.

#include <initializer_list>

namespace platform {

// Enters the filter for this process and all its threads, keeping
// `ownDescriptors` as its own (the reader's: 0 and 1, its socket to the
// program, and 2, its standard error). False, with nothing changed, where
// it cannot be loaded (no seccomp in the kernel, a filter that does not
// build): the caller must then not go on with the untrusted data.
//
// Under LeakSanitizer, the leak check that would run at exit (it stops the
// process's threads through a clone and ptrace and reads /proc, which the
// filter forbids) runs here, before the filter is entered, and not at exit.
bool EnterSystemCallFilter(std::initializer_list<int> ownDescriptors);

} // namespace platform

#pragma once
// A system-call filter for a helper process that works on data the program
// does not trust (the picture reader, PictureReader.h): once entered, the
// process can only compute on what it already holds.
//
// It keeps the descriptors it has (reads and writes them, closes them), its
// memory (maps, unmaps, moves, protects and advises anonymous memory, never
// executable), threads of its own (futexes, clone of a thread), the clock
// and the calls that end it. It opens no file, starts no program, makes no
// process, socket or connection and changes no file: any call outside the
// filter ends the whole process at once by SIGSYS. A few calls with which
// libraries only look around (whether a path exists, where a link leads)
// are answered "permission denied" instead (SystemCallFilter.cpp says which
// and why). The filter holds for every thread and for the rest of the
// process's life; it cannot be left or loosened, and the process cannot
// gain privileges (no_new_privs).
//
// So everything the process will need from outside (files, libraries and
// modules loaded lazily, configuration) has to be loaded before it enters.

namespace platform {

// Enters the filter for this process and all its threads. False, with
// nothing changed, where it cannot be loaded (no seccomp in the kernel, a
// filter that does not build): the caller must then not go on with the
// untrusted data.
//
// Under LeakSanitizer, the leak check that would run at exit (it stops the
// process's threads through a clone and ptrace and reads /proc, which the
// filter forbids) runs here, before the filter is entered, and not at exit.
bool EnterSystemCallFilter();

} // namespace platform

#pragma once
// Starting another program.
//
// The program is started directly, never through a shell: each argument
// reaches it as one argument whatever characters it holds, so a file name
// cannot change what runs. Only an existing, executable regular file is
// started; the call does not wait for it to end. The program gets every
// signal this one ignores back at the system's default, and none blocked.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Whether `path` names a regular file the user may execute.
bool IsExecutableFile(const std::string& path);

// The full path of the executable `name` in the first folder of PATH that
// holds one (folders given by full paths only); empty when there is none.
std::string FindProgram(const std::string& name);

// The full path of a helper program built with this one, which lies beside
// the running executable, or in the folder SetHelperFolder named (tests and
// benchmarks, which run from folders of their own, name the build's).
std::string HelperProgram(const std::string& name);
void SetHelperFolder(const std::string& folder);

// Starts `program` (a full path) with `arguments` in `workingFolder` (the
// caller's when empty). False when the file is not an executable or could
// not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = {});

// Reads exactly `size` bytes from, or writes them to, a pipe or file
// descriptor, over as many calls as it takes and through interruptions.
// False at the end of the stream or on an error.
bool ReadAll(int fd, void* data, std::size_t size);
bool WriteAll(int fd, const void* data, std::size_t size);

// Called once at start-up: a write that reaches the file-size limit (`ulimit
// -f`) then fails with EFBIG, so the save reports its error and removes its
// temporary file, instead of the system ending the program with SIGXFSZ.
void IgnoreFileSizeSignal();

// Called once at start-up: SIGCHLD at the system's default, whatever the
// program was started with. Ignored, the system would reap the program's
// children itself, and a helper program's end (LimitedChild.h) could not be
// learnt.
void DefaultChildSignal();

} // namespace platform

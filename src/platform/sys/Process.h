#pragma once
// Starting another program.
//
// The program is started directly, never through a shell: each argument
// reaches it as one argument whatever characters it holds, so a file name
// cannot change what runs. Only an existing, executable regular file is
// started; the call does not wait for it to end.

#include <string>
#include <vector>

namespace platform {

// Whether `path` names a regular file the user may execute.
bool IsExecutableFile(const std::string& path);

// Starts `program` (a full path) with `arguments` in `workingFolder` (the
// caller's when empty). False when the file is not an executable or could
// not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = {});

// Called once at start-up: a write that reaches the file-size limit (`ulimit
// -f`) then fails with EFBIG, so the save reports its error and removes its
// temporary file, instead of the system ending the program with SIGXFSZ. A
// program started by StartProgram gets the system's default back.
void IgnoreFileSizeSignal();

// While one lives, the file-size signal has the system's default again, so
// that a program a library starts meanwhile (the desktop's opener of web
// addresses) gets it as a program started by StartProgram does.
class DefaultFileSizeSignal {
public:
    DefaultFileSizeSignal();
    ~DefaultFileSizeSignal();
    DefaultFileSizeSignal(const DefaultFileSizeSignal&) = delete;
    DefaultFileSizeSignal& operator=(const DefaultFileSizeSignal&) = delete;

private:
    void (*saved_)(int);
};

} // namespace platform

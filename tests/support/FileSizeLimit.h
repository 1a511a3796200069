#pragma once
// A part of a test run in a child process whose files may not grow past a
// limit, as under `ulimit -f`, so that the test process itself stays
// unlimited. The child is a fork of the test: it has the signal dispositions
// the test main set, as the program's have been set by its main.

#include <cstdint>
#include <functional>
#include <string>

namespace testenv {

// What `body` returned in the child; "ended by signal N (name)" or "exited
// with N" when the child ended before `body` returned.
std::string RunWithFileSizeLimit(std::uint64_t limit, const std::function<std::string()>& body);

// The hidden temporary files a save leaves beside its targets in `folder`
// (".name.XXXXXX"), by name.
std::string LeftoverSaveFiles(const std::string& folder);

} // namespace testenv

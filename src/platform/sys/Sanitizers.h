#pragma once
// Whether this process runs under the sanitizers' run-times: the sanitizer
// build has every library built with AddressSanitizer, UndefinedBehavior-
// Sanitizer and LeakSanitizer, and the fuzz build only the domain libraries,
// whose run-times then come into every program linking one, its own code
// built without them or not. Their functions are defined only then, so the
// answer is the process's, whatever this library was built with. Under
// them a helper process's memory cannot be limited (AddressSanitizer's
// shadow takes terabytes of address space), and its system calls include
// the run-times' own.

extern "C" {
struct __sanitizer_sandbox_arguments;
// Defined by every sanitizer's run-time, and by none of the system's
// libraries.
__attribute__((weak)) void __sanitizer_sandbox_on_notify(__sanitizer_sandbox_arguments* arguments);
// Defined by LeakSanitizer's (AddressSanitizer's too).
__attribute__((weak)) void __lsan_do_leak_check();
}

namespace platform {

inline bool RunsUnderSanitizers() { return __sanitizer_sandbox_on_notify != nullptr; }

} // namespace platform

#pragma once
// What the user typed, set into a message in the program's own words.
//
// A typed text may carry right-to-left marks and overrides (U+200F, U+202E
// and the like). Set into a message as it is, an override runs on past the
// text and turns the program's words after it around. Every message that
// names a typed text, a typed value or a chosen file name wraps it here.

#include <string>
#include <string_view>

namespace platform {

// `text` between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL
// ISOLATE: its marks and overrides then order its own characters only, and
// its direction comes from its own first strong letter. The text cannot
// break out: isolates it opens are closed before the final U+2069, an
// U+2069 without an opening of its own is dropped, bytes that are no UTF-8
// become U+FFFD (so that no control character is formed of them), and a
// line break inside it (which ends every isolate) closes the isolate before
// it and opens a new one after it. Each opening is led by U+200E
// LEFT-TO-RIGHT MARK, so that a message (or a line of it) that begins with
// the text still reads in the program's direction, whatever the text's.
std::string IsolateUserText(std::string_view text);

} // namespace platform
